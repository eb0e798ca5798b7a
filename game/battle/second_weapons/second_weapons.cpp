/*
 * Firing here runs on endless coroutines: a pattern fires a volley through Fire, pauses, and
 * repeats until its loop is stopped or restarted. Fire makes the copy from the bullet template of
 * the current level and hands back the component the pattern steers, or null, which the patterns
 * skip. SecondWeaponController holds the live weapon through a reference and forwards start, stop,
 * level and rate changes to it, doing nothing while there is none. InitWeapon needs the assets
 * loaded in Awake; without them it logs and leaves the slot empty.
 */
#include "game/battle/second_weapons/second_weapons.hpp"

#include <algorithm>
#include <string>

#include "framework/resources/uresources.hpp"
#include "game/battle/bullets/player_bullets.hpp"

namespace Game {

namespace {
using V = engine::Vector2;
constexpr V kCentre{0.0f, 0.0f};
// Keeps two families of log keys apart: a level without a template uses Level - 1 (0 to 4 for
// levels 1 to 5), a wrong bullet kind uses 1000 + Level (1001 to 1005).
constexpr int kMissingComponent = 1000;
}  // namespace

// ---- SecondWeapon ----

void SecondWeapon::Shoot() {
  if (!gameObject()->activeInHierarchy()) return;
  RestartLoop(Loop());
}

// The shared handler is told which buff kind this weapon answers to; the new rate is felt when a
// loop next computes its shot wait, not in a wait already begun.
void SecondWeapon::ShellBuffUpRate(GameClient::ClientEvent&, const GameClient::EventArgs& args) {
  ApplyShellBuff(args, ArmorBuffType::SecondWeaponShootRateUp);
}

// Angle is in degrees about z. Callers must test the result before steering the bullet; those that
// need no steering ignore it.
template <class Kind>
Kind* SecondWeapon::Fire(V offset, float angle) {
  if (usingBullet.empty()) {
    LogOnce(Level - 1, "no bullet template for level " + std::to_string(Level));
    return nullptr;
  }
  BaseBullet* bullet = SpawnBullet(usingBullet, Level - 1, offset, angle);
  if (!bullet) return nullptr;
  if (auto* kind = dynamic_cast<Kind*>(bullet)) return kind;
  LogOnce(kMissingComponent + Level, "bullet template " + usingBullet.path + " lacks the bullet kind its pattern needs");
  // The copy is already in play at this point, so it has to be ended here or it would fly on
  // without the motion its pattern gives it.
  bullet->DestroySelf();
  return nullptr;
}

// ---- The eight patterns ----

engine::Routine SecondWeapon_1::Loop() {
  for (;;) {
    // The two arrays are read in parallel and must stay the same length: the left bullet starts at
    // 50° and is given -50°, the right one the reverse.
    for (std::size_t i = 0; i < orignalPos.size(); ++i)
      if (auto* bullet = Fire<SecondBullet_1>(orignalPos[i], ZRotate[i])) bullet->StartRotation(-ZRotate[i]);
    co_await ShotWait();
  }
}

engine::Routine SecondWeapon_2_Trace::Loop() {
  for (;;) {
    for (const V& at : orignalPos)
      if (auto* bullet = Fire<TraceBullet>(at)) bullet->StartTracePlane();
    co_await ShotWait();
  }
}

engine::Routine SecondWeapon_3::Loop() {
  for (;;) {
    for (float side : {1.0f, -1.0f}) {
      for (const V& step : firstStepPos) {
        // The goal is a fixed world point taken from the weapon's position at launch, so a plane
        // that moves afterwards does not drag it along. With side -1 the step (-0.5, -1.0) becomes
        // (0.5, -1.0).
        const engine::Vector3 point = transform()->position() + engine::Vector3{side * step.x, step.y, 0.0f};
        if (auto* bullet = Fire<SecondBullet_3>(kCentre)) bullet->StartMove(point);
      }
    }
    // Shrinks with the level: 0.32 s at level 1, about zero at level 5, where just the shot wait
    // is left.
    co_await engine::Wait::Seconds(0.4f - 0.08f * L());
    co_await ShotWait();
  }
}

engine::Routine SecondWeapon_4::Loop() {
  for (;;) {
    // The goal is an x in world space. With the weapon at x = 0 the left bullet starts at -0.5 and
    // heads for 1.0, the right one from 0.5 to -1.0, so their paths cross.
    for (std::size_t i = 0; i < orignalPos.size(); ++i)
      if (auto* bullet = Fire<SecondBullet_4>(orignalPos[i]))
        bullet->StartLoopMove(bullet->transform()->position().x + TargetX[i]);
    co_await ShotWait();
  }
}

engine::Routine SecondWeapon_5::Loop() {
  for (;;) {
    // The fan closes inwards, from ±32° down to ±4°. The 0.1 s pause also follows the last pair,
    // so a round takes 0.8 s before the shot wait.
    for (int i = 8; i >= 1; --i) {
      Fire<BaseBullet>(kCentre, 4.0f * static_cast<float>(i));
      Fire<BaseBullet>(kCentre, -4.0f * static_cast<float>(i));
      co_await engine::Wait::Seconds(0.1);
    }
    co_await ShotWait();
  }
}

engine::Routine SecondWeapon_6::Loop() {
  for (;;) {
    // Out to ±90° and back to ±10°: i = 0 … 8, then 9 … 1.
    for (int k = 0; k < 18; ++k) {
      // Folds one counter into a rise and a fall: k = 8 gives 80°, k = 9 gives 18 - 9 = 9, so 90°,
      // and k = 17 gives 10°. At k = 0 both bullets go straight ahead.
      const int i = k <= 8 ? k : 18 - k;
      Fire<SecondBullet_6>(kCentre, 10.0f * static_cast<float>(i));
      Fire<SecondBullet_6>(kCentre, -10.0f * static_cast<float>(i));
      co_await engine::Wait::Seconds(0.02);
    }
    co_await engine::Wait::Seconds(3.0f - 0.2f * L());
    co_await ShotWait();
  }
}

engine::Routine SecondWeapon_7::Loop() {
  for (;;) {
    for (int j = 0; j < 8; ++j) {
      // Splits six directions into two streams that drift apart. At j = 0 both share one angle; at
      // j = 7 the turn is 28°, so 30° has become 2° and 58°, while 90° has reached 62°, leaving 4°
      // between neighbours.
      const float turn = 4.0f * static_cast<float>(j);
      for (float a : Weapon_Rotate) {
        Fire<SecondBullet_1>(kCentre, a - turn);
        Fire<SecondBullet_1>(kCentre, a + turn);
      }
      co_await engine::Wait::Seconds(0.04);
    }
    // From 2.8 s at level 1 down to 2 s at level 5, before the shot wait is added.
    co_await engine::Wait::Seconds(3.0f - 0.2f * L());
    co_await ShotWait();
  }
}

engine::Routine SecondWeapon_8::Loop() {
  for (;;) {
    for (int burst = 0; burst < 3; ++burst) {
      for (const V& at : bulletPos) Fire<Bullet>(at);
      co_await engine::Wait::Seconds(0.05);
    }
    co_await engine::Wait::Seconds(2.0f - 0.2f * L());
    co_await ShotWait();
  }
}

// ---- SecondWeaponController ----

void SecondWeaponController::Awake() {
  WeaponAssets::RegisterResType();
  // A failed load must not escape Awake. The pointer then stays null, which the check below logs
  // as well, and InitWeapon treats every kind as unknown.
  try {
    weaponAssets = VelPlugin::Update::UResources::Load<WeaponAssets>(kAssetsPath);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("SecondWeaponController: ") + e.what());
  }
  if (!weaponAssets) engine::Log::Error(std::string("SecondWeaponController: no weapon assets at ") + kAssetsPath);
}

