#pragma once
// BossOverDialog: the result dialog of a boss fight ("UI/BossOverDialog" over "UI/AlphaBG"),
// for the daily boss challenge and the abyss trial, with the win flag. It pays a win's coins,
// judges three health rows (30 %, 60 %, 90 % of the plane's health kept on a win), draws up to
// three candidate rewards from one of the boss's drop pools and shows one per row met, offers
// in the abyss trial to double the shown rewards for a rewarded video, hands a daily win over
// to the card flip and grants the shown rewards when the player leaves by either button. Every
// Show is also recorded (DialogCalls).
//
// A boss record without drop pools, or a pool that yields fewer candidates than rows met,
// shows and grants what was drawn. No stars are stored for boss fights.

#include <vector>

#include "engine/core/engine.hpp"
#include "engine/ui/text.hpp"
#include "game/data/item.hpp"
#include "ui/screens/items/item_widgets.hpp"
#include "ui/toolkit/stack/single_ui_behaviour.hpp"

namespace UI {

class BossOverDialog : public VelUI::SingleUiBehaviour<BossOverDialog> {
 public:
  static constexpr const char* kTemplate = "UI/BossOverDialog";
  static constexpr int kCandidates = 3;

  static void Show(bool isWin);
  static void RegisterTemplate();

  void InvokeShowArgs(const VelUI::UIArgs& args) override { CallShowArgs(this, &BossOverDialog::OnUIShowArgs, args); }
  void OnUIShowArgs(bool win);
  void OnTaskItemFinish(engine::GameObject* row);
  void OnBackClick();
  void UpCombatClick();
  void OnDoubleGetClick();
  bool CheckTaskComplete(int index) const;
  // The rewards shown and granted on leaving: the first getStarCount candidates, or fewer
  // when fewer were drawn.
  int EarnedCount() const;

  std::vector<engine::Ref<engine::GameObject>> taskStar, titleStar;
  std::vector<engine::Ref<engine::ui::Text>> taskDes;
  // The reward slots, hidden until their reward is shown.
  std::vector<engine::Ref<ItemIcon>> itemIcons;
  engine::Ref<engine::GameObject> win, lose, noDropObj, upCombatBtn, doubleGetBtn;
  int topCurrentIndex = -1;
  bool isTween = true;
  int getStarCount = 0;
  std::vector<Item> dropItems;
  bool isWin = false;
  bool isAbyssBoss = false;
  bool doubled = false;

 private:
  engine::Routine SetDropItem();
  void SetTaskItemDes();
  void GetDropItems();
  void CollectStar(int index);
  void ShowSlot(int i);
  void Grant();
  void Leave(bool toHangar);
  bool leaving_ = false;
};

}  // namespace UI
