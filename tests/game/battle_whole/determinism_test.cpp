// One seed, one battle: the same seed gives the same trace frame for frame over a whole level;
// another cosmetic seed leaves the trace as it is (the camera held still); another gameplay
// seed parts at the first gameplay draw. The pilot acts only through input (its recorded input replays the battle),
// and drawing the frames offscreen changes nothing.

#include <gtest/gtest.h>

#include "tests/game/battle_whole/whole_run.hpp"

using wholetest::RunOptions;
using wholetest::WholeRun;

namespace {

std::string Describe(const std::optional<Game::TraceDifference>& d) {
  if (!d) return "no difference";
  return "frame " + std::to_string(d->frame) + ":\n  " + d->first + "\n  " + d->second;
}

// The next number the gameplay stream would give, without drawing it.
std::uint64_t Peek() {
  engine::RandomStream copy = engine::Random::Gameplay();
  return copy.NextU64();
}

struct SeededRun {
  std::vector<Game::TraceFrame> trace;
  std::string result;
  // The first frame in which the battle drew from the gameplay stream (-1: none).
  int firstDraw = -1;
};

// The sanitizer build runs several times slower: there level 1 is flown with its scouts only
// (still to its result) and the offscreen run is shorter; the optimised build flies every
// formation.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kFullRuns = false;
#else
constexpr bool kFullRuns = true;
#endif

SeededRun FlyLevelOne(std::uint64_t seed, std::optional<std::uint64_t> cosmetic = std::nullopt) {
  WholeRun run(seed);
  RunOptions o;
  o.cosmeticSeed = cosmetic;
  if (!kFullRuns) o.formations = battletest::kScoutsOnly;
  SeededRun out;
  std::uint64_t before = 0;
  o.each = [&](int frame) {
    const std::uint64_t now = Peek();
    if (frame == 0) before = now;  // the first frame's draws are those of StartBattle's frames
    if (out.firstDraw < 0 && now != before) out.firstDraw = frame;
    before = now;
    return false;
  };
  run.Fly(o);
  out.trace = run.trace.frames();
  out.result = WholeRun::Result();
  return out;
}

}  // namespace

TEST(BattleWholeTest, OneSeedTwiceGivesOneBattleFrameForFrame) {
  const SeededRun first = FlyLevelOne(21);
  ASSERT_FALSE(first.result.empty()) << "level 1 did not end within the frame limit";
  const SeededRun again = FlyLevelOne(21);
  EXPECT_EQ(Game::BattleTrace::FirstDifference(first.trace, again.trace), std::nullopt)
      << Describe(Game::BattleTrace::FirstDifference(first.trace, again.trace));
}

// Coin counts and flights, lightning, explosions' places and the strike points that hit nothing
// come from the cosmetic stream and change nothing. Camera shakes are held still here: the
// engine's visibility pass reads the camera as drawn, so a shake can move the frame in which
// a bullet at the edge leaves the view.
TEST(BattleWholeTest, AnotherCosmeticSeedGivesTheSameBattle) {
  struct StillCamera {
    StillCamera() { Game::PlayCamera::shakes = false; }
    ~StillCamera() { Game::PlayCamera::shakes = true; }
  } still;
  const SeededRun first = FlyLevelOne(21);
  ASSERT_FALSE(first.result.empty()) << "level 1 did not end within the frame limit";
  const SeededRun cosmetic = FlyLevelOne(21, 0x5eedull);
  EXPECT_EQ(Game::BattleTrace::FirstDifference(first.trace, cosmetic.trace), std::nullopt)
      << Describe(Game::BattleTrace::FirstDifference(first.trace, cosmetic.trace));
}

TEST(BattleWholeTest, AnotherGameplaySeedPartsAtTheFirstGameplayDraw) {
  const SeededRun a = FlyLevelOne(21);
  const SeededRun b = FlyLevelOne(22);
  ASSERT_GE(a.firstDraw, 0);
  EXPECT_EQ(a.firstDraw, b.firstDraw);
  const auto d = Game::BattleTrace::FirstDifference(a.trace, b.trace);
  ASSERT_TRUE(d.has_value());
  // Nothing differs before the first wave's formation pick; with every formation on, the pick
  // itself shows at once (with the scouts only, a pick of another formation shows nothing).
  EXPECT_GE(static_cast<int>(d->frame), a.firstDraw) << Describe(d);
  if (kFullRuns) {
    EXPECT_EQ(static_cast<int>(d->frame), a.firstDraw) << Describe(d);
  }
}

TEST(BattleWholeTest, ThePilotsRecordedInputReplaysTheSameBattle) {
  RunOptions o;
  o.formations = battletest::kScoutsOnly;
  o.frameLimit = 2400;
  std::string recorded;
  std::vector<Game::TraceFrame> flown;
  {
    WholeRun run(31);
    Game::InputRecorder* recorder = nullptr;
    run.Fly(o, nullptr, &recorder);
    ASSERT_NE(recorder, nullptr);
    EXPECT_TRUE(recorder->complete());
    recorded = recorder->Text();
    flown = run.trace.frames();
  }
  EXPECT_NE(recorded.find("down "), std::string::npos);
  EXPECT_NE(recorded.find("move "), std::string::npos);
  std::string error;
  Game::InputScript script;
  ASSERT_TRUE(Game::InputScript::Parse(recorded, script, error)) << error;
  std::vector<Game::TraceFrame> replayed;
  {
    WholeRun run(31);
    run.Fly(o, &script);
    replayed = run.trace.frames();
  }
  EXPECT_EQ(Game::BattleTrace::FirstDifference(flown, replayed), std::nullopt)
      << Describe(Game::BattleTrace::FirstDifference(flown, replayed));
}

TEST(BattleWholeTest, DrawingTheFramesOffscreenChangesNothing) {
  RunOptions o;
  o.formations = battletest::kScoutsOnly;
  o.frameLimit = kFullRuns ? 900 : 450;  // drawing is slow in the sanitizer build
  std::vector<Game::TraceFrame> plain, drawn;
  {
    WholeRun run(41);
    run.Fly(o);
    plain = run.trace.frames();
  }
  {
    WholeRun run(41);
    o.offscreen = true;
    run.Fly(o);
    drawn = run.trace.frames();
  }
  EXPECT_EQ(plain.size(), drawn.size());
  EXPECT_EQ(Game::BattleTrace::FirstDifference(plain, drawn), std::nullopt)
      << Describe(Game::BattleTrace::FirstDifference(plain, drawn));
}

TEST(BattleWholeTest, TheFirstDifferenceNamesItsFrameAndBothRecords) {
  Game::TraceFrame a;
  a.gameState = 2;
  a.score = 10;
  Game::TraceFrame b = a;
  b.score = 20;
  const auto d = Game::BattleTrace::FirstDifference({a, a, a}, {a, b});
  ASSERT_TRUE(d.has_value());
  EXPECT_EQ(d->frame, 1u);
  EXPECT_NE(d->first.find("score=10"), std::string::npos);
  EXPECT_NE(d->second.find("score=20"), std::string::npos);
  // A run that ended earlier differs at its end.
  const auto shorter = Game::BattleTrace::FirstDifference({a, a}, {a});
  ASSERT_TRUE(shorter.has_value());
  EXPECT_EQ(shorter->frame, 1u);
  EXPECT_EQ(shorter->second, "(ended)");
  EXPECT_EQ(Game::BattleTrace::FirstDifference({a}, {a}), std::nullopt);
}
