#pragma once
// MotionTrail_11: two scouts that drop in from (±2, 6) to y = 1 in 1 s, fire at 1, 5 and 9 s,
// back off to y = 3 from 2 s to 7 s, stop firing at 10 s, turn up and leave to y = 10 in 2 s,
// where they are destroyed. Members are children of the formation; it ends by the base rule
// (both gone, at 12 s at the latest).

#include "game/opponents/formations/motion_trail.hpp"

namespace Game {

class MotionTrail_11 : public MotionTrail {
 protected:
  void SpawnEnemy() override;

 private:
  engine::Routine SpawnToDown(engine::Vector3 start);
  engine::Routine StartShoot(engine::Ref<BaseEnemy> member);
};

}  // namespace Game
