// The revival and pause dialogs over a real battle.

#include <algorithm>

#include "engine/core/application.hpp"
#include "game/battle/skills/skill_controller.hpp"
#include "tests/ui/battle_screens/dialogs_fixture.hpp"
#include "ui/screens/battle_dialogs/battle_dialogs.hpp"

namespace {

using BattleTest = dialogstest::DialogsTest;
using UI::DialogCalls;
using UI::RevivalDialog;


TEST_F(BattleTest, TheRevivalCountdownRunsOnRealTimeAndExplodesThePlaneOnceEvenAfterAResume) {
  Die();
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);  // the battle stays frozen beneath the countdown
  EXPECT_EQ(UI::RevivalDialog::Ins()->timerLabel.Get()->text(), "3");
  Frames(70);
  EXPECT_EQ(UI::RevivalDialog::Ins()->timerLabel.Get()->text(), "2");
  // Back from the background mid-count: one countdown goes on.
  engine::Application::SetPaused(true);
  Frames(1);
  engine::Application::SetPaused(false);
  ASSERT_LT(FramesUntil([] { return Gm().exploded(); }, 600), 600);
  EXPECT_EQ(UI::RevivalDialog::Ins(), nullptr);
  Frames(240);
  EXPECT_EQ(Reported("点击复活"), (std::vector<std::string>{R"({"是否复活":"否"})"}));
  EXPECT_EQ(DialogCalls::Count("OverDialog"), 1);
}

TEST_F(BattleTest, PauseFreezesContinueResumesAndGiveUpLeavesForMainAtTimeScaleOne) {
  StartBattle(1);
  UntilPlay();
  UI::PauseDialog::Show();
  Frames(2);
  ASSERT_NE(UI::PauseDialog::Ins(), nullptr);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  UI::PauseDialog::Ins()->OnContinueBtnClick();
  Frames(2);
  EXPECT_EQ(UI::PauseDialog::Ins(), nullptr);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  UI::PauseDialog::Show();
  Frames(2);
  UI::PauseDialog::Ins()->OnGiveUpBtnClick();
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  Frames(5);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Main");
  EXPECT_EQ(DialogCalls::Count("OverDialog"), 0);
}

struct VideoCase {
  bool ready, completed;
  const char* tip;  // the tip shown, or none
  bool revived;
};

class RevivalVideoTest : public BattleTest, public testing::WithParamInterface<VideoCase> {};

// The revive button: a watched video revives the plane at once (full health, time scale 1,
// state Play); an unfinished one explodes it; with none ready the countdown runs on and
// explodes it once at its end.
TEST_P(RevivalVideoTest, TheReviveButtonFollowsTheVideo) {
  const VideoCase c = GetParam();
  Die();
  UseVideo(c.ready, c.completed);
  RevivalDialog::Ins()->AdBtnClick();
  ASSERT_LT(FramesUntil([] { return RevivalDialog::Ins() == nullptr; }, 600), 600);
  if (c.tip) {
    EXPECT_EQ(TipCount(c.tip), 1);
  }
  EXPECT_EQ(Reported("点击复活").front(), R"({"是否复活":"是"})");
  if (c.revived) {
    EXPECT_TRUE(Gm().hasRevivalOnce);
    EXPECT_EQ(Gm().gameState, GameState::Play);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(Plane().curHp, Plane().Hp);
    EXPECT_FALSE(Gm().exploded());
  } else {
    ASSERT_LT(FramesUntil([] { return Gm().exploded(); }, 600), 600);
    Frames(240);
    EXPECT_EQ(DialogCalls::Count("OverDialog"), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Videos, RevivalVideoTest,
                         testing::Values(VideoCase{true, true, nullptr, true},
                                         VideoCase{true, false, "Watch_Ad_Not_Complete", false},
                                         VideoCase{false, false, "WatchAd_NoVideo", false}),
                         [](const testing::TestParamInfo<VideoCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(BattleTest, NoVideoReadyLeavesTheCountdownRunning) {
  Die();
  UseVideo(false, false);
  Frames(70);
  EXPECT_EQ(RevivalDialog::Ins()->timerLabel.Get()->text(), "2");
  RevivalDialog::Ins()->AdBtnClick();
  Frames(2);
  ASSERT_NE(RevivalDialog::Ins(), nullptr);
  EXPECT_EQ(RevivalDialog::Ins()->Timer, 2.0f);
  ASSERT_LT(FramesUntil([] { return Gm().exploded(); }, 600), 600);
  const auto reports = Reported("点击复活");
  EXPECT_EQ(std::count(reports.begin(), reports.end(), R"({"是否复活":"否"})"), 1);
}

// Three charges cost 30 diamonds and set the skill's charges to 3; with 29 the tip answers and
// the dialog stays; the count never goes below 1; either way out restores time scale 1.
TEST_F(BattleTest, TheSkillPurchaseSellsChargesForTenDiamondsEach) {
  StartBattle(1);
  UntilPlay();
  UI::BuySkillDialog::Show(8001);
  Frames(2);
  UI::BuySkillDialog* dialog = UI::BuySkillDialog::Ins();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  dialog->SubClick();
  EXPECT_EQ(dialog->_buyCount, 1);
  EXPECT_EQ(dialog->buyCost.Get()->text(), "10");
  dialog->AddClick();
  dialog->AddClick();
  EXPECT_EQ(dialog->buyCount.Get()->text(), "3");
  EXPECT_EQ(dialog->buyCost.Get()->text(), "30");
  GameData* profile = GameData::Ins();
  profile->ChangeRuby(29 - profile->TotalRuby());
  dialog->BuyClick();
  Frames(2);
  EXPECT_EQ(TipCount("NoEnoughDiamonds"), 1);
  ASSERT_EQ(UI::BuySkillDialog::Ins(), dialog);
  EXPECT_EQ(profile->TotalRuby(), 29);
  profile->ChangeRuby(1);
  dialog->BuyClick();
  Frames(2);
  EXPECT_EQ(UI::BuySkillDialog::Ins(), nullptr);
  EXPECT_EQ(profile->TotalRuby(), 0);
  EXPECT_EQ(Game::SkillController::Ins()->skillCount(), 3);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(Reported("钻石").back(), R"({"消耗途径":"购买终结技"})");

  UI::BuySkillDialog::Show(8001);
  Frames(2);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  UI::BuySkillDialog::Ins()->OnCloseClick();
  Frames(2);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
