#pragma once
// DailySignDialog: the sign-in dialog "UI/DailySignDialog". Until the screen itself is built, opening it only logs that it was asked for.

namespace UI {

class DailySignDialog {
 public:
  static constexpr const char* kTemplate = "UI/DailySignDialog";
  static void Show();
  // How many times Show was called in this process.
  static int ShowCount();
};

}  // namespace UI
