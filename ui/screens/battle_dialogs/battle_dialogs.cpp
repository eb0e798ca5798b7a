#include "ui/screens/battle_dialogs/battle_dialogs.hpp"

#include <string>

#include "framework/util/timer.hpp"
#include "game/battle/game_manager.hpp"
#include "game/battle/hud/battle_hud.hpp"
#include "ui/screens/dialog_calls/dialog_calls.hpp"

namespace UI {

void RevivalDialog::Show() {
  DialogCalls::Record("RevivalDialog");
  if (Game::PauseMask* mask = Game::PauseMask::Ins()) mask->HideMask();
  Game::GameManager* game = Game::GameManager::Ins();
  if (!game) return;
  Timer::Schedule(game, kCountdownSeconds, [] {
    if (Game::GameManager* live = Game::GameManager::Ins()) live->ExplorePlayer();
  });
}

void PauseDialog::Show() { DialogCalls::Record("PauseDialog"); }

void BuySkillDialog::Show(int skillId) { DialogCalls::Record("BuySkillDialog", std::to_string(skillId)); }

}  // namespace UI
