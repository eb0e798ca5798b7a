#pragma once
// The end-of-level rewards laid over a result dialog.
//
// OpenCardDialog ("UI/OpenCardDialog" over "UI/AlphaBG", an overlay): after a won chapter level
// or daily boss challenge nine cards (three coin cards, a diamond card and five items of the
// level's or the boss's warehouse pool) are shown face up for 0.8 s of real time, turned face
// down, gathered, shuffled and dealt again (on scaled time). The first turn is free, every
// further one costs 2 × the turns paid so far plus 2 diamonds (2, 4 … 16: 72 for all nine).
// Every turned card is granted at once; the close button leaves at any moment. A pool that
// yields fewer than five items deals the cards there are.
//
// LuckyPrizeDialog ("UI/LuckyPrizeDialog", a cover): a rewarded video spins a reel of
// multipliers 2 … 10 that multiplies the battle's coins, then the game goes back to "Main".
// No screen of the game opens it.

#include <array>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/math/vector.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "game/data/item.hpp"
#include "ui/toolkit/stack/single_ui_behaviour.hpp"

namespace UI {

// The face of a turned card: coins and diamonds on the blue background, items on the yellow.
class OpenCardItem : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> bgYellowObj, bgBlueObj, itemIcon;
  engine::Ref<engine::ui::Text> itemText;
  void SetItemInfo(const Item& item);
};

class OpenCardDialog : public VelUI::SingleUiBehaviour<OpenCardDialog> {
 public:
  static constexpr const char* kTemplate = "UI/OpenCardDialog";
  static constexpr int kCards = 9;
  static constexpr int MaxCoinNum = 300;
  static constexpr int MaxRubyNum = 10;
  static constexpr std::array<engine::Vector2, kCards> cardOffSet{{{-300, 480},
                                                                   {0, 480},
                                                                   {300, 480},
                                                                   {-300, 100},
                                                                   {0, 100},
                                                                   {300, 100},
                                                                   {-300, -280},
                                                                   {0, -280},
                                                                   {300, -280}}};

  static void Show();
  static void RegisterTemplate();

  void OnUIShow(const VelUI::UIArgs& args) override;
  void OnCardBgClick(int index);
  void OnCloseClick();
  // The price of the next turn in diamonds (0 while a free turn is left).
  int NextCost() const { return buyTimes > 0 ? 2 * buyTimes : 0; }
  int cardCount() const { return static_cast<int>(afterSortCardList.size()); }

  engine::Ref<engine::GameObject> freeCost, rubyCost;
  engine::Ref<engine::ui::Text> diamondText;
  engine::Ref<engine::Transform> content;
  std::vector<engine::Ref<engine::GameObject>> cardBgObjS, cardFgObjS;
  std::vector<Item> allCardList, afterSortCardList;
  // The order shown face up during the preview.
  std::vector<Item> previewOrder;
  bool canClick = false;
  int warehouseID = 0;
  int freeTimes = 1;
  int buyTimes = 0;
  int totalClickTimes = 0;
  int _itemNumRate = 1;

 private:
  void SetCardListInfo();
  void RandomCardList();
  void GenerateCard();
  void ClickToWashCard();
  engine::Routine DoCardTween();
  void ChangeCostText();
  engine::GameObject* MakeFace(int index);
  engine::GameObject* MakeBack(int index);
  bool closed_ = false;
};

class LuckyPrizeDialog : public VelUI::SingleUiBehaviour<LuckyPrizeDialog> {
 public:
  static constexpr const char* kTemplate = "UI/LuckyPrizeDialog";
  static constexpr float kRowHeight = 160.0f;
  static void Show();
  static void RegisterTemplate();

  void AdBtnClick();
  void OnCloseClick();
  // The multiplier drawn by the last spin (0 before one).
  int multiplier() const { return multiplier_; }

  engine::Ref<engine::Transform> content;
  engine::Ref<engine::ui::Button> watchADBtn;
  bool isTween = false;

 private:
  void Spin();
  int multiplier_ = 0;
  bool spun_ = false;
};

}  // namespace UI
