// The wave spawner: main formations per stage, the hand-over, the draw that never repeats the
// formation before, the entry to stages 2 and 3, bad stages, missing templates, the guard
// after the plane's explosion, the scouts of formation 11 and unloading the battle. Frames
// are at the headless step of 1/60 s (2 s is 120 frames).

#include <functional>
#include <map>

#include "game/battle/sounds/gaming_sound_controller.hpp"
#include "game/opponents/enemies/enemy_bullets.hpp"
#include "engine/physics/collider_2d.hpp"
#include "opponents_fixture.hpp"
#include "ui/screens/dialog_calls/dialog_calls.hpp"

using Game::EnemySpawn;
using opponentstest::Log;
using opponentstest::Made;
using opponentstest::OpponentsTest;
using opponentstest::ProbeFormations;
using opponentstest::Row;

namespace {

// Starts a level, swaps in the test's own wave data and reads what the spawner made from the log
// of formations. Run gives the frames of the wave steps; Mains and PerStage pick the main
// formations out of that log.
class SpawnTest : public OpponentsTest {
 protected:
  // Starts level 1 and replaces its run by `row` before play begins; the frame of each wave
  // step, until the spawner stops or `limit` frames.
  std::vector<std::int64_t> Run(const LevelEnemyData& row, int limit = 6000, const std::function<void()>& inPlay = {}) {
    StartBattle(1);
    // Runs after the battle has started and before the new data goes in, so a test can change the
    // scene without the start undoing it.
    if (inPlay) inPlay();
    EnemySpawn::Ins()->InitData(row);
    std::vector<std::int64_t> steps;
    for (int f = 0; f < limit; ++f) {
      const int before = EnemySpawn::Ins()->waveSteps();
      Frame();
      if (EnemySpawn::Ins()->waveSteps() > before) steps.push_back(engine::Time::frameCount());
      // The stop flag is not looked at in the first frame, so a run always takes at least one
      // frame before it can end.
      if (EnemySpawn::Ins()->stopSpawnEnemy && f > 0) break;
    }
    return steps;
  }
  // "MotionTrail_" has 12 characters, so a length of up to 14 keeps the numbers of one or two
  // digits. The stone formations, such as MotionTrail_1000, have 16 and are left out.
  static std::vector<Made> Mains() {
    std::vector<Made> mains;
    for (const Made& m : Log())
      if (m.name.rfind("MotionTrail_", 0) == 0 && m.name.size() <= 14) mains.push_back(m);
    return mains;
  }
  static std::map<int, int> PerStage() {
    std::map<int, int> n;
    for (const Made& m : Mains()) ++n[m.stage];
    return n;
  }
  // Compares neighbours over the whole log, so a repeat across the border between two stages is
  // found too.
  static void NoRepeats() {
    const std::vector<Made> mains = Mains();
    for (std::size_t i = 1; i < mains.size(); ++i) EXPECT_NE(mains[i].number, mains[i - 1].number) << i;
  }
  ProbeFormations probes;
};

}  // namespace

// The waves add up to 9 steps, but the ninth only hands over, so 8 formations are shown and the
// last stage has one fewer than its number.
TEST_F(SpawnTest, ThreeStagesOfThreeShowThreeThreeAndTwoAndHandOverTwoSecondsAfterTheEighth) {
  const auto steps = Run(Row("[[1,2,3],[4,5,6],[7,8,9]]", "[3,3,3]"));
  ASSERT_EQ(steps.size(), 9u);
  EXPECT_EQ(PerStage(), (std::map<int, int>{{1, 3}, {2, 3}, {3, 2}}));
  const std::vector<Made> mains = Mains();
  ASSERT_EQ(mains.size(), 8u);
  EXPECT_EQ(steps[8] - mains[7].endFrame, 120);
  // Each step is measured from the end of the formation before it, not from its start, so a long
  // formation delays all that follow.
  for (std::size_t k = 1; k < 8; ++k) EXPECT_EQ(steps[k] - mains[k - 1].endFrame, 120) << k;
  NoRepeats();
  EXPECT_LT(FramesUntil([] { return Game::GameManager::Ins()->gameState == GameState::Over; }, 600), 600)
      << "the end of a level without a boss";
}

// The same rule with uneven stages: 5 + 4 + 6 = 15 steps, the last of which hands over, so the
// third stage shows 5 instead of 6.
TEST_F(SpawnTest, StagesOfFiveFourAndSixShowFiveFourAndFive) {
  Run(Row("[[1,2],[3,4],[5,6,7]]", "[5,4,6]"));
  EXPECT_EQ(PerStage(), (std::map<int, int>{{1, 5}, {2, 4}, {3, 5}}));
  NoRepeats();
}

// The first step is already the last one, and the last one makes no formation.
TEST_F(SpawnTest, OneWaveShowsNoFormationAndHandsOverAtTheFirstStep) {
  const auto steps = Run(Row("[[1,2]]", "[1]", "[[61]]"));
  EXPECT_EQ(steps.size(), 1u);
  EXPECT_TRUE(Log().empty());
  EXPECT_TRUE(EnemySpawn::Ins()->stopSpawnEnemy);
}

