/*
 * Passes commands for the plane's guns on to three components of the same game object and keeps
 * only the shooting_ flag itself. Awake has to run first, because until then the three references
 * are empty and calls reach no gun. InitAllWeapon then hands out the equipment rows, and level,
 * firing and buff calls follow through the same references. Each forwarding call looks its
 * component up again and skips one that is gone, so a lost gun does not hold up the others.
 */
#include "game/battle/weapons/weapon_controller.hpp"

#include <algorithm>

#include "game/battle/driver_skill/driver_skill_manager.hpp"
#include "game/battle/pickups/drop_manager.hpp"

namespace Game {

void WeaponController::Awake() {
  wing_ = GetComponent<WingController>();
  // A controller already on the object, perhaps with its own settings, is kept; one is added only
  // where none exists.
  if (!wing_) wing_ = gameObject()->AddComponent<WingController>();
  main_ = GetComponent<MainWeaponController>();
  if (!main_) main_ = gameObject()->AddComponent<MainWeaponController>();
  second_ = GetComponent<SecondWeaponController>();
  if (!second_) second_ = gameObject()->AddComponent<SecondWeaponController>();
}

int WeaponController::SecondLevel() const {
  const SecondWeaponController* second = second_.Get();
  return second ? second->Level() : 0;
}

int WeaponController::MainLevel() const {
  const MainWeaponController* main = main_.Get();
  return main ? main->Level() : 0;
}

bool WeaponController::isRage() const {
  const MainWeaponController* main = main_.Get();
  return main && main->isRage();
}

void WeaponController::InitAllWeapon(std::shared_ptr<PlaneData> planeData,
                                     std::shared_ptr<SecondWeaponData> secondWeaponData,
                                     std::shared_ptr<WingmanData> wingmanData, int weaponLevel, bool run) {
  if (WingController* wing = wing_.Get()) wing->InitWing(std::move(wingmanData), weaponLevel, run);
  if (MainWeaponController* main = main_.Get()) main->InitWeapon(std::move(planeData), weaponLevel, run);
  if (SecondWeaponController* second = second_.Get()) second->InitWeapon(std::move(secondWeaponData), weaponLevel, run);
  // The run flag handed to the controllers does not touch shooting_; only this call sets it.
  if (run) StartShoot();
}

void WeaponController::ChangeWeaponLevel(int change) {
  // `change` is a step, not a target: wingmen at level 3 given 5 reach 8, which their controller
  // clamps to 5.
  if (MainWeaponController* main = main_.Get()) main->ChangeWeaponLevel(change);
  if (SecondWeaponController* second = second_.Get()) second->ChangeWeaponLevel(change);
  if (WingController* wing = wing_.Get()) wing->ChangeWingLevel(change);
}

void WeaponController::StartShoot() {
  shooting_ = true;
  if (MainWeaponController* main = main_.Get()) main->StartShoot();
  if (SecondWeaponController* second = second_.Get()) second->StartShoot();
  if (WingController* wing = wing_.Get()) wing->StartShoot();
  // The driver is told only while both a DropManager and a DriverSkillManager exist; otherwise
  // just the guns start.
  if (DropManager::Ins())
    if (DriverSkillManager* driver = DriverSkillManager::Ins()) driver->DriverHorShoot(true);
}

void WeaponController::StopShoot() {
  shooting_ = false;
  if (MainWeaponController* main = main_.Get()) main->StopShoot();
  if (SecondWeaponController* second = second_.Get()) second->StopShoot();
  if (WingController* wing = wing_.Get()) wing->StopShoot();
  if (DropManager::Ins())
    if (DriverSkillManager* driver = DriverSkillManager::Ins()) driver->DriverHorShoot(false);
}

void WeaponController::SetPlaneAnim(engine::Animator* animator) {
  if (MainWeaponController* main = main_.Get()) main->SetPlaneAnim(animator);
}

void WeaponController::ChangeMainDamageAndShootRate(float damageChangePrecent, float shootChangePrecent) {
  if (MainWeaponController* main = main_.Get())
    main->ChangeUsingWeaponDamageAndShootRate(damageChangePrecent, shootChangePrecent);
}

void WeaponController::ChangeSecondDamageAndShootRate(float damageChangePrecent, float shootChangePrecent) {
  if (SecondWeaponController* second = second_.Get())
    second->ChangeUsingWeaponDamageAndShootRate(damageChangePrecent, shootChangePrecent);
}

}  // namespace Game
