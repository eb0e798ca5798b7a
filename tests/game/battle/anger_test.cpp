// The pilot's anger meter and skill in a battle, with the meter's settings from a test table:
// gains once a second of Play from the end of the fly-in, losses on hits, the five skills on and
// off, and the data errors. Frames are at the headless step of 1/60 s.

#include <string>

#include "battle_fixture.hpp"
#include "engine/ui/image.hpp"
#include "game/battle/driver_skill/driver_skill_manager.hpp"
#include "game/battle/weapons/weapon_controller.hpp"
#include "game/data/driver_service.hpp"
#include "game/data/json_table.hpp"
#include "game/opponents/enemies/base_enemy.hpp"
#include "ui/screens/guide/guide_service.hpp"

using battletest::BattleTest;
using Game::DriverSkillManager;
using UI::DriverSkillType;

namespace {

// "MiscConfig" as shipped but for the three anger settings.
game::tables::TextSource AngerTable(int full, int gain, int loss) {
  // The three numbers are captured by value because the returned source is called after this
  // function has ended. Missing text and other tables pass through unchanged.
  return [=](std::string_view path) -> std::optional<std::string> {
    std::optional<std::string> text = game::tables::ShippedText()(path);
    if (!text || path.find("MiscConfig") == std::string_view::npos) return text;
    auto set = [&](const std::string& key, int value) {
      // The match depends on the exact spacing of the shipped table. A key that isn't found is
      // skipped silently, which is why Start checks the gain it reads back.
      const std::string head = "\"Key\": \"" + key + "\", \"Value\": ";
      const std::size_t at = text->find(head);
      if (at == std::string::npos) return;
      const std::size_t from = at + head.size();
      // Replaces the whole old number whatever its length, so 5 can become 100 without stray
      // digits.
      const std::size_t to = text->find_first_not_of("-0123456789", from);
      text->replace(from, to - from, std::to_string(value));
    };
    set("AngerValue", full);
    set("AngerPerEnemy", gain);
    set("DecreaseAngerByBruise", loss);
    return text;
  };
}

class AngerTest : public BattleTest {
 protected:
  // MiscConfig is static and outlives the fixture, so the test's table is dropped here before
  // another test can read it.
  ~AngerTest() override { MiscConfig::Reset(); }
  // The order matters: the table goes in before the battle starts, and the skill is chosen before
  // Play, when the meter begins to gain. Spawning is then stopped so that stray enemies don't
  // disturb the meter. A failed assertion here leaves only Start, not the test that called it.
  void Start(int full, int gain, int loss, DriverSkillType skill) {
    MiscConfig::Reset(AngerTable(full, gain, loss));
    ASSERT_EQ(MiscConfig::AngerPerEnemy(), gain);
    StartBattle(1);
    UI::Services::Driver()->CurrentDriver()->Data.SkillID = skill;
    UntilPlay();
    Game::EnemySpawn::Ins()->stopSpawnEnemy = true;
  }
  static DriverSkillManager& Anger() { return *DriverSkillManager::Ins(); }
  // Waits for an exact value, so ask for one the meter lands on: with a gain of 50 it would pass
  // over 20. The limit of 3000 frames is 50 s of play.
  int UntilMeter(int value) {
    return FramesUntil([value] { return DriverSkillManager::Ins()->curAngerValue() == value; }, 3000);
  }
  void Hit() { Plane().BeCrushByEnemy(1.0f, false); }
  int MainLevel() { return Plane().weaponController->MainLevel(); }
  int ErrorsWith(std::string_view text) {
    int n = 0;
    // Counts messages containing the text, so a message that repeats it still counts once.
    for (const std::string& line : log_.Messages(engine::LogLevel::Error)) n += line.find(text) != std::string::npos;
    return n;
  }
};

}  // namespace

