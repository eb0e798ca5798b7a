#pragma once
// The daily boss challenge's page "UI/DailyCombatDialog", a cover over the backdrop
// "UI/AlphaBG": one BossItem card per boss of today's list (cards without a boss are hidden),
// the attempts left of DailyCombat::TotalCombatNum today, the player's total combat power, a
// reset of the three bosses for ResetCost diamonds (the attempts stay as they are) and the way
// to the hangar. A card's fight button spends an attempt, replaces the boss in today's list,
// puts it into GameData::NowBossInfo and starts the battle. The first opening lays the tip
// "Guide/DailyCombatTip" over the page.

#include <memory>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/math/color.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/opponents/boss_info.hpp"
#include "ui/toolkit/stack/single_ui_behaviour.hpp"

namespace UI {

class ItemIcon;

// One boss of today's list.
class BossItem : public engine::Behaviour {
 public:
  engine::Color green{0.02f, 0.73f, 0.15f, 1.0f};
  engine::Color red{0.89f, 0.14f, 0.18f, 1.0f};
  engine::Color purple{0.72f, 0.27f, 0.93f, 1.0f};
  engine::Ref<engine::ui::Image> bossImg, bg;
  std::vector<engine::Ref<engine::GameObject>> stars;
  std::vector<engine::Ref<ItemIcon>> items;
  engine::Ref<engine::ui::Text> recCombat, bossName;
  std::shared_ptr<BossInfo> info;

  void SetItem(std::shared_ptr<BossInfo> boss);
  // Fights the card's boss when an attempt is left; else the tip "SurplusNumOver".
  void CombatClick();
};

class DailyCombatDialog : public VelUI::SingleUiBehaviour<DailyCombatDialog> {
 public:
  static constexpr const char* kTemplate = "UI/DailyCombatDialog";
  static constexpr const char* kTip = "Guide/DailyCombatTip";
  static constexpr int ResetCost = 5;
  // Seconds during which the cards slide in and a reset is ignored.
  static constexpr float kSlideTime = 1.0f;

  static void Show();
  // How many times Show was called in this process.
  static int ShowCount();

  void OnUIShow(const VelUI::UIArgs& args) override;

  // Fills the cards from today's list, each sliding in from 1,200 units to the left.
  void SetBoss();
  // "TodaySurplusNum" with the attempts left and DailyCombat::TotalCombatNum.
  void SetSurplusNum();
  // New bosses for ResetCost diamonds; ignored while the cards slide in.
  void RetSetNum();
  void ShowMagazine();
  // Closes the page's own group.
  void CloseClick();

  std::vector<engine::Ref<BossItem>> bossItems;
  engine::Ref<engine::ui::Text> surplusNumText, totalCombat;
  bool twRunning = false;
  // A fight has started from this page: further fight taps are ignored while the battle loads.
  bool fightStarted = false;
  engine::Ref<engine::GameObject> tip;  // the first-visit tip while it is up

 private:
  engine::Routine SlideDone();
  std::vector<engine::Vector3> rest_;
  engine::RoutineHandle slide_;
};

}  // namespace UI
