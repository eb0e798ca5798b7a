// The endless dialogs over a real endless run: the buff choice and its confirmation with the
// doubling offered on every third floor, the buff applied once, the pause's combat power and
// the result's floors, bests and floor rewards.

#include "framework/json/json_token.hpp"
#include "game/data/game_config_loader.hpp"
#include "game/data/plane_controller.hpp"
#include "tests/ui/battle_screens/dialogs_fixture.hpp"
#include "ui/screens/endless_dialogs/endless_dialogs.hpp"
#include "ui/screens/menu/mod_menu.hpp"

namespace {

using UI::BuffChooseDialog;
using UI::DialogCalls;
using UI::EndlessModeOverDialog;
using UI::EndlessModePauseDialog;
using UI::GetBuffDialog;

// The buff rows live in a static list of EndlessModeMod, outside the fixture, so each test adds
// its own before the battle starts and removes them afterwards. Without that the rows would pile
// up from test to test.
class EndlessDialogsTest : public dialogstest::DialogsTest {
 protected:
  EndlessDialogsTest() {
    // Two buff rows: power +20 % (40 % doubled), shown combat +50 %; shield charges.
    for (const char* row : {R"({"ID":1001,"Args":"0.2","ArgsDouble":"0.4","UpCombat":0.5,"Weigth":3})",
                            R"({"ID":1008,"Args":"2","ArgsDouble":"4","UpCombat":0.1,"Weigth":1})"})
      EndlessModeMod::_endlessModeBuffDatas.push_back(
          std::make_shared<EndlessModeBuffData>(*VelPlugin::Data::Json::JToken::Parse(row)));
  }
  ~EndlessDialogsTest() override { EndlessModeMod::_endlessModeBuffDatas.clear(); }

