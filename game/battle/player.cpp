/*
 * Runs the plane from its entry to its fly-off, with gameState as the gate between the stages.
 * Init fills the stats, arms the weapons and starts two waits: an entry tween that sets
 * isGameInit, without which Update ignores input, and a routine that holds fire until the state is
 * Play. StartFly leads through Fly to Play, which frees both the guns and the steering. Hits enter
 * through BeCrushByEnemy and end, like healing, in ChangePlayerHp, which also decides between
 * revival and explosion. Managers are looked up at each use and checked for null, so a missing one
 * skips its step.
 */
#include "game/battle/player.hpp"

#include <algorithm>
#include <any>
#include <vector>

#include "engine/camera/camera.hpp"
#include "engine/input/input.hpp"
#include "engine/tween/shortcuts.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/event_system.hpp"
#include "framework/util/timer.hpp"
#include "game/battle/driver_skill/driver_skill_manager.hpp"
#include "game/battle/event_manager.hpp"
#include "game/battle/game_manager.hpp"
#include "game/battle/hud/battle_hud.hpp"
#include "game/battle/pickups/drop_manager.hpp"
#include "game/battle/pickups/player_buff_manager.hpp"
#include "game/battle/play_scene.hpp"
#include "game/battle/skills/skill_controller.hpp"
#include "game/data/game_data.hpp"
#include "game/data/plane_controller.hpp"
#include "game/data/services.hpp"
#include "game/data/utils.hpp"
#include "ui/screens/guide/guide_service.hpp"
#include "ui/screens/menu/mod_menu.hpp"

