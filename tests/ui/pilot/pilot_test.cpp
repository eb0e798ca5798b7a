// The pilot dialog: the two linked lists, the buttons of the pilot shown, unlocking, levelling,
// advancing and choosing a pilot, and the way there from the top bar.

#include <gtest/gtest.h>

#include <string>

#include "game/battle/event_manager.hpp"
#include "game/data/utils.hpp"
#include "tests/ui/pilot/pilot_fixture.hpp"
#include "ui/screens/home/home_controller.hpp"
#include "ui/screens/menu/mod_menu.hpp"
#include "ui/screens/pilot/skill_detail.hpp"

namespace {

using pilot_test::PilotTest;
using screens_test::Walk;
using UI::DriverDialog;

// Drives the pilot dialog, mostly through its own methods and in the last test through clicks on
// named buttons, then compares the lists, the buttons and the pilot data behind them. Each test
// boots the game with StartPlain or StartWith before it opens the dialog, because the pilot
// records are written to storage ahead of the boot. Pilot(id) reads the live service, so a check
// after an action sees the new values. A counter on the driver change event tells whether an
// action announced itself. Settle goes between a list move and the checks on it.
struct EventCounter {
  int count = 0;
  void On(GameClient::ClientEvent&, const GameClient::EventArgs&) { ++count; }
};

// Listens for as long as the object lives, so a test counts the changes made after its
// declaration. The event is given the address of counter_, so the destructor has to remove the
// same object and method pair, or the event would keep a pointer to a dead local.
class DriverChangeCounter {
 public:
  DriverChangeCounter() { Game::EventManager::DriverChange.Register(&counter_, &EventCounter::On); }
  ~DriverChangeCounter() { Game::EventManager::DriverChange.Remove(&counter_, &EventCounter::On); }
  int count() const { return counter_.count; }

 private:
  EventCounter counter_;
};

// Pilot 1 is in use here, so a dialog that merely opened on its first row would not pass.
TEST_F(PilotTest, OpeningCentresBothListsOnThePilotInUse) {
  StartPlain(0, 1);
  DriverDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->scroller->NowIndex(), 1);
  EXPECT_EQ(dialog->detailScroller->NowIndex(), 1);
  ASSERT_NE(dialog->displayInfo(), nullptr);
  EXPECT_EQ(dialog->displayInfo()->Data.ID, 1);
  // The buttons are those of pilot 1: in use already, so no use button.
  EXPECT_FALSE(Shown(dialog->useBtn));
  // Level 1 is below the first advance, so the upgrade button is the one offered. It shows even
  // with 0 coins, as the price is tested on the click.
  EXPECT_TRUE(Shown(dialog->upgradeBtn));
  // The detail list shows one cell at a time, the icon list all five.
  EXPECT_EQ(dialog->scroller->itemCount(), 5);
  // Both lists have one row for each pilot, so an index means the same pilot in either. itemCount
  // counts rows, not the cells on screen.
  EXPECT_EQ(dialog->detailScroller->itemCount(), 5);
}

// The rows run from 0 to 4. A step before row 0 or past row 4 has to leave both lists and the
// pilot shown as they were, with no wrap to the other end.
TEST_F(PilotTest, StepsMoveBothListsAndStopAtTheEnds) {
  StartPlain(0, 0);
  DriverDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  dialog->PreviousClick();
  Settle();
  EXPECT_EQ(dialog->scroller->NowIndex(), 0);
  EXPECT_EQ(dialog->detailScroller->NowIndex(), 0);
  EXPECT_EQ(dialog->displayInfo()->Data.ID, 0);
  // Here i is the number of steps taken and also the pilot expected, since row index and pilot id
  // are equal.
  for (int i = 1; i <= 4; ++i) {
    dialog->NextClick();
    Settle();
    EXPECT_EQ(dialog->scroller->NowIndex(), i);
    EXPECT_EQ(dialog->detailScroller->NowIndex(), i);
    EXPECT_EQ(dialog->displayInfo()->Data.ID, i);
  }
  dialog->NextClick();
  Settle();
  EXPECT_EQ(dialog->scroller->NowIndex(), 4);
  EXPECT_EQ(dialog->detailScroller->NowIndex(), 4);
  EXPECT_EQ(dialog->displayInfo()->Data.ID, 4);
}

