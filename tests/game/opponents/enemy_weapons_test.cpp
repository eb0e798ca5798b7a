// Enemy weapons: the weapon string, the 15 patterns' counts and times, the laser, and the
// enemy bullets over their pool. Frames are at the headless step of 1/60 s: 0.1 s is 6 frames,
// 0.15 s 9, 0.2 s 12, 0.3 s 18, 0.4 s 24, 0.5 s 30, 1 s 60, 2 s 120.

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>

#include "game/opponents/enemies/enemy_bullets.hpp"
#include "game/opponents/enemies/enemy_weapons.hpp"
#include "engine/physics/collider_2d.hpp"
#include "opponents_fixture.hpp"

using Game::EnemyBaseBullet;
using Game::EnemyBullets;
using Game::EnemyWeapons;
using opponentstest::OpponentsTest;

namespace {

// Gives each test one weapon at (0, 3) in a quiet battle, and Fire, which turns a weapon text into
// a map from frame offset to bullets fired. Frames without a shot get no entry, so comparing two
// maps checks the counts, the times and the absence of stray shots together.
class WeaponsTest : public OpponentsTest {
 protected:
  void SetUp() override {
    StartBattle(1);
    Game::EnemySpawn::Ins()->StopSpawnEnemy();  // no level's enemies in the way
    // At 1 the bullets keep their templates' speeds, which the tests compare with fixed numbers
    // such as 3 and 2.2.
    Game::EnemySpawn::Ins()->bulletSpeedReduction = 1.0f;
    Plane().Hp = Plane().curHp = 1e9f;  // no death to freeze the battle
    engine::GameObject* go = engine::Instantiate("Enemies/EnemyWeapon");
    go->transform()->SetPosition({0.0f, 3.0f, 0.0f});
    weapon = go->GetComponent<EnemyWeapons>();
  }
  // Runs `frames` frames after a Shoot in this frame; the bullets fired at each frame offset.
  std::map<int, int> Fire(const std::string& text, int frames) {
    weapon->usingWeaponData.clear();
    weapon->AnalyzingWeapon(text);
    EnemyBullets& bullets = EnemyBullets::Get();
    std::map<int, int> shots;
    // firedCount is a running total, so the shots of a frame are the difference across it. Bullets
    // fired inside Shoot itself go under frame 0.
    std::int64_t fired = bullets.firedCount();
    weapon->Shoot();
    if (bullets.firedCount() > fired) shots[0] = static_cast<int>(bullets.firedCount() - fired);
    for (int f = 1; f <= frames; ++f) {
      fired = bullets.firedCount();
      Frame();
      if (bullets.firedCount() > fired) shots[f] = static_cast<int>(bullets.firedCount() - fired);
    }
    return shots;
  }
  EnemyWeapons* weapon = nullptr;
};

// Builds the expected map for evenly spaced volleys: (0, 8, 18, 36) gives 36 bullets at frames 0,
// 18, 36 and so on up to 126.
std::map<int, int> Volleys(int first, int count, int gap, int each) {
  std::map<int, int> v;
  for (int i = 0; i < count; ++i) v[first + i * gap] = each;
  return v;
}

}  // namespace

TEST_F(WeaponsTest, TheFifteenPatternsFireTheirCountsAtTheirTimes) {
  std::map<int, int> sweep;
  // Two sweeps of ten single shots, six frames apart, with six more frames between the sweeps: the
  // first ends at frame 54 and the second starts at 66 and ends at 120.
  for (int i = 0; i < 20; ++i) sweep[i * 6 + (i >= 10 ? 6 : 0)] = 1;
  const struct {
    int type;
    std::map<int, int> shots;
    int running;  // frames the run lasts
  } cases[] = {
      {1001, Volleys(0, 1, 30, 1), 30},
      {1002, Volleys(0, 8, 18, 36), 144},
      {1003, Volleys(0, 5, 12, 3), 60},
      {1004, Volleys(0, 30, 12, 4), 360},
      {1005, {{0, 3}}, 120},  // the splits are their own
      {1006, Volleys(0, 1, 120, 6), 120},
      {1007, Volleys(0, 2, 24, 3), 48},
      {1008, Volleys(0, 6, 30, 6), 180},
      {1010, Volleys(0, 5, 12, 1), 60},
      {1011, Volleys(1, 1, 0, 1), 1},
      {1012, Volleys(1, 2, 60, 3), 121},
      {1013, Volleys(0, 10, 9, 2), 90},
      {1014, sweep, 132},
      {1015, Volleys(0, 3, 24, 5), 72},
  };
  // A run also includes the wait after its last volley: 1002 fires last at frame 126 but runs
  // until 8 x 18 = 144. The three extra frames given to Fire would catch a shot that comes too
  // late.
  for (const auto& c : cases) {
    std::map<int, int> shots = Fire(std::to_string(c.type) + ",5", c.running + 3);
    // Firing the splits raises the same counter as the pattern's own shots, so they are taken out
    // before the comparison; their number is checked in a later test.
    if (c.type == 1005) shots.erase(60);  // three rings of 12
    EXPECT_EQ(shots, c.shots) << c.type;
    EXPECT_EQ(weapon->runningCount(), 0) << c.type;
    Frames(c.running);
  }
}

