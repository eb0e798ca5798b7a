#include "ui/screens/bag/package_dialog.hpp"

#include "engine/core/engine.hpp"

namespace UI {

namespace {
int shows = 0;
}

void PackageDialog::Show() {
  ++shows;
  engine::Log::Info("PackageDialog: the screen is not available yet");
}

int PackageDialog::ShowCount() { return shows; }

}  // namespace UI
