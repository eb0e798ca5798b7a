// The treasure hunt: prices, the lucky value, the daily board, the weekly boxes and the reveal.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "framework/json/json_token.hpp"
#include "game/data/game_data.hpp"
#include "tests/ui/draws/draws_fixture.hpp"
#include "ui/screens/home/home_controller.hpp"
#include "ui/screens/items/item_dialogs.hpp"
#include "ui/screens/menu/mod_menu.hpp"
#include "ui/screens/treasure/treasure_dialog.hpp"

namespace {

using draws_test::DrawsTest;
using draws_test::kDay;
using draws_test::kMonday;
using draws_test::kSunday;
using screens_test::Walk;
using UI::TreasureDialog;
namespace Json = VelPlugin::Data::Json;

// Drives the real treasure dialog on a booted game and checks what it writes to the profile, the
// wallet and its own views. Each test boots a profile through Start or StartCoins, opens the hunt
// with Open, clicks, then reads the results back from GameData and the dialog. The profile
// outlives the dialog, so tests that loop over cases boot once, rewrite the profile values and
// close the hunt with CloseAll before the next opening. Draws become predictable through the
// weights of CoinBoard, not through a fixed random seed.
class TreasureTest : public DrawsTest {
 protected:
  // Boots with `profile` and, unless `board` is none, today's stored board.
  // Boots with `ruby` diamonds, the members `extra` sets and, unless `board` is none, today's
  // stored board.
  void Start(int ruby, Json::JArrayPtr board = nullptr, const std::function<void(JObject&)>& extra = {}) {
    JObject profile;
    profile.Set("UnlockLevel", 6);
    profile.Set("TotalRuby", ruby);
    if (extra) extra(profile);
    // The time goes in with the board: a board counts as today's by its stored day. Without a
    // board neither member is set, and the first opening draws a shipped one.
    if (board) {
      profile.Set("TreasureTime", kMonday);
      profile.Set("TreasureList", board);
    }
    BootWith(profile);
  }
  // The same with CoinBoard(rareAt) as today's board.
  void StartCoins(int ruby, int rareAt, const std::function<void(JObject&)>& extra = {}) {
    Start(ruby, nullptr, extra);
    // The board is built after the boot because CoinBoard reads the game config through RareId.
    // Passing it as an argument to Start would run that lookup before BootWith.
    GameData::Ins()->SetTreasureTime(kMonday);
    GameData::Ins()->SetTreasureList(CoinBoard(rareAt));
  }
  TreasureDialog* Open() {
    TreasureDialog::Show();
    // Gives the dialog a few frames to come up. The result can still be null, so callers assert on
    // it before use.
    Frames(3);
    return TreasureDialog::Ins();
  }
  static Json::JObjectPtr Slot(int id, int amount, int weight) {
    auto slot = std::make_shared<Json::JObject>();
    slot->Set("ItemId", id);
    slot->Set("Amount", amount);
    slot->Set("RandomVal", weight);
    return slot;
  }
  // The first rare reward of the shipped boards.
  static int RareId() {
    // Rarity is not read from the JSON here but taken from TreasureData, so the helper agrees with
    // the dialog's own rule. A result of 0 means that no shipped slot is rare.
    const Json::JTokenPtr boards = GameData::GetConfig("TreasureItems");
    for (int b = 0; b < boards->Count(); ++b)
      for (int i = 0; i < (*boards)[b]->Count(); ++i) {
        UI::TreasureData slot(*(*(*boards)[b])[i], i);
        if (slot.IsRare) return slot.ItemId;
      }
    return 0;
  }
  // Twelve slots: coins take every draw, slot `rareAt` holds a rare reward of weight 0.
  static Json::JArrayPtr CoinBoard(int rareAt) {
    // Slot 0 carries the whole weight of 100, so an ordinary draw gives index 0, and a result at
    // rareAt can only come from the lucky value. rareAt must lie in 1 to 11: at 0 the rare slot
    // would replace the one weighted slot and leave a sum of 0.
    auto board = std::make_shared<Json::JArray>();
    for (int i = 0; i < 12; ++i)
      board->Add(i == rareAt ? Slot(RareId(), 1, 0) : Slot(3003, 1, i == 0 ? 100 : 0));
    return board;
  }
  // The reward popup on top marks the end of the turning, and by then the reward has been granted.
  bool Revealed() { return UntilTop(UI::GetItemDialog::kTemplate, 400); }
  // Closes the hunt and any popup over it, as they stand.
  void CloseAll() {
    // Back(true) closes the hunt even while it is turning, when the close button and Escape do
    // nothing. The loop stops at the home page so that it does not go back any further, and four
    // rounds bound it if a screen stays. The assertion ends just this helper, not the calling
    // test.
    for (int i = 0; i < 4 && TopScreen() != UI::HomeController::kTemplate; ++i) {
      UI::ModMenu::Ins()->Back(true);
      Frames(2);
    }
    ASSERT_EQ(TreasureDialog::Ins(), nullptr);
  }
};

TEST_F(TreasureTest, PricesAreTakenOnlyWhenTheyAreMet) {
  struct Case {
    int ruby;
    bool ten;
    int left;  // diamonds after the click
    bool draws;
  };
  StartCoins(0, 5);
  // One draw costs 10 diamonds and ten cost 95, so each price is tried exactly met and one short.
  for (const Case& c : {Case{10, false, 0, true}, Case{9, false, 9, false}, Case{95, true, 0, true},
                        Case{94, true, 94, false}}) {
    SCOPED_TRACE(c.ruby);
    GameData::Ins()->SetTotalRuby(c.ruby);
    // Starts the count afresh, so that the expected 1 or 10 is this case's alone.
    GameData::Ins()->SetHuntNum(0);
    TreasureDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    c.ten ? dialog->TenClick() : dialog->OneClick();
    // Payment, results and hunt count are settled at the click, while the board is still turning.
    EXPECT_EQ(Held(ItemType::Ruby), c.left);
    EXPECT_EQ(dialog->isTurning(), c.draws);
    EXPECT_EQ(static_cast<int>(dialog->rewardList().size()), c.draws ? (c.ten ? 10 : 1) : 0);
    EXPECT_EQ(GameData::Ins()->HuntNum(), c.draws ? (c.ten ? 10 : 1) : 0);
    if (!c.draws) {
      EXPECT_EQ(TipText(), T("NoEnoughDiamonds"));
    }
    CloseAll();
  }
}

TEST_F(TreasureTest, TheLuckyValueForcesTheFirstRareSlotAtOneHundred) {
  StartCoins(1000, 7, [](JObject& profile) { profile.Set("LuckyValue", 100); });
  ASSERT_NE(RareId(), 0);
  TreasureDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  dialog->OneClick();
  ASSERT_EQ(dialog->rewardList().size(), 1u);
  // Slot 7 has weight 0, so only the forced draw can reach it. That draw sets the lucky value back
  // to 0 and does not add its own point.
  EXPECT_EQ(dialog->rewardList()[0].Index, 7);
  EXPECT_TRUE(dialog->rewardList()[0].IsRare);
  EXPECT_EQ(GameData::Ins()->LuckyValue(), 0);
  EXPECT_TRUE(Revealed());
  EXPECT_EQ(dialog->luckyValImg->fillAmount(), 0.0f);
}

TEST_F(TreasureTest, ATenDrawCrossingOneHundredForcesItsFourthResult) {
  StartCoins(1000, 3, [](JObject& profile) { profile.Set("LuckyValue", 97); });
  TreasureDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  dialog->TenClick();
  ASSERT_EQ(dialog->rewardList().size(), 10u);
  // From 97 the first three draws raise the value to 98, 99 and 100. The fourth, i == 3, finds
  // 100, is forced to the rare slot 3 and resets the value to 0. The other six count it up to 6.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(dialog->rewardList()[static_cast<std::size_t>(i)].Index, i == 3 ? 3 : 0) << i;
  EXPECT_EQ(GameData::Ins()->LuckyValue(), 6);
}

TEST_F(TreasureTest, UncoveredWeightsGiveSlotZeroWithTheTip) {
  // The other slots already weigh 0, so clearing slot 0 leaves a sum of 0 and no slot that a roll
  // could fall into.
  StartCoins(100, 5);
  (*GameData::Ins()->TreasureList())[0]->AsObject()->Set("RandomVal", 0);
  TreasureDialog* dialog = Open();
  dialog->OneClick();
  ASSERT_EQ(dialog->rewardList().size(), 1u);
  EXPECT_EQ(dialog->rewardList()[0].Index, 0);
  EXPECT_EQ(TipCount("TREASUREDATA_GETRANDOMITEM"), 1);
}

TEST_F(TreasureTest, TheBoardIsDrawnOncePerDayAndWhenItDoesNotRead) {
  Start(0);
  ASSERT_NE(Open(), nullptr);
  // Kept as text, so that both the slots and their shuffled order can be compared after the next
  // opening.
  const std::string first = GameData::Ins()->TreasureList()->ToString();
  EXPECT_EQ(GameData::Ins()->TreasureList()->Count(), 12);
  EXPECT_EQ(GameData::Ins()->TreasureTime(), kMonday);
  // Every slot of a shipped board, shuffled.
  int weights = 0;
  for (int i = 0; i < 12; ++i) weights += (*GameData::Ins()->TreasureList())[i]->Get("RandomVal")->AsInt();
  EXPECT_EQ(weights, 100);

  Walk walk(*this);
  ASSERT_TRUE(walk.Click("CloseBtn"));
  EXPECT_EQ(TreasureDialog::Ins(), nullptr);
  // An hour later it is still the same day: the board stays, and its time is not stamped anew.
  SetNow(kMonday + 3600);
  ASSERT_NE(Open(), nullptr);
  EXPECT_EQ(GameData::Ins()->TreasureList()->ToString(), first);
  EXPECT_EQ(GameData::Ins()->TreasureTime(), kMonday);
  ASSERT_TRUE(walk.Click("CloseBtn"));

  SetNow(kMonday + kDay);
  ASSERT_NE(Open(), nullptr);
  // The new day shows in the stored time. The boards are not compared, since a fresh draw may
  // repeat the old one.
  EXPECT_EQ(GameData::Ins()->TreasureTime(), kMonday + kDay);
  EXPECT_EQ(GameData::Ins()->TreasureList()->Count(), 12);
  ASSERT_TRUE(walk.Click("CloseBtn"));

  // A stored board that is no list of slots is drawn afresh the same day.
  GameData::Ins()->DataJson()->Set("TreasureList", "not a board");
  // The stored time is still today's, so only the unreadable list can cause this draw.
  TreasureDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->treasureList().size(), 12u);
}

