// The reward popup, the two details with their drop levels, the missing-item dialog and the
// tooltip.

#include <gtest/gtest.h>

#include "game/data/game_config_loader.hpp"
#include "game/data/services.hpp"
#include "ui/screens/explore/explore_dialog.hpp"
#include "tests/ui/items/items_fixture.hpp"
#include "ui/screens/bag/amount_dialogs.hpp"
#include "ui/screens/items/item_dialogs.hpp"
#include "ui/screens/menu/mod_menu.hpp"

namespace {

using items_test::ItemsTest;
using screens_test::Walk;

// Opens the item dialogs through their static calls and checks what lands on top of the ModMenu
// stack; the tooltip is reached through its own Ins(). Every test boots with unlock level 2, 5000
// coins and four Spar1, and the expected amounts are worked out from these, so a change to the
// profile shifts them. Top hands over the dialog just opened, whose fields and click handlers are
// then used directly, and Back clears the stack between one dialog and the next.
class ItemDialogsTest : public ItemsTest {
 protected:
  void SetUp() override {
    JObject profile;
    profile.Set("UnlockLevel", 2);
    profile.Set("TotalCoin", 5000);
    profile.Set("Spar1", 4);
    BootWith(profile);
  }
  // Gives the T on the last object of the top group, or null when there is no menu, no group, no
  // live entry, or no T on that object. A non-null result therefore shows both that something is
  // open and that it is the expected dialog.
  template <class T>
  static T* Top() {
    const UI::ModMenu* menu = UI::ModMenu::Ins();
    const VelUI::UIGroup* group = menu ? menu->TopGroup() : nullptr;
    if (!group || group->items.empty() || !group->items.back().IsLive()) return nullptr;
    return group->items.back().Instance.Get()->GetComponent<T>();
  }
};

TEST_F(ItemDialogsTest, TheRewardPopupGrantsTenRewardsInTwoRowsAsItOpens) {
  const int coins = Held(ItemType::Coin);
  std::vector<GeneralItem> rewards;
  // Three each of nine ids, among them 3001 (coins), 3003 (Spar1) and 31003 (Chip1003). With the
  // four Spar1 of the profile the popup must bring that count to 4 + 3 = 7.
  for (int id : {3001, 3002, 3003, 3004, 3005, 3006, 3101, 3201, 31003}) rewards.emplace_back(id, 3);
  rewards.emplace_back(1001, 1);  // the first plane, unlocked from the start
  UI::GetItemDialog::Show(rewards);
  auto* dialog = Top<UI::GetItemDialog>();
  ASSERT_NE(dialog, nullptr);
  // Granted at once, before any frame.
  EXPECT_EQ(Held(ItemType::Coin), coins + 3);
  EXPECT_EQ(Held(ItemType::Spar1), 7);
  EXPECT_EQ(Held(ItemType::Chip1003), 3);
  ASSERT_EQ(dialog->shown.size(), 10u);
  EXPECT_FALSE(dialog->templateItem->gameObject()->activeSelf());
  const auto y = [&](int i) { return dialog->shown[static_cast<std::size_t>(i)]->transform()->localPosition().y; };
  const auto x = [&](int i) { return dialog->shown[static_cast<std::size_t>(i)]->transform()->localPosition().x; };
  // Five to a row: 0 and 4 share a height, 5 starts the lower row straight under 0, and 2, the
  // middle of the five, sits at x 0.
  EXPECT_EQ(y(0), y(4));
  EXPECT_GT(y(0), y(5));
  EXPECT_EQ(x(0), x(5));
  EXPECT_EQ(x(2), 0.0f);
  EXPECT_EQ(dialog->shown[0]->amountText->text(), "x3");
  Frames(2);
  // Closing changes nothing more.
  Walk walk(*this);
  ASSERT_TRUE(walk.Click("OkBtn"));
  EXPECT_NE(TopScreen(), UI::GetItemDialog::kTemplate);
  EXPECT_EQ(Held(ItemType::Coin), coins + 3);
}

TEST_F(ItemDialogsTest, CoinsOpenTheShortDetailAndAMaterialTheFullOneWithItsDropLevels) {
  UI::ShowItemInfo::ShowItemDetail(3001);
  EXPECT_EQ(TopScreen(), UI::SimpleItemDetail::kTemplate);
  UI::ModMenu::Ins()->Back(true);
  UI::ShowItemInfo::ShowItemDetail(1002);
  EXPECT_EQ(TopScreen(), UI::SimpleItemDetail::kTemplate);
  UI::ModMenu::Ins()->Back(true);
  // A name opens a detail only if the whole of it reads as an id: "3003x" is refused, not cut down
  // to 3003.
  EXPECT_FALSE(UI::ShowItemInfo::OpenByName("Icon"));
  EXPECT_FALSE(UI::ShowItemInfo::OpenByName("3003x"));
  EXPECT_FALSE(UI::ShowItemInfo::OpenByName(""));
  EXPECT_NE(TopScreen(), UI::ItemDetail::kTemplate);

  const auto& levels = UI::Services::GameConfigLoader()->GetDropLevelInfos(3003);
  ASSERT_GE(levels.size(), 2u);
  // Unlocking exactly the first drop level leaves the second locked, so both states of a row come
  // up. This needs the second level to be strictly higher; with equal levels both rows would be
  // open.
  const int unlocked = levels[0]->Level;
  ASSERT_LT(unlocked, levels[1]->Level);
  GameData::Ins()->SetUnlockLevel(unlocked);
  ASSERT_TRUE(UI::ShowItemInfo::OpenByName("3003"));
  auto* detail = Top<UI::ItemDetail>();
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->amountText->text(), VelPlugin::Localization::LocalizedUtil::T("ItemAmount", 4));
  Frames(2);
  std::vector<UI::ItemDropLevel*> rows;
  // Covers the rows in view, which may be fewer than the drop levels of the item; hence the size
  // check before rows[1] is used.
  for (engine::ViewHolder* holder : detail->scroller->VisibleHolders())
    rows.push_back(holder->root()->GetComponent<UI::ItemDropLevel>());
  ASSERT_FALSE(rows.empty());
  for (UI::ItemDropLevel* row : rows) {
    SCOPED_TRACE(row->level());
    const bool open = row->level() <= unlocked;
    EXPECT_EQ(row->goBtn->activeSelf(), open);
    EXPECT_EQ(row->lockedObj->activeSelf(), !open);
  }
  // A drop level asks for the level map at that level and closes the detail.
  ASSERT_GE(rows.size(), 2u);
  EXPECT_TRUE(rows[1]->lockedObj->activeSelf());
  // The click takes the detail off the top, so the row pointers are not used after it.
  auto first = std::find_if(rows.begin(), rows.end(), [&](auto* r) { return r->level() <= unlocked; });
  ASSERT_NE(first, rows.end());
  (*first)->OnClick();
  EXPECT_NE(TopScreen(), UI::ItemDetail::kTemplate);
  EXPECT_EQ(TopScreen(), UI::ExploreDialog::kTemplate);
}

