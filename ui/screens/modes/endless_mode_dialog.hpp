#pragma once
// The endless mode's page "UI/EndlessModeDialog", a cover: the player's best floor and best
// score, the total combat power, a preview of the equipped plane, a preview of what the mode
// can drop (distinct items picked from MiscConfig.EndlessModeDisPlay once when the page
// opens; icons beyond the listed ids are hidden), and the attempts left of
// EndlessModeMod::MaxTimes today. With no attempt left and the day's video refill unused the
// fight button gives way to the refill button. The first opening lays "Guide/EndlessTip" over
// the page.

#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/ui/text.hpp"
#include "ui/toolkit/stack/single_ui_behaviour.hpp"

namespace UI {

class ItemIcon;
class SimpleDisplay;

class EndlessModeDialog : public VelUI::SingleUiBehaviour<EndlessModeDialog> {
 public:
  static constexpr const char* kTemplate = "UI/EndlessModeDialog";
  static constexpr const char* kTip = "Guide/EndlessTip";

  static void Show();
  // How many times Show was called in this process.
  static int ShowCount();
  // The whole numbers of a text of ids separated by ","; pieces that are no whole number are
  // left out (logged).
  static std::vector<int> DropIds(const std::string& text);

  void OnUIShow(const VelUI::UIArgs& args) override;
  void OnUIResume(bool fromCover) override;

  // Handlers.
  void OnChallengeClick();
  void OnResetBtnClick();
  void OnChoosePlaneClick();
  void OnCloseClick();

  // The attempts left and which of the fight and refill buttons shows.
  void SetChallengeTimesState();
  // Fills the drop icons with distinct items of MiscConfig.EndlessModeDisPlay.
  void SetDropContent();

  engine::Ref<engine::ui::Text> highestPassLevelLabel, highestScoreLabel, combatLabel, remainTimesLabel;
  engine::Ref<engine::GameObject> challengeBtn, resetBtn;
  std::vector<engine::Ref<ItemIcon>> itemIcons;
  engine::Ref<SimpleDisplay> plane;
  engine::Ref<engine::GameObject> tip;  // the first-visit tip while it is up
  // A run has started from this page: further fight taps are ignored while the battle loads.
  bool runStarted = false;

 private:
  void CountCombat();
};

}  // namespace UI