// The very first step already crosses into stage 2, so the side row, the stone and the main
// formation all come in that one frame.
TEST_F(SpawnTest, AFirstStageOfNoWavesEntersStageTwoAtOnceWithSideStoneAndMainInThatOrder) {
  const auto steps = Run(Row("[[1],[2,3],[4,5]]", "[0,2,2]", "[[61],[62],[63]]"), 400);
  ASSERT_GE(Log().size(), 3u);
  EXPECT_EQ(Log()[0].name, "ETEnemy_2");  // a side row of stage 2
  EXPECT_EQ(Log()[0].row, 62);
  // The stone made on entering stage 2 still draws its row from the stage just left, here row 1.
  EXPECT_EQ(Log()[1].name, "MotionTrail_1000");
  EXPECT_EQ(Log()[1].row, 1);  // a row of stage 1
  EXPECT_EQ(Log()[2].stage, 2);
  EXPECT_TRUE(Log()[2].row == 2 || Log()[2].row == 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Log()[static_cast<std::size_t>(i)].frame, steps[0]);
}

// The long third stage gives the side formations time for several passes. Its stone,
// MotionTrail_2000, comes once and uses a row of stage 2.
TEST_F(SpawnTest, SideFormationsComeEveryEightOrNineSecondsAndStageThreeGetsItsStone) {
  Run(Row("[[1,2],[3,4],[5,6]]", "[1,3,9]", "[[61],[62],[63]]"), 3000);
  std::vector<Made> sides;
  int stones2000 = 0;
  for (const Made& m : Log()) {
    if (m.name.rfind("ETEnemy_", 0) == 0) sides.push_back(m);
    if (m.name == "MotionTrail_2000") {
      ++stones2000;
      EXPECT_TRUE(m.row == 3 || m.row == 4) << "a row of stage 2";
    }
  }
  EXPECT_EQ(stones2000, 1);
  ASSERT_GE(sides.size(), 3u);
  for (std::size_t i = 1; i < sides.size(); ++i) {
    const std::int64_t gap = sides[i].frame - sides[i - 1].frame;
    // 480 frames are 8 s and 540 are 9 s; nothing in between is accepted.
    EXPECT_TRUE(gap == 480 || gap == 540) << gap;
  }
  EXPECT_EQ(sides.back().row, 63) << "later passes draw the current stage's side rows";
}

// Neighbouring stages share a formation: 2 is in stages 1 and 2, and 3 in stages 2 and 3. A draw
// that forgot the last one at a change of stage could therefore repeat it.
TEST_F(SpawnTest, TheDrawNeverRepeatsTheFormationBeforeAcrossStagesAndFloors) {
  Run(Row("[[1,2],[2,3],[3,1]]", "[4,4,4]"), 1500);  // part of the first floor
  const std::size_t first = Mains().size();
  ASSERT_GE(first, 4u);
  // The spawner carries the last number in lastMotion, which has to survive the InitData below.
  EXPECT_EQ(EnemySpawn::Ins()->lastMotion, Mains().back().number);
  // The next floor starts again from stage 1, keeping the last formation.
  Gm().currentWavies = 0.0f;
  EnemySpawn::Ins()->InitData(Row("[[1,2],[2,3],[3,1]]", "[3,3,3]"));
  Frames(1500);
  EXPECT_GT(Mains().size(), first + 3);
  NoRepeats();
}

