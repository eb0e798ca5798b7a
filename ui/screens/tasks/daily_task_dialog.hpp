#pragma once
// DailyTaskDialog: the tasks screen "UI/DailyTaskDialog". Until the screen itself is built, opening it only logs that it was asked for.

namespace UI {

class DailyTaskDialog {
 public:
  static constexpr const char* kTemplate = "UI/DailyTaskDialog";
  static void Show();
  // How many times Show was called in this process.
  static int ShowCount();
};

}  // namespace UI
