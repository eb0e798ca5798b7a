#pragma once
// The formation templates: "MotionTrail/MotionTrail_1" to "_13", the stone formations
// "MotionTrail/MotionTrail_1000" (a stone rain, as formation 9) and "_2000" (a bonus rain, as
// formation 10), the side formations "MotionTrail_Other/ETEnemy_1" to "_4", and their parts:
// the laser rows "MotionTrail/MotionTrail_6_Line1" to "_Line3" with the shield
// "MotionTrail/MotionTrail_6_Shell", and the trail object "MotionTrail/MotionTrail_13_Trail".
// Placeholder art by sprite path.

#include <string>
#include <vector>

namespace Game {

class FormationTemplates {
 public:
  // Registers those not registered yet; safe to call again.
  static void Register();
  // The formation template paths: main, stone and side formations.
  static std::vector<std::string> FormationPaths();
};

}  // namespace Game
