/*
 * Counts and logs requests to open, and answers from the game data whether the gifts are taken.
 */
#include "ui/screens/sign/sign_gift_dialog.hpp"

#include "engine/core/engine.hpp"
#include "game/data/game_data.hpp"

namespace UI {

namespace {
int shows = 0;
}

void SignGiftDialog::Show() {
  ++shows;
  engine::Log::Info("SignGiftDialog: the screen is not available yet");
}

int SignGiftDialog::ShowCount() { return shows; }

bool SignGiftDialog::IsAllGet() {
  GameData* profile = GameData::Ins();
  if (!profile) return false;
  // No game data or no list gives false; 3 entries give false, 4 true.
  const auto taken = profile->AlreadySignGift();
  return taken && taken->Count() > 3;
}

}  // namespace UI