TEST_F(TreasureTest, AShortBoardHidesTheViewsWithoutASlot) {
  auto board = std::make_shared<Json::JArray>();
  board->Add(Slot(3001, 100, 60));
  board->Add(Slot(3002, 5, 40));
  Start(100, board);
  TreasureDialog* dialog = Open();
  // Two slots are accepted as they are, not filled up to twelve. Their weights, 60 and 40, still
  // sum to 100.
  ASSERT_EQ(dialog->treasureList().size(), 2u);
  EXPECT_TRUE(dialog->items[1]->gameObject()->activeSelf());
  EXPECT_FALSE(dialog->items[2]->gameObject()->activeSelf());
  EXPECT_GE(log_.Count(engine::LogLevel::Warning), 1u);
  dialog->TenClick();
  for (const UI::TreasureData& result : dialog->rewardList()) EXPECT_LT(result.Index, 2);
}

TEST_F(TreasureTest, TheBoxesResetAtTheFirstOpeningOnASunday) {
  struct Case {
    std::int64_t now;
    std::int64_t cleaned;
    bool reset;
  };
  Start(0);
  // A reset needs both a Sunday and no cleaning yet that day: the second case was cleaned an hour
  // before, and the third falls on a Monday.
  for (const Case& c : {Case{kSunday, 0, true}, Case{kSunday, kSunday - 3600, false}, Case{kMonday, 0, false}}) {
    SCOPED_TRACE(c.now);
    SetNow(c.now);
    GameData& data = *GameData::Ins();
    data.SetHuntNum(31);
    data.SetCleanBoxTime(c.cleaned);
    // BoxStatus lists the indexes of opened boxes, so 0 and 1 stand for the first two and box 1
    // shows as open until a reset.
    data.BoxStatus()->Clear();
    data.BoxStatus()->Add(0);
    data.BoxStatus()->Add(1);
    TreasureDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(data.HuntNum(), c.reset ? 0 : 31);
    EXPECT_EQ(data.BoxStatus()->Count(), c.reset ? 0 : 2);
    EXPECT_EQ(dialog->boxItems[1]->open(), !c.reset);
    if (c.reset) {
      EXPECT_EQ(data.CleanBoxTime(), c.now);
    }
    CloseAll();
  }
}

