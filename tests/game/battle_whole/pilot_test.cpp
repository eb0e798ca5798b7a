// The automatic pilot over the tutorial's first battle: level 1 as a new player meets it (the
// tutorial running), over several gameplay seeds. The pilot must win each, be hit rarely, and
// fill the pilot's anger gauge early enough for the tutorial to leave its first step in that
// battle. Each run prints its figures (result, hits, the gauge's peak and fill time, the
// tutorial's step at the end) so a change to the pilot or the content shows what it moved.

#include <gtest/gtest.h>

#include <cstdio>

#include "game/data/json_table.hpp"
#include "game/opponents/spawn/enemy_spawn.hpp"
#include "tests/game/battle_whole/whole_run.hpp"
#include "ui/screens/guide/guide_service.hpp"

using wholetest::RunOptions;
using wholetest::WholeRun;

namespace {

constexpr std::uint64_t kLastSeed = 11;

struct FirstBattle {
  std::string result;
  int hits = 0;
  int peak = 0;
  double playSeconds = 0.0;  // game time in Play, from the fly-in's end to the battle's end
  double fillSeconds = -1.0;  // game time in Play until the gauge first filled (-1: never)
  double stageTwoSeconds = -1.0;  // game time in Play when the spawner entered stage 2
  UI::GuideStep stepAtEnd = UI::GuideStep::None;
};

// Hits that reached the plane's hit points.
int& Hits() {
  static int hits = 0;
  return hits;
}
void OnHp(GameClient::ClientEvent&, const GameClient::EventArgs& args) {
  if (args.size() < 2) return;
  if (const float* change = std::any_cast<float>(&args[1]); change && *change < 0.0f) ++Hits();
}

FirstBattle FlyFirstBattle(std::uint64_t seed) {
  WholeRun run(seed);
  RunOptions o;
  o.tutorialDone = false;
  o.frameLimit = 12000;
  FirstBattle out;
  Hits() = 0;
  double playStart = -1.0;
  GameClient::ClientEvent& hp = Game::EventManager::PlayerHpChanged;
  o.each = [&](int frame) {
    // The battle's events are fresh once it has started.
    if (frame == 0) hp.Register(GameClient::EventListener::Of(&OnHp));
    const Game::GameManager* game = Game::GameManager::Ins();
    const Game::DriverSkillManager* gauge = Game::DriverSkillManager::Ins();
    if (!game || !gauge) return false;
    if (playStart < 0.0 && game->gameState == GameState::Play) playStart = engine::Time::time();
    if (playStart >= 0.0 && game->gameState == GameState::Play) out.playSeconds = engine::Time::time() - playStart;
    out.peak = std::max(out.peak, gauge->curAngerValue());
    if (out.fillSeconds < 0.0 && gauge->isInAngel) out.fillSeconds = engine::Time::time() - playStart;
    if (const Game::EnemySpawn* spawn = Game::EnemySpawn::Ins();
        spawn && out.stageTwoSeconds < 0.0 && spawn->currentStage >= 2 && playStart >= 0.0)
      out.stageTwoSeconds = engine::Time::time() - playStart;
    return false;
  };
  run.Fly(o);
  hp.Remove(GameClient::EventListener::Of(&OnHp));
  out.result = WholeRun::Result();
  out.hits = Hits();
  if (const UI::GuideService* guide = UI::Services::Guide()) out.stepAtEnd = guide->CurrentStep;
  return out;
}

}  // namespace

TEST(AutoPilotTest, WinsTheTutorialsFirstBattleRarelyHitAndFillsTheGauge) {
  int totalHits = 0;
  for (std::uint64_t seed = 1; seed <= kLastSeed; ++seed) {
    const FirstBattle b = FlyFirstBattle(seed);
    std::printf("seed %2llu: %-4s hits %2d, gauge peak %3d, filled at %5.1f s (stage 2 at %5.1f s) of %5.1f s of play, tutorial at %s\n",
                static_cast<unsigned long long>(seed), b.result.empty() ? "none" : b.result.c_str(), b.hits, b.peak,
                b.fillSeconds, b.stageTwoSeconds, b.playSeconds, std::string(UI::ToString(b.stepAtEnd)).c_str());
    std::fflush(stdout);
    totalHits += b.hits;
    EXPECT_EQ(b.result, "won") << "seed " << seed;
    // The tutorial's first battle leads on: the gauge filled, the skill steps ran, and the plane
    // left the board with the tutorial at its step for the won level.
    EXPECT_GE(b.fillSeconds, 0.0) << "seed " << seed << ": the gauge never filled";
    EXPECT_LE(b.fillSeconds, 30.0) << "seed " << seed;
    EXPECT_EQ(b.stepAtEnd, UI::GuideStep::ExploreDone) << "seed " << seed;
    EXPECT_LE(b.hits, 5) << "seed " << seed;
  }
  std::printf("hits over seeds 1 to %llu: %d\n", static_cast<unsigned long long>(kLastSeed), totalHits);
  EXPECT_LE(totalHits, 2 * static_cast<int>(kLastSeed));
}
