#include "game/battle/weapons/weapon_controller.hpp"

#include <algorithm>

#include "game/battle/driver_skill/driver_skill_manager.hpp"
#include "game/battle/pickups/drop_manager.hpp"

namespace Game {

void WingController::InitWing(std::shared_ptr<WingmanData> data, int weaponLevel, bool) {
  data_ = std::move(data);
  flownAway_ = false;
  ChangeWeaponLevel(weaponLevel);
}

void WingController::FlyAway() { flownAway_ = true; }

void WingController::ChangeWeaponLevel(int change) {
  const long long next = static_cast<long long>(level_) + change;
  level_ = static_cast<int>(std::clamp<long long>(next, WeaponController::kMinLevel, WeaponController::kMaxLevel));
}

void WingController::ChangeUsingWeaponDamageAndShootRate(float, float) {}

void WeaponController::Awake() {
  wing_ = GetComponent<WingController>();
  if (!wing_) wing_ = gameObject()->AddComponent<WingController>();
  main_ = GetComponent<MainWeaponController>();
  if (!main_) main_ = gameObject()->AddComponent<MainWeaponController>();
}

int WeaponController::MainLevel() const {
  const MainWeaponController* main = main_.Get();
  return main ? main->Level() : 0;
}

bool WeaponController::isRage() const {
  const MainWeaponController* main = main_.Get();
  return main && main->isRage();
}

int WeaponController::Clamp(int level, int change) {
  const long long next = static_cast<long long>(level) + change;
  return static_cast<int>(std::clamp<long long>(next, kMinLevel, kMaxLevel));
}

void WeaponController::InitAllWeapon(std::shared_ptr<PlaneData> planeData,
                                     std::shared_ptr<SecondWeaponData> secondWeaponData,
                                     std::shared_ptr<WingmanData> wingmanData, int weaponLevel, bool run) {
  if (WingController* wing = wing_.Get()) wing->InitWing(std::move(wingmanData), weaponLevel, run);
  plane_ = planeData;
  if (MainWeaponController* main = main_.Get()) main->InitWeapon(std::move(planeData), weaponLevel, run);
  second_ = std::move(secondWeaponData);
  secondLevel_ = Clamp(0, weaponLevel);
  if (run) StartShoot();
}

void WeaponController::ChangeWeaponLevel(int change) {
  if (MainWeaponController* main = main_.Get()) main->ChangeWeaponLevel(change);
  secondLevel_ = Clamp(secondLevel_, change);
  if (WingController* wing = wing_.Get()) wing->ChangeWeaponLevel(change);
}

void WeaponController::StartShoot() {
  shooting_ = true;
  if (MainWeaponController* main = main_.Get()) main->StartShoot();
  if (DropManager::Ins())
    if (DriverSkillManager* driver = DriverSkillManager::Ins()) driver->DriverHorShoot(true);
}

void WeaponController::StopShoot() {
  shooting_ = false;
  if (MainWeaponController* main = main_.Get()) main->StopShoot();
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
  secondDamage_ *= 1.0f + damageChangePrecent;
  secondShoot_ *= 1.0f + shootChangePrecent;
}

}  // namespace Game
