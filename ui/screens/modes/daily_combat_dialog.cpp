#include "ui/screens/modes/daily_combat_dialog.hpp"

#include "engine/core/engine.hpp"

namespace UI {

namespace {
int shows = 0;
}

void DailyCombatDialog::Show() {
  ++shows;
  engine::Log::Info("DailyCombatDialog: the screen is not available yet");
}

int DailyCombatDialog::ShowCount() { return shows; }

}  // namespace UI
