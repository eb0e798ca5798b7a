#include "ui/screens/hangar/magazine_dialog.hpp"

#include "engine/core/engine.hpp"

namespace UI {

namespace {
int shows = 0;
}

void MagazineDialog::Show() {
  ++shows;
  engine::Log::Info("MagazineDialog: the screen is not available yet");
}

int MagazineDialog::ShowCount() { return shows; }

}  // namespace UI
