#pragma once
// SignGiftDialog: the sign-in gift dialog "UI/SignGiftDialog". Until the screen itself is built, opening it only logs that it was asked for.

namespace UI {

class SignGiftDialog {
 public:
  static constexpr const char* kTemplate = "UI/SignGiftDialog";
  static void Show();
  // How many times Show was called in this process.
  static int ShowCount();
  // More than three of the four gift rows are taken (GameData.AlreadySignGift).
  static bool IsAllGet();
};

}  // namespace UI