TEST_F(PilotTest, ADragOnEitherListMovesTheOther) {
  StartPlain(0, 0);
  DriverDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  // Plays one drag with a frame between begin, move and release, then waits for the list to come
  // to rest on a cell. A negative dx pulls the content left, towards higher rows.
  auto drag = [&](UI::DriverScroller* list, float dx) {
    list->BeginDrag();
    Frames(1);
    list->Drag({dx, 0});
    Frames(1);
    list->EndDrag();
    Settle();
  };
  // Two icons on (a cell and its gap each): the detail list follows.
  drag(dialog->scroller.Get(), -2 * (130.0f + 14.0f));
  // The drag was -2 * 144 = -288, which leads from row 0 to row 2. StartPlain leaves pilot 2
  // locked, hence the unlock button below.
  EXPECT_EQ(dialog->scroller->NowIndex(), 2);
  EXPECT_EQ(dialog->detailScroller->NowIndex(), 2);
  EXPECT_EQ(dialog->displayInfo()->Data.ID, 2);
  EXPECT_TRUE(Shown(dialog->unlockBtn));
  // Back on the detail list to the pilot it showed before the icon list moved it.
  drag(dialog->detailScroller.Get(), 2 * 640.0f);
  // A detail cell is 640 wide, so 1280 to the right leads from row 2 back to row 0.
  EXPECT_EQ(dialog->detailScroller->NowIndex(), 0);
  EXPECT_EQ(dialog->scroller->NowIndex(), 0);
  EXPECT_EQ(dialog->displayInfo()->Data.ID, 0);
  // A drag that settles back on the same cell changes nothing.
  drag(dialog->detailScroller.Get(), -100.0f);
  // 100 is less than a sixth of the 640 a cell takes, so the list returns to row 0.
  EXPECT_EQ(dialog->detailScroller->NowIndex(), 0);
  EXPECT_EQ(dialog->displayInfo()->Data.ID, 0);
}