TEST_F(ItemDialogsTest, TheMissingItemDialogMergesFromARecipeOrAnswersWithTheTip) {
  UI::ItemNotEnough::Show(Item(ItemType::Spar1, 9));  // no recipe
  auto* dialog = Top<UI::ItemNotEnough>();
  ASSERT_NE(dialog, nullptr);
  Frames(2);
  EXPECT_TRUE(Reported("打开窗口", "物品不足"));
  dialog->MergeClick();
  EXPECT_EQ(TipText(), T("ITEMNOTENOUGH_MERGECLICK"));
  EXPECT_EQ(TopScreen(), UI::ItemNotEnough::kTemplate);
  dialog->GoClick();
  EXPECT_EQ(TopScreen(), UI::ItemDetail::kTemplate);
  // One step back for the detail and one for the missing-item dialog it was opened over.
  UI::ModMenu::Ins()->Back(true);
  UI::ModMenu::Ins()->Back(true);

  UI::ItemNotEnough::Show(Item(ItemType::Spar2, 3));  // three of 3003 and 1000 coins
  Top<UI::ItemNotEnough>()->MergeClick();
  auto* merge = Top<UI::MergeItemDialog>();
  ASSERT_NE(merge, nullptr);
  // The 5000 coins would pay for five merges, but four Spar1 at three a merge give 4 / 3 = 1, so
  // the material sets the limit.
  EXPECT_EQ(merge->maxAmount(), 1);
  UI::ModMenu::Ins()->Back(true);
  UI::ModMenu::Ins()->Back(true);

  // An item without a row of the item table: the tip, nothing opens.
  UI::ItemNotEnough::Show(Item(ItemType::None, 1));
  dialog = Top<UI::ItemNotEnough>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->_item.has_value());
  // Counted, not compared with TipText, because the same tip was already shown earlier in this
  // test and its text could still be standing there.
  const int tips = TipCount("ITEMNOTENOUGH_MERGECLICK");
  dialog->MergeClick();
  EXPECT_EQ(TipCount("ITEMNOTENOUGH_MERGECLICK"), tips + 1);
  EXPECT_EQ(TopScreen(), UI::ItemNotEnough::kTemplate);
}

TEST_F(ItemDialogsTest, TheTooltipLivesUnderUpCanvasAndStaysWithinReach) {
  UI::ItemTip::Show(3009, {0, 0, 0});
  UI::ItemTip* tip = UI::ItemTip::Ins();
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->transform()->parent()->gameObject()->name(), "UpCanvas");
  EXPECT_EQ(tip->title->text(), Item(3009, 0).Name());
  RunFor(0.3);
  // Measured after the same 0.3 s as the second showing below. If a reused tooltip started from
  // where it last stood instead of from the position passed in, the two heights would differ.
  const float y = tip->transform()->localPosition().y;
  UI::ItemTip::Show(3001, {1000, 0, 0});
  EXPECT_EQ(UI::ItemTip::Ins(), tip);
  // An x of 1000 lies out of reach and is held at kMaxX.
  EXPECT_EQ(tip->transform()->localPosition().x, UI::ItemTip::kMaxX);
  EXPECT_EQ(tip->content->text(), Item(3001, 0).Detail());
  RunFor(0.3);
  EXPECT_EQ(tip->transform()->localPosition().y, y);
  UI::ItemTip::Close();
  EXPECT_FALSE(tip->gameObject()->activeSelf());
}

}  // namespace
