#pragma once
// BossOverDialog: the result dialog of a boss fight ("UI/BossOverDialog" over "UI/AlphaBG"),
// with the win flag. What stands here: the call is logged and recorded (DialogCalls); the
// dialog itself comes with the result screens.

namespace UI {

class BossOverDialog {
 public:
  static void Show(bool isWin);
};

}  // namespace UI
