#pragma once
// Formations 1 to 5. Each builds a fixed figure of the row's enemy, moves it by a fixed script
// and decides when its members fire; the times below are game seconds after Init.
//
// MotionTrail_1: 4 rows of 6 slide in at y = 1..4 (even rows from the right, odd rows from the
//   left) into 12 columns of 2, hover, fire two random draws at 2 s and every 5 s; from 10 s
//   the columns dive at the plane one after the other from the left (0.5 s per diver, 2 s after
//   a column that dived, none for an emptied one). Divers leave the list; ends by the base
//   rule, at the latest when the last column has dived (about 46 s).
// MotionTrail_2: a cross of 12 round (0, 1), children of its `enemyParent`, turns clockwise once
//   every 4 s from 1 s and fires its own ring (pattern 1002) at 2 s and every 4 s; ends by the
//   base rule and hides `bulletCenter`.
// MotionTrail_3: 4 diagonal arms of 3 and a column of 7 settle and hover; from 2 s the 13 rows
//   fall by 20 one every 0.3 s from the bottom; ends by the base rule or at 7.9 s. No fire.
// MotionTrail_4: 4 groups of 5 (at 0, 1.8, 3.6, 5.4 s) slide in from alternate sides, swing a
//   quarter turn about their pivot into a line at y = 1 and drop 2.2 s after their start; ends
//   at 10 s only. No fire.
// MotionTrail_5: 2 diagonal bands of 21 (at 0 and 6 s) that are not children fly 30 along
//   their up axis in 15 s; five draws of a band fire 2 s after it came; ends at 12 s only.

#include <functional>
#include <map>
#include <vector>

#include "game/opponents/formations/motion_trail.hpp"

namespace Game {

class MotionTrail_1 : public MotionTrail {
 public:
  int lineCount = 4;
  std::map<float, std::vector<engine::Ref<BaseEnemy>>> queqeEnemys;
  std::vector<float> keys;

 protected:
  void SpawnEnemy() override;

 private:
  engine::Routine SpawnRow(engine::Vector3 start, int count, bool fromRight);
  void RandomShoot();
  engine::Routine QueqeMove();
};

class MotionTrail_2 : public MotionTrail {
 public:
  engine::Ref<engine::Transform> enemyParent;
  engine::Ref<engine::GameObject> bulletCenter;
  engine::Ref<EnemyWeapons> enemyWeapons;

  void FinishMotion() override;

 protected:
  void SpawnEnemy() override;

 private:
  BaseEnemy* SpawnSliding(engine::Vector3 at, float angle, float toX, float seconds);
  engine::Routine SpawnArm(engine::Vector3 start, float angle, float direction);
  void StartRotate();
};

class MotionTrail_3 : public MotionTrail {
 public:
  std::map<float, std::vector<engine::Ref<BaseEnemy>>> queqeEnemys;
  std::vector<float> keys;

 protected:
  void SpawnEnemy() override;

 private:
  // Member i of a routine comes from `start` and settles at target(i).
  engine::Routine SpawnTo(engine::Vector3 start, int count, std::function<engine::Vector3(float)> target);
  void ClassifyEnemys(BaseEnemy* enemy, float key);
  engine::Routine QueqeMove();
};

class MotionTrail_4 : public MotionTrail {
 protected:
  void SpawnEnemy() override;
  void CheckMotionFinish() override {}

 private:
  engine::Routine SpawnGroup(double delay, bool fromLeft);
  engine::Routine RotateEnemy(engine::Ref<BaseEnemy> member, engine::Vector3 pivot, float rate);
};

class MotionTrail_5 : public MotionTrail {
 public:
  int lineCount = 2;
  std::vector<engine::Vector3> rightOrignalPos{{4, 5, 0}, {4.5f, 6.5f, 0}, {5, 8, 0}};
  std::vector<engine::Vector3> leftOrignalPos{{-4, 5, 0}, {-4.5f, 6.5f, 0}, {-5, 8, 0}};

 protected:
  void SpawnEnemy() override;
  void CheckMotionFinish() override {}

 private:
  engine::Routine SpawnBand(double delay, bool left);
  engine::Routine RandomShoot(std::vector<engine::Ref<BaseEnemy>> band);
};

}  // namespace Game