TEST_F(TreasureTest, TheHuntBarFillsAFifthPerBoxInProportion) {
  struct Case {
    int hunts;
    float fill;
  };
  Start(0);
  // The first three boxes stand at 5, 15 and 30 hunts. With 20, two fifths are full and 5 of the
  // next 15 hunts are done: 0.4 + 0.0667 = 0.4667. With 4 the bar shows 4/5 of the first fifth,
  // 0.16. Past 80 it stays full.
  for (const Case& c : {Case{0, 0.0f}, Case{20, 0.2f + 0.2f + 5.0f / 15.0f * 0.2f}, Case{80, 1.0f}, Case{200, 1.0f},
                        Case{4, 4.0f / 5.0f * 0.2f}}) {
    GameData::Ins()->SetHuntNum(c.hunts);
    TreasureDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_NEAR(dialog->progress->fillAmount(), c.fill, 1e-5f) << c.hunts;
    // The count stops at the box's own goal: 200 hunts read "30 / 30".
    EXPECT_EQ(dialog->boxItems[2]->amount->text(), std::to_string(std::min(c.hunts, 30)) + " / 30");
    CloseAll();
  }
}

TEST_F(TreasureTest, AReachedBoxOpensOnceAndOthersPreview) {
  Start(0, nullptr, [](JObject& profile) { profile.Set("HuntNum", 20); });
  TreasureDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  const int coins = Held(ItemType::Coin);
  UI::BoxItem* first = dialog->boxItems[0].Get();
  ASSERT_TRUE(first->enough());
  // lightImg is off on a box that is reached and on over one that is not: 20 hunts pass the first
  // box but not the third, at 30.
  EXPECT_FALSE(first->lightImg->activeSelf());
  EXPECT_TRUE(dialog->boxItems[2]->lightImg->activeSelf());
  first->OnClick();
  ASSERT_TRUE(UntilTop(UI::GetItemDialog::kTemplate));
  EXPECT_EQ(Held(ItemType::Coin), coins + 2000);  // the first box of "TreasureBox"
  EXPECT_TRUE(first->open());
  EXPECT_TRUE(first->openIcon->activeSelf());
  EXPECT_FALSE(first->icon->activeSelf());
  ASSERT_EQ(GameData::Ins()->BoxStatus()->Count(), 1);
  Walk walk(*this);
  ASSERT_TRUE(walk.Click("OkBtn"));
  ASSERT_EQ(TopScreen(), TreasureDialog::kTemplate);

  // Opened and unreached boxes only preview their rewards.
  for (int index : {0, 4}) {
    dialog->boxItems[static_cast<std::size_t>(index)]->OnClick();
    Frames(20);
    EXPECT_EQ(TopScreen(), TreasureDialog::kTemplate);
    EXPECT_TRUE(dialog->previewObj->activeSelf());
    // The preview hides by itself, without a tap.
    RunFor(2.2);
    EXPECT_FALSE(dialog->previewObj->activeSelf());
  }
  EXPECT_EQ(Held(ItemType::Coin), coins + 2000);
  EXPECT_EQ(GameData::Ins()->BoxStatus()->Count(), 1);

  // Opened boxes stay open at the next opening.
  ASSERT_TRUE(walk.Click("CloseBtn"));
  // The closed dialog's pointer is no longer valid here, so it is taken again. Box 1 is reached at
  // 20 hunts yet not open, because open follows BoxStatus and not the hunt count.
  dialog = Open();
  EXPECT_TRUE(dialog->boxItems[0]->open());
  EXPECT_FALSE(dialog->boxItems[1]->open());
}

