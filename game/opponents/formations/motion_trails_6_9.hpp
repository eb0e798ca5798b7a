#pragma once
// Formations 6 to 9; times are game seconds after Init.
//
// MotionTrail_6: 5 laser rows at 0, 2, 4, 6, 8 s, each a row template (MotionTrail_6_laser)
//   drawn from `laserTypes`, made at (0, 6) outside the formation and moved to y = -20 in 12 s,
//   where it is destroyed; its members ride on its enemy points. In a row of two one member,
//   drawn, is shielded (no bullet damage) until its partner dies; any member's death switches
//   the row's lasers off. Ends at 15 s, or once all 5 rows are out and every member is gone.
// MotionTrail_7: two blocks of 2 x 4 slide in; from 1.2 s five draws fire every 2 s and from
//   1.7 s every member circles (0, 1.6) clockwise once every 4 s without end; ends when all
//   are gone.
// MotionTrail_8: two columns of 6 come down to y = -1..4 one every 0.4 s and hover; two draws
//   fire every 3 s from 3 s; ends when all are gone.
// MotionTrail_9: its warning blinks five times, then 15 stones (not members, but on the
//   board) fall from y = 7 from 2.5 s one every 0.3 s; ends at 7 s.

#include <string>
#include <utility>
#include <vector>

#include "game/opponents/formations/motion_trail.hpp"

namespace Game {

class EnemyBaseBullet;

// One laser row of MotionTrail_6: its laser pieces and its enemy anchor points, in order.
class MotionTrail_6_laser : public engine::Behaviour {
 public:
  std::vector<engine::Ref<EnemyBaseBullet>> laser;
  std::vector<engine::Ref<engine::Transform>> enemyPoint;

  // Shows or hides every laser piece.
  void SetLaserShown(bool shown);
};

class MotionTrail_6 : public MotionTrail {
 public:
  int lineCount = 5;
  std::vector<std::string> laserTypes;  // row templates
  std::string shellObj;                 // the shield's template
  std::vector<std::pair<engine::Ref<BaseEnemy>, engine::Ref<MotionTrail_6_laser>>> laserEnemyies;
  std::vector<std::pair<engine::Ref<BaseEnemy>, engine::Ref<engine::GameObject>>> enemiesShell;
  int currentlineCount = 0;

 protected:
  void SpawnEnemy() override;
  void RemoveEnemyFromDestory(GameClient::ClientEvent& evt, const GameClient::EventArgs& args) override;

 private:
  engine::Routine SpawnLaserType(double delay);
};

class MotionTrail_7 : public MotionTrail {
 protected:
  void SpawnEnemy() override;

 private:
  engine::Routine SpawnBlock(engine::Vector3 start, float side);
  void StartRotateEnemy();
  engine::Routine RotateEnemy(engine::Ref<BaseEnemy> member);
  engine::Routine RandomShoot();
};

class MotionTrail_8 : public MotionTrail {
 public:
  int lineCount = 6;

 protected:
  void SpawnEnemy() override;

 private:
  engine::Routine SpawnColumn(engine::Vector3 start);
  engine::Routine RandomShoot();
};

// A marker of the MotionTrail_9 template that counts arrivals; the rain does not use it.
class MotionTrail_9_Center : public engine::Behaviour {
 public:
  int getCount = 0;
  engine::Ref<engine::GameObject> countText;
  engine::Tween tween;

  void OnEnemyArrivedNotify() { ++getCount; }
};

class MotionTrail_9 : public MotionTrail {
 public:
  int lineCount = 10;
  engine::Ref<MotionTrail_9_Center> targetCenter;
  engine::Ref<engine::GameObject> larserWaring;
  std::string explosionPrefab;
  engine::Ref<engine::GameObject> render;

 protected:
  void SpawnEnemy() override;
  void CheckMotionFinish() override {}

 private:
  engine::Routine DownStone();
};

}  // namespace Game
