/*
 * Turns a touched pickup into its effect and runs the buffs that last for a time. AddBuffToPlayer
 * picks the effect by kind. Weapon, shell and magnet share one pattern: a pickup sets the elapsed
 * time back to 0 and starts a routine only if none is running, and that routine draws the
 * remaining time and undoes the effect at the end. Coins and diamonds are credited to GameManager
 * when their flight ends, not at the touch. The shell, magnet and shield-counter controllers hold
 * the visible side on the plane. BuildIcons must have run for the timers to be seen; without it
 * they still count.
 */
#include "game/battle/pickups/player_buff_manager.hpp"

#include <algorithm>
#include <any>
#include <cmath>
#include <vector>

#include "engine/core/rect_transform.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/battle/battle_radar.hpp"
#include "game/battle/event_manager.hpp"
#include "game/battle/game_manager.hpp"
#include "game/battle/pickups/drop_manager.hpp"
#include "game/battle/play_scene.hpp"
#include "game/battle/player.hpp"
#include "game/battle/weapons/weapon_controller.hpp"
#include "game/data/plane_controller.hpp"
#include "game/data/utils.hpp"

namespace Game {

namespace {

// Both the wait between two turns of a buff routine and the time added per turn, so the two must
// stay equal. A buff of 10 s would take about 500 turns.
constexpr float kStep = 0.02f;

// Without a GameManager the battle does not count as over, so buffs still work.
bool IsOver() {
  const GameManager* game = GameManager::Ins();
  return game && game->gameState == GameState::Over;
}

WeaponController* Weapons() {
  Player* player = Player::Ins();
  return player ? player->weaponController.Get() : nullptr;
}

// A handle that is empty or whose image is gone is skipped, so a buff runs the same without its
// icon.
void SetFill(const engine::Ref<engine::ui::Image>& image, float amount) {
  if (engine::ui::Image* live = image.Get()) live->SetFillAmount(amount);
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* live = object.Get()) live->SetActive(shown);
}

// Where coins and diamonds fly: the HUD's icon when the HUD names one, else the top corner of
// the board on its side.
engine::Vector3 IconTarget(const char* name, float side) {
  if (engine::GameObject* icon = engine::GameObject::Find(name)) return icon->transform()->position();
  // Side -1 gives (-2.3, 4.5) for coins and 1 gives (2.3, 4.5) for diamonds.
  return {2.3f * side, 4.5f, 0.0f};
}

// Null when there is no PlaneController, no armour in use, or no data on it; callers have to
// check.
std::shared_ptr<ArmorData> ArmourInUse() {
  PlaneController* planes = PlaneController::Ins();
  auto* armour = planes ? planes->UsingArmor() : nullptr;
  return armour ? armour->Data : nullptr;
}

// The event's arguments are kept between reports: the armour is assigned into the kept value and
// let go after the report, so switching the shell allocates nothing once it has been reported.
void ReportShell(bool on) {
  static GameClient::EventArgs kept;
  static bool reporting = false;
  if (reporting) {  // a listener switched the shell again: report with arguments of its own
    // Writing into `kept` here would change the arguments under the listeners still being called
    // with them.
    EventManager::PlayerShellEnabled.Trigger(GameClient::EventArgs{on, ArmourInUse()});
    return;
  }
  // True on the first report, when `kept` is still empty; later reports find both slots in place.
  if (kept.size() != 2 || !std::any_cast<std::shared_ptr<ArmorData>>(&kept[1]))
    kept = {false, std::shared_ptr<ArmorData>()};
  kept[0] = on;
  *std::any_cast<std::shared_ptr<ArmorData>>(&kept[1]) = ArmourInUse();
  reporting = true;
  // The destructor also runs if a listener throws, so the flag cannot stay raised. Clearing the
  // slot keeps the stored arguments from holding the armour data alive between reports.
  struct Done {
    ~Done() {
      *std::any_cast<std::shared_ptr<ArmorData>>(&kept[1]) = nullptr;
      reporting = false;
    }
  } done;
  EventManager::PlayerShellEnabled.Trigger(kept);
}

}  // namespace

// ---- PlayerBuffManager ----

int PlayerBuffManager::CoinAward(int level) {
  // The award is ceil(0.032 * level² + 13.836 * level + 106) / 30, cut to a whole number. Level 1:
  // 119.868 rounds up to 120, giving 4. Level 10: 247.56 rounds up to 248, and 248 / 30 = 8.27
  // gives 8.
  const float squared = static_cast<float>(level) * static_cast<float>(level);
  const float linear = static_cast<float>(level) * 13.836f;
  const double sum = static_cast<double>(squared) * 0.032 + static_cast<double>(linear) + 106.0;
  return static_cast<int>(std::ceil(sum) / 30.0);
}

