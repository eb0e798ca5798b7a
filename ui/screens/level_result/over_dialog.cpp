#include "ui/screens/level_result/over_dialog.hpp"

#include "game/battle/sounds/gaming_sound_controller.hpp"
#include "ui/screens/dialog_calls/dialog_calls.hpp"

namespace UI {

void OverDialog::Show(bool isWin) {
  DialogCalls::Record("OverDialog", isWin ? "true" : "false");
  if (Game::GamingSoundController* sound = Game::GamingSoundController::Ins()) sound->StopGameBGM();
}

}  // namespace UI
