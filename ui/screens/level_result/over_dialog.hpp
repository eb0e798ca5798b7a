#pragma once
// OverDialog: the level result dialog ("UI/OverDialog" over "UI/AlphaBG"), opened by the
// battle with the win flag. It counts the score up, pays a win's diamonds and coins, unlocks
// the next level after a first clear, judges the level's three star tasks as their rows report
// themselves, grants the met tasks' rewards one by one, stores the stars, hands a win over to
// the card flip and takes the player back to "Main". Every Show is also recorded (DialogCalls).

#include <vector>

#include "engine/core/engine.hpp"
#include "engine/ui/text.hpp"
#include "game/data/item.hpp"
#include "ui/screens/items/item_widgets.hpp"
#include "ui/toolkit/stack/single_ui_behaviour.hpp"

namespace UI {

class OverDialog : public VelUI::SingleUiBehaviour<OverDialog> {
 public:
  static constexpr const char* kTemplate = "UI/OverDialog";
  static constexpr int diamondCount = 5;

  static void Show(bool isWin);
  static void RegisterTemplate();

  void InvokeShowArgs(const VelUI::UIArgs& args) override { CallShowArgs(this, &OverDialog::OnUIShowArgs, args); }
  void OnUIShowArgs(bool win);
  // A task row ("0", "1" or "2") reports that its reveal has ended.
  void OnTaskItemFinish(engine::GameObject* row);
  void OnBackClick();
  void UpCombatClick();
  bool CheckTaskComplete(int index) const;

  engine::Ref<engine::ui::Text> diamondLabel, coinLabel, ScoreText;
  std::vector<engine::Ref<engine::GameObject>> taskStar, titleStar;
  std::vector<engine::Ref<engine::ui::Text>> taskDes;
  // The reward slots, hidden until their reward is shown.
  std::vector<engine::Ref<ItemIcon>> itemIcons;
  engine::Ref<engine::GameObject> win, lose, noDropObj, toMagazineBtn;
  int topCurrentIndex = -1;
  bool isTween = true;
  int getStarCount = 0;
  std::vector<Item> dropItems;
  bool isWin = false;

 private:
  engine::Routine SetDropItem();
  engine::Routine UpdateText(int start, int target, float time);
  void SetTaskItemDes();
  void CollectStar(int index, bool isComplete);
  void BackToMain(bool toHangar);
  bool leaving_ = false;
};

}  // namespace UI