// The flash is the same for every kind and appears at the plane, not at the pickup; the ItemEffect
// template ends itself.
void PlayerBuffManager::ShowEffect(ItemBuff*) {
  if (const Player* player = Player::Ins())
    engine::Instantiate("ItemEffect", player->transform()->position(), engine::Quaternion::Identity());
}

// Must be called while the pickup still exists, as the coin and diamond cases read its position.
void PlayerBuffManager::AddBuffToPlayer(ItemBuff* buff) {
  if (!buff) return;
  ShowEffect(buff);
  switch (buff->type) {
    case BuffType::Up_Weapon: UpdateWeapon(buff->updataLevel); break;
    case BuffType::Up_HP:
      if (Player* player = Player::Ins()) player->SetPlayerHP(0.1f);
      break;
    case BuffType::Shell: EnableShell(); break;
    case BuffType::Add_Coin: CollectCoin(buff); break;
    case BuffType::Magnet: EnableMagnet(); break;
    case BuffType::Diamond: CollectDiamond(buff); break;
    case BuffType::Up_Weapon_Main:
    case BuffType::Other: break;
  }
}

void PlayerBuffManager::UpdateWeapon(int level) {
  if (IsOver()) return;
  if (WeaponController* weapons = Weapons()) weapons->ChangeWeaponLevel(level);
  // Each weapon pickup restarts the countdown, so one taken during a running buff extends it.
  bulletPassTime = 0.0f;
  // The sum is made in long long so that a large `level` cannot overflow before the clamp: 4 + 3 =
  // 7 becomes 5, and 1 - 3 = -2 becomes 1.
  currentLevel = static_cast<int>(std::clamp<long long>(static_cast<long long>(currentLevel) + level, 1, 5));
  // The countdown belongs to the top level only. isBulletActived allows one routine at a time; a
  // second would add its own steps and end the buff early.
  if (currentLevel >= maxLevel && !isBulletActived) {
    isBulletActived = true;
    SetShown(bulletBuffObj, true);
    StartRoutine("UpdateBuffTime", UpdateBuffTime());
  }
}

engine::Routine PlayerBuffManager::UpdateBuffTime() {
  while (true) {
    if (bulletPassTime >= bulletBuffTime) {
      // The weapon and currentLevel both go down by one, so the next weapon pickup can reach the
      // top level and start the countdown again.
      if (WeaponController* weapons = Weapons()) weapons->ChangeWeaponLevel(-1);
      isBulletActived = false;
      currentLevel -= 1;
      SetShown(bulletBuffObj, false);
      co_return;
    }
    // The share of time left: 2.5 s gone out of 10 gives 0.75. A duration of 0 has already ended
    // in the check above, so there is no division by zero.
    SetFill(bulletRemainTimer, (bulletBuffTime - bulletPassTime) / bulletBuffTime);
    bulletPassTime += kStep;
    co_await engine::Wait::Seconds(kStep);
  }
}

void PlayerBuffManager::EnableShell() {
  if (IsOver()) return;
  // Called for each shell pickup, also while the shell is on, so listeners of PlayerShellEnabled
  // can hear true several times in a row.
  if (ShellController* shell = ShellController::Ins()) shell->EnableShell();
  shellPassTime = 0.0f;
  if (!isShellActived) {
    isShellActived = true;
    SetShown(shellBuffObj, true);
    StartRoutine("UpdateShellTime", UpdateShellTime());
  }
}

engine::Routine PlayerBuffManager::UpdateShellTime() {
  while (true) {
    // EnableShell may set shellPassTime back to 0 between two turns; this same routine then simply
    // runs on for another full duration.
    if (shellPassTime >= shellBuffTime) {
      if (ShellController* shell = ShellController::Ins()) shell->DisableShell();
      isShellActived = false;
      SetShown(shellBuffObj, false);
      co_return;
    }
    SetFill(shellRemainTimer, (shellBuffTime - shellPassTime) / shellBuffTime);
    shellPassTime += kStep;
    co_await engine::Wait::Seconds(kStep);
  }
}

void PlayerBuffManager::EnableMagnet() {
  // Raises the flag that ItemBuff::Update reads, which draws the pickups to the plane until the
  // countdown ends.
  if (MagnetController* magnet = MagnetController::Ins()) magnet->EnableManget();
  magnetPassTime = 0.0f;
  if (!isMagnetActived) {
    isMagnetActived = true;
    SetShown(shellBuffObj, true);
    StartRoutine("UpdateMagnetTime", UpdateMagnetTime());
  }
}

engine::Routine PlayerBuffManager::UpdateMagnetTime() {
  while (true) {
    if (magnetPassTime >= magnetBuffTime) {
      if (MagnetController* magnet = MagnetController::Ins()) magnet->DisableManget();
      isMagnetActived = false;
      SetShown(shellBuffObj, false);
      co_return;
    }
    SetFill(shellRemainTimer, (magnetBuffTime - magnetPassTime) / magnetBuffTime);
    magnetPassTime += kStep;
    co_await engine::Wait::Seconds(kStep);
  }
}