// With 3 as the only choice the draw has to give way, or it would never end. The empty second
// stage uses up its two steps without showing anything and is reported in the log.
TEST_F(SpawnTest, AStageOfOneFormationAcceptsTheRepeatAndAnEmptyStageHandsOn) {
  Run(Row("[[3],[],[4]]", "[3,2,2]"));
  const std::vector<Made> mains = Mains();
  // Stage 1 shows 3, stage 2 none, and stage 3 one of its two, since its last step hands over.
  ASSERT_EQ(mains.size(), 3u + 0u + 1u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(mains[static_cast<std::size_t>(i)].number, 3);
  EXPECT_TRUE(log_.ContainsAny("stage 2 has no enemy rows"));
  EXPECT_TRUE(log_.ContainsAny("stage 1 has no rows for its stone formation") ||
              log_.ContainsAny("stage 2 has no rows for its stone formation"));
}

TEST_F(SpawnTest, AMissingFormationTemplateIsLoggedAndCountsAsEnded) {
  // Taken away once the battle scene has registered its templates.
  const auto steps = Run(Row("[[2]]", "[3]", "[[61]]"), 6000, [] { engine::Templates::Unregister("MotionTrail/MotionTrail_2"); });
  // Both formations are missing, yet all three steps come. A missing one must count as ended,
  // because the next step waits for an end.
  ASSERT_EQ(steps.size(), 3u);
  // The usual 2 s after an end, counted here from the step itself since nothing was shown.
  EXPECT_EQ(steps[1] - steps[0], 120);
  EXPECT_TRUE(log_.ContainsAny("no formation template \"MotionTrail/MotionTrail_2\""));
}

// The plane explodes between the first step and the second, which reaches the target. That second
// step must not turn the lost battle into a won one.
TEST_F(SpawnTest, AWaveStepThatReachesTheTargetAfterTheExplosionStartsNoEnd) {
  StartBattle(1);
  EnemySpawn::Ins()->InitData(Row("[[1,2]]", "[2]", "[[61]]"));
  ASSERT_LT(FramesUntil([] { return Mains().size() == 1; }), 2000);
  // Marks the one revival as used, so the deadly hit leads to the explosion at once, as the check
  // below requires.
  Gm().hasRevivalOnce = true;
  Plane().ChangePlayerHp(-100000.0f, false);
  ASSERT_TRUE(Gm().exploded());
  // The step scheduled by the formation's end still runs and reaches the target.
  ASSERT_LT(FramesUntil([] { return EnemySpawn::Ins()->waveSteps() == 2; }), 400);
  // Time for a wrongly started win to show. There must be exactly one result dialog, and it must
  // report the loss.
  Frames(400);
  EXPECT_EQ(Gm().gameState, GameState::Over);
  EXPECT_FALSE(Plane().isWin);
  EXPECT_EQ(UI::DialogCalls::Count("OverDialog"), 1);
  EXPECT_EQ(UI::DialogCalls::Last("OverDialog")->args, "false");
}

// ---- The scouts of formation 11, as the level meets them ----

TEST_F(OpponentsTest, TheScoutsDropInFireAtOneFiveAndNineAndLeaveAtTwelve) {
  StartBattle(1);
  UntilPlay();
  // Stops the level's own waves, whose enemies would add bullets to the same counter.
  EnemySpawn::Ins()->StopSpawnEnemy();
  engine::GameObject* go = engine::Instantiate("MotionTrail/MotionTrail_11");
  auto* formation = go->GetComponent<Game::MotionTrail>();
  int ends = 0;
  formation->WaveFinished = [&] { ++ends; };
  formation->Init(opponentstest::EnemyRow(11));  // pattern 1015: 3 volleys of 5, 0.4 s apart
  ASSERT_EQ(formation->motionsEnemys.size(), 2u);
  EXPECT_EQ(formation->motionsEnemys[0]->transform()->position(), (engine::Vector3{2, 6, 0}));
  Game::EnemyBullets& bullets = Game::EnemyBullets::Get();
  const std::int64_t fired0 = bullets.firedCount();
  std::vector<int> volleyFrames;
  // 12 s are 720 frames; one more is allowed, and the loop stops as soon as the formation reports
  // its end.
  for (int f = 1; f <= 721 && ends == 0; ++f) {
    const std::int64_t fired = bullets.firedCount();
    Frame();
    // Two scouts with five bullets each make 10 in one frame, so a frame in which only one of them
    // fired would not be listed.
    if (bullets.firedCount() - fired == 10) volleyFrames.push_back(f);
    if (f == 60) {
      EXPECT_FLOAT_EQ(formation->motionsEnemys[1]->transform()->position().y, 1.0f);
    }
  }
  // The scouts fire from 1, 5 and 9 s, which are frames 60, 300 and 540, each time with three
  // volleys 24 frames apart. Nine volleys of 10 make the 90 bullets below.
  EXPECT_EQ(volleyFrames, (std::vector<int>{60, 84, 108, 300, 324, 348, 540, 564, 588}));
  EXPECT_EQ(bullets.firedCount() - fired0, 90);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(Gm().Score, 0) << "scouts that leave score nothing";
}

// Unloading destroys enemies that are still alive. That must not pass for a kill, so no explosion
// and no error may come from it.
TEST_F(OpponentsTest, UnloadingTheBattleWithEnemiesAliveScoresAndLogsNothing) {
  StartBattle(1);
  UntilPlay();
  engine::GameObject* go = engine::Instantiate("MotionTrail/MotionTrail_11");
  go->GetComponent<Game::MotionTrail>()->Init(opponentstest::EnemyRow(11));
  // After 120 frames the volleys of 60, 84 and 108 have been fired, so bullets as well as enemies
  // are alive when the scene goes.
  Frames(120);
  ASSERT_GT(Game::EnemyBullets::Get().liveCount(), 0);
  const std::size_t errors = log_.Count(engine::LogLevel::Error);
  engine::SceneManager::LoadScene(game::scenes::kMain);
  Frames(30);
  // Both singletons must be cleared with the scene, or later code would reach objects that no
  // longer exist.
  EXPECT_EQ(Game::GameManager::Ins(), nullptr);
  EXPECT_EQ(Game::EnemyBullets::Ins(), nullptr);
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), errors);
  EXPECT_EQ(engine::GameObject::Find("Explosion_Enemy"), nullptr);
}