TEST_F(WeaponsTest, RingsAreTurnedByOneDrawAndSweepsGoOutAndBack) {
  weapon->AnalyzingWeapon("1002,5");
  weapon->Shoot();
  auto angles = [] {
    std::vector<int> a;
    for (EnemyBaseBullet* b : EnemyBullets::Get().live()) a.push_back(static_cast<int>(std::lround(b->rotationZ())) % 360);
    return a;
  };
  std::vector<int> first = angles();
  ASSERT_EQ(first.size(), 36u);
  std::sort(first.begin(), first.end());
  // 36 bullets cover the full turn, so sorted neighbours lie 10 degrees apart whatever the random
  // turn of the ring was.
  for (std::size_t k = 1; k < first.size(); ++k) EXPECT_EQ(first[k] - first[k - 1], 10);
  const std::int64_t fired = EnemyBullets::Get().firedCount();
  Frames(18 * 7);
  EXPECT_EQ(EnemyBullets::Get().firedCount() - fired, 7 * 36);
  std::vector<int> all = angles();
  std::set<int> distinct(all.begin(), all.end());
  // The turn is drawn once per run. If each ring drew its own, the eight rings would show more
  // than the first ring's 36 angles.
  EXPECT_EQ(distinct, std::set<int>(first.begin(), first.end())) << "all eight rings at the same turn";
  // A ring bullet goes along (sin θ, −cos θ) at 3.
  const EnemyBaseBullet* b = EnemyBullets::Get().live().front();
  // sin and cos take radians. At a rotation of 0 the bullet flies straight down at (0, -3), and at
  // 90 degrees it flies to the right at (3, 0).
  const float a = b->rotationZ() * 3.14159265f / 180.0f;
  EXPECT_NEAR(b->velocity().x, 3.0f * std::sin(a), 1e-4f);
  EXPECT_NEAR(b->velocity().y, -3.0f * std::cos(a), 1e-4f);
}

TEST_F(WeaponsTest, TheLongLineSweepsOutAndBackTwice) {
  weapon->AnalyzingWeapon("1014,5");
  std::vector<int> turns;
  std::int64_t fired = EnemyBullets::Get().firedCount();
  weapon->Shoot();
  // Looks before each Frame, so the shot made inside Shoot is seen as well. 140 frames go past the
  // pattern's 132.
  for (int f = 0; f < 140; ++f) {
    const auto& live = EnemyBullets::Get().live();
    // Relies on new bullets being added at the end of the live list: as many are read from the
    // back as were fired since the last look.
    for (std::int64_t i = 0; i < EnemyBullets::Get().firedCount() - fired; ++i)
      turns.push_back(static_cast<int>(std::lround(live[live.size() - 1 - static_cast<std::size_t>(i)]->rotationZ())));
    fired = EnemyBullets::Get().firedCount();
    Frame();
  }
  // The outermost angle comes twice in a row, because the way back begins with the angle the way
  // out ended on.
  const std::vector<int> sweep{-50, -25, 0, 25, 50, 50, 25, 0, -25, -50};
  std::vector<int> twice = sweep;
  twice.insert(twice.end(), sweep.begin(), sweep.end());
  // Rotations read back between 0 and 360, so 310 is turned into -50 to match the sweep.
  for (int& t : turns) t = t > 180 ? t - 360 : t;
  EXPECT_EQ(turns, twice);
}

