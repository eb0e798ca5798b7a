#pragma once
// Formations 10, 12, 13 and the side formation (11 has its own file); times are game seconds
// after Init.
//
// MotionTrail_10: 40 bonus enemies, one every 0.2 s, from (4, y), y in [0, 9], turned by 135
//   and scaled by [0.8, 1], fly 30 along their up axis in 5 s; not children; ends at 8 s only.
// MotionTrail_12: two flyers from the template's position follow the mirrored curves path1 and
//   path2 (Catmull-Rom, top-down, resolution 10, out-cubic, 10 s), face the board's centre and
//   fire every 0.3 s from 0.5 s; at 5.5 s the first of them to get there ends the formation
//   (both gone earlier end it by the base rule).
// MotionTrail_13: `Count` riders, `waitTimes` apart, each a child of its own trail object
//   (`trailParent`) that carries it along the trail's track and is destroyed at the track's
//   end; ends at Count x waitTimes only. No fire.
// ETEnemyGenerate: a side formation: `spawnEnemyCount` members fly from startPos[i] to
//   endPos[i] in `moveTimes` s, then hover and fire at once and every `ShootRate` s while they
//   live; ends by the base rule.

#include <string>
#include <vector>

#include "game/opponents/formations/motion_trail.hpp"

namespace Game {

class MotionTrail_10 : public MotionTrail {
 public:
  int stoneCount = 40;

 protected:
  void SpawnEnemy() override;
  void CheckMotionFinish() override {}

 private:
  engine::Routine DownStone();
};

class MotionTrail_12 : public MotionTrail {
 public:
  static const std::vector<engine::Vector3>& path1();
  static const std::vector<engine::Vector3>& path2();

 protected:
  void SpawnEnemy() override;

 private:
  void SpawnToDown(const std::vector<engine::Vector3>& path);
  engine::Routine StartShoot(engine::Ref<BaseEnemy> member);
  engine::Routine LookAtCenter(engine::Ref<BaseEnemy> member);
  engine::Routine EndPathMove(engine::Ref<BaseEnemy> member);
};

// The track of a MotionTrail_13 trail object: from where the object is made it goes through
// `points` (offsets from that place) in `duration` s, and is destroyed with its rider at the
// end.
class TrailTrack : public engine::Behaviour {
 public:
  std::vector<engine::Vector3> points;
  float duration = 7.0f;

 protected:
  void Start() override;
};

class MotionTrail_13 : public MotionTrail {
 public:
  std::string trailParent;  // the trail object's template
  float waitTimes = 0.3f;
  int Count = 10;

 protected:
  void SpawnEnemy() override;
  void CheckMotionFinish() override {}

 private:
  engine::Routine SpawnToTrail();
};

class ETEnemyGenerate : public MotionTrail {
 public:
  float moveTimes = 2.0f;
  float ShootRate = 5.0f;
  int spawnEnemyCount = 2;
  std::vector<engine::Ref<engine::Transform>> startPos;
  std::vector<engine::Ref<engine::Transform>> endPos;

 protected:
  void SpawnEnemy() override;

 private:
  engine::Routine StartShoot(engine::Ref<BaseEnemy> member);
};

}  // namespace Game
