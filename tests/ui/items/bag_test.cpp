// The bag from the home page: its tabs, selection, long press, selling and merging, and the
// faults of the amount dialogs (a sale of items no longer held, the slider without a maximum or
// at its left end, a typed amount too long for an int).

#include <gtest/gtest.h>

#include "engine/input/input.hpp"
#include "tests/ui/items/items_fixture.hpp"
#include "ui/screens/explore/explore_dialog.hpp"
#include "ui/screens/bag/amount_dialogs.hpp"
#include "ui/screens/bag/package_dialog.hpp"
#include "ui/screens/items/item_dialogs.hpp"
#include "ui/screens/menu/mod_menu.hpp"

namespace {

using items_test::ItemsTest;
using screens_test::Walk;
using UI::PackageDialog;
using UI::PackageItem;

class BagTest : public ItemsTest {
 protected:
  // Spar1 6, Spar2 2, Spar4 3, MergeChip1 2, 5000 coins.
  void OpenBag(bool tips = false) {
    JObject profile;
    profile.Set("TotalCoin", 5000);
    profile.Set("Spar1", 6);
    profile.Set("Spar2", 2);
    profile.Set("Spar4", 3);
    profile.Set("MergeChip1", 2);
    BootWith(profile, tips);
    walk_.emplace(*this);
    ASSERT_TRUE(walk_->Click("Package"));
    if (tips) {
      EXPECT_EQ(TopScreen(), PackageDialog::kGuideTip);
      ASSERT_TRUE(walk_->Click("PackageTip"));
    }
    ASSERT_EQ(TopScreen(), PackageDialog::kTemplate);
    Frames(15);  // the default tab's tweens
  }
  static PackageDialog& Page() { return *PackageDialog::Ins(); }
  static bool BarShown() { return Page().operateBtn->activeSelf(); }
  static bool Selected(ItemType type) {
    return PackageItem::LastSelectInfo && PackageItem::LastSelectInfo->Item().Type == type;
  }
  static std::string Id(ItemType type) { return std::to_string(static_cast<int>(type)); }
  // Taps the entry of `type` and lets the operation bar slide in.
  void Select(ItemType type) {
    ASSERT_TRUE(walk_->Click(Id(type)));
    Frames(15);
  }
  template <class T>
  static T* Top() {
    const VelUI::UIGroup* group = UI::ModMenu::Ins()->TopGroup();
    return group && !group->items.empty() ? group->items.back().Instance.Get()->GetComponent<T>() : nullptr;
  }
  // Presses the named object for `frames` frames, then lets go.
  void Press(std::string_view name, int frames) {
    engine::GameObject* target = Walk::Find(name);
    ASSERT_NE(target, nullptr) << name;
    const engine::Vector3 screen = engine::Camera::main()->WorldToScreenPoint(Walk::CentreOf(target));
    const engine::Vector2 at{screen.x, screen.y};
    walk_->input().PointerMove(at);
    Frames(1);
    walk_->input().PointerDown(at);
    Frames(frames);
    walk_->input().PointerUp(at);
    Frames(2);
  }

