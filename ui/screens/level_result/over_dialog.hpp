#pragma once
// OverDialog: the level result dialog ("UI/OverDialog" over "UI/AlphaBG"), opened by the
// battle with the win flag. What stands here: the call is logged and recorded (DialogCalls)
// and the battle music stops. The dialog itself (the count-up, the payment into the profile,
// the tasks and the return to "Main") comes with the result screens.

namespace UI {

class OverDialog {
 public:
  static void Show(bool isWin);
};

}  // namespace UI