TEST_F(WeaponsTest, SplitsKeepTheirTemplatesDamageAndTheLaserDeals999AfterFiveBlinks) {
  weapon->AnalyzingWeapon("1005,7.9");
  weapon->Shoot();
  // Bullet damage is a whole number, and the 7.9 of the text is cut to 7, not rounded to 8.
  for (EnemyBaseBullet* b : EnemyBullets::Get().live()) EXPECT_EQ(b->damage, 7);
  Frames(60);
  // Three bullets split into 12 each and are gone themselves, or 39 would be live. The pieces keep
  // 10 damage from their template and don't take the weapon's 7.
  ASSERT_EQ(EnemyBullets::Get().liveCount(), 36);
  for (EnemyBaseBullet* b : EnemyBullets::Get().live()) {
    EXPECT_EQ(b->damage, 10);
    EXPECT_FLOAT_EQ(b->speed, 2.2f);
  }

  weapon->usingWeaponData.clear();
  weapon->AnalyzingWeapon("1009,3");
  engine::GameObject* warning = weapon->larserWaring.Get();
  engine::GameObject* laser = weapon->enemyLaser_1.Get();
  weapon->Shoot();
  std::vector<int> shown;
  // Only changes from hidden to shown are noted, so the blink that starts inside Shoot isn't in
  // the list. The laser comes on at frame 150 and stays for 120 frames, 2 s, with 999 damage
  // whatever the text's 3 says.
  for (int f = 1; f <= 300; ++f) {
    const bool before = warning->activeSelf();
    Frame();
    if (!before && warning->activeSelf()) shown.push_back(f);
    if (f == 149) {
      EXPECT_FALSE(laser->activeSelf());
    }
    if (f == 150) {
      EXPECT_TRUE(laser->activeSelf());
      for (EnemyBaseBullet* piece : laser->GetComponentsInChildren<EnemyBaseBullet>(true)) EXPECT_EQ(piece->damage, 999);
    }
    if (f == 269) {
      EXPECT_TRUE(laser->activeSelf());
    }
    if (f == 270) {
      EXPECT_FALSE(laser->activeSelf());
    }
  }
  EXPECT_EQ(shown, (std::vector<int>{30, 60, 90, 120})) << "and the first at the start: five blinks";
}

TEST_F(WeaponsTest, BadWeaponTextsAndEmptyOrUnknownEntriesFireNothing) {
  // Among these are entries without a damage, a type or damage that isn't a number, and a closing
  // semicolon with nothing after it. One bad entry spoils the whole text, even when another is
  // well formed.
  for (const char* bad : {"1002", "1002;1001,3", "10x2,5", "1002,abc", "1002,5;", ""}) {
    weapon->usingWeaponData.clear();
    EXPECT_THROW(weapon->AnalyzingWeapon(bad), std::invalid_argument) << bad;
  }
  weapon->usingWeaponData.clear();
  weapon->AnalyzingWeapon("1002,4.5;1001,3");
  ASSERT_EQ(weapon->usingWeaponData.size(), 2u);
  EXPECT_EQ(weapon->usingWeaponData[0].damage, 4.5f);
  // The way back from numbers to text must write 20.2f in its short form, not with the digits of
  // its exact float value.
  EXPECT_EQ(Game::WeaponText(1015, 20.2f), "1015,20.2");
  // An unknown type with a valid form is parsed without an error and simply fires nothing.
  EXPECT_EQ(Fire("1016,5", 10).size(), 0u);
  weapon->usingWeaponData.clear();
  const std::int64_t fired = EnemyBullets::Get().firedCount();
  weapon->Shoot();
  Frames(5);
  EXPECT_EQ(EnemyBullets::Get().firedCount(), fired);
  // Two calls at once run two patterns.
  weapon->AnalyzingWeapon("1003,1");
  weapon->Shoot();
  weapon->Shoot();
  EXPECT_EQ(weapon->runningCount(), 2);
}

