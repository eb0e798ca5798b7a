#pragma once
// TreasureDialog: the treasure draw "UI/TreasureDialog". Until the screen itself is built, opening it only logs that it was asked for.

namespace UI {

class TreasureDialog {
 public:
  static constexpr const char* kTemplate = "UI/TreasureDialog";
  static void Show();
  // How many times Show was called in this process.
  static int ShowCount();
};

}  // namespace UI
