// The boss result dialog over a real battle: the health rows, the candidates drawn and shown,
// the abyss doubling, the card flip of a daily win and the rewards granted on either way out.

#include <map>

#include "tests/ui/battle_screens/dialogs_fixture.hpp"
#include "ui/screens/battle_dialogs/open_card_dialog.hpp"
#include "ui/screens/boss_result/boss_over_dialog.hpp"
#include "ui/screens/hangar/magazine_dialog.hpp"
#include "ui/screens/modes/abyss_trail_dialog.hpp"
#include "ui/screens/modes/daily_combat_dialog.hpp"

namespace {

using UI::BossOverDialog;

// Plays a level up to its running state, installs a boss record and a share of health, opens the
// result dialog and compares what it shows with what the profile holds afterwards. Finish does
// this setup with the default pools and hands back the dialog once its rewards are laid out. Tests
// that check grants then record item counts, click a way out and compare at once, so the grant has
// to happen within the click itself. A daily win also opens the card flip, which is closed without
// turning a card, so no prize from it enters the counts.
class BossResultTest : public dialogstest::DialogsTest {
 protected:
  // Opens the dialog after a fight with `share` of the plane's health left; waits until the
  // reward routine has ended.
  BossOverDialog* Finish(bool abyss, bool won, float share) {
    StartBattle(1);
    UntilPlay();
    SetBoss(abyss);
    SetHealth(share);
    Gm().coinTotalGet = 250;
    // Read before Show, since a daily win pays the battle's 250 coins while the dialog runs and a
    // later reading would already include them.
    coins_ = GameData::Ins()->TotalCoin();
    BossOverDialog::Show(won);
    Frames(1);
    BossOverDialog* dialog = BossOverDialog::Ins();
    // ASSERT_NE cannot be used in a function that returns a value, so a missing dialog is recorded
    // here and returned as null; callers assert on the result.
    EXPECT_NE(dialog, nullptr);
    if (!dialog) return nullptr;
    EXPECT_LT(FramesUntil([&] { return !dialog->isTween; }, 600), 600);
    return dialog;
  }
  // Keyed by type, so two candidates of one type share a single entry; callers add each item's
  // amount to that entry, which keeps the sums right for duplicates.
  static std::map<ItemType, int> Held(const std::vector<Item>& items) {
    std::map<ItemType, int> held;
    for (const Item& item : items) held[item.Type] = GameData::Ins()->GetItemCount(item.Type);
    return held;
  }
  int coins_ = 0;
};

// `met` is the number of health rows expected to be met, which is also how many of the three
// candidates are shown and granted.
struct RowCase {
  bool won;
  float share;
  int met;
};

class BossRowsTest : public BossResultTest, public testing::WithParamInterface<RowCase> {};

TEST_P(BossRowsTest, HealthRowsMeetByShareAndALossMeetsNone) {
  {
    const RowCase c = GetParam();
    // Taken up front so that the wait at the end needs a new showing and cannot be satisfied by an
    // earlier one.
    const int dailyShows = UI::DailyCombatDialog::ShowCount();
    BossOverDialog* dialog = Finish(false, c.won, c.share);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getStarCount, c.met);
    // Three candidates are drawn even on a loss; only the first `met` of them get an icon.
    EXPECT_EQ(dialog->dropItems.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(dialog->itemIcons[static_cast<std::size_t>(i)].Get()->gameObject()->activeSelf(), i < c.met);
    EXPECT_EQ(dialog->noDropObj.Get()->activeSelf(), c.met == 0);
    EXPECT_EQ(dialog->taskDes[2].Get()->text(), VelPlugin::Localization::LocalizedUtil::T("LevelTask_KeepBlood", 90));
    // A daily win pays the battle's coins and opens the card flip; a loss does neither.
    EXPECT_EQ(GameData::Ins()->TotalCoin(), coins_ + (c.won ? 250 : 0));
    EXPECT_EQ(UI::OpenCardDialog::Ins() != nullptr, c.won);
    EXPECT_TRUE(dialog->upCombatBtn.Get()->activeSelf());
    EXPECT_FALSE(dialog->doubleGetBtn.Get()->activeSelf());
    // The coins of a win are already paid here, so a coin candidate adds only its own amount to
    // this baseline.
    const auto before = Held(dialog->dropItems);
    const std::vector<Item> shown(dialog->dropItems.begin(), dialog->dropItems.begin() + c.met);
    if (UI::OpenCardDialog* cards = UI::OpenCardDialog::Ins()) cards->OnCloseClick();
    Frames(2);
    dialog->OnBackClick();
    // Starts from all three candidate types, so an unshown item that was granted anyway would
    // break the equality. With one row met, only the first item's amount is added.
    std::map<ItemType, int> expected = before;
    for (const Item& item : shown) expected[item.Type] += item.Amount;
    EXPECT_EQ(Held(dialog->dropItems), expected);
    ASSERT_LT(FramesUntil([&] { return UI::DailyCombatDialog::ShowCount() > dailyShows; }, 600), 600);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Main");
  }
}

INSTANTIATE_TEST_SUITE_P(Shares, BossRowsTest,
                         testing::Values(RowCase{true, 0.95f, 3}, RowCase{true, 0.59f, 1}, RowCase{false, 0.95f, 0}),
                         [](const testing::TestParamInfo<RowCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(BossResultTest, AnAbyssWinDoublesExactlyTheShownItemsAndReportsBothSettlements) {
  const int abyssShows = UI::AbyssTrailDialog::ShowCount();
  BossOverDialog* dialog = Finish(true, true, 0.65f);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->getStarCount, 2);
  EXPECT_EQ(UI::OpenCardDialog::Ins(), nullptr);
  EXPECT_FALSE(dialog->upCombatBtn.Get()->activeSelf());
  ASSERT_TRUE(dialog->doubleGetBtn.Get()->activeSelf());
  // A copy, because doubling changes the amounts inside dropItems and the checks below need the
  // original ones.
  const std::vector<Item> drawn = dialog->dropItems;
  const auto before = Held(drawn);
  UseVideo(true, true);
  dialog->OnDoubleGetClick();
  ASSERT_LT(FramesUntil([&] { return dialog->doubled; }, 600), 600);
  EXPECT_EQ(dialog->dropItems[0].Amount, 2 * drawn[0].Amount);
  EXPECT_EQ(dialog->dropItems[1].Amount, 2 * drawn[1].Amount);
  EXPECT_EQ(dialog->dropItems[2].Amount, drawn[2].Amount);
  EXPECT_FALSE(dialog->doubleGetBtn.Get()->activeSelf());
  EXPECT_EQ(TipCount("BOSSOVERDIALOG_ONDOUBLEGETCLICK_1"), 1);
  dialog->OnBackClick();
  std::map<ItemType, int> expected = before;
  // Twice the drawn amount in total, not the doubled amount on top of a first grant: an item drawn
  // as 5 must end 10 higher. The third row was not met, so its item adds nothing.
  for (int i = 0; i < 2; ++i) expected[drawn[static_cast<std::size_t>(i)].Type] += 2 * drawn[static_cast<std::size_t>(i)].Amount;
  EXPECT_EQ(Held(drawn), expected);
  // Leaving still reports the normal settlement after the doubled one, and the exact list fixes
  // both the order and the absence of further reports.
  EXPECT_EQ(Reported("深渊试炼"), (std::vector<std::string>{R"({"结算":"双倍获取"})", R"({"结算":"正常获取"})"}));
  ASSERT_LT(FramesUntil([&] { return UI::AbyssTrailDialog::ShowCount() > abyssShows; }, 600), 600);
}

TEST_F(BossResultTest, DoublingWithNoRowMetShowsTheTipAndStartsNoVideo) {
  BossOverDialog* dialog = Finish(true, true, 0.1f);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->getStarCount, 0);
  // A video is ready and would complete within 0.05 seconds, so the unchanged state after 30
  // frames comes from the missing rows and not from a missing video.
  UseVideo(true, true);
  dialog->OnDoubleGetClick();
  Frames(30);
  EXPECT_EQ(TipCount("BOSSOVERDIALOG_ONDOUBLEGETCLICK"), 1);
  EXPECT_FALSE(dialog->doubled);
  EXPECT_TRUE(dialog->doubleGetBtn.Get()->activeSelf());
}

TEST_F(BossResultTest, ABossWithoutDropPoolsShowsNothingAndRaiseCombatStillGrantsWhatIsShown) {
  const int hangarShows = UI::MagazineDialog::ShowCount();
  StartBattle(1);
  UntilPlay();
  // Only the drop pools are empty; the settlement pools keep their default. Finish would install
  // the default drop pools, so the setup is written out here.
  SetBoss(false, "[]");
  SetHealth(1.0f);
  BossOverDialog::Show(true);
  Frames(1);
  BossOverDialog* dialog = BossOverDialog::Ins();
  ASSERT_NE(dialog, nullptr);
  ASSERT_LT(FramesUntil([&] { return !dialog->isTween; }, 600), 600);
  // Rows are met by health alone, so full health still counts three while no item is earned.
  EXPECT_EQ(dialog->getStarCount, 3);
  EXPECT_EQ(dialog->EarnedCount(), 0);
  EXPECT_FALSE(dialog->itemIcons[0].Get()->gameObject()->activeSelf());
  EXPECT_GE(log_.Count(engine::LogLevel::Error), 1u);
  UI::OpenCardDialog::Ins()->OnCloseClick();
  Frames(2);
  dialog->UpCombatClick();
  ASSERT_LT(FramesUntil([&] { return UI::MagazineDialog::ShowCount() > hangarShows; }, 600), 600);
}

TEST_F(BossResultTest, RaiseCombatGrantsTheShownRewardsAsContinueDoes) {
  BossOverDialog* dialog = Finish(false, true, 0.35f);
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(dialog->getStarCount, 1);
  const Item shown = dialog->dropItems[0];
  // Read after the reward routine has ended, so a win's coins cannot be mistaken for the reward if
  // the shown item is coins.
  const int held = GameData::Ins()->GetItemCount(shown.Type);
  UI::OpenCardDialog::Ins()->OnCloseClick();
  Frames(2);
  dialog->UpCombatClick();
  EXPECT_EQ(GameData::Ins()->GetItemCount(shown.Type), held + shown.Amount);
  EXPECT_EQ(Reported("探索"), (std::vector<std::string>{R"({"操作":"提升战力"})"}));
}

}  // namespace
