#pragma once
// DailyCombatDialog: the daily boss screen "UI/DailyCombatDialog". Until the screen itself is built, opening it only logs that it was asked for.

namespace UI {

class DailyCombatDialog {
 public:
  static constexpr const char* kTemplate = "UI/DailyCombatDialog";
  static void Show();
  // How many times Show was called in this process.
  static int ShowCount();
};

}  // namespace UI
