#pragma once
// The abyss trial's page "UI/AbyssTrailDialog", a cover: first the list of the four trail kinds
// (each entry slides in from the left), then, for the kind chosen, the boss view of its three
// bosses, stepped through with the left and right buttons (wrapping both ways): the boss's name
// in its row's colour, its picture, one to three stars, its rewards, its recommended combat
// power and the attempts left today. The fight button spends an attempt and starts the battle
// with the boss in GameData::NowBossInfo; a rewarded video adds an attempt. The page plays the
// trial's music while it is open. The first opening lays "Guide/AbyssTrailTip1" over the kind
// list, which gives way to "Guide/AbyssTrailTip2" once a kind is chosen.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/opponents/modes/abyss_trail.hpp"
#include "ui/toolkit/stack/single_ui_behaviour.hpp"

namespace UI {

class ItemIcon;

class AbyssTrailDialog : public VelUI::SingleUiBehaviour<AbyssTrailDialog> {
 public:
  static constexpr const char* kTemplate = "UI/AbyssTrailDialog";
  static constexpr const char* kTip1 = "Guide/AbyssTrailTip1";
  static constexpr const char* kTip2 = "Guide/AbyssTrailTip2";

  static void Show();
  // How many times Show was called in this process.
  static int ShowCount();
  // "SecondWeaponRes", "MainPlaneRes", "WingManRes", "ArmorRes"; the number for another value.
  static std::string TrailTypeName(TrailType type);

  void OnUIShow(const VelUI::UIArgs& args) override;
  void OnUIClose() override;

  // Handlers.
  void OnTrailTypeClick(int id);
  void OnLeftBtnClick();
  void OnRightBtnClick();
  void OnChallengeGameClick();
  void OnAddTimeAdBtnClick();
  void OnPlaneDetailBtnClick();
  // From the boss view back to the kind list; from the kind list the page closes.
  void OnCloseClick();

  // Draws the boss view for curBossIndex.
  void ShowBossDisplay();
  void SetRemainTimes();

  engine::Ref<engine::GameObject> levelDisPlayObj, bossDisplayObj;
  std::vector<engine::Ref<engine::GameObject>> trailItems;
  engine::Ref<engine::ui::Text> bossNameLabel;
  engine::Ref<engine::ui::Image> bossIcon;
  std::vector<engine::Ref<engine::GameObject>> starsObj;
  engine::Ref<engine::ui::Text> combatPowerLabel, remainTimesLabel;
  std::vector<engine::Ref<ItemIcon>> ItemIcons;

  std::vector<std::shared_ptr<BossInfo>> selectBossInfos;
  TrailType selectType = TrailType::MainPlaneRes;
  bool isGuide = false;
  // A fight has started from this page: further fight taps are ignored while the battle loads.
  bool fightStarted = false;
  int curBossIndex = 0;
  engine::TweenHandle tw;
  engine::Ref<engine::GameObject> tip;  // the first-visit tip while it is up

 private:
  void ShowLevelDisplay();
  std::vector<engine::Vector3> rest_;
};

}  // namespace UI
