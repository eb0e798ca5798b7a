#include "ui/screens/modes/endless_mode_dialog.hpp"

#include "engine/core/engine.hpp"

namespace UI {

namespace {
int shows = 0;
}

void EndlessModeDialog::Show() {
  ++shows;
  engine::Log::Info("EndlessModeDialog: the screen is not available yet");
}

int EndlessModeDialog::ShowCount() { return shows; }

}  // namespace UI
