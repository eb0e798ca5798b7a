// Whole battles under the automatic pilot, each bounded in frames: level 1, the boss level 5,
// level 10 as a first clear with its bonus stage, a death that is revived and one that is not,
// and two endless floors. Each checks its result, the states in their order (as they stand at
// the end of each frame: a state entered and left within one frame does not show), and that
// score, coins and diamonds add up from the kills and pickups the run recorded.

#include <gtest/gtest.h>

#include "game/data/game_data.hpp"
#include "game/opponents/modes/endless_mode.hpp"
#include "game/opponents/spawn/boss_spawn_controller.hpp"
#include "tests/game/battle_whole/whole_run.hpp"
#include "ui/screens/battle_dialogs/battle_dialogs.hpp"
#include "ui/screens/endless_dialogs/endless_dialogs.hpp"

using wholetest::RunOptions;
using wholetest::StatesText;
using wholetest::WholeRun;
using UI::DialogCalls;

namespace {

// Score, coins and diamonds as the recorded kills and pickups make them (the pilot's gains
// are 0 in these runs).
void ExpectTalliesAddUp(const WholeRun& run) {
  const Game::GameManager& game = *Game::GameManager::Ins();
  EXPECT_EQ(game.destoryPlaneCount, run.ledger.kills);
  EXPECT_EQ(game.Score, run.ledger.killScore);
  int coins = 0;
  for (int award : run.ledger.coinPickups) coins += game.coinBonus() * award;
  EXPECT_EQ(game.coinTotalGet, coins);
  EXPECT_EQ(game.diamond, run.ledger.diamondPickups);
}

using S = GameState;

}  // namespace

TEST(BattleWholeRegression, LevelOneIsWonAndItsTalliesAddUp) {
  WholeRun run(5);
  run.Fly(RunOptions{});
  EXPECT_EQ(WholeRun::Result(), "won");
  // The end sequence passes PrepareWin and reaches Over within one frame.
  EXPECT_EQ(run.states, (std::vector<S>{S::Wait, S::Fly, S::Play, S::Over})) << StatesText(run.states);
  EXPECT_GT(run.ledger.kills, 0);
  EXPECT_FALSE(run.ledger.coinPickups.empty());
  ExpectTalliesAddUp(run);
}

TEST(BattleWholeRegression, TheBossLevelEndsOnlyAfterItsBossDies) {
  WholeRun run(5);
  RunOptions o;
  o.level = 5;
  o.formations = battletest::kScoutsOnly;
  o.frameLimit = 30000;
  o.hpFactor = 20.0f;  // the starting plane loses to the boss under the pilot
  bool bossSeen = false;
  bool endedEarly = false;
  o.each = [&](int) {
    const Game::BossSpawnController* bosses = Game::BossSpawnController::Ins();
    if (bosses && bosses->boss) bossSeen = true;
    // Nothing may end the level before the boss is dead.
    if (!WholeRun::Result().empty() && !Game::GameManager::Ins()->hasKillBoss) endedEarly = true;
    return false;
  };
  run.Fly(o);
  EXPECT_TRUE(bossSeen);
  EXPECT_FALSE(endedEarly);
  EXPECT_TRUE(Game::GameManager::Ins()->hasKillBoss);
  EXPECT_EQ(WholeRun::Result(), "won");
  EXPECT_EQ(run.states, (std::vector<S>{S::Wait, S::Fly, S::Play, S::PrepareWin, S::Over})) << StatesText(run.states);
  ExpectTalliesAddUp(run);
}

TEST(BattleWholeRegression, LevelTenAsAFirstClearRunsTwentyOneBonusGroups) {
  WholeRun run(5);
  run.Boot();
  GameData::Ins()->SetUnlockLevel(10);
  RunOptions o;
  o.level = 10;
  o.formations = battletest::kScoutsOnly;
  o.frameLimit = 30000;
  o.hpFactor = 20.0f;  // the starting plane loses level 10 under the pilot
  run.Fly(o);
  EXPECT_EQ(WholeRun::Result(), "won");
  EXPECT_TRUE(Game::GameManager::Ins()->hasGenerateBonus);
  EXPECT_EQ(run.bonusGroups(), 21);
  EXPECT_EQ(run.states, (std::vector<S>{S::Wait, S::Fly, S::Play, S::PrepareWin, S::Over})) << StatesText(run.states);
  ExpectTalliesAddUp(run);
}

