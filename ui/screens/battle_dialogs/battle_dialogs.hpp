#pragma once
// The dialogs that open over a running battle: the revival offer ("UI/RevivalDialog"), the
// pause dialog ("UI/PauseDialog") and the skill purchase ("UI/BuySkillDialog"). Each Show is also logged and recorded
// (DialogCalls).
//
// The revival dialog counts 3 s down on real time (the battle stays frozen beneath it); the
// revive button plays a rewarded video whose full watch revives the plane; running out, or a
// video not watched to the end, explodes it. A return from the background restarts the one
// countdown with the seconds left.

#include "engine/core/engine.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "framework/json/json_token.hpp"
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
  static void OnVideoFinish(const engine::Ref<RevivalDialog>& self, const VelPlugin::Data::Json::JObjectPtr& answer);
  void Close();
  bool closed_ = false;
  bool videoPlaying_ = false;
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

// Sells charges of the plane's ultimate skill for 10 diamonds each while the battle is frozen;
// the close hook sets the time scale back to 1 whichever way it closes.
class BuySkillDialog : public VelUI::SingleUiBehaviour<BuySkillDialog> {
 public:
  static constexpr const char* kTemplate = "UI/BuySkillDialog";
  static constexpr int BuyCost = 10;
  static void Show(int skillId);
  static void RegisterTemplate();

  void InvokeShowArgs(const VelUI::UIArgs& args) override { CallShowArgs(this, &BuySkillDialog::OnUIShowArgs, args); }
  void OnUIShowArgs(int skillId);
  void OnUIClose() override;
  void AddClick();
  void SubClick();
  void SetBuyCount();
  void BuyClick();
  void OnCloseClick();

  engine::Ref<engine::ui::Image> skillImg;
  engine::Ref<engine::ui::Text> skillName, buyCount, buyCost;
  int _buyCount = 1;
  int _totalBuyCost = BuyCost;

 private:
  bool closed_ = false;
};

}  // namespace UI
