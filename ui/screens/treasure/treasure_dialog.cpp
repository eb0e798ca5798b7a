#include "ui/screens/treasure/treasure_dialog.hpp"

#include "engine/core/engine.hpp"

namespace UI {

namespace {
int shows = 0;
}

void TreasureDialog::Show() {
  ++shows;
  engine::Log::Info("TreasureDialog: the screen is not available yet");
}

int TreasureDialog::ShowCount() { return shows; }

}  // namespace UI
