#include "game/battle/pickups/player_buff_manager.hpp"

#include <algorithm>
#include <any>
#include <vector>

#include "game/battle/event_manager.hpp"
#include "game/battle/game_manager.hpp"
#include "game/battle/player.hpp"
#include "game/data/plane_controller.hpp"

namespace Game {

void PlayerBuffManager::UpdateWeapon(int level) {
  GameManager* game = GameManager::Ins();
  if (game && game->gameState == GameState::Over) return;
  const long long next = static_cast<long long>(currentLevel) + level;
  const int clamped = static_cast<int>(std::clamp<long long>(next, 1, maxLevel));
  const int change = clamped - currentLevel;
  currentLevel = clamped;
  if (change == 0) return;
  if (Player* player = Player::Ins())
    if (WeaponController* weapons = player->weaponController.Get()) weapons->ChangeWeaponLevel(change);
}

namespace {
void ReportShell(bool on) {
  std::shared_ptr<ArmorData> armour;
  if (PlaneController* planes = PlaneController::Ins())
    if (auto* using_ = planes->UsingArmor()) armour = using_->Data;
  std::vector<std::any> args{on, armour};
  EventManager::PlayerShellEnabled.Trigger(args);
}
}  // namespace

void ShellController::EnableShell() {
  on_ = true;
  ReportShell(true);
}

void ShellController::DisableShell() {
  if (!on_) return;
  on_ = false;
  ReportShell(false);
}

void ShieldDefenseController::Show(int num) {
  if (ShieldDefenseController* counter = Ins()) counter->ChangeNum(num);
}

}  // namespace Game