void PlayerBuffManager::CollectCoin(ItemBuff* buff) {
  const GameManager* game = GameManager::Ins();
  // Without a GameManager the award is worked out for level 1.
  const int award = CoinAward(game ? game->challengeLevel : 1);
  // How many coins fly is looks only: the award rides on the last, so the count is cosmetic.
  const int n = engine::Random::Cosmetic().Range(4, 7);
  // Read now, because the pickup is destroyed right after this call while the coins are still
  // flying.
  const engine::Vector3 at = buff->transform()->position();
  const engine::Vector3 target = IconTarget("CoinIcon", -1.0f);
  // With 5 coins and an award of 4, the first four carry 0 and the fifth carries 4, so the sum is
  // paid once.
  for (int i = 0; i < n; ++i) {
    engine::GameObject* coin = engine::Instantiate("CoinPrefab", at, engine::Quaternion::Identity());
    StartFlight(coin, target, i == n - 1 ? award : 0, 0);
  }
}

void PlayerBuffManager::CollectDiamond(ItemBuff* buff) {
  engine::GameObject* diamond =
      engine::Instantiate("DiamondPrefab", buff->transform()->position(), engine::Quaternion::Identity());
  StartFlight(diamond, IconTarget("DiamondIcon", 1.0f), 0, 1);
}

void PlayerBuffManager::StartFlight(engine::GameObject* sprite, engine::Vector3 target, int coins, int diamonds) {
  StartRoutine(Fly(engine::Ref<engine::GameObject>(sprite), target, coins, diamonds));
}

// The parameters are taken by value because the routine goes on after its caller has returned.
engine::Routine PlayerBuffManager::Fly(engine::Ref<engine::GameObject> sprite, engine::Vector3 target, int coins,
                                       int diamonds) {
  // If the sprite could not be made, the flight starts at its target and the award is still paid
  // at the end.
  const engine::Vector3 start = sprite ? sprite->transform()->position() : target;
  // The swerve comes from the cosmetic stream, so it does not shift the gameplay rolls that decide
  // drops.
  engine::RandomStream& cosmetic = engine::Random::Cosmetic();
  const float dx = cosmetic.Range(-2.0f, 2.0f);
  const float dy = cosmetic.Range(-1.0f, 0.0f);
  // The curves pass through a random point halfway, up to 2 units to either side and up to 1 unit
  // below the start, so several coins from one pickup spread out before they meet at the icon.
  const engine::AnimationCurve x = engine::AnimationCurve::SmoothThrough({{0.0f, start.x}, {0.2f, start.x + dx}, {0.4f, target.x}});
  const engine::AnimationCurve y = engine::AnimationCurve::SmoothThrough({{0.0f, start.y}, {0.2f, start.y + dy}, {0.4f, target.y}});
  const double begun = engine::Time::time();
  float t = 0.0f;
  while (t < 0.4f) {
    // Dividing by 2.5 stretches the curves' 0.4 to one second: the swerve point at 0.2 is reached
    // after 0.5 s and the icon after 1 s.
    t = static_cast<float>((engine::Time::time() - begun) / 2.5);
    if (engine::GameObject* live = sprite.Get()) live->transform()->SetPosition({x.Evaluate(t), y.Evaluate(t), 0.0f});
    co_await engine::Wait::FixedStep();
  }
  if (engine::GameObject* live = sprite.Get()) engine::Destroy(live);
  // Paid even if the sprite vanished on the way, but only when the routine gets this far.
  if (GameManager* game = GameManager::Ins()) {
    if (coins > 0) game->AddCoin(coins);
    if (diamonds > 0) game->AddDiamond(diamonds);
  }
}

