// The automatic pilot: level 1 flown to its result, the same seed giving the same battle frame
// for frame, and the pilot drawing no random number.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "battle_fixture.hpp"
#include "game/battle/autopilot.hpp"
#include "game/battle/battle_radar.hpp"
#include "game/battle/state_hash.hpp"
#include "ui/screens/guide/guide_service.hpp"

using battletest::BattleTest;
using UI::DialogCalls;

namespace {

// One battle of level 1 flown by the pilot on a fresh profile (the tutorial pending): the
// state digest of every frame from the start of the battle to its result.
class PilotRun : public BattleTest {
 public:
  explicit PilotRun(std::uint64_t seed) : BattleTest(seed) {}
  void TestBody() override {}

  std::vector<std::uint64_t> Fly() {
    engine::Input::SetSource(&pilot);
    StartBattle(1, GameMode::Level, false);
    const battletest::FormationsOff quiet(battletest::kScoutsOnly);
    std::vector<std::uint64_t> digests;
    for (int frame = 0; frame < 20000 && !DialogCalls::Last("OverDialog"); ++frame) {
      Frame();
      digests.push_back(Game::BattleStateHash::Compute());
    }
    return digests;
  }

  Game::AutoPilot pilot;
};

}  // namespace

TEST(AutoPilotTest, FliesLevelOneToItsResultAndOneSeedGivesOneBattle) {
  std::vector<std::uint64_t> first;
  {
    PilotRun run(11);
    first = run.Fly();
    ASSERT_NE(DialogCalls::Last("OverDialog"), nullptr);
    EXPECT_EQ(DialogCalls::Last("OverDialog")->args, "true");
    // The first battle stood still for the tutorial and the pilot's tap answered it.
    EXPECT_GE(run.pilot.taps(), 1);
    EXPECT_FALSE(UI::Services::Guide()->showing);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  }
  std::vector<std::uint64_t> second;
  {
    PilotRun run(11);
    second = run.Fly();
  }
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "frame " << i;
}

TEST_F(BattleTest, ThePilotHoldsItsPressThroughPlayAndDrawsNoRandomNumber) {
  Game::AutoPilot pilot;
  engine::Input::SetSource(&pilot);
  StartBattle(1);
  const battletest::FormationsOff quiet(battletest::kScoutsOnly);
  UntilPlay();
  Frames(5);
  EXPECT_TRUE(pilot.pressed());
  EXPECT_TRUE(Plane().isPress);
  const engine::RandomStream before = engine::Random::Gameplay();
  std::vector<engine::InputEvent> events;
  for (int i = 0; i < 50; ++i) pilot.Poll(events);
  engine::RandomStream after = engine::Random::Gameplay();
  engine::RandomStream copy = before;
  EXPECT_EQ(copy.NextU64(), after.NextU64());
  for (const engine::InputEvent& e : events) EXPECT_EQ(e.kind, engine::InputEvent::Kind::PointerMove);
  // Under an enemy on the board.
  AddEnemy({1.5f, 3.0f, 0.0f});
  Frames(90);
  EXPECT_NEAR(Plane().transform()->position().x, 1.5f, 0.05f);
  EXPECT_TRUE(Plane().isPress);
  // An enemy bullet coming down on it from just above (a threat the pilot knows only by its
  // place, falling at 3 a second): out of its way, never closer than the plane's hit circle
  // (0.25) and the bullet's assumed size (0.15).
  engine::GameObject* bullet = engine::GameObject::Create("EnemyBullet");
  bullet->transform()->SetPosition(Plane().transform()->position() + engine::Vector3{0.1f, 1.0f, 0.0f});
  bullet->AddComponent<Game::RadarMark>(Game::RadarKind::Threat);
  float closest = 100.0f;
  for (int frame = 0; frame < 40; ++frame) {
    bullet->transform()->SetPosition(bullet->transform()->position() + engine::Vector3{0.0f, -3.0f / 60.0f, 0.0f});
    Frame();
    const engine::Vector3 d = Plane().transform()->position() - bullet->transform()->position();
    closest = std::min(closest, std::sqrt(d.x * d.x + d.y * d.y));
  }
  EXPECT_GT(closest, 0.4f);
  EXPECT_LT(bullet->transform()->position().y, Plane().transform()->position().y);  // it went by
  EXPECT_TRUE(Plane().isPress);
}
