// The lucky wheel: the price, the weighted pick, the day's prizes, the video spin and the turn.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "framework/json/json_token.hpp"
#include "game/data/game_data.hpp"
#include "tests/ui/draws/draws_fixture.hpp"
#include "ui/screens/items/item_dialogs.hpp"
#include "ui/screens/lucky_spin/lucky_spin_dialog.hpp"
#include "ui/screens/menu/mod_menu.hpp"

namespace {

using draws_test::DrawsTest;
using draws_test::kDay;
using draws_test::kMonday;
using screens_test::Walk;
using UI::LuckySpinDialog;
namespace Json = VelPlugin::Data::Json;

// Spins the wheel with prize lists whose weights decide the result, and follows the price, the
// angle and the grant through a turn. Start stores such a list together with the time of the boot,
// so the dialog takes it as today's and does not draw its own; without weights the dialog has to
// draw one. Open must follow Start, and a spin is then run by advancing frames until isStarted is
// false. Putting the whole weight of 100 on one slot makes a random pick certain, which is how the
// tests know the sector in advance.
class LuckySpinTest : public DrawsTest {
 protected:
  // Boots with `ruby` diamonds and, unless `weights` is empty, today's prizes of those weights.
  void Start(int ruby, std::vector<int> weights = {}) {
    JObject profile;
    profile.Set("UnlockLevel", 6);
    profile.Set("TotalRuby", ruby);
    // An empty vector means no stored prizes. Six zeros are not empty: they store a list from
    // which nothing can be won.
    if (!weights.empty()) {
      profile.Set("LuckyItemTime", kMonday);
      profile.Set("LuckyItemList", Prizes(weights));
    }
    BootWith(profile);
  }
  static Json::JArrayPtr Prizes(const std::vector<int>& weights) {
    auto list = std::make_shared<Json::JArray>();
    for (int w : weights) {
      auto prize = std::make_shared<Json::JObject>();
      // Every slot holds the same prize, two of item 3003, counted as Spar1 in the tests. Slots
      // therefore differ by weight only, and the winner is told by currentIndex or by the angle.
      prize->Set("ItemId", 3003);
      prize->Set("Amount", 2);
      prize->Set("RandomVal", w);
      list->Add(prize);
    }
    return list;
  }
  LuckySpinDialog* Open() {
    LuckySpinDialog::Show();
    Frames(3);
    return LuckySpinDialog::Ins();
  }
  float WheelAngle(LuckySpinDialog* dialog) {
    float z = dialog->circle->transform()->localEulerAngles().z;
    // Turns a reading of 0 to 360 into one of -180 to 180: 330 becomes -30, while 150 stays. A
    // wheel resting at -210 therefore reads 150.
    return z > 180.0f ? z - 360.0f : z;
  }
};

TEST(LuckySpinPick, WeightsAreRangesInSlotOrder) {
  Json::JArrayPtr list = std::make_shared<Json::JArray>();
  std::vector<UI::TreasureData> prizes;
  int index = 0;
  // The weights add up to 100 and split 0 to 99 into ranges: 0-9, 10-29, 30-59, 60-74, 75-89 and
  // 90-99. The cases below take both sides of the first borders.
  for (int w : {10, 20, 30, 15, 15, 10}) {
    Json::JObject prize;
    prize.Set("ItemId", 3001);
    prize.Set("RandomVal", w);
    prizes.emplace_back(prize, index++);
  }
  struct Case {
    int r, slot;
  };
  for (const Case& c : {Case{0, 0}, Case{9, 0}, Case{10, 1}, Case{29, 1}, Case{30, 2}, Case{99, 5}})
    EXPECT_EQ(LuckySpinDialog::SlotFor(prizes, c.r), c.slot) << c.r;
  // Without the last slot the weights reach only 90, so 95 falls in no range and gives -1 instead
  // of the nearest slot.
  prizes.pop_back();
  EXPECT_EQ(LuckySpinDialog::SlotFor(prizes, 95), -1);
  EXPECT_EQ(LuckySpinDialog::SmootherStep(0.5f), 0.5f);
  // Inputs outside 0 to 1 are held at the ends, so a frame that overshoots the turning time cannot
  // carry the wheel past its target.
  EXPECT_EQ(LuckySpinDialog::SmootherStep(-1.0f), 0.0f);
  EXPECT_EQ(LuckySpinDialog::SmootherStep(2.0f), 1.0f);
}

TEST_F(LuckySpinTest, ThirtyDiamondsPayForOneSpin) {
  Start(30, {10, 20, 30, 15, 15, 10});
  LuckySpinDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->costText->text(), "30");
  dialog->Click();
  EXPECT_TRUE(dialog->isStarted());
  // The price is taken when the turn starts, not when the prize arrives. With exactly 30 diamonds
  // the balance drops to 0, which also sets up the refused spin at the end.
  EXPECT_EQ(Held(ItemType::Ruby), 0);
  // Nothing happens while the wheel turns.
  dialog->Click();
  dialog->CloseClick();
  EXPECT_EQ(LuckySpinDialog::Ins(), dialog);
  ASSERT_TRUE(Until([&] { return !dialog->isStarted(); }));
  dialog->Click();
  EXPECT_FALSE(dialog->isStarted());
  EXPECT_EQ(TipCount("NoEnoughDiamonds"), 1);
}