namespace Game {

namespace {
// Null when there is no controller or no armour in use; callers then count its life as 0.
std::shared_ptr<ArmorData> ArmourInUse() {
  PlaneController* planes = PlaneController::Ins();
  auto* armour = planes ? planes->UsingArmor() : nullptr;
  return armour ? armour->Data : nullptr;
}
// Without a GameManager this is Wait, so Update takes no input and Shoot keeps polling.
GameState State() {
  const GameManager* game = GameManager::Ins();
  return game ? game->gameState : GameState::Wait;
}
}  // namespace

// Both damage factors go back to 1 here, so a ReduceDamageByBuff made before Start has no effect.
void Player::Start() {
  const GameData* profile = GameData::Ins();
  _moveMethod = profile && profile->MoveFollow() ? MoveMethod::DownFinger : MoveMethod::FollowFinger;
  damageReducePrecent = 1.0f;
  downDamageRate = 1.0f;
}

// ---- Set-up ----

void Player::Init(const PlaneData& data) {
  // The entry animation: slide in and grow the model; input is taken once it has ended.
  engine::Transform* self = transform();
  self->SetPosition(entryFrom);
  engine::tweens::Move(self, entryTo, entrySeconds).SetTarget(this);
  if (engine::Transform* plane = mainPlane.Get()) {
    plane->SetLocalScale({entryScaleFrom, entryScaleFrom, 1.0f});
    engine::Ref<Player> me(this);
    // Only the growth tween opens the input. It goes through a checked Ref, so a completion after
    // the player is gone does nothing.
    engine::tweens::Scale(plane, engine::Vector3{1.0f, 1.0f, 1.0f}, entrySeconds).SetTarget(this).OnComplete([me] {
      if (Player* live = me.Get()) live->isGameInit = true;
    });
  } else {
    // With no model to grow there is no completion to wait for, so input opens at once.
    isGameInit = true;
  }

  MoveSpeed = data.MoveSpeed();
  const std::shared_ptr<ArmorData> armour = ArmourInUse();
  // Blood 200 with armour life 50 gives 250, or 200 without armour. curHp is set from this further
  // down, so the battle starts at full health.
  Hp = static_cast<float>(data.FBlood() + (armour ? armour->FLife() : 0));
  Power = static_cast<float>(data.Harm);

  if (WeaponController* weapons = weaponController.Get()) {
    PlaneController* planes = PlaneController::Ins();
    std::shared_ptr<SecondWeaponData> second;
    std::shared_ptr<WingmanData> wing;
    if (planes) {
      if (auto* info = planes->UsingSecondWeapon()) second = info->Data;
      if (auto* info = planes->UsingWingman()) wing = info->Data;
    }
    weapons->InitAllWeapon(std::make_shared<PlaneData>(data), second, wing, -1, false);
  }
  StartRoutine("Shoot", Shoot());
  curHp = Hp;
  LoadPlaneObj(data.Id);
}

// Polls every 0.02 s because Init can run well before Play. It starts the guns once and ends.
engine::Routine Player::Shoot() {
  while (true) {
    co_await engine::Wait::Seconds(0.02);
    if (State() == GameState::Play) {
      if (WeaponController* weapons = weaponController.Get()) weapons->StartShoot();
      co_return;
    }
  }
}

// The model hangs under mainPlane where there is one, so its 0.5 multiplies with the entry growth:
// 0.3 × 0.5 = 0.15 at the start, 0.5 at the end.
void Player::LoadPlaneObj(int id) {
  const auto prefab = _Scripts::Utils::GetPrefab(ModuleType::Player, id);
  engine::Transform* parent = mainPlane.Get() ? mainPlane.Get() : transform();
  if (!prefab) {
    engine::Log::Error("Player: no plane model for " + std::to_string(id));
    return;
  }
  engine::GameObject* model = prefab->Instantiate(parent);
  if (!model) return;
  model_ = model;
  model->transform()->SetLocalScale({0.5f, 0.5f, 1.0f});
  if (WeaponController* weapons = weaponController.Get())
    weapons->SetPlaneAnim(model->GetComponentInChildren<engine::Animator>(true));
}

// ---- Flight ----

void Player::StartFly() {
  // The endless mode leaves before gameState is touched, so neither Fly nor Play is set from here.
  const GameManager* game = GameManager::Ins();
  if (game && game->gameMode() == GameMode::EndlessMode) return;
  FlyTween();
}

void Player::FlyTween() {
  // In the guide's first step time is stopped after 1.8 s. The sequence below takes 0.5 + 1.0 =
  // 1.5 s, so it can reach Play before the freeze; keep it the shorter of the two.
  if (UI::GuideService::IsStep(UI::GuideStep::GuideStart)) {
    if (UI::GuideService* guide = UI::Services::Guide()) guide->GuideStart(1.8f);
    if (UI::Services* host = UI::Services::Ins()) Timer::Schedule(host, 1.8f, [] { engine::Time::SetTimeScale(0.0f); });
  }
  if (GameManager* game = GameManager::Ins()) game->gameState = GameState::Fly;
  engine::Transform* self = transform();
  engine::Ref<Player> me(this);
  engine::Sequence fly = engine::Tweens::NewSequence();
  fly.Append(engine::tweens::Scale(self, engine::Vector3{1.3f, 1.3f, 1.0f}, 0.5f))
      .Append(engine::tweens::Scale(self, engine::Vector3{1.0f, 1.0f, 1.0f}, 1.0f))
      .SetTarget(this)
      .OnComplete([me] {
        // Play is set first: from here Shoot's next poll fires and Update may move the plane. The
        // skill button gets false while the guide is still at GuideStart.
        Player* live = me.Get();
        if (!live) return;
        if (GameManager* game = GameManager::Ins()) game->gameState = GameState::Play;
        if (UITopScore* hud = UITopScore::Ins()) hud->ShowHideObj();
        if (SkillController* skills = SkillController::Ins())
          skills->SetSkillBtn(!UI::GuideService::IsStep(UI::GuideStep::GuideStart));
        if (ShellController* shell = ShellController::Ins()) shell->EnableShell();
        if (DriverSkillManager* driver = DriverSkillManager::Ins()) driver->UpAngerValue();
        if (engine::GameObject* marker = live->lifePoint.Get()) marker->SetActive(true);
      });
}

void Player::FlyAcrossTheBoard() {
  if (isWin) return;
  if (PauseMask* mask = PauseMask::Ins()) mask->HideMask();
  // Set before the routine starts, so further calls return above and a second climb can't begin.
  isWin = true;
  StartRoutine("AcrossBoard", AcrossBoard());
  if (UI::GuideService::IsStep(UI::GuideStep::UseSkill))
    if (UI::GuideService* guide = UI::Services::Guide()) guide->NextGuide(0.0f);
}

// Waits until no drops are left (no DropManager counts as none), then one more second, then climbs
// at 15 units a second. The end at y = 6 lies above kMaxY (4.5), so the plane has a way to climb
// wherever steering left it.
engine::Routine Player::AcrossBoard() {
  while (true) {
    const DropManager* drops = DropManager::Ins();
    if (!drops || drops->dropItemsCount < 1) break;
    co_await engine::Wait::Seconds(0.02);
  }
  co_await engine::Wait::Seconds(1.0);
  while (true) {
    transform()->Translate(engine::Vector3{0.0f, 15.0f * engine::Time::deltaTime(), 0.0f});
    if (transform()->position().y > 6.0f) {
      if (GameManager* game = GameManager::Ins()) game->ShowWinDialog();
      co_return;
    }
    co_await engine::Wait::Seconds(0.01);
  }
}

void Player::StartShoot() {
  if (WeaponController* weapons = weaponController.Get()) weapons->StartShoot();
}

void Player::StopShoot() {
  if (WeaponController* weapons = weaponController.Get()) weapons->StopShoot();
}

// ---- Steering ----

bool Player::IfTouchUI() const {
  const engine::ui::EventSystem* events = engine::ui::EventSystem::current();
  if (!events) return false;
  engine::ui::PointerEventData data(const_cast<engine::ui::EventSystem*>(events));
  data.position = engine::Input::MousePosition();
  std::vector<engine::ui::RaycastResult> hits;
  events->RaycastAll(data, hits);
  return !hits.empty();
}

// Without a main camera the raw pixel position is returned as it is. Otherwise z is flattened to
// 0, the plane's own depth.
engine::Vector3 Player::PointerWorld() const {
  const engine::Vector2 screen = engine::Input::MousePosition();
  if (!engine::Camera::main()) return {screen.x, screen.y, 0.0f};
  engine::Vector3 world = ScreenToBattleWorld({screen.x, screen.y, 0.0f});
  world.z = 0.0f;
  return world;
}

void Player::Update() {
  if (!isGameInit) return;
  const GameState state = State();
  if (state == GameState::Over || state == GameState::Wait) return;
  // A press or a lift on the interface is the interface's. Only a frame with a press or a lift
  // asks (the ray cast is the costly part of a frame without input).
  const bool down = engine::Input::GetMouseButtonDown(0), up = engine::Input::GetMouseButtonUp(0);
  // The interface is asked only while no drag is on. A drag that ends over a button must still
  // reach the lift below, or isPress would stay true.
  if (!isPress && (down || up) && IfTouchUI()) return;
  if (down) {
    isPress = true;
    if (PlayerHpController* bar = PlayerHpController::Ins()) bar->ChangeHp(false, false);
    // Pointer (1, −2) with the plane at (0, −3) gives dir (1, 1); a pointer moved to (1.5, −2)
    // then aims at (0.5, −3), so the plane doesn't jump to the finger.
    dir = PointerWorld() - transform()->position();
  }
  if (up) {
    isPress = false;
    if (curHp > 0.0f) {
      if (PlayerHpController* bar = PlayerHpController::Ins()) bar->ChangeHp(true, true);
    } else {
      return;
    }
  }
  // A press during Fly is still recorded with its dir, so a finger held through the fly-in steers
  // as soon as Play begins.
  if (isPress && state != GameState::Fly) PlayerMove();
}

void Player::PlayerMove() {
  const engine::Vector3 pointer = PointerWorld();
  engine::Vector3 target;
  if (_moveMethod == MoveMethod::FollowFinger) {
    target = pointer - dir;
  } else {
    target = pointer;
    target.y += kDownFingerLift;
  }
  // The target is clamped, not the step. With DownFinger a pointer at y = 4.2 asks for 5.0 and
  // gets 4.5. At MoveSpeed 10 and a 1/60 s frame the plane then covers at most about 0.17 units.
  target.x = std::clamp(target.x, kMinX, kMaxX);
  target.y = std::clamp(target.y, kMinY, kMaxY);
  target.z = 0.0f;
  transform()->SetPosition(
      engine::Vector3::MoveTowards(transform()->position(), target, MoveSpeed * engine::Time::deltaTime()));
}

void Player::SetMoveStatus(MoveStatus status) {
  // _moveStatus starts as Left, so a first call with Left leaves the three objects as the scene
  // set them.
  if (status == _moveStatus) return;
  _moveStatus = status;
  if (engine::GameObject* go = normal.Get()) go->SetActive(status == MoveStatus::Normal);
  if (engine::GameObject* go = left.Get()) go->SetActive(status == MoveStatus::Left);
  if (engine::GameObject* go = right.Get()) go->SetActive(status == MoveStatus::Right);
}

// ---- Health ----

void Player::ChangePlayerHp(float addHp, bool ignoreGameState) {
  if (!ignoreGameState) {
    const GameState state = State();
    if (state == GameState::Over || state == GameState::PrepareWin) return;
  }
  // Healing stops at Hp: 95 of 100 plus 10 gives 100. The event below still carries the requested
  // 10, not the 5 gained.
  curHp = std::min(Hp, curHp + addHp);
  if (curHp <= 0.0f) {
    curHp = 0.0f;
    if (GameManager* game = GameManager::Ins()) {
      // The first death offers a revival; once that has been used, the plane explodes.
      if (game->hasRevivalOnce) {
        game->ExplorePlayer();
      } else {
        game->ShowRevivalDialog();
      }
    }
  }
  EventManager::PlayerHpChanged.Trigger(curHp / Hp, addHp);
}

// `damage` is negative, since it is added to curHp: −20 with factors 1 and 0.8 takes 16.
// isIgnoreBuff passes by the shield charges only; both factors still apply. A hit taken by a
// charge leaves the driver's anger alone.
void Player::BeCrushByEnemy(float damage, bool isIgnoreBuff) {
  if (!isIgnoreBuff && defenseTimes > 0) {
    --defenseTimes;
    ShieldDefenseController::Show(-1);
    return;
  }
  if (DriverSkillManager* driver = DriverSkillManager::Ins()) driver->ReduceAngerValue();
  const float taken = downDamageRate * damage;
  ChangePlayerHp(taken * damageReducePrecent, false);
}

// ---- Endless buff hooks ----

void Player::UpArmorProp(float p) {
  const std::shared_ptr<ArmorData> armour = ArmourInUse();
  const float life = armour ? static_cast<float>(armour->FLife()) : 0.0f;
  // The gain is a share of the armour's life, not of Hp: life 200 and p 0.1 add 20 to both. Hp
  // must rise first, or the cap in ChangePlayerHp would cut the healing.
  Hp += life * p;
  ChangePlayerHp(life * p, true);
}

void Player::UpPlaneShootRate(float p) {
  if (WeaponController* weapons = weaponController.Get()) weapons->ChangeMainDamageAndShootRate(0.0f, p);
}

void Player::UpSecondWeaponDamageAndShootRate(float d, float s) {
  if (WeaponController* weapons = weaponController.Get()) weapons->ChangeSecondDamageAndShootRate(d, s);
}

void Player::UpWingManDamageAndShootRate(float d, float s) {
  if (WeaponController* weapons = weaponController.Get())
    if (WingController* wings = weapons->wingController()) wings->ChangeUsingWeaponDamageAndShootRate(d, s);
}

void Player::ChangePlayerMaxAndCurHpByBuff(float p) {
  // The old maximum is kept because Hp is overwritten next: 100 with p 0.2 becomes 120 and heals
  // 20, not 24.
  const float old = Hp;
  Hp = old + old * p;
  ChangePlayerHp(old * p, true);
}

void Player::ContinueRecoverHp(float time, float p) { StartRoutine(RecoverHp(time, p)); }

// Has no end of its own. Ticks in Over and PrepareWin heal nothing, but the loop goes on and works
// again after a revival. Hp is read at each tick, so a raised maximum heals more.
engine::Routine Player::RecoverHp(float time, float p) {
  while (true) {
    co_await engine::Wait::Seconds(time);
    ChangePlayerHp(p * Hp, false);
  }
}

void Player::AddDefenceAttackTimes(int n) {
  defenseTimes += n;
  ShieldDefenseController::Show(n);
}

void Player::AddSkillCountByBuff(int n) {
  if (SkillController* skills = SkillController::Ins()) skills->AddSkillCountByEndlessMode(n);
}

void Player::hideHelp() {
  const GameData* profile = GameData::Ins();
  if (!profile || profile->GameHelp() || !_showHelpDialog) return;
  // Cleared before Back, so a call made while the menu closes returns early.
  _showHelpDialog = false;
  if (UI::ModMenu* menu = UI::ModMenu::Ins()) menu->Back(true);
}

}  // namespace Game
