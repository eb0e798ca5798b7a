#include "ui/screens/settings/setting_dialog.hpp"

#include "engine/core/engine.hpp"

namespace UI {

namespace {
int shows = 0;
}

void SettingDialog::Show() {
  ++shows;
  engine::Log::Info("SettingDialog: the screen is not available yet");
}

int SettingDialog::ShowCount() { return shows; }

}  // namespace UI
