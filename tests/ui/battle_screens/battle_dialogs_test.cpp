// The revival and pause dialogs over a real battle.

#include "engine/core/application.hpp"
#include "tests/game/battle/battle_fixture.hpp"
#include "ui/screens/battle_dialogs/battle_dialogs.hpp"

namespace {

using battletest::BattleTest;

int LogCount(const engine::RecordingLogSink& log, std::string_view text) {
  int n = 0;
  for (const std::string& m : log.Messages(engine::LogLevel::Info))
    if (m.find(text) != std::string::npos) ++n;
  return n;
}
using UI::DialogCalls;

TEST_F(BattleTest, TheRevivalCountdownRunsOnRealTimeAndExplodesThePlaneOnceEvenAfterAResume) {
  StartBattle(1);
  UntilPlay();
  Plane().ChangePlayerHp(-1000.0f, false);
  ASSERT_LT(FramesUntil([] { return UI::RevivalDialog::Ins() != nullptr; }, 600), 600);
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
  EXPECT_EQ(LogCount(log_, "是否复活=否"), 1);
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

}  // namespace
