#pragma once
// DriverHorShoot: the pilot's side gun, made under the plane while a HorShoot pilot's skill is
// on; it fires sideways while the plane's guns fire.
//
// What stands here is the call surface the pilot's skill uses and the template "DriverHorShoot"
// that carries it: Shoot and StopShoot switch the gun, which keeps whether it fires. Its
// bullets and their pattern fill this module with the plane skills.

#include "engine/core/engine.hpp"

namespace Game {

class DriverHorShoot : public engine::Behaviour {
 public:
  void Shoot() { shooting_ = true; }
  void StopShoot() { shooting_ = false; }
  bool isShooting() const { return shooting_; }

  // Registers the template "DriverHorShoot" when none is.
  static void RegisterTemplate();

 private:
  bool shooting_ = false;
};

}  // namespace Game
