/*
 * Moves the wingmen beside the plane, runs their firing patterns and manages them as a group.
 * WingController loads the table from weapon kind to template path, then InitWing replaces the old
 * wingmen, sets the new ones up and gives them their level. Each wing's Shoot starts its own Loop,
 * a coroutine without an end of its own in most patterns, which sends bullets through Fire and
 * waits between rounds. UsingWings is the shared list; Wings() reads it without the wingmen
 * destroyed meanwhile. Level, firing and buff calls go through that filtered list.
 */
#include "game/battle/wings/wings.hpp"

#include <algorithm>
#include <string>

#include "engine/core/random.hpp"
#include "engine/tween/shortcuts.hpp"
#include "framework/resources/uresources.hpp"
#include "framework/util/test_scaffolds.hpp"
#include "game/battle/bullets/player_bullets.hpp"
#include "game/battle/player.hpp"

namespace Game {

namespace {
using V = engine::Vector2;
constexpr V kCentre{0.0f, 0.0f};
// These bases keep the LogOnce keys apart: levels 1 to 5 use 0 to 4 for a missing template and
// 1001 to 1005 for a wrong bullet kind, so one message does not silence another.
constexpr int kMissingComponent = 1000;
constexpr int kNoFourthTemplate = 2000;
constexpr int kNoMove = 3000;
}  // namespace

// ---- Wing ----

void Wing::Update() {
  // FlyAway sets this flag so that following the plane does not fight the tween that carries the
  // wing off.
  if (dontMove) return;
  const Player* plane = Player::Ins();
  if (!plane) return;
  const engine::Vector3 goal = plane->transform()->position() + offset;
  // Each update covers a tenth of the remaining gap, so a distance of 1 becomes 0.9, then 0.81,
  // and the wing trails softly behind the plane.
  transform()->SetPosition(engine::Vector3::Lerp(transform()->position(), goal, 0.1f));
}

void Wing::Shoot() {
  // A hidden wing starts no loop, and it does not start by itself when shown later; Shoot has to
  // be called again.
  if (!gameObject()->activeInHierarchy()) return;
  RestartLoop(Loop());
}

void Wing::ShellBuffUpRate(GameClient::ClientEvent&, const GameClient::EventArgs& args) {
  ApplyShellBuff(args, ArmorBuffType::WingmanShootRateUp);
}

// Spawns one bullet and returns it as Kind, or null when the slot is empty, the spawn fails or the
// bullet is of another kind. Callers that use the result must check it.
template <class Kind>
Kind* Wing::Fire(const BulletSlot& slot, V at, float angle) {
  if (slot.empty()) {
    LogOnce(Level - 1, "no bullet template for level " + std::to_string(Level));
    return nullptr;
  }
  BaseBullet* bullet = SpawnBullet(slot, Level - 1, at, angle);
  if (!bullet) return nullptr;
  if (auto* kind = dynamic_cast<Kind*>(bullet)) return kind;
  LogOnce(kMissingComponent + Level, "bullet template " + slot.path + " lacks the bullet kind its pattern needs");
  // The copy is already in the scene by now; without this a bullet of the wrong kind would still
  // fly.
  bullet->DestroySelf();
  return nullptr;
}

// ---- The eight patterns ----

engine::Routine Wing_1::Loop() {
  const V at{0.0f, 0.5f};
  for (;;) {
    // Eleven shots sweep from −15° to 15° in steps of 3°, then eleven more return from 10° to −10°
    // in steps of 2°, with one ShotWait after each shot.
    for (int i = -5; i <= 5; ++i) {
      FireUsing(at, 3.0f * static_cast<float>(i));
      co_await ShotWait();
    }
    for (int i = 5; i >= -5; --i) {
      FireUsing(at, 2.0f * static_cast<float>(i));
      co_await ShotWait();
    }
  }
}

engine::Routine Wing_2::Loop() {
  const V at{0.0f, 1.0f};
  for (;;) {
    for (float e : Euler) {
      // The angles are turned by −Side(), the opposite sign to Wing_3, and go out one by one at
      // 0.1 s instead of all at once.
      FireUsing(at, -Side() * e);
      co_await engine::Wait::Seconds(0.1);
    }
    co_await ShotWait();
  }
}

engine::Routine Wing_3::Loop() {
  for (;;) {
    for (float e : Euler) FireUsing(kCentre, Side() * e);
    // The extra rest shrinks with the level, from 0.92 s at level 1 to 0.6 s at level 5, and comes
    // on top of ShotWait.
    co_await engine::Wait::Seconds(1.0f - 0.08f * static_cast<float>(Level));
    co_await ShotWait();
  }
}

engine::Routine Wing_4::Loop() {
  for (;;) {
    // Drawn once per round, so the whole ring turns at random while its bullets keep their even
    // spacing.
    const int r = engine::Random::Range(0, 360);
    for (int k = 0; k < fireCount; ++k)
      FireUsing(kCentre, angles * static_cast<float>(k) + 30.0f + static_cast<float>(r));
    co_await engine::Wait::Seconds(3.0);
    co_await Pause();
    co_await ShotWait();
  }
}

engine::Routine Wing_5::Loop() {
  const float d = Side();
  for (;;) {
    // The size test must come first, as it guards the index 3. The pattern uses this fourth
    // template at any level, and without it co_return ends the loop.
    if (baseBullets.size() < 4 || baseBullets[3].empty()) {
      LogOnce(kNoFourthTemplate, "needs a fourth bullet template; it fires nothing");
      co_return;
    }
    for (int k = 0; k < 16; ++k) {
      // Counts 0 to 8 and back to 1: k = 8 gives 8, or 32°, and k = 15 gives 1, or 4°. The next
      // round opens at 0, so neither end is fired twice in a row.
      const int i = k <= 7 ? k : 16 - k;
      Fire(baseBullets[3], kCentre, d * 4.0f * static_cast<float>(i));
      co_await engine::Wait::Seconds(0.1);
    }
    co_await Pause();
    co_await ShotWait();
  }
}

engine::Routine Wing_6::Loop() {
  for (;;) {
    // The second test keeps a fireCount larger than the angle list from reading past its end.
    for (int k = 0; k < fireCount && k < static_cast<int>(Euler.size()); ++k)
      FireUsing(kCentre, Euler[static_cast<std::size_t>(k)]);
    co_await Pause();
    co_await ShotWait();
  }
}

engine::Routine Wing_7::Loop() {
  for (;;) {
    for (int k = 0; k < 2 * fireCount; ++k) {
      // Swings out and back like Wing_5. With a fireCount of 5, i runs 0 to 5 and down to 1, so
      // the angle goes from 15° to 0° and back to 12°.
      const int i = k < fireCount ? k : 2 * fireCount - k;
      FireUsing<WaveIIBullet>(kCentre, 15.0f - 3.0f * static_cast<float>(i));
      co_await engine::Wait::Seconds(0.08);
    }
    co_await Pause();
    co_await ShotWait();
  }
}

engine::Routine Wing_8::Loop() {
  for (;;) {
    // Replaces the template's straight flight with a slant, 2 sideways for 10 forward, to the side
    // the wing stands on.
    const engine::Vector3 speed{wingDir == WingDirection::Left ? -2.0f : 2.0f, 10.0f, 0.0f};
    for (const V& at : Pos) {
      Bullet* bullet = FireUsing<Bullet>(at);
      if (!bullet) continue;
      if (auto* move = bullet->GetComponent<Move>()) {
        move->speed = speed;
      } else {
        LogOnce(kNoMove, "bullet template " + usingBullet.path + " has no Move");
      }
    }
    co_await ShotWait();
  }
}

// ---- WingController ----

void WingController::Awake() {
  // The resource type must be known before the Load below asks for it.
  WeaponAssets::RegisterResType();
  try {
    weaponAssets = VelPlugin::Update::UResources::Load<WeaponAssets>(kAssetsPath);
  } catch (const std::exception& e) {
    // A failed load is only logged; InitWing then finds no path for any kind and leaves the plane
    // without wingmen.
    engine::Log::Error(std::string("WingController: ") + e.what());
  }
  if (!weaponAssets) engine::Log::Error(std::string("WingController: no weapon assets at ") + kAssetsPath);
}

std::vector<Wing*> WingController::Wings() const {
  std::vector<Wing*> out;
  for (const engine::Ref<Wing>& wing : UsingWings)
    if (Wing* live = wing.Get()) out.push_back(live);
  return out;
}

void WingController::InitWing(std::shared_ptr<WingmanData> data, int level, bool run) {
  wingLevel = level;
  // The old wingmen go even when `data` is null, which makes a null row the way to have none.
  ClearWingbefore();
  if (data) {
    const WeaponType kind = data->WeaponType();
    std::optional<std::string> path = weaponAssets ? weaponAssets->GetWeaponByType(kind) : std::nullopt;
    if (path) {
      GeneratePlayerWing(*path, *data);
    } else {
      engine::Log::Error("WingController: no wing template for kind " + std::to_string(static_cast<int>(kind)));
    }
  }
  // Comes after the wings are made, because a level change reaches only wings already in
  // UsingWings.
  ChangeWingLevel(level);
  if (run) StartShoot();
}

void WingController::GeneratePlayerWing(const std::string& templatePath, const WingmanData& data) {
  ClearWingbefore();
  for (std::size_t i = 0; i < wingOffset.size(); ++i) {
    engine::GameObject* go = nullptr;
    if (justForDisPlay) {
      engine::Transform* place = i < displayPos.size() ? displayPos[i].Get() : nullptr;
      if (!place) {
        engine::Log::Error("WingController: display mode without display place " + std::to_string(i));
        return;
      }
      go = engine::Instantiate(templatePath, place->position(), engine::Quaternion::Identity());
      if (!go) return;
      go->transform()->SetParent(transform(), true);
      go->transform()->SetLocalScale(place->localScale());
      // The resting x is read before the tween is set up, as the slide starts at DisplayTween[i]
      // and has to end here.
      const float standX = go->transform()->position().x;
      engine::tweens::MoveX(go->transform(), standX, 0.5f)
          .From(static_cast<float>(DisplayTween[i]))
          .SetTarget(go->transform());
    } else {
      go = engine::Instantiate(templatePath, wingOffset[i], engine::Quaternion::Identity());
      if (!go) return;
    }
    Wing* wing = go->GetComponent<Wing>();
    if (!wing) {
      engine::Log::Error("WingController: template " + templatePath + " holds no Wing");
      // This object is not in UsingWings yet, so ClearWingbefore would miss it. The call after it
      // removes wings made in earlier passes, leaving none rather than half a set.
      engine::Destroy(go);
      ClearWingbefore();
      return;
    }
    wing->InitWeapon(data, ModuleType::Wingman);
    wing->SetOffet(wingOffset[i], justForDisPlay);
    // Even places get direction 0 and odd ones 1, so neighbours mirror each other.
    wing->SetDir(static_cast<WingDirection>(i % 2));
    UsingWings.emplace_back(wing);
  }
}

void WingController::ClearWingbefore() {
  StopShoot();
  for (const engine::Ref<Wing>& wing : UsingWings)
    if (Wing* live = wing.Get()) engine::Destroy(live->gameObject());
  UsingWings.clear();
}

void WingController::ChangeWingLevel(int change) {
  // The sum is taken in a wider type so that a huge `change` cannot overflow before the clamp:
  // level 2 with −5 gives −3, then 1.
  const long long next = static_cast<long long>(wingLevel) + change;
  const int level = static_cast<int>(std::clamp<long long>(next, 1, 5));
  // At a limit nothing is passed on, so ChangeLevel does not run again and undo an interval
  // shortened by a buff.
  if (level == wingLevel) return;
  ChangeAllWingLevel(level);
  wingLevel = level;
}

void WingController::ChangeAllWingLevel(int level) {
  for (Wing* wing : Wings()) wing->ChangeLevel(level);
}

void WingController::StartShoot() {
  for (Wing* wing : Wings()) wing->Shoot();
}

void WingController::StopShoot() {
  for (Wing* wing : Wings()) wing->StopShoot();
}

void WingController::FlyAway() {
  const std::vector<Wing*> wings = Wings();
  // Following stops for all wings before the tweens begin. The first then slides to x = −8 and the
  // rest to 8 within 4 s; firing is left as it was.
  for (Wing* wing : wings) wing->dontMove = true;
  for (std::size_t i = 0; i < wings.size(); ++i)
    engine::tweens::MoveX(wings[i]->transform(), i == 0 ? -8.0f : 8.0f, 4.0f).SetTarget(wings[i]->transform());
}

void WingController::ChangeUsingWeaponDamageAndShootRate(float damageChangePrecent, float shootChangePrecent) {
  for (Wing* wing : Wings()) wing->ChangeWeaponDamageAndShootRate(damageChangePrecent, shootChangePrecent);
}

}  // namespace Game
