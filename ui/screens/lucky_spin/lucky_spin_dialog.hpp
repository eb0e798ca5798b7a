#pragma once
// LuckySpinDialog: the lucky wheel "UI/LuckySpinDialog". Until the screen itself is built, opening it only logs that it was asked for.

namespace UI {

class LuckySpinDialog {
 public:
  static constexpr const char* kTemplate = "UI/LuckySpinDialog";
  static void Show();
  // How many times Show was called in this process.
  static int ShowCount();
};

}  // namespace UI
