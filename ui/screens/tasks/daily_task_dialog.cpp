/*
 * Each request raises a process-wide counter and leaves an info line, nothing more.
 */
#include "ui/screens/tasks/daily_task_dialog.hpp"

#include "engine/core/engine.hpp"

namespace UI {

namespace {
int shows = 0;
}

void DailyTaskDialog::Show() {
  ++shows;
  engine::Log::Info("DailyTaskDialog: the screen is not available yet");
}

int DailyTaskDialog::ShowCount() { return shows; }

}  // namespace UI
