#pragma once
// EndlessModeDialog: the endless mode screen "UI/EndlessModeDialog". Until the screen itself is built, opening it only logs that it was asked for.

namespace UI {

class EndlessModeDialog {
 public:
  static constexpr const char* kTemplate = "UI/EndlessModeDialog";
  static void Show();
  // How many times Show was called in this process.
  static int ShowCount();
};

}  // namespace UI