int SecondWeaponController::Level() const {
  const Weapon* weapon = _secondWeapon.Get();
  return weapon ? weapon->Level : 0;
}

void SecondWeaponController::InitWeapon(std::shared_ptr<SecondWeaponData> data, int weaponLevel, bool run) {
  if (Weapon* old = _secondWeapon.Get()) {
    old->StopShoot();
    engine::Destroy(old->gameObject());
  }
  // Emptied before any early return, so a null row or a failed template cannot leave the old
  // weapon in the slot.
  _secondWeapon.Reset();
  if (!data) return;
  const WeaponType kind = data->WeaponType();
  std::optional<std::string> path = weaponAssets ? weaponAssets->GetWeaponByType(kind) : std::nullopt;
  if (!path) {
    engine::Log::Error("SecondWeaponController: no weapon template for kind " + std::to_string(static_cast<int>(kind)));
    return;
  }
  engine::GameObject* go = engine::Instantiate(*path, transform());
  Weapon* weapon = go ? go->GetComponent<Weapon>() : nullptr;
  if (!weapon) {
    engine::Log::Error("SecondWeaponController: template " + *path + " holds no Weapon");
    if (go) engine::Destroy(go);
    return;
  }
  // Puts the weapon exactly on the controller, whatever offset its template carries.
  go->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
  _secondWeapon = weapon;
  // Order matters: the row's data first, then the level, then firing, so the first volley already
  // belongs to the requested level.
  weapon->InitWeapon(*data, ModuleType::SecondWeapon);
  ChangeWeaponLevel(weaponLevel);
  if (run) weapon->Shoot();
}

void SecondWeaponController::ChangeWeaponLevel(int change) {
  Weapon* weapon = _secondWeapon.Get();
  if (!weapon) return;
  // Summed in a wider type so that a huge change cannot overflow before the clamp. A weapon at 4
  // changed by 3 gives 7 and ends at 5.
  const long long next = static_cast<long long>(weapon->Level) + change;
  const int level = static_cast<int>(std::clamp<long long>(next, 1, 5));
  if (level != weapon->Level) weapon->ChangeLevel(level);
}

void SecondWeaponController::StartShoot() {
  if (Weapon* weapon = _secondWeapon.Get()) weapon->Shoot();
}

void SecondWeaponController::StopShoot() {
  if (Weapon* weapon = _secondWeapon.Get()) weapon->StopShoot();
}

void SecondWeaponController::ChangeUsingWeaponDamageAndShootRate(float damageChangePrecent, float shootChangePrecent) {
  if (Weapon* weapon = _secondWeapon.Get()) weapon->ChangeWeaponDamageAndShootRate(damageChangePrecent, shootChangePrecent);
}

}  // namespace Game
