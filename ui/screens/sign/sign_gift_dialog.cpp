#include "ui/screens/sign/sign_gift_dialog.hpp"

#include "engine/core/engine.hpp"

namespace UI {

namespace {
int shows = 0;
}

void SignGiftDialog::Show() {
  ++shows;
  engine::Log::Info("SignGiftDialog: the screen is not available yet");
}

int SignGiftDialog::ShowCount() { return shows; }

}  // namespace UI
