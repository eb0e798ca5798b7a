#pragma once
// DriverHorShoot: the pilot's side gun, made under the plane while a HorShoot pilot's skill is
// on (the template "DriverHorShoot"); the pilot's skill switches it with the plane's guns.
//
// While firing, the routine "WeaponShoot" fires one pooled copy of `usingbullet` per angle of
// eulerZ (−90° and 90°: to both sides) at the gun's own position every shootInterval seconds,
// the first at once; each bullet's Power is the plane's Power at that moment. Neither the shell
// buff nor the weapons' level changes it. Shoot restarts the routine while the gun's object is
// active; StopShoot stops it.

#include <array>
#include <string>

#include "engine/core/engine.hpp"

namespace Game {

class DriverHorShoot : public engine::Behaviour {
 public:
  static constexpr const char* kTemplate = "DriverHorShoot";
  static constexpr const char* kBulletTemplate = "Bullets/DriverHorShoot_Bullet";

  std::string usingbullet = kBulletTemplate;
  float shootInterval = 0.1f;
  std::array<float, 2> eulerZ = {-90.0f, 90.0f};

  // The plane's Power now (0 without a plane).
  float damageNow() const;

  void Shoot();
  void StopShoot();
  bool isShooting() const { return loop_.IsRunning(); }

  // Registers the templates "DriverHorShoot" and its bullet when they are not.
  static void RegisterTemplate();

 private:
  engine::Routine Loop();
  engine::RoutineHandle loop_;
  bool logged_ = false;
};

}  // namespace Game
