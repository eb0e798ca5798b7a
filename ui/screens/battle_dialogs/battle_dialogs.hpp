#pragma once
// The dialogs that open over a running battle: the revival offer ("UI/RevivalDialog"), the
// pause dialog ("UI/PauseDialog") and the skill purchase. Each Show is also logged and recorded
// (DialogCalls).
//
// The revival dialog counts 3 s down on real time (the battle stays frozen beneath it); the
// revive button plays a rewarded video whose full watch revives the plane; running out, or a
// video not watched to the end, explodes it. A return from the background restarts the one
// countdown with the seconds left. The skill purchase's screen comes with its own dialog.

#include "engine/core/engine.hpp"
#include "engine/ui/text.hpp"
#include "ui/toolkit/stack/single_ui_behaviour.hpp"

namespace UI {

class RevivalDialog : public VelUI::SingleUiBehaviour<RevivalDialog> {
 public:
  static constexpr const char* kTemplate = "UI/RevivalDialog";
  static constexpr float kCountdownSeconds = 3.0f;
  static void Show();
  static void RegisterTemplate();

  void OnUIShow(const VelUI::UIArgs& args) override;
  void AdBtnClick();

  engine::Ref<engine::ui::Text> timerLabel;
  float Timer = kCountdownSeconds;

 protected:
  void OnApplicationPause(bool paused) override;

 private:
  engine::Routine StartTimer();
  void Close();
  bool closed_ = false;
};

class PauseDialog : public VelUI::SingleUiBehaviour<PauseDialog> {
 public:
  static constexpr const char* kTemplate = "UI/PauseDialog";
  static void Show();
  static void RegisterTemplate();

  void OnUIShow(const VelUI::UIArgs& args) override;
  void OnContinueBtnClick();
  void OnGiveUpBtnClick();

  engine::Ref<engine::GameObject> operateBtn;
};

class BuySkillDialog {
 public:
  static void Show(int skillId);
};

}  // namespace UI
