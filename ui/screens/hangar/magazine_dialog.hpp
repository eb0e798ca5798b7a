#pragma once
// MagazineDialog: the hangar "UI/MagazineDialog". Until the screen itself is built, opening it only logs that it was asked for.

namespace UI {

class MagazineDialog {
 public:
  static constexpr const char* kTemplate = "UI/MagazineDialog";
  static void Show();
  // How many times Show was called in this process.
  static int ShowCount();
};

}  // namespace UI
