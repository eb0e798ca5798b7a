#pragma once
// The dialogs that open over a running battle: the revival offer, the pause dialog and the
// skill purchase. What stands here: each call is logged and recorded (DialogCalls).
//
// RevivalDialog.Show hides the pause mask and, as no advert can be offered yet, the offer is
// declined when its countdown of 3 s of real time runs out: GameManager.ExplorePlayer. The
// dialogs' screens (the advert button, the pause dialog's continue and give-up, the purchase)
// come with the battle dialogs' screens.

namespace UI {

class RevivalDialog {
 public:
  static constexpr float kCountdownSeconds = 3.0f;
  static void Show();
};

class PauseDialog {
 public:
  static void Show();
};

class BuySkillDialog {
 public:
  static void Show(int skillId);
};

}  // namespace UI