TEST(BattleWholeRegression, ARevivedDeathReachesItsDialogOnceAndTheLevelGoesOn) {
  WholeRun run(5);
  RunOptions o;
  o.formations = battletest::kScoutsOnly;
  o.frameLimit = 20000;
  bool struck = false, revived = false;
  o.each = [&](int) {
    Game::GameManager& game = *Game::GameManager::Ins();
    if (!struck && game.gameState == S::Play && Game::Player::Ins()->isGameInit && game.currentWavies >= 2.0f) {
      struck = true;
      Game::Player::Ins()->ChangePlayerHp(-1.0e9f, false);
    }
    if (struck && !revived && UI::RevivalDialog::Ins()) {
      revived = true;
      // The revive button: its rewarded video, watched to the end, revives the plane.
      UI::RevivalDialog::Ins()->AdBtnClick();
    }
    return false;
  };
  run.Fly(o);
  EXPECT_TRUE(revived);
  EXPECT_EQ(DialogCalls::Count("RevivalDialog"), 1);
  EXPECT_TRUE(Game::GameManager::Ins()->hasRevivalOnce);
  EXPECT_EQ(WholeRun::Result(), "won");
  EXPECT_EQ(run.states, (std::vector<S>{S::Wait, S::Fly, S::Play, S::Over, S::Play, S::Over}))
      << StatesText(run.states);
  ExpectTalliesAddUp(run);
}

TEST(BattleWholeRegression, ADeclinedRevivalReachesItsDialogOnceAndLoses) {
  WholeRun run(5);
  RunOptions o;
  o.formations = battletest::kScoutsOnly;
  o.frameLimit = 20000;
  bool struck = false;
  o.each = [&](int) {
    Game::GameManager& game = *Game::GameManager::Ins();
    if (!struck && game.gameState == S::Play && Game::Player::Ins()->isGameInit && game.currentWavies >= 2.0f) {
      struck = true;
      Game::Player::Ins()->ChangePlayerHp(-1.0e9f, false);
    }
    return false;  // the dialog counts down and explodes the plane
  };
  run.Fly(o);
  EXPECT_EQ(DialogCalls::Count("RevivalDialog"), 1);
  EXPECT_TRUE(Game::GameManager::Ins()->exploded());
  EXPECT_EQ(WholeRun::Result(), "lost");
  EXPECT_EQ(run.states, (std::vector<S>{S::Wait, S::Fly, S::Play, S::Over})) << StatesText(run.states);
  ExpectTalliesAddUp(run);
}

TEST(BattleWholeRegression, TwoEndlessFloorsWithTheBuffChoiceAnswered) {
  WholeRun run(5);
  run.Boot();
  EndlessModeMod::InitEndlessMode();  // as the mode's entry screen does: the buff table
  ASSERT_TRUE(EndlessModeMod::Available());
  RunOptions o;
  o.mode = GameMode::EndlessMode;
  o.formations = battletest::kScoutsOnly;
  o.frameLimit = 30000;
  int answered = 0;
  o.each = [&](int) {
    // The choice: the first card, then the confirmation's plain button.
    if (UI::BuffChooseDialog* choose = UI::BuffChooseDialog::Ins(); choose && choose->shownCards() > 0) {
      if (UI::EndlessBuffItem* card = choose->items[0].Get()) card->OnBuffClick();
    } else if (UI::GetBuffDialog* get = UI::GetBuffDialog::Ins(); get && !get->applied()) {
      get->OnGetClick();
      ++answered;
    }
    return Game::GameManager::Ins()->EndlessModeFloor() >= 3;
  };
  run.Fly(o);
  EXPECT_GE(answered, 3);
  EXPECT_EQ(Game::GameManager::Ins()->EndlessModeFloor(), 3);
  EXPECT_FALSE(Game::GameManager::Ins()->exploded());
  // Each floor's end waits in PrepareWin for the choice; the third floor has just begun.
  EXPECT_EQ(run.states, (std::vector<S>{S::Wait, S::Fly, S::Play, S::PrepareWin, S::Play, S::PrepareWin}))
      << StatesText(run.states);
  EXPECT_EQ(Game::GameManager::Ins()->gameState, S::Play);
  ExpectTalliesAddUp(run);
}
