#pragma once
// The endless mode's dialogs: the buff choice between floors, the endless pause dialog and the
// endless result. What stands here: each call is logged and recorded (DialogCalls).
//
// BuffChooseDialog.Show offers no buff yet: on the next frame it goes on to the next floor
// (GameManager.ContinueEndlessMode) without one, so an endless run moves from floor to floor.
// The screens, the buff draw and its application come with the endless dialogs' screens.

namespace UI {

class BuffChooseDialog {
 public:
  static void Show();
};

class EndlessModePauseDialog {
 public:
  static void Show();
};

class EndlessModeOverDialog {
 public:
  static void Show();
};

}  // namespace UI
