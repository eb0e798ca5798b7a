// The pilot on the battle's pause dialog: its skill detail leaves the battle paused.

#include <gtest/gtest.h>

#include "engine/core/time.hpp"
#include "tests/game/battle/battle_fixture.hpp"
#include "ui/screens/battle_dialogs/battle_dialogs.hpp"
#include "ui/screens/menu/mod_menu.hpp"
#include "ui/screens/pilot/driver_dialog.hpp"
#include "ui/screens/pilot/skill_detail.hpp"

namespace {

using battletest::BattleTest;

// Opens the pause dialog in a running battle, lays the pilot's skill detail over it and steps
// back. The time scale must still be 0 after that detour and return to 1 once the continue button
// is pressed.
TEST_F(BattleTest, TheSkillDetailFromThePausedBattleKeepsThePause) {
  StartBattle(1);
  UntilPlay();
  UI::PauseDialog::Show();
  Frames(2);
  UI::PauseDialog* pause = UI::PauseDialog::Ins();
  ASSERT_NE(pause, nullptr);
  ASSERT_EQ(engine::Time::timeScale(), 0.0f);
  UI::DriverInfoDisPlay* display = pause->GetComponentInChildren<UI::DriverInfoDisPlay>();
  ASSERT_NE(display, nullptr);
  ASSERT_NE(display->currentInfo(), nullptr);
  display->OnClick();
  Frames(2);
  const VelUI::UIGroup* top = UI::ModMenu::Ins()->TopGroup();
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->items.back().Prefab, UI::SkillDetail::kTemplate);
  UI::ModMenu::Ins()->Back(true);
  Frames(2);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  // The detail must have left the same dialog instance in place, because the pointer taken earlier
  // is used for the continue tap.
  ASSERT_EQ(UI::PauseDialog::Ins(), pause);
  pause->OnContinueBtnClick();
  Frames(2);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