// Upgrade, advance, unlock and the top level text exclude one another, while the use button
// depends on the pilot being unlocked and not in use. Pilot 3 is the subtle case: at level 20 with
// just the advance at 10 on record it still owes the one at 20, so it gets the advance button and
// no upgrade.
TEST_F(PilotTest, TheButtonsFollowThePilotShown) {
  JObject profile;
  profile.Set("UnlockLevel", 6);
  profile.Set("TotalCoin", 100);
  // 0: level 12, advanced at 10; 1: level 10, not advanced; 2: locked; 3: level 20, advanced
  // at 10 only; 4: the top level with its skill at the top.
  StartWith(profile, {{12, true, 1, {10}}, {10, true}, {1, false}, {20, true, 1, {10}}, {50, true, 10, {10, 20, 30, 40}}});
  DriverDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  struct Case {
    int pilot;
    bool upgrade, advance, unlock, use, max;
  };
  // Pilot 0 is the current one, which is why it alone is unlocked and yet has no use button.
  for (const Case& c : {Case{0, true, false, false, false, false}, Case{1, false, true, false, true, false},
                        Case{2, false, false, true, false, false}, Case{3, false, true, false, true, false},
                        Case{4, false, false, false, true, true}}) {
    SCOPED_TRACE(c.pilot);
    // The pilot id serves as the row index. Settle has to follow the move, because DetailCell and
    // IconCell return null for a row that is not on screen.
    dialog->scroller->MoveTo(c.pilot);
    dialog->SwitchDriver(c.pilot, false, &Pilot(c.pilot));
    Settle();
    EXPECT_EQ(Shown(dialog->upgradeBtn), c.upgrade);
    EXPECT_EQ(Shown(dialog->advanceBtn), c.advance);
    EXPECT_EQ(Shown(dialog->unlockBtn), c.unlock);
    EXPECT_EQ(Shown(dialog->useBtn), c.use);
    EXPECT_EQ(Shown(dialog->maxLevelText), c.max);
    if (c.upgrade) {
      EXPECT_EQ(dialog->upgradeCost->text(), _Scripts::Utils::FormatCoinText(Pilot(c.pilot).UpgradeCost, 2));
    }
    if (c.advance) {
      // Looks for the price inside the label, so whatever else the label holds does not matter.
      EXPECT_NE(dialog->advanceCost->amountText->text().find(std::to_string(Pilot(c.pilot).AdvanceCost.Amount)),
                std::string::npos);
    }
    if (c.unlock) {
      EXPECT_NE(dialog->unlockCost->amountText->text().find(std::to_string(Pilot(c.pilot).UnlockCost().Amount)),
                std::string::npos);
    }
    UI::DriverDetailItem* cell = DetailCell(dialog, c.pilot);
    ASSERT_NE(cell, nullptr);
    // The two faces of the cell are opposites: one of them shows and the other is hidden.
    EXPECT_EQ(Shown(cell->lockObj), c.unlock);
    EXPECT_EQ(Shown(cell->unlockObj), !c.unlock);
    if (c.unlock) {
      // The locked face shows the skill at its highest level.
      EXPECT_EQ(cell->skillDescLock->text(), Pilot(c.pilot).SkillInfo.MaxDesc());
      EXPECT_EQ(cell->nameTextLock->text(), Pilot(c.pilot).Name());
    } else {
      EXPECT_EQ(cell->levelText->text(), "Lv." + std::to_string(Pilot(c.pilot).Level));
      // Pilot 4 has its skill at level 10, the top, so the upgrade part gives way to the top level
      // part.
      const bool skillMax = c.pilot == 4;
      EXPECT_EQ(Shown(cell->skillUpgradeObj), !skillMax);
      EXPECT_EQ(Shown(cell->skillMaxLevelObj), skillMax);
    }
    UI::DriverItem* icon = IconCell(dialog, c.pilot);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(Shown(icon->lockObj), c.unlock);
  }
}

// The expected texts are built from the pilot's live numbers with the same localization call, so
// new balance values do not break the test, but a row with the wrong value or key does.
TEST_F(PilotTest, TheBonusesShowNowAndAtTheNextLevel) {
  StartPlain(0, 0);
  DriverDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  UI::DriverDetailItem* cell = DetailCell(dialog, 0);
  ASSERT_NE(cell, nullptr);
  // The sizes are asserted first because the checks below index up to 5.
  ASSERT_EQ(cell->valueTexts.size(), 6u);
  ASSERT_EQ(cell->nextValueTexts.size(), 6u);
  const UI::DriverInfo& info = Pilot(0);
  using U = _Scripts::Utils;
  using VelPlugin::Localization::LocalizedUtil;
  EXPECT_EQ(cell->valueTexts[0]->text(), LocalizedUtil::T("DRIVERDETAILITEM_SETVALUESTEXT", U::ToPercent(info.ScoreGain, "F1")));
  EXPECT_EQ(cell->valueTexts[3]->text(),
            LocalizedUtil::T("DRIVERDETAILITEM_SETVALUESTEXT_3", U::ToPercent(info.WingmanGain, "F1")));
  // The keys for the next level come after the six current ones: row 5 uses 5 + 6 = 11, while
  // current row 3 uses 3.
  EXPECT_EQ(cell->nextValueTexts[5]->text(),
            LocalizedUtil::T("DRIVERDETAILITEM_SETVALUESTEXT_11", U::ToPercent(info.NextSecondWeaponGain, "F1")));
  // Catches a fill that writes the same bonus into neighbouring rows.
  EXPECT_NE(cell->valueTexts[0]->text(), cell->valueTexts[1]->text());
}

