#pragma once
// AbyssTrailDialog: the abyss trial screen "UI/AbyssTrailDialog". Until the screen itself is built, opening it only logs that it was asked for.

namespace UI {

class AbyssTrailDialog {
 public:
  static constexpr const char* kTemplate = "UI/AbyssTrailDialog";
  static void Show();
  // How many times Show was called in this process.
  static int ShowCount();
};

}  // namespace UI
