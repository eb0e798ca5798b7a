#pragma once
// WeaponController: the plane's guns as one component (main weapon, second weapon, wingmen).
//
// What stands here is the controller's call surface with the level bookkeeping the battle
// relies on: each of the three levels runs 1 to 5 and clamps every change, the plane model's
// animator gets the bool "Rage" while the main weapon is at 5, and StartShoot / StopShoot
// switch firing on and off (the pilot's side gun follows in battle). The guns themselves,
// their bullet templates and firing loops, the second weapon and the wingmen fill this module
// later; until then nothing is fired.
//
// WingController: the wingmen; FlyAway sends them off at the end of a battle.

#include <memory>

#include "engine/animation/animator.hpp"
#include "engine/core/engine.hpp"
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
  bool isShooting() const { return shooting_; }
  int MainLevel() const { return mainLevel_; }
  int SecondLevel() const { return secondLevel_; }
  bool isRage() const { return isRage_; }
  // The damage and interval factors the buffs gave (1 when none).
  float MainDamageFactor() const { return mainDamage_; }
  float MainShootFactor() const { return mainShoot_; }

 protected:
  void Awake() override;

 private:
  static int Clamp(int level, int change);
  void FollowRage();

  std::shared_ptr<PlaneData> plane_;
  std::shared_ptr<SecondWeaponData> second_;
  engine::Ref<WingController> wing_;
  engine::Ref<engine::Animator> planeAnim_;
  int mainLevel_ = 0;
  int secondLevel_ = 0;
  bool shooting_ = false;
  bool isRage_ = false;
  float mainDamage_ = 1.0f, mainShoot_ = 1.0f, secondDamage_ = 1.0f, secondShoot_ = 1.0f;
};

}  // namespace Game
