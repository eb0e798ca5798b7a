#pragma once
// SettingDialog: the settings "UI/SettingDialog". Until the screen itself is built, opening it only logs that it was asked for.

namespace UI {

class SettingDialog {
 public:
  static constexpr const char* kTemplate = "UI/SettingDialog";
  static void Show();
  // How many times Show was called in this process.
  static int ShowCount();
};

}  // namespace UI