// Makes the two icons under `hud` and stores handles to them and their fills; the buff routines
// work through those handles.
void PlayerBuffManager::BuildIcons(engine::Transform* hud) {
  auto icon = [hud](const char* name, const char* sprite, engine::Vector2 offset) {
    engine::GameObject* go = engine::GameObject::Create(name, hud);
    engine::RectTransform* rect = engine::RectTransform::AddTo(go);
    // Both anchors at the bottom left corner make `offset` count from there.
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({0.0f, 0.0f});
    rect->SetSizeDelta({90.0f, 90.0f});
    rect->SetAnchoredPosition(offset);
    go->AddComponent<engine::ui::Image>()->SetSprite(engine::Sprites::Load(sprite));
    engine::GameObject* fillObject = engine::GameObject::Create("Fill", go->transform());
    engine::RectTransform* fillRect = engine::RectTransform::AddTo(fillObject);
    fillRect->SetAnchorMin({0.0f, 0.0f});
    fillRect->SetAnchorMax({1.0f, 1.0f});
    fillRect->SetSizeDelta({0.0f, 0.0f});
    auto* fill = fillObject->AddComponent<engine::ui::Image>();
    fill->SetSprite(engine::Sprites::Load("UI/buff_fill"));
    // A half-transparent black cover over the icon. It starts full and shrinks round the circle as
    // the buff runs out, so the dark part is the time left.
    fill->SetColor({0.0f, 0.0f, 0.0f, 0.5f});
    fill->SetType(engine::ui::ImageType::Filled);
    fill->SetFillMethod(engine::ui::FillMethod::Radial360);
    fill->SetFillAmount(1.0f);
    // Hidden until its buff starts.
    go->SetActive(false);
    return std::pair{go, fill};
  };
  auto [bullet, bulletFill] = icon("BulletBuff", "UI/buff_weapon", {70.0f, 300.0f});
  // 100 above the other icon; at a size of 90 that leaves a gap of 10.
  auto [shell, shellFill] = icon("ShellBuff", "UI/buff_shell", {70.0f, 400.0f});
  bulletBuffObj = bullet;
  bulletRemainTimer = bulletFill;
  shellBuffObj = shell;
  shellRemainTimer = shellFill;
}

// ---- ShellController ----

void ShellController::EnableShell() {
  // The model is made on the first use and then only switched on and off. If making it fails, the
  // handle stays empty and the next call tries again.
  if (!shell) {
    const std::shared_ptr<ArmorData> armour = ArmourInUse();
    if (armour) {
      const auto prefab = _Scripts::Utils::GetPrefab(ModuleType::Armor, armour->Id);
      if (engine::GameObject* model = prefab ? prefab->Instantiate(transform()) : nullptr) {
        model->transform()->SetLocalScale({0.6f, 0.6f, 0.6f});
        shell = model;
        ++modelsMade_;
      } else {
        engine::Log::Error("ShellController: no armour model for " + std::to_string(armour->Id));
      }
    }
  }
  if (engine::GameObject* model = shell.Get()) model->SetActive(true);
  // The shell counts as on and is reported even when there is no armour model to show.
  on_ = true;
  ReportShell(true);
}

void ShellController::DisableShell() {
  // Hidden, not destroyed, so that the next EnableShell can use it again.
  if (engine::GameObject* model = shell.Get()) model->SetActive(false);
  on_ = false;
  ReportShell(false);
}

// ---- MagnetController ----

void MagnetController::EnableManget() {
  on_ = true;
  // This flag is the magnet's whole effect on pickups; the object switched below is only its glow.
  if (GameManager* game = GameManager::Ins()) game->startCollectAllCoin = true;
  if (engine::GameObject* effect = magnet.Get()) effect->SetActive(true);
}

void MagnetController::DisableManget() {
  on_ = false;
  if (GameManager* game = GameManager::Ins()) game->startCollectAllCoin = false;
  if (engine::GameObject* effect = magnet.Get()) effect->SetActive(false);
}

// ---- ShieldDefenseController ----

void ShieldDefenseController::Show(int num) {
  // The counter is created under the plane on first use and found through Ins() after that. With
  // no plane there is nothing to attach it to, and `num` is dropped.
  ShieldDefenseController* counter = Ins();
  if (!counter) {
    Player* player = Player::Ins();
    if (!player) return;
    engine::GameObject* go = engine::Instantiate("ShieldDefense", player->transform());
    if (!go) return;
    go->transform()->SetLocalPosition({0.3f, 0.5f, 0.0f});
    // Taken from the new object itself, so this does not depend on Ins() being set already.
    counter = go->GetComponent<ShieldDefenseController>();
    if (!counter) return;
  }
  counter->ChangeNum(num);
}

void ShieldDefenseController::ChangeNum(int num) {
  // `num` is a change, not a total: with 2 charges, -1 shows "x1" and another -1 hides the label.
  _curDefense += num;
  engine::ui::Text* label = numLabel.Get();
  if (_curDefense < 1) {
    if (label) label->gameObject()->SetActive(false);
    return;
  }
  if (label) {
    label->gameObject()->SetActive(true);
    label->SetText("x" + std::to_string(_curDefense));
  }
}

std::string ShieldDefenseController::shownText() const {
  const engine::ui::Text* label = numLabel.Get();
  // A hidden label still holds its last text, so its active state is checked first and a hidden
  // one gives an empty string.
  if (!label || !label->gameObject()->activeSelf()) return {};
  return label->text();
}

void ShieldDefenseController::Update() {
  // The counter has no use without a plane; a later Show makes a new one.
  if (!Player::Ins()) engine::Destroy(gameObject());
}

}  // namespace Game