TEST_F(AngerTest, TheSkillComesOnAtTheTenthTickOfPlay) {
  Start(100, 10, 30, DriverSkillType::Firing);
  Frame();
  EXPECT_EQ(Anger().curAngerValue(), 10);  // the first tick ends the fly-in
  // Eight more ticks of 10 on top of the first make 90, one short of full.
  Frames(8 * 60);
  EXPECT_EQ(Anger().curAngerValue(), 90);
  EXPECT_FALSE(Anger().isInAngel);
  Frames(60);
  EXPECT_EQ(Anger().curAngerValue(), 100);
  EXPECT_TRUE(Anger().isInAngel);
  EXPECT_TRUE(Anger().BulletFiring);
  EXPECT_TRUE(Anger().driverFireObj->activeSelf());
  // Full stays full; outside Play nothing is gained.
  Frames(120);
  EXPECT_EQ(Anger().curAngerValue(), 100);
  // A hit empties the meter and ends the skill.
  Hit();
  // At full the loss setting doesn't apply: the meter drops to 0, not to 100 - 30 = 70.
  EXPECT_EQ(Anger().curAngerValue(), 0);
  EXPECT_FALSE(Anger().isInAngel);
  EXPECT_FALSE(Anger().BulletFiring);
  EXPECT_FALSE(Anger().driverFireObj->activeSelf());
  Gm().gameState = GameState::Pause;
  // Three seconds, enough for three ticks if the pause didn't hold them back.
  Frames(180);
  EXPECT_EQ(Anger().curAngerValue(), 0);
  // The ring follows the meter in 0.2 s.
  Gm().gameState = GameState::Play;
  // The next tick may fall anywhere within a second, so up to 60 frames are allowed.
  ASSERT_LT(UntilMeter(10), 61);
  // 13 frames are about 0.217 s, just past the ring's 0.2 s; a meter of 10 out of 100 then shows
  // as 0.1.
  Frames(13);
  EXPECT_FLOAT_EQ(Anger().circleLine->fillAmount(), 0.1f);
}

TEST_F(AngerTest, HitsBelowFullLowerTheMeterNotBelowZeroAndShieldedHitsChangeNothing) {
  Start(100, 5, 30, DriverSkillType::UpScore);
  ASSERT_LT(UntilMeter(20), 3000);
  Hit();
  // 20 - 30 would be -10, so the meter stops at zero.
  EXPECT_EQ(Anger().curAngerValue(), 0);
  ASSERT_LT(UntilMeter(95), 3000);
  Hit();
  // Below full only the loss is taken: 95 - 30 = 65.
  EXPECT_EQ(Anger().curAngerValue(), 65);
  // One shield charge takes the next hit, and the meter stays at 65.
  Plane().AddDefenceAttackTimes(1);
  Hit();
  EXPECT_EQ(Anger().curAngerValue(), 65);
  EXPECT_EQ(Anger().ScoreAddition, 1.0f);
  ASSERT_LT(UntilMeter(100), 3000);
  EXPECT_FLOAT_EQ(Anger().ScoreAddition, 1.0f + static_cast<float>(Anger().Param));
  Hit();
  EXPECT_EQ(Anger().ScoreAddition, 1.0f);
}

TEST_F(AngerTest, UpPowerMultipliesTheDamageOfEveryHit) {
  Start(100, 50, 30, DriverSkillType::UpPower);
  ASSERT_LT(UntilMeter(100), 3000);
  const float param = Anger().Param;
  EXPECT_GT(param, 0.0f);
  EXPECT_FLOAT_EQ(Anger().BulletDamageAddition, 1.0f + param);
  Game::Enemy* enemy = AddEnemy();
  enemy->life = enemy->fullLife = 100.0f;
  enemy->Hit(2.0f);
  // The hit of 2 is scaled by 1 + param, the same factor read from the manager above.
  EXPECT_FLOAT_EQ(enemy->life, 100.0f - 2.0f * (1.0f + param));
  Hit();
  EXPECT_EQ(Anger().BulletDamageAddition, 1.0f);
}

TEST_F(AngerTest, RagePutsEveryWeaponAtTheTopThenOneBelowAfterTheNextHit) {
  Start(100, 50, 30, DriverSkillType::Rage);
  ASSERT_EQ(MainLevel(), 1);
  ASSERT_LT(UntilMeter(100), 3000);
  EXPECT_EQ(MainLevel(), 5);
  EXPECT_EQ(Plane().weaponController->SecondLevel(), 5);
  // Here the factor is Param itself, not 1 + Param as with UpPower.
  EXPECT_FLOAT_EQ(Anger().BulletDamageAddition, static_cast<float>(Anger().Param));
  Hit();
  // The weapons settle one level below the top of 5; they don't go back to the starting level of
  // 1.
  EXPECT_EQ(MainLevel(), 4);
  EXPECT_EQ(Anger().BulletDamageAddition, 1.0f);
}

