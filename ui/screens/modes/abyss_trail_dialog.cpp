#include "ui/screens/modes/abyss_trail_dialog.hpp"

#include "engine/core/engine.hpp"

namespace UI {

namespace {
int shows = 0;
}

void AbyssTrailDialog::Show() {
  ++shows;
  engine::Log::Info("AbyssTrailDialog: the screen is not available yet");
}

int AbyssTrailDialog::ShowCount() { return shows; }

}  // namespace UI
