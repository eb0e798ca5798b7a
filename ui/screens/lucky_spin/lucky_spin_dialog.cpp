#include "ui/screens/lucky_spin/lucky_spin_dialog.hpp"

#include "engine/core/engine.hpp"

namespace UI {

namespace {
int shows = 0;
}

void LuckySpinDialog::Show() {
  ++shows;
  engine::Log::Info("LuckySpinDialog: the screen is not available yet");
}

int LuckySpinDialog::ShowCount() { return shows; }

}  // namespace UI