TEST_F(AngerTest, TheSideGunIsMadeOnceAndFiresOnlyWhileTheSkillIsOn) {
  Start(100, 50, 30, DriverSkillType::HorShoot);
  EXPECT_EQ(Anger().sideGun(), nullptr);
  ASSERT_LT(UntilMeter(100), 3000);
  Game::SideGun* gun = Anger().sideGun();
  ASSERT_NE(gun, nullptr);
  EXPECT_EQ(gun->transform()->parent(), Plane().transform());
  EXPECT_TRUE(gun->isShooting());
  // The gun can be switched off and on by hand while the skill lasts; after the hit below, the
  // same request to fire is ignored.
  Anger().DriverHorShoot(false);
  EXPECT_FALSE(gun->isShooting());
  Anger().DriverHorShoot(true);
  EXPECT_TRUE(gun->isShooting());
  Hit();
  EXPECT_FALSE(gun->isShooting());
  Anger().DriverHorShoot(true);
  EXPECT_FALSE(gun->isShooting());
  ASSERT_LT(UntilMeter(100), 3000);
  // The second filling must bring back the same gun, and the count under the plane confirms that
  // no other was added.
  EXPECT_EQ(Anger().sideGun(), gun);
  EXPECT_TRUE(gun->isShooting());
  int guns = 0;
  for (Game::SideGun* each : Plane().GetComponentsInChildren<Game::SideGun>(true)) guns += each != nullptr;
  EXPECT_EQ(guns, 1);
}

TEST_F(AngerTest, AnAngerValueOfZeroIsLoggedOnceAndKeepsTheMeterStill) {
  Start(0, 50, 30, DriverSkillType::Rage);
  // Five seconds of play would bring several gains, yet the error is expected once and the meter
  // stays at 0.
  Frames(300);
  Hit();
  Frames(60);
  EXPECT_EQ(ErrorsWith("AngerValue is 0"), 1);
  EXPECT_EQ(Anger().curAngerValue(), 0);
  EXPECT_FALSE(Anger().isInAngel);
  EXPECT_EQ(MainLevel(), 1);
}

TEST_F(AngerTest, ASkillOutsideTheListIsLoggedOnceAndNothingComesOn) {
  Start(100, 50, 30, static_cast<DriverSkillType>(7));
  ASSERT_LT(UntilMeter(100), 3000);
  Hit();
  // The meter is filled twice so that the bad skill is reached twice, while the log may hold only
  // one error for it.
  ASSERT_LT(UntilMeter(100), 3000);
  EXPECT_EQ(ErrorsWith("has no skill 7"), 1);
  EXPECT_EQ(Anger().BulletDamageAddition, 1.0f);
  EXPECT_EQ(Anger().ScoreAddition, 1.0f);
  EXPECT_FALSE(Anger().BulletFiring);
  EXPECT_EQ(MainLevel(), 1);
}

TEST_F(AngerTest, AFullMeterAtTheFirstTutorialStepGoesOnToTheSkillTipOnAFrozenBattle) {
  MiscConfig::Reset(AngerTable(100, 50, 30));
  // Start isn't used here, since it waits for Play and the tutorial holds the battle first.
  StartBattle(1, GameMode::Level, false);
  UI::GuideService& guide = *UI::Services::Guide();
  ASSERT_EQ(guide.CurrentStep, UI::GuideStep::GuideStart);
  // The tutorial's first step holds the battle until a tap.
  ASSERT_LT(FramesUntil([&] { return guide.showing; }, 300), 300);
  EXPECT_FALSE(Anger().isInAngel);
  input.PointerDown({100.0f, 100.0f});
  Frame();
  // The tap must have set time running again before the wait below. Two ticks of 50 fill the
  // meter, so ten seconds of frames leave ample room.
  ASSERT_EQ(engine::Time::timeScale(), 1.0f);
  ASSERT_LT(FramesUntil([] { return DriverSkillManager::Ins()->isInAngel; }, 600), 600);
  EXPECT_EQ(guide.CurrentStep, UI::GuideStep::DriverSkillTip);
  // The tip freezes the battle again, although the skill has already come on.
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
}