  // The limit of 60 frames doubles as the failure value: a wait that uses it up fails the
  // assertion. The assertion ends just this helper, not the calling test.
  void StartEndless() {
    StartBattle(1, GameMode::EndlessMode);
    ASSERT_LT(FramesUntil([] { return BuffChooseDialog::Ins() != nullptr; }, 60), 60);
  }
  // Picks the first card; the confirmation that opens.
  GetBuffDialog* Choose() {
    // Null here means that no choice is open. The two frames after the click let the choice close
    // and the confirmation open before it is looked up.
    BuffChooseDialog* choice = BuffChooseDialog::Ins();
    if (!choice) return nullptr;
    choice->items[0].Get()->OnBuffClick();
    Frames(2);
    return GetBuffDialog::Ins();
  }
  // A reference to the controller's own list, not a snapshot. Tests assert its size before they
  // index it.
  static const std::vector<EndlessBuffInfo>& Taken() { return EndlessModeController::Ins()->AllEndlessModeBuffGet(); }
};

TEST_F(EndlessDialogsTest, TheDoublingIsOfferedOnFloorsZeroThreeAndSix) {
  StartEndless();
  // Three cards are expected although the table has two rows, so the card count does not follow
  // the row count.
  EXPECT_EQ(BuffChooseDialog::Ins()->shownCards(), 3);
  for (int floor = 0; floor <= 6; ++floor) {
    SCOPED_TRACE(floor);
    // The floor is read before the pick. Taking the buff raises it by one, so pass 0 begins on
    // floor 0 and pass 6 on floor 6.
    ASSERT_EQ(Gm().EndlessModeFloor(), floor);
    GetBuffDialog* confirm = Choose();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(BuffChooseDialog::Ins(), nullptr);  // the choice closed first
    // Floors 0, 3 and 6 give remainder 0 and offer the doubling; 1, 2, 4 and 5 do not.
    EXPECT_EQ(confirm->doubleBtn.Get()->activeSelf(), floor % 3 == 0);
    confirm->OnGetClick();
    Frames(2);
    EXPECT_EQ(GetBuffDialog::Ins(), nullptr);
    // The floor is cleared: the next choice.
    Gm().StartBouns();
    Frames(2);
  }
  // Floors 0 to 6 make seven passes with one buff each, doubled offer or not.
  EXPECT_EQ(Taken().size(), 7u);
}

TEST_F(EndlessDialogsTest, AVideoEndingAfterThePlainButtonAppliesNothingMore) {
  StartEndless();
  GetBuffDialog* confirm = Choose();
  ASSERT_NE(confirm, nullptr);
  // Copied now, because the confirmation closes once the buff is taken.
  const float single = confirm->_info.UpCombat;
  UseVideo(true, true);
  // The order makes the race: the video is started first, then the plain button takes the buff
  // while the video is pending. The 60 frames that follow give the video's end a chance to apply
  // the buff again.
  confirm->OnDoubleBtnClick();
  confirm->OnGetClick();
  Frames(60);
  ASSERT_EQ(Taken().size(), 1u);
  EXPECT_FLOAT_EQ(Taken()[0].UpCombat, single) << "taken once, not doubled";
  EXPECT_EQ(Gm().EndlessModeFloor(), 1);
  EXPECT_EQ(TipCount("GETBUFFDIALOG_ONDOUBLEBTNCLICK"), 0);
}

TEST_F(EndlessDialogsTest, AWatchedVideoTakesTheBuffDoubledAndThePauseShowsTheRaisedCombat) {
  StartEndless();
  // Taken before any buff, as the base from which the raised figure is worked out below.
  const int combat = PlaneController::Ins()->TotalCombat();
  GetBuffDialog* confirm = Choose();
  ASSERT_NE(confirm, nullptr);
  // The id and the raise are copied while the confirmation is open; it closes itself after the
  // video, and both are compared later.
  const int id = confirm->_info.BuffData->ID;
  const float upCombat = confirm->_info.UpCombat;
  UseVideo(true, true);
  confirm->OnDoubleBtnClick();
  ASSERT_LT(FramesUntil([] { return GetBuffDialog::Ins() == nullptr; }, 600), 600);
  ASSERT_EQ(Taken().size(), 1u);
  // A buff offered with 0.5 must be stored with 1.0.
  EXPECT_FLOAT_EQ(Taken()[0].UpCombat, 2.0f * upCombat);
  {
    // The choice is reported (the buff's own use is reported beside it).
    const auto reports = Reported("无尽模式");
    const std::string choice = "{\"选择Buff" + std::to_string(id) + "\":\"True\"}";
    EXPECT_EQ(std::count(reports.begin(), reports.end(), choice), 1);
  }
  EXPECT_EQ(Gm().EndlessModeFloor(), 1);

  EndlessModePauseDialog::Show();
  Frames(2);
  ASSERT_NE(EndlessModePauseDialog::Ins(), nullptr);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  // The cast drops the fraction, as the label must: a combat of 1001 with a raise of 0.2 gives
  // 1201.2 and the text "1201".
  const float raised = static_cast<float>(combat) * (1.0f + Taken()[0].UpCombat);
  EXPECT_EQ(EndlessModePauseDialog::Ins()->combatLabel.Get()->text(), std::to_string(static_cast<int>(raised)));
  EndlessModePauseDialog::Ins()->OnContinueClick();
  Frames(2);
  EXPECT_EQ(EndlessModePauseDialog::Ins(), nullptr);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(EndlessDialogsTest, WithoutBuffsThePauseShowsThePlainCombatAndGiveUpLeaves) {
  StartEndless();
  EndlessModePauseDialog::Show();
  Frames(2);
  // No card has been picked, so the list of buffs is empty and the figure must equal TotalCombat
  // unchanged.
  EXPECT_EQ(EndlessModePauseDialog::Ins()->combatLabel.Get()->text(),
            std::to_string(PlaneController::Ins()->TotalCombat()));
  EndlessModePauseDialog::Ins()->OnGiveUpClick();
  // Checked without a frame in between: the time scale is global, and left at 0 it would also hold
  // up the scene that follows.
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  ASSERT_LT(FramesUntil([] { return engine::SceneManager::GetActiveScene().name() == "Main"; }, 600), 600);
  EXPECT_EQ(DialogCalls::Count("EndlessModeOverDialog"), 0);
}

class EndlessResultTest : public EndlessDialogsTest {
 protected:
  // Plays up to `floor` and opens the result with `score` and 40 coins.
  EndlessModeOverDialog* Result(int floor, int score) {
    // Taking the first buff brings the run to floor 1, the lowest floor this helper can deliver.
    // Each ContinueEndlessMode then adds one, so a `floor` of 4 takes three calls.
    StartEndless();
    Choose()->OnGetClick();
    Frames(2);
    while (Gm().EndlessModeFloor() < floor) Gm().ContinueEndlessMode();
    Gm().Score = score;
    Gm().coinTotalGet = 40;
    // The balance must be read before Show, since the result pays the coins out.
    coins_ = GameData::Ins()->TotalCoin();
    EndlessModeOverDialog::Show();
    Frames(40);  // past the 0.5 s count-ups
    return EndlessModeOverDialog::Ins();
  }
  int coins_ = 0;
};

TEST_F(EndlessResultTest, DyingOnFloorOneRecordsNoFloorAndNoFloorReward) {
  EndlessModeOverDialog* dialog = Result(1, 300);
  ASSERT_NE(dialog, nullptr);
  // The floor died on does not count as passed: reaching floor 1 records 0.
  EXPECT_EQ(dialog->levelPassLabel.Get()->text(), "0");
  EXPECT_EQ(dialog->scoreLabel.Get()->text(), "300");
  EXPECT_TRUE(dialog->newObj.Get()->activeSelf());
  EXPECT_EQ(dialog->lastScoreLabel.Get()->text(), "300");
  EXPECT_TRUE(dialog->rewards.empty());
  EXPECT_EQ(GameData::Ins()->TotalCoin(), coins_ + 40);
}

TEST_F(EndlessResultTest, TheLastFloorReachedRecordsOneFewerAndGrantsThatFloorsRewards) {
  EndlessModeOverDialog* dialog = Result(4, 900);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->levelPassLabel.Get()->text(), "3");
  EXPECT_EQ(dialog->lastLevelLabel.Get()->text(), "3");
  // Reaching floor 4 means 3 floors passed, so the rewards come from row 3.
  const auto* row = UI::Services::GameConfigLoader()->EndlessModeDatas.Find(3);
  ASSERT_NE(row, nullptr);
  const std::vector<Item> fixed = (*row)->GetDropItemByStr();
  // The result holds one entry more than the row's fixed items. Those come first and in the row's
  // order, which the loop checks by index.
  ASSERT_EQ(dialog->rewards.size(), fixed.size() + 1);
  for (std::size_t i = 0; i < fixed.size(); ++i) EXPECT_EQ(dialog->rewards[i].ItemId, fixed[i].ItemId);
  EXPECT_EQ(Reported("无尽模式").back(), R"({"今日最高层":"3"})");
  // A lower score the same day: no mark, the bests stay.
  UI::ModMenu::Ins()->Back(true);
  Frames(2);
  Gm().Score = 100;
  EndlessModeOverDialog::Show();
  Frames(40);
  // Fetched again, because the earlier pointer belongs to the dialog that was just closed.
  dialog = EndlessModeOverDialog::Ins();
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->newObj.Get()->activeSelf());
  EXPECT_EQ(dialog->lastScoreLabel.Get()->text(), "900");
  EXPECT_EQ(dialog->scoreLabel.Get()->text(), "100");
}

