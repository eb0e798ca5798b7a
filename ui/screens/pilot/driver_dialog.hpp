#pragma once
// DriverDialog: the pilots screen "UI/DriverDialog". Until the screen itself is built, opening it only logs that it was asked for.

namespace UI {

class DriverDialog {
 public:
  static constexpr const char* kTemplate = "UI/DriverDialog";
  static void Show();
  // How many times Show was called in this process.
  static int ShowCount();
};

}  // namespace UI