// Tries the price one ruby short and then exactly met: 299 is refused with nothing taken, 300
// unlocks and leaves 0.
TEST_F(PilotTest, UnlockingPaysThePriceOrRefuses) {
  JObject profile;
  profile.Set("UnlockLevel", 6);
  profile.Set("TotalRuby", 299);
  StartWith(profile, {{1, true}, {1, true}, {1, false}, {1, false}, {1, false}});
  // The balances in this test rest on a price of 300 rubies, so the asserts stop it if the pilot
  // table says otherwise.
  const int price = Pilot(2).UnlockCost().Amount;
  ASSERT_EQ(Pilot(2).UnlockCost().Type, ItemType::Ruby);
  ASSERT_EQ(price, 300);
  DriverDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  dialog->scroller->MoveTo(2);
  dialog->SwitchDriver(2, false, &Pilot(2));
  Settle();
  // Unlock takes no id and acts on the pilot shown, so the switch to pilot 2 has to come before
  // it.
  dialog->Unlock();
  EXPECT_EQ(TipText(), T("DRIVERDIALOG_UPGRADECLICK_1"));
  EXPECT_FALSE(Pilot(2).IsUnlock);
  EXPECT_EQ(Held(ItemType::Ruby), 299);

  GameData::Ins()->ChangeRuby(1);
  dialog->Unlock();
  EXPECT_EQ(TipText(), T("DRIVERDIALOG_UNLOCK"));
  EXPECT_TRUE(Pilot(2).IsUnlock);
  EXPECT_EQ(Held(ItemType::Ruby), 0);
  EXPECT_TRUE(Reported("驾驶员", "人物解锁"));
  // The pilot data changes within the call, but the buttons and cells are given two frames before
  // they are read.
  Frames(2);
  EXPECT_FALSE(Shown(dialog->unlockBtn));
  EXPECT_TRUE(Shown(dialog->useBtn));
  EXPECT_TRUE(Shown(DetailCell(dialog, 2)->unlockObj));
  EXPECT_FALSE(Shown(IconCell(dialog, 2)->lockObj));
}

TEST_F(PilotTest, LevellingPaysCoinsAndTellsTheScreens) {
  StartPlain(0, 0);
  DriverDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  // Declared after the dialog has opened, so events from the boot or the opening are not counted.
  DriverChangeCounter changes;
  const int cost = Pilot(0).UpgradeCost;
  ASSERT_GT(cost, 0);
  // The profile starts with 0 coins, so this leaves the player exactly one coin short.
  GameData::Ins()->ChangeCoin(cost - 1);
  dialog->UpgradeClick();
  EXPECT_EQ(TipText(), T("DRIVERDIALOG_UPGRADECLICK_1"));
  EXPECT_EQ(Pilot(0).Level, 1);
  EXPECT_EQ(changes.count(), 0);

  GameData::Ins()->ChangeCoin(1);
  dialog->UpgradeClick();
  EXPECT_EQ(TipText(), T("DRIVERDIALOG_UPGRADECLICK"));
  EXPECT_EQ(Pilot(0).Level, 2);
  EXPECT_EQ(Held(ItemType::Coin), 0);
  EXPECT_EQ(changes.count(), 1);
  EXPECT_TRUE(Reported("驾驶员等级", "2"));
  Frames(2);
  EXPECT_EQ(DetailCell(dialog, 0)->levelText->text(), "Lv.2");
  // Reads the price again: the button has to show the cost of the step from level 2, not the one
  // just paid.
  EXPECT_EQ(dialog->upgradeCost->text(), _Scripts::Utils::FormatCoinText(Pilot(0).UpgradeCost, 2));
}

