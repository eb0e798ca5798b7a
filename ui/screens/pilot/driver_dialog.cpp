#include "ui/screens/pilot/driver_dialog.hpp"

#include "engine/core/engine.hpp"

namespace UI {

namespace {
int shows = 0;
}

void DriverDialog::Show() {
  ++shows;
  engine::Log::Info("DriverDialog: the screen is not available yet");
}

int DriverDialog::ShowCount() { return shows; }

}  // namespace UI
