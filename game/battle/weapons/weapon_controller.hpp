#pragma once
// WeaponController: the plane's guns as one component (main weapon, second weapon, wingmen).
//
// It fans set-up, level changes, start and stop out to its controllers: the main weapon's
// (MainWeaponController, weapon.hpp: the plane's gun, its volleys and "Rage"), the second
// weapon's and the wingmen's. Each level runs 1 to 5 and clamps every change; StartShoot /
// StopShoot switch firing on and off (the pilot's side gun follows in battle). The second
// weapon's controller is SecondWeaponController (second_weapons.hpp), the wingmen's
// WingController (wings.hpp: FlyAway sends them off at the end of a battle).

#include <memory>

#include "engine/animation/animator.hpp"
#include "engine/core/engine.hpp"
#include "game/battle/second_weapons/second_weapons.hpp"
#include "game/battle/weapons/weapon.hpp"
#include "game/battle/wings/wings.hpp"
#include "game/data/equipment_rows.hpp"

namespace Game {

class WeaponController : public engine::Behaviour {
 public:
  static constexpr int kMinLevel = 1;
  static constexpr int kMaxLevel = 5;

  // Wingmen, main weapon, second weapon, each set to the first level and changed by
  // `weaponLevel`; with `run`, StartShoot.
  void InitAllWeapon(std::shared_ptr<PlaneData> planeData, std::shared_ptr<SecondWeaponData> secondWeaponData,
                     std::shared_ptr<WingmanData> wingmanData, int weaponLevel, bool run);
  // Every level by `change`, each clamped to 1..5.
  void ChangeWeaponLevel(int change);
  void StartShoot();
  void StopShoot();
  // The plane model's animator; "Rage" follows the main weapon's level from the next change.
  void SetPlaneAnim(engine::Animator* animator);

  // Damage and interval changes of the endless buffs, by gun.
  void ChangeMainDamageAndShootRate(float damageChangePrecent, float shootChangePrecent);
  void ChangeSecondDamageAndShootRate(float damageChangePrecent, float shootChangePrecent);

  WingController* wingController() const { return wing_.Get(); }
  MainWeaponController* mainWeaponController() const { return main_.Get(); }
  SecondWeaponController* secondWeaponController() const { return second_.Get(); }
  bool isShooting() const { return shooting_; }
  // The main weapon's level (0 without a weapon).
  int MainLevel() const;
  // The second weapon's level (0 without a weapon).
  int SecondLevel() const;
  bool isRage() const;

 protected:
  void Awake() override;

 private:
  engine::Ref<WingController> wing_;
  engine::Ref<MainWeaponController> main_;
  engine::Ref<SecondWeaponController> second_;
  bool shooting_ = false;
};

}  // namespace Game