// A pilot at level 10 with no advance on record owes the one at 10, so the dialog opens with the
// advance button in place of the upgrade.
TEST_F(PilotTest, AdvancingNeedsTheChipsAndThenShowsTheUpgradeAgain) {
  JObject profile;
  profile.Set("UnlockLevel", 6);
  StartWith(profile, {{10, true}, {1, true}, {1, false}, {1, false}, {1, false}});
  DriverDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(Shown(dialog->advanceBtn));
  // Copied by value, so the chips handed out below are those of this first advance.
  const Item chips = Pilot(0).AdvanceCost;
  ASSERT_GT(chips.Amount, 0);
  dialog->AdvanceClick();
  EXPECT_EQ(TipText(), T("DRIVERDIALOG_UPGRADECLICK_1"));
  EXPECT_TRUE(Pilot(0).NeedAdvance());

  GameData::Ins()->ChangeItemAmount(Item(chips.Type, chips.Amount), true);
  const int stars = Pilot(0).Quality();
  dialog->AdvanceClick();
  EXPECT_EQ(TipText(), T("DRIVERDIALOG_ADVANCECLICK"));
  EXPECT_FALSE(Pilot(0).NeedAdvance());
  EXPECT_EQ(Pilot(0).AdvanceTimes(), 1);
  EXPECT_EQ(Pilot(0).Quality(), stars);  // a star every two advances
  // No frame runs after the click, so the two buttons have to change places within AdvanceClick
  // itself.
  EXPECT_FALSE(Shown(dialog->advanceBtn));
  EXPECT_TRUE(Shown(dialog->upgradeBtn));
}

TEST_F(PilotTest, UsingAPilotMakesItCurrent) {
  StartPlain(0, 0);
  DriverDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  // Counting starts before the step to pilot 1, so the total of 1 below also shows that looking at
  // another pilot announces nothing.
  DriverChangeCounter changes;
  dialog->NextClick();
  Settle();
  ASSERT_TRUE(Shown(dialog->useBtn));
  dialog->UseClick();
  EXPECT_TRUE(Drivers().IsCurrent(1));
  EXPECT_EQ(changes.count(), 1);
  EXPECT_FALSE(Shown(dialog->useBtn));
}

TEST_F(PilotTest, WalkFromTheTopBarThroughThePilotsAndBack) {
  StartPlain(0, 0);
  Walk walk(*this);
  ASSERT_TRUE(UntilTop(UI::HomeController::kTemplate));
  ASSERT_TRUE(walk.Click("DriverBtn"));
  ASSERT_TRUE(UntilTop(DriverDialog::kTemplate));
  DriverDialog* dialog = DriverDialog::Ins();
  ASSERT_NE(dialog, nullptr);
  // Being the top screen is not enough: the lists have to come to rest before the first step.
  Settle();
  ASSERT_TRUE(walk.Click("NextBtn"));
  Settle();
  EXPECT_EQ(dialog->displayInfo()->Data.ID, 1);
  ASSERT_TRUE(walk.Click("PreviousBtn"));
  Settle();
  EXPECT_EQ(dialog->displayInfo()->Data.ID, 0);
  // The skill's picture opens its detail; its close button leads back to the pilots.
  ASSERT_TRUE(walk.Click("SkillBtn"));
  ASSERT_TRUE(UntilTop(UI::SkillDetail::kTemplate));
  ASSERT_TRUE(walk.Click("CloseBtn"));
  ASSERT_TRUE(UntilTop(DriverDialog::kTemplate));
  ASSERT_TRUE(walk.Click("CloseBtn"));
  EXPECT_TRUE(UntilTop(UI::HomeController::kTemplate));
  // Escape closes the dialog too.
  ASSERT_TRUE(walk.Click("DriverBtn"));
  ASSERT_TRUE(UntilTop(DriverDialog::kTemplate));
  walk.Escape();
  EXPECT_TRUE(UntilTop(UI::HomeController::kTemplate));
  // Ins() is null once the dialog has closed, so the pointer taken at the start of the walk must
  // not be used here.
  EXPECT_EQ(DriverDialog::Ins(), nullptr);
}

}  // namespace
