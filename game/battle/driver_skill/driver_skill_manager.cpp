/*
 * Runs the anger meter that switches the current pilot's skill on and off. Once started, a call
 * each second adds anger during play; a full meter turns the skill on, and ReduceAngerValue lowers
 * the meter and turns the skill off again. Both changes pass through UseAngleSkill, which sets the
 * damage, score and firing values, the side gun or the weapon level, and both then refresh the
 * ring. BuildHud makes the icon, the ring and the fire that the other methods reach through
 * references, each of which may be empty.
 */
#include "game/battle/driver_skill/driver_skill_manager.hpp"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/rect_transform.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/tween/shortcuts.hpp"
#include "engine/ui/image.hpp"
#include "framework/util/sprite_manager.hpp"
#include "game/battle/game_manager.hpp"
#include "game/battle/player.hpp"
#include "game/battle/weapons/weapon_controller.hpp"
#include "game/data/driver_service.hpp"
#include "game/data/json_table.hpp"
#include "game/data/services.hpp"
#include "ui/screens/guide/guide_service.hpp"

namespace Game {

namespace {
WeaponController* Weapons() {
  Player* player = Player::Ins();
  return player ? player->weaponController.Get() : nullptr;
}
}  // namespace

// The pilot is looked up at each conversion, so the value follows the current pilot and is 0 when
// there is none.
DriverSkillManager::SkillValue::operator float() const {
  const UI::DriverInfo* pilot = CurDriverInfo();
  if (!pilot) return 0.0f;
  return duration_ ? pilot->SkillInfo.Duration() : pilot->SkillInfo.Param();
}

UI::DriverInfo* DriverSkillManager::CurDriverInfo() {
  UI::DriverService* drivers = UI::Services::Driver();
  return drivers ? drivers->CurrentDriver() : nullptr;
}

void DriverSkillManager::Awake() {
  Singleton<DriverSkillManager>::Awake();
  engine::ui::Image* icon = skillIcon.Get();
  const UI::DriverInfo* pilot = CurDriverInfo();
  if (icon && pilot)
    if (auto sprite = SpriteManager::GetDriverSkillIcon(static_cast<int>(pilot->Data.SkillID))) icon->SetSprite(sprite);
}

// Callers may use the three values only when this returns true: a lookup that throws can leave
// some of them unset. A true result also means full is above 0, which RefreshSlider needs for its
// division. The error is logged once, since the meter asks again every second.
bool DriverSkillManager::Settings(int& full, int& gain, int& loss) {
  std::string error;
  try {
    full = MiscConfig::AngerValue();
    gain = MiscConfig::AngerPerEnemy();
    loss = MiscConfig::DecreaseAngerByBruise();
    if (full > 0) return true;
    error = "AngerValue is " + std::to_string(full) + ", it must be above 0";
  } catch (const std::exception& e) {
    error = e.what();
  }
  if (!settingsLogged_) {
    settingsLogged_ = true;
    engine::Log::Error("DriverSkillManager: no anger meter: " + error);
  }
  return false;
}

void DriverSkillManager::UpAngerValue() {
  InvokeRepeating("UpAngerValueByTime", 0.0, 1.0, [this] { UpAngerValueByTime(); });
}

void DriverSkillManager::UpAngerValueByTime() {
  const GameManager* game = GameManager::Ins();
  if (!game || game->gameState != GameState::Play) return;
  int full = 0, gain = 0, loss = 0;
  if (!Settings(full, gain, loss)) return;
  _curAngerValue += gain;
  // With full at 100 and a gain of 30 the meter goes 30, 60, 90, then 120 cut to 100. The value is
  // set before the skill starts because DriverHorShoot checks that the meter is full.
  if (_curAngerValue >= full) {
    _curAngerValue = full;
    // The meter stays full on later calls; the flag makes the skill start once per filling.
    if (!isInAngel) {
      isInAngel = true;
      UseAngleSkill(false);
      if (UI::GuideService::IsStep(UI::GuideStep::GuideStart)) {
        if (UI::GuideService* guide = UI::Services::Guide()) guide->NextGuide(0.0f);
        // Stops scaled time for the guide; this method does not start it again.
        engine::Time::SetTimeScale(0.0f);
      }
    }
  }
  RefreshSlider();
}

void DriverSkillManager::ReduceAngerValue() {
  int full = 0, gain = 0, loss = 0;
  if (!Settings(full, gain, loss)) return;
  // A full meter is lost whole, a partial one only by the loss: with full 100 and loss 20, 100
  // becomes 0, 50 becomes 30 and 15 becomes 0.
  if (_curAngerValue < full)
    _curAngerValue = std::max(0, _curAngerValue - loss);
  else
    _curAngerValue = 0;
  if (isInAngel) {
    isInAngel = false;
    UseAngleSkill(true);
  }
  RefreshSlider();
}

void DriverSkillManager::RefreshSlider() {
  engine::ui::Image* ring = circleLine.Get();
  int full = 0, gain = 0, loss = 0;
  if (!ring || !Settings(full, gain, loss)) return;
  // The casts keep the fraction: 30 of 100 fills 0.3 of the ring, where integer division would
  // give 0.
  engine::tweens::FillAmount(ring, static_cast<float>(_curAngerValue) / static_cast<float>(full), 0.2f).SetTarget(ring);
}

// Turns the skill on, or off when isReset is true. The branch is picked from the pilot current at
// the call, so the pilot must stay the same between the two calls for the reset to undo what was
// set.
void DriverSkillManager::UseAngleSkill(bool isReset) {
  const UI::DriverInfo* pilot = CurDriverInfo();
  if (!pilot) return;
  const int skill = static_cast<int>(pilot->Data.SkillID);
  // An unknown skill changes nothing, not even the fire, and is logged once.
  if (skill < 0 || skill > 4) {
    if (!skillLogged_) {
      skillLogged_ = true;
      engine::Log::Error("DriverSkillManager: pilot " + std::to_string(pilot->Data.ID) + " has no skill " +
                         std::to_string(skill));
    }
    return;
  }
  if (engine::GameObject* fire = driverFireObj.Get()) fire->SetActive(!isReset);
  const float param = Param;
  switch (pilot->Data.SkillID) {
    // UpPower and UpScore add the parameter to 1, so 0.5 gives a factor of 1.5; Rage below uses
    // the parameter as the whole factor.
    case UI::DriverSkillType::UpPower: BulletDamageAddition = isReset ? 1.0f : 1.0f + param; break;
    case UI::DriverSkillType::HorShoot:
      // The gun is made at the first use and kept for later ones; a reset does not create it.
      if (!isReset && !_driverHorShoot) {
        if (Player* player = Player::Ins())
          if (engine::GameObject* gun = engine::Instantiate("DriverHorShoot", player->transform()))
            _driverHorShoot = gun->GetComponent<SideGun>();
      }
      DriverHorShoot(!isReset);
      break;
    case UI::DriverSkillType::Firing: BulletFiring = !isReset; break;
    case UI::DriverSkillType::UpScore: ScoreAddition = isReset ? 1.0f : 1.0f + param; break;
    case UI::DriverSkillType::Rage:
      if (WeaponController* weapons = Weapons()) weapons->ChangeWeaponLevel(isReset ? -1 : 5);
      BulletDamageAddition = isReset ? 1.0f : param;
      break;
  }
}

void DriverSkillManager::DriverHorShoot(bool isShoot) {
  SideGun* gun = _driverHorShoot.Get();
  if (!gun) return;
  int full = 0, gain = 0, loss = 0;
  // Shooting needs a full meter; in every other case, failed settings included, the gun is told to
  // stop.
  if (isShoot && Settings(full, gain, loss) && _curAngerValue >= full)
    gun->Shoot();
  else
    gun->StopShoot();
}

void DriverSkillManager::BuildHud(engine::Transform* hud, engine::GameObject& plane) {
  // Without a HUD there is no icon or ring, and RefreshSlider then does nothing; the fire on the
  // plane is made either way.
  if (hud) {
    engine::GameObject* go = engine::GameObject::Create("DriverSkill", hud);
    engine::RectTransform* rect = engine::RectTransform::AddTo(go);
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({0.0f, 0.0f});
    rect->SetSizeDelta({110.0f, 110.0f});
    rect->SetAnchoredPosition({80.0f, 120.0f});
    skillIcon = go->AddComponent<engine::ui::Image>();
    engine::GameObject* ringObject = engine::GameObject::Create("Ring", go->transform());
    engine::RectTransform* ringRect = engine::RectTransform::AddTo(ringObject);
    ringRect->SetAnchorMin({0.0f, 0.0f});
    ringRect->SetAnchorMax({1.0f, 1.0f});
    // The anchors stretch the ring over the icon and the size delta widens it: 110 + 16 = 126
    // units each way.
    ringRect->SetSizeDelta({16.0f, 16.0f});
    auto* ring = ringObject->AddComponent<engine::ui::Image>();
    ring->SetSprite(engine::Sprites::Load("UI/anger_ring"));
    ring->SetType(engine::ui::ImageType::Filled);
    ring->SetFillMethod(engine::ui::FillMethod::Radial360);
    ring->SetFillAmount(0.0f);
    circleLine = ring;
  }
  engine::GameObject* fire = engine::GameObject::Create("DriverFire", plane.transform());
  auto* picture = fire->AddComponent<engine::SpriteRenderer>();
  picture->SetSprite(engine::Sprites::Load("Effect/driver_fire"));
  picture->SetSortingOrder(8);
  // Hidden until UseAngleSkill turns the skill on.
  fire->SetActive(false);
  driverFireObj = fire;
}

}  // namespace Game
