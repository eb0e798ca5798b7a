#pragma once
// PackageDialog: the bag "UI/PackageDialog". Until the screen itself is built, opening it only logs that it was asked for.

namespace UI {

class PackageDialog {
 public:
  static constexpr const char* kTemplate = "UI/PackageDialog";
  static void Show();
  // How many times Show was called in this process.
  static int ShowCount();
};

}  // namespace UI
