#pragma once
// WeaponController: the plane's guns as one component (main weapon, second weapon, wingmen).
//
// It fans set-up, level changes, start and stop out to its controllers: the main weapon's
// (MainWeaponController, weapon.hpp: the plane's gun, its volleys and "Rage"), the second
// weapon's and the wingmen's. Each level runs 1 to 5 and clamps every change; StartShoot /
// StopShoot switch firing on and off (the pilot's side gun follows in battle). The second
// weapon and the wingmen keep only their levels here until their guns are built.
//
// WingController: the wingmen; FlyAway sends them off at the end of a battle.

#include <memory>

#include "engine/animation/animator.hpp"
#include "engine/core/engine.hpp"
#include "game/battle/weapons/weapon.hpp"
#include "game/data/equipment_rows.hpp"

namespace Game {

class WingController : public engine::Behaviour {
 public:
  void InitWing(std::shared_ptr<WingmanData> data, int weaponLevel, bool run);
  // The wingmen leave the board; nothing happens twice.
  void FlyAway();
  bool flownAway() const { return flownAway_; }
  int Level() const { return level_; }
  void ChangeWeaponLevel(int change);
  void ChangeUsingWeaponDamageAndShootRate(float damageChangePrecent, float shootChangePrecent);

 private:
  std::shared_ptr<WingmanData> data_;
  int level_ = 0;
  bool flownAway_ = false;
};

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
  bool isShooting() const { return shooting_; }
  // The main weapon's level (0 without a weapon).
  int MainLevel() const;
  int SecondLevel() const { return secondLevel_; }
  bool isRage() const;

 protected:
  void Awake() override;

 private:
  static int Clamp(int level, int change);

  std::shared_ptr<PlaneData> plane_;
  std::shared_ptr<SecondWeaponData> second_;
  engine::Ref<WingController> wing_;
  engine::Ref<MainWeaponController> main_;
  int secondLevel_ = 0;
  bool shooting_ = false;
  float secondDamage_ = 1.0f, secondShoot_ = 1.0f;
};

}  // namespace Game