TEST_F(EndlessResultTest, AFloorWithoutARowPaysTheCoinsAndNoFloorReward) {
  GameConfigLoader* tables = nullptr;
  // Booted here and not left to StartEndless, because the tables must be loaded before a row can
  // be taken out.
  Boot();
  tables = UI::Services::GameConfigLoader();
  const auto saved = tables->EndlessModeDatas;
  OrderedMap<int, std::shared_ptr<EndlessModeData>> trimmed;
  for (const auto& [id, row] : saved)
    if (id != 2) trimmed.Set(id, row);
  tables->EndlessModeDatas = trimmed;
  StartEndless();
  Choose()->OnGetClick();
  Frames(2);
  // The full table is in place while the run moves from floor 1 to 3. The trimmed one returns
  // before the result opens, which then looks for row 2 (3 - 1) and finds none.
  tables->EndlessModeDatas = saved;
  Gm().ContinueEndlessMode();
  Gm().ContinueEndlessMode();
  ASSERT_EQ(Gm().EndlessModeFloor(), 3);
  tables->EndlessModeDatas = trimmed;
  Gm().coinTotalGet = 40;
  const int coins = GameData::Ins()->TotalCoin();
  EndlessModeOverDialog::Show();
  Frames(2);
  EndlessModeOverDialog* dialog = EndlessModeOverDialog::Ins();
  ASSERT_NE(dialog, nullptr);
  // Without a row the extra entry is missing too, yet the 40 coins are still paid.
  EXPECT_TRUE(dialog->rewards.empty());
  EXPECT_EQ(GameData::Ins()->TotalCoin(), coins + 40);
  EXPECT_TRUE(log_.ContainsAny("no endless floor row 2"));
  tables->EndlessModeDatas = saved;
}

}  // namespace