  std::optional<Walk> walk_;
};

TEST_F(BagTest, TheFirstVisitShowsTheTipAndEveryTabListsWhatIsHeld) {
  OpenBag(true);
  EXPECT_TRUE(UI::Services::Common()->PackageGuide);
  EXPECT_EQ(Page().packageType(), UI::PackageType::UpgradeItem);
  EXPECT_EQ(Page().entries()->size(), 3u);
  EXPECT_FALSE(Page().emptyTipObj->activeSelf());
  EXPECT_FALSE(BarShown());

  ASSERT_TRUE(walk_->Click("Chip"));
  Frames(15);
  EXPECT_EQ(Page().packageType(), UI::PackageType::Chip);
  EXPECT_TRUE(Page().entries()->empty());
  EXPECT_TRUE(Page().emptyTipObj->activeSelf());
  EXPECT_FALSE(BarShown());

  // Coins and diamonds stand under Other and cannot be selected.
  ASSERT_TRUE(walk_->Click("Other"));
  Frames(15);
  ASSERT_EQ(Page().entries()->size(), 1u);
  ASSERT_TRUE(walk_->Click(Id(ItemType::Coin)));
  EXPECT_EQ(PackageItem::LastSelectInfo, nullptr);
  EXPECT_FALSE(BarShown());

  // The merge button shows only for upgrade materials.
  ASSERT_TRUE(walk_->Click("MergeItem"));
  Frames(15);
  ASSERT_TRUE(walk_->Click(Id(ItemType::MergeChip1)));
  EXPECT_TRUE(BarShown());
  EXPECT_FALSE(Page().mergeBtn->activeSelf());
  ASSERT_TRUE(walk_->Click("UpgradeItem"));
  Frames(15);
  EXPECT_EQ(PackageItem::LastSelectInfo, nullptr);  // a tab switch clears the selection
  EXPECT_FALSE(BarShown());

  // Back to the home page.
  walk_->Escape();
  EXPECT_EQ(TopScreen(), UI::ModMenu::kHomePage);
}

TEST_F(BagTest, ATapSelectsAnotherMovesTheHighlightAndTheSameOneDeselects) {
  OpenBag();
  ASSERT_TRUE(walk_->Click(Id(ItemType::Spar1)));
  EXPECT_TRUE(Selected(ItemType::Spar1));
  EXPECT_TRUE(BarShown());
  EXPECT_TRUE(Page().mergeBtn->activeSelf());
  ASSERT_TRUE(walk_->Click(Id(ItemType::Spar2)));
  EXPECT_TRUE(Selected(ItemType::Spar2));
  Frames(15);
  EXPECT_TRUE(BarShown());
  EXPECT_EQ(Page().Find(ItemType::Spar1)->PackageItem->selectBg->color().a, 0.0f);
  EXPECT_EQ(Page().Find(ItemType::Spar2)->PackageItem->selectBg->color().a, 1.0f);
  ASSERT_TRUE(walk_->Click(Id(ItemType::Spar2)));
  EXPECT_EQ(PackageItem::LastSelectInfo, nullptr);
  Frames(15);
  EXPECT_FALSE(BarShown());
}

TEST_F(BagTest, HoldingHalfASecondOpensTheDetailAndAShortPressOnlySelects) {
  OpenBag();
  // 0.5 s of real time at the 1/60 s headless step resumes in the 30th frame after the press.
  Press(Id(ItemType::Spar2), 20);
  EXPECT_EQ(TopScreen(), PackageDialog::kTemplate);
  EXPECT_TRUE(Selected(ItemType::Spar2));
  GameData::Ins()->SetUnlockLevel(100);
  Press(Id(ItemType::Spar1), 31);
  EXPECT_EQ(TopScreen(), UI::ItemDetail::kTemplate);
  // Its first drop level asks for the level map at that level and closes the detail.
  Frames(2);
  ASSERT_TRUE(walk_->Click("GoBtn"));
  EXPECT_NE(TopScreen(), UI::ItemDetail::kTemplate);
  EXPECT_EQ(TopScreen(), UI::ExploreDialog::kTemplate);
}

TEST_F(BagTest, SellingAllRemovesTheEntryAndPaysThroughThePopup) {
  OpenBag();
  Select(ItemType::Spar1);
  ASSERT_TRUE(walk_->Click("SellBtn"));
  auto* sell = Top<UI::SellItemDialog>();
  ASSERT_NE(sell, nullptr);
  EXPECT_EQ(sell->maxAmount(), 6);
  EXPECT_EQ(sell->amount(), 1);
  Frames(2);
  EXPECT_TRUE(Reported("仓库", "Spar1"));
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(walk_->Click("AddBtn"));
  EXPECT_EQ(sell->amount(), 6);
  EXPECT_EQ(sell->slider->value(), 1.0f);
  const int coins = Held(ItemType::Coin);
  ASSERT_TRUE(walk_->Click("OkBtn"));
  EXPECT_EQ(TopScreen(), UI::GetItemDialog::kTemplate);
  EXPECT_EQ(Held(ItemType::Coin), coins + 6 * 50);
  EXPECT_EQ(Held(ItemType::Spar1), 0);
  EXPECT_EQ(Page().Find(ItemType::Spar1), nullptr);
  EXPECT_EQ(PackageItem::LastSelectInfo, nullptr);
  ASSERT_TRUE(walk_->Click("OkBtn"));
  EXPECT_EQ(TopScreen(), PackageDialog::kTemplate);
}

TEST_F(BagTest, AGradeFourMergeAddsAGradeFiveEntry) {
  OpenBag(true);
  Select(ItemType::Spar4);
  ASSERT_TRUE(walk_->Click("MergeBtn"));
  // The first merge lays its tip over the dialog, once.
  EXPECT_EQ(TopScreen(), UI::MergeItemDialog::kGuideTip);
  EXPECT_TRUE(UI::Services::Common()->ItemMergeGuide);
  ASSERT_TRUE(walk_->Click("ItemMergeTip"));
  auto* merge = Top<UI::MergeItemDialog>();
  ASSERT_NE(merge, nullptr);
  EXPECT_EQ(merge->maxAmount(), 1);  // three of 3012 and 2500 coins per merge
  const int coins = Held(ItemType::Coin);
  ASSERT_TRUE(walk_->Click("OkBtn"));
  EXPECT_EQ(TopScreen(), UI::GetItemDialog::kTemplate);
  EXPECT_EQ(Held(ItemType::Spar5), 1);
  EXPECT_EQ(Held(ItemType::Spar4), 0);
  EXPECT_EQ(Held(ItemType::Coin), coins - 2500);
  ASSERT_NE(Page().Find(ItemType::Spar5), nullptr);
  EXPECT_EQ(std::any_cast<UI::PackageEntryPtr>(Page().entries()->back())->Item().Type, ItemType::Spar5);
  EXPECT_EQ(Page().Find(ItemType::Spar4), nullptr);
  Frames(2);
  EXPECT_TRUE(Reported("仓库", "Spar5"));
  // The highest grade merges no further.
  ASSERT_TRUE(walk_->Click("OkBtn"));
  Select(ItemType::Spar5);
  ASSERT_TRUE(walk_->Click("MergeBtn"));
  EXPECT_EQ(TipText(), T("ITEMNOTENOUGH_MERGECLICK"));
  EXPECT_EQ(TopScreen(), PackageDialog::kTemplate);
}

TEST_F(BagTest, WithTooLittleForOneMergeTheAmountStaysAtOne) {
  OpenBag();
  Select(ItemType::Spar2);  // two of 3006; a merge into 3009 takes three
  ASSERT_TRUE(walk_->Click("MergeBtn"));
  auto* merge = Top<UI::MergeItemDialog>();
  ASSERT_NE(merge, nullptr);
  EXPECT_EQ(merge->maxAmount(), 0);
  EXPECT_EQ(merge->slider->value(), 0.0f);  // no division by zero
  ASSERT_TRUE(walk_->Click("AddBtn"));
  ASSERT_TRUE(walk_->Click("DecreaseBtn"));
  EXPECT_EQ(merge->amount(), 1);
  merge->inputField->SetText("5");
  merge->InputOnEndEdit();
  EXPECT_EQ(merge->inputField->text(), "1");
  EXPECT_EQ(merge->amount(), 1);
  merge->slider->SetValue(0.8f);
  EXPECT_EQ(merge->amount(), 1);
  ASSERT_TRUE(walk_->Click("OkBtn"));
  EXPECT_EQ(TipText(), T("MERGEITEMDIALOG_OKCLICK"));
  EXPECT_EQ(Held(ItemType::Spar2), 2);
  EXPECT_EQ(TopScreen(), UI::MergeItemDialog::kTemplate);
}

TEST_F(BagTest, ASaleOfItemsNoLongerHeldIsRefusedAndTheEntryLeaves) {
  OpenBag();
  Select(ItemType::Spar1);
  ASSERT_TRUE(walk_->Click("SellBtn"));
  auto* sell = Top<UI::SellItemDialog>();
  ASSERT_NE(sell, nullptr);
  sell->SetAmount(3, true);
  // Meanwhile a merge uses all six.
  ASSERT_TRUE(UI::Services::Package()->GetItemData(ItemType::Spar2).Merge(2));
  ASSERT_EQ(Held(ItemType::Spar1), 0);
  const int coins = Held(ItemType::Coin);
  sell->OkClick();
  EXPECT_EQ(Held(ItemType::Coin), coins);
  EXPECT_EQ(TipText(), T("SELLITEMDIALOG_OKCLICK_1"));
  EXPECT_EQ(TopScreen(), PackageDialog::kTemplate);
  EXPECT_EQ(Page().Find(ItemType::Spar1), nullptr);
  EXPECT_EQ(PackageItem::LastSelectInfo, nullptr);
  Frames(15);
  EXPECT_FALSE(BarShown());
}

TEST_F(BagTest, TheSliderAndTypedAmountsStayInRange) {
  OpenBag();
  Select(ItemType::Spar1);
  ASSERT_TRUE(walk_->Click("SellBtn"));
  auto* sell = Top<UI::SellItemDialog>();
  ASSERT_NE(sell, nullptr);
  struct Typed {
    const char* text;
    int amount;
  };
  // The field takes digits only, so "12x" arrives as "12".
  for (const Typed t : {Typed{"99999999999999999999", 6}, Typed{"4", 4}, Typed{"-3", 0}, Typed{"abc", 0},
                        Typed{"", 0}, Typed{"2", 2}, Typed{"12x", 6}}) {
    SCOPED_TRACE(t.text);
    sell->inputField->SetTextWithoutNotify(t.text);
    sell->InputOnEndEdit();
    EXPECT_EQ(sell->amount(), t.amount);
    EXPECT_EQ(sell->inputField->text(), std::to_string(t.amount));
  }
  sell->slider->SetValue(0.5f);
  EXPECT_EQ(sell->amount(), 3);
  EXPECT_EQ(sell->sellPriceText->text(), "150");
  sell->slider->SetValue(0.0f);
  EXPECT_EQ(sell->amount(), 0);
  ASSERT_TRUE(walk_->Click("OkBtn"));
  EXPECT_EQ(TipText(), T("SELLITEMDIALOG_OKCLICK"));
  EXPECT_EQ(Held(ItemType::Spar1), 6);
  UI::ModMenu::Ins()->Back(true);

  // The merge slider's left end is one merge.
  ASSERT_TRUE(walk_->Click(Id(ItemType::Spar1)));  // deselect
  Select(ItemType::Spar1);
  ASSERT_TRUE(walk_->Click("MergeBtn"));
  auto* merge = Top<UI::MergeItemDialog>();
  ASSERT_NE(merge, nullptr);
  EXPECT_EQ(merge->maxAmount(), 2);
  merge->slider->SetValue(0.0f);
  EXPECT_EQ(merge->amount(), 1);
  merge->inputField->SetTextWithoutNotify("99999999999999999999");
  merge->InputOnEndEdit();
  EXPECT_EQ(merge->amount(), 2);
  EXPECT_EQ(merge->slider->value(), 1.0f);
  EXPECT_EQ(UI::ParseAmount("-99999999999999999999"), std::numeric_limits<int>::min());
}

}  // namespace
