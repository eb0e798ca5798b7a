/*
 * Counts each request in a process-wide counter and writes an info line, opening nothing.
 */
#include "ui/screens/sign/daily_sign_dialog.hpp"

#include "engine/core/engine.hpp"

namespace UI {

namespace {
int shows = 0;
}

void DailySignDialog::Show() {
  ++shows;
  engine::Log::Info("DailySignDialog: the screen is not available yet");
}

int DailySignDialog::ShowCount() { return shows; }

}  // namespace UI