TEST_F(LuckySpinTest, ASpinThatWinsNoSlotTakesNothing) {
  // With all weights zero each range is empty and no slot matches. The untouched balance shows
  // that a spin without a winner is not charged.
  Start(100, {0, 0, 0, 0, 0, 0});
  LuckySpinDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  dialog->Click();
  EXPECT_FALSE(dialog->isStarted());
  EXPECT_EQ(Held(ItemType::Ruby), 100);
  EXPECT_EQ(TipCount("LUCKYSPINDIALOG_TURNWHEEL"), 1);
}

TEST_F(LuckySpinTest, TheWheelTurnsToTheSectorWonAndGrantsThePrize) {
  Start(100, {0, 0, 0, 100, 0, 0});
  LuckySpinDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  const int held = Held(ItemType::Spar1);
  dialog->Click();
  ASSERT_EQ(dialog->currentIndex(), 3);
  // Five full turns, half a sector to reach the middle of a slot, and three sectors of 60 degrees:
  // 1800 + 30 + 180 = 2010, negative for the direction.
  EXPECT_FLOAT_EQ(dialog->finalAngle(), -(1800.0f + 30.0f + 60.0f * 3));
  Frames(5);
  // Checked early in the turn, because the sign says something about the direction only while the
  // wheel has moved less than half a turn.
  EXPECT_LT(WheelAngle(dialog), 0.0f);  // turning the negative way
  EXPECT_EQ(Held(ItemType::Spar1), held);
  ASSERT_TRUE(Until([&] { return !dialog->isStarted(); }));
  // The full turns are dropped once the wheel stops: -2010 + 1800 = -210. This is the start of the
  // next spin.
  EXPECT_FLOAT_EQ(dialog->startAngle(), -210.0f);
  EXPECT_NEAR(WheelAngle(dialog), 150.0f, 1.0f);  // -210 degrees
  ASSERT_TRUE(UntilTop(UI::GetItemDialog::kTemplate));
  EXPECT_EQ(Held(ItemType::Spar1), held + 2);

  // The next spin starts where the wheel stands.
  UI::ModMenu::Ins()->Back(true);
  Frames(2);
  GameData::Ins()->SetLuckyItemList(Prizes({100, 0, 0, 0, 0, 0}));
  // The new list is only in the saved data so far; SetItems brings it into the open dialog before
  // the click. All weight is now on slot 0, so the wheel must come to rest at -30.
  dialog->SetItems();
  dialog->Click();
  ASSERT_TRUE(dialog->isStarted());
  Frames(1);
  // One frame into the turn the wheel has hardly moved from 150. A spin starting from zero would
  // show up here as a jump.
  EXPECT_NEAR(WheelAngle(dialog), 150.0f, 2.0f);
  ASSERT_TRUE(Until([&] { return !dialog->isStarted(); }));
  EXPECT_FLOAT_EQ(dialog->startAngle(), -30.0f);
}

TEST_F(LuckySpinTest, TheDayKeepsItsPrizesUntilMidnight) {
  Start(0);
  LuckySpinDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(dialog->luckyItemList().size(), 6u);
  const std::string first = GameData::Ins()->LuckyItemList()->ToString();
  EXPECT_EQ(GameData::Ins()->LuckyItemTime(), kMonday);
  UI::ModMenu::Ins()->Back(true);
  Frames(2);
  SetNow(kMonday + 3600);
  ASSERT_NE(Open(), nullptr);
  // An hour later on the same day the prizes must be identical. After midnight only the stored
  // time is compared, as a new random draw could repeat the old list.
  EXPECT_EQ(GameData::Ins()->LuckyItemList()->ToString(), first);
  UI::ModMenu::Ins()->Back(true);
  Frames(2);
  SetNow(kMonday + kDay);
  ASSERT_NE(Open(), nullptr);
  EXPECT_EQ(GameData::Ins()->LuckyItemTime(), kMonday + kDay);
  UI::ModMenu::Ins()->Back(true);
  Frames(2);
  // A stored list that does not read is drawn afresh.
  GameData::Ins()->DataJson()->Set("LuckyItemList", 7);
  dialog = Open();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->luckyItemList().size(), 6u);
}

TEST_F(LuckySpinTest, AVideoSpinIsReportedEvenWhenTheVideoFails) {
  Start(0, {0, 100, 0, 0, 0, 0});
  engine::DesktopNativeSettings settings = Desktop().Settings();
  settings.videoCompleted = false;
  settings.adSeconds = 0.1;
  // Settings returned a copy, so a change takes effect only when it is handed back, here and again
  // before the second video.
  Desktop().SetSettings(settings);
  LuckySpinDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  dialog->AdClick();
  // The wait is longer than the 0.1 s video, so the failed result has arrived by the time the
  // wheel is checked.
  RunFor(0.5);
  EXPECT_TRUE(Reported("幸运转盘", "视频"));
  EXPECT_FALSE(dialog->isStarted());

  settings.videoCompleted = true;
  Desktop().SetSettings(settings);
  dialog->AdClick();
  // The player has no diamonds, so a wheel that starts here was paid for by the video alone.
  ASSERT_TRUE(Until([&] { return dialog->isStarted(); }, 400));
  EXPECT_EQ(dialog->currentIndex(), 1);
}

TEST_F(LuckySpinTest, TheHomePageButtonOpensTheWheel) {
  Start(0);
  Walk walk(*this);
  ASSERT_TRUE(walk.Click("LuckySpin"));
  ASSERT_TRUE(UntilTop(LuckySpinDialog::kTemplate));
  ASSERT_TRUE(walk.Click("CloseBtn"));
  EXPECT_NE(TopScreen(), LuckySpinDialog::kTemplate);
}

}  // namespace