TEST_F(TreasureTest, NothingIsGrantedOrClosedBeforeTheReveal) {
  StartCoins(10, 5);
  TreasureDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  const int held = Held(ItemType::Spar1);
  Walk walk(*this);
  ASSERT_TRUE(walk.Click("OneBtn"));
  ASSERT_TRUE(dialog->isTurning());
  // The click must land on the button and still leave the hunt on top, as must Escape.
  ASSERT_TRUE(walk.Click("CloseBtn"));
  walk.Escape();
  RunFor(2.0);
  EXPECT_EQ(TopScreen(), TreasureDialog::kTemplate);
  EXPECT_EQ(Held(ItemType::Spar1), held);
  EXPECT_TRUE(dialog->isTurning());
  ASSERT_TRUE(Revealed());
  EXPECT_FALSE(dialog->isTurning());
  EXPECT_EQ(Held(ItemType::Spar1), held + 1);
  EXPECT_EQ(GameData::Ins()->LuckyValue(), 1);
  // The popup has to go first, so that Escape reaches the hunt, which closes now that the turning
  // is over.
  ASSERT_TRUE(walk.Click("OkBtn"));
  walk.Escape();
  EXPECT_EQ(TreasureDialog::Ins(), nullptr);
}

TEST_F(TreasureTest, ShippedBoardsAndPrizeSetsAreFullAndSumToOneHundred) {
  Start(0);
  for (const char* key : {"TreasureItems", "LuckySpin"}) {
    const Json::JTokenPtr sets = GameData::GetConfig(key);
    // These two stop the test early: a missing or empty config would otherwise pass the loop below
    // unchecked.
    ASSERT_TRUE(sets->IsArray()) << key;
    ASSERT_GT(sets->Count(), 0) << key;
    for (int s = 0; s < sets->Count(); ++s) {
      const Json::JTokenPtr set = (*sets)[s];
      EXPECT_EQ(set->Count(), std::string(key) == "LuckySpin" ? 6 : 12) << key << " " << s;
      int sum = 0;
      bool rare = false;
      for (int i = 0; i < set->Count(); ++i) {
        UI::TreasureData slot(*(*set)[i], i);
        sum += slot.RandomVal;
        rare = rare || slot.IsRare;
      }
      EXPECT_EQ(sum, 100) << key << " " << s;
      // The forced draw at a lucky value of 100 needs a rare slot to land on, so every treasure
      // board must hold one. Spin sets carry no such demand here.
      if (std::string(key) == "TreasureItems") {
        EXPECT_TRUE(rare) << s;
      }
    }
  }
}

TEST_F(TreasureTest, TheHomePageHuntButtonOpensTheBoard) {
  Start(0);
  Walk walk(*this);
  ASSERT_TRUE(walk.Click("Hunt"));
  ASSERT_TRUE(UntilTop(TreasureDialog::kTemplate));
  // A click on a box shows that the opened board takes input, beyond being the top screen.
  ASSERT_TRUE(walk.Click("Box4"));
}

}  // namespace
