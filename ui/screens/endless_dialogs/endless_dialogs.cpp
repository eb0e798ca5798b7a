#include "ui/screens/endless_dialogs/endless_dialogs.hpp"

#include <string>

#include "framework/util/timer.hpp"
#include "game/battle/game_manager.hpp"
#include "ui/screens/dialog_calls/dialog_calls.hpp"

namespace UI {

void BuffChooseDialog::Show() {
  DialogCalls::Record("BuffChooseDialog");
  Game::GameManager* game = Game::GameManager::Ins();
  if (!game) return;
  Timer::NextFrame(game, [] {
    if (Game::GameManager* live = Game::GameManager::Ins()) live->ContinueEndlessMode();
  });
}

void EndlessModePauseDialog::Show() { DialogCalls::Record("EndlessModePauseDialog"); }

void EndlessModeOverDialog::Show() {
  Game::GameManager* game = Game::GameManager::Ins();
  DialogCalls::Record("EndlessModeOverDialog", game ? std::to_string(game->EndlessModeFloor()) : std::string());
}

}  // namespace UI