TEST_F(WeaponsTest, ABulletReusedAfterItsDestructionLivesItsOwnTenSeconds) {
  EnemyBullets& bullets = EnemyBullets::Get();
  const std::string path = weapon->bullets[0];
  EnemyBaseBullet* first = bullets.Fire(path, {0, 3, 0}, 0.0f);
  // Standing still, the bullet can't leave the board or hit anything, so only its age or Destroy
  // can end it.
  first->SetSpeed(0.0f);
  first->damage = 77;
  Frames(594);  // 9.9 s
  ASSERT_TRUE(first->gameObject()->activeSelf());
  first->Destroy();
  EXPECT_TRUE(first->gameObject()->activeSelf()) << "until the end of the frame";
  Frame();
  EXPECT_FALSE(first->gameObject()->activeSelf());
  const int made = bullets.madeCount();
  EnemyBaseBullet* again = bullets.Fire(path, {1, 3, 0}, 0.0f);
  EXPECT_EQ(bullets.madeCount(), made) << "taken from the pool";
  EXPECT_EQ(again->damage, 10) << "with the template's values";
  EXPECT_FLOAT_EQ(again->speed, 3.0f);
  again->SetSpeed(0.0f);
  // Had the old end time stayed with the reused bullet, it would vanish at 600 frames after the
  // first fire, and these 30 frames go past that point.
  Frames(30);
  EXPECT_TRUE(again->gameObject()->activeSelf()) << "past the old stamp";
  Frames(569);  // 9.98 s after its fire
  EXPECT_TRUE(again->gameObject()->activeSelf());
  // This is the 600th frame since the second fire, which completes the ten seconds. One more frame
  // leaves time for the destruction to take effect.
  Frames(1);
  Frame();
  EXPECT_FALSE(again->gameObject()->activeSelf());
}

TEST_F(WeaponsTest, ADestroyedBulletStillAnswersTheStepsOtherContacts) {
  EnemyBullets& bullets = EnemyBullets::Get();
  EnemyBaseBullet* bullet = bullets.Fire(weapon->bullets[0], {0, 3, 0}, 0.0f);
  engine::GameObject* shell = engine::GameObject::Create("Shell");
  shell->SetTag("Shell");
  auto* shellCollider = shell->AddComponent<engine::CircleCollider2D>();
  // The health of 1e9 from SetUp can't show a hit: floats of that size are 64 apart, so a loss of
  // 10 would be rounded away.
  Plane().Hp = Plane().curHp = 100.0f;
  const float hp = Plane().curHp;
  auto* plane = Plane().GetComponent<engine::Collider2D>();
  // The shell's contact destroys the bullet, but only at the end of the frame, so the plane's
  // contact in the same step must still do its damage.
  bullet->OnTriggerEnter2D(*shellCollider);
  bullet->OnTriggerEnter2D(*plane);
  EXPECT_LT(Plane().curHp, hp) << "the plane's contact of the same step";
  Frame();
  EXPECT_FALSE(bullet->gameObject()->activeSelf());
  EXPECT_EQ(bullets.liveCount(), 0);
}

TEST_F(WeaponsTest, MissilesSpreadStopAndDiveOneAfterTheOther) {
  weapon->AnalyzingWeapon("1006,5");
  weapon->Shoot();
  std::vector<EnemyBaseBullet*> missiles = EnemyBullets::Get().live();
  ASSERT_EQ(missiles.size(), 6u);
  // A speed of -8 is what marks a missile as diving.
  auto diving = [&] { return std::count_if(missiles.begin(), missiles.end(), [](auto* m) { return m->speed == -8.0f; }); };
  Frames(59);
  EXPECT_EQ(diving(), 0);
  Frames(1);
  EXPECT_EQ(diving(), 1) << "the first as soon as it stops";
  Frames(29);
  EXPECT_EQ(diving(), 1);
  Frames(1);
  EXPECT_EQ(diving(), 2) << "the next 0.5 s later";
  // Dives start every 30 frames from frame 60, so the sixth starts at 210. This wait ends at frame
  // 330, when all six are diving and none has reached its ten seconds.
  Frames(240);
  for (std::size_t k = 0; k < missiles.size(); ++k) {
    EXPECT_NEAR(missiles[k]->transform()->position().x, EnemyWeapons::bulletXPos[k], 0.02f) << k;
    EXPECT_FLOAT_EQ(missiles[k]->speed, -8.0f);
    // The sign of the speed doesn't give the direction, as that depends on the rotation too, so
    // the downward flight is checked on the velocity itself.
    EXPECT_LT(missiles[k]->velocity().y, 0.0f);
  }
}
