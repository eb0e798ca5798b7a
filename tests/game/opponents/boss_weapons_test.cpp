// Boss weapons: the 15 patterns' counts and times, their geometry where it is the point, the
// hover they pause, the laser, the fire loop, bad entries, and the bullets over the pool.
// Frames are at the headless step of 1/60 s: 0.01 s is 1 frame, 0.02 s 2, 0.04 s 3, 0.1 s 6,
// 0.2 s 12, 0.25 s 15, 0.3 s 18, 0.4 s 24, 0.5 s 30, 1 s 60, 2 s 120.

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "framework/util/pool.hpp"
#include "game/opponents/boss/boss_bullets.hpp"
#include "game/opponents/formations/random_moves.hpp"
#include "boss_fixture.hpp"

using Game::BossBaseBullet;
using Game::BossWeapons;
using bosstest::BossTest;

namespace {

// Gives each test a boss that stays in place and its gun. The tests start patterns directly on the
// gun and read the results from its counters or from the pool's live bullets.
class BossWeaponsTest : public BossTest {
 protected:
  void SetUp() override {
    BossTest::SetUp();
    boss = StillBoss();
    gun = boss->bossWeapon.Get();
  }
  // Runs `frames` frames after a pattern of `type` starts in this frame; the bullets fired at
  // each frame offset.
  std::map<int, int> Fire(int type, int frames, int damage = 5) {
    std::map<int, int> shots;
    std::int64_t fired = gun->firedCount();
    gun->Fire({static_cast<BossWeaponType>(type), damage});
    if (gun->firedCount() > fired) shots[0] = static_cast<int>(gun->firedCount() - fired);
    for (int f = 1; f <= frames; ++f) {
      fired = gun->firedCount();
      Frame();
      if (gun->firedCount() > fired) shots[f] = static_cast<int>(gun->firedCount() - fired);
    }
    return shots;
  }
  // The live copies of a bullet slot's template.
  std::vector<BossBaseBullet*> Live(Game::BossBulletSlot slot) const {
    std::vector<BossBaseBullet*> live;
    // The pool has no list for a template that it has not spawned yet, which here means no live
    // bullets.
    const auto* list = TevraUtility::BulletPool::Ins()->FindList(gun->bullets[static_cast<std::size_t>(slot)]);
    if (!list) return live;
    for (engine::GameObject* go : list->Spawned()) live.push_back(go->GetComponent<BossBaseBullet>());
    return live;
  }
  // The bullet's turn in whole degrees from 0 to 359. Rounding can give 360 and a negative angle
  // stays negative in C++'s %, so the sum is wrapped once more: -90 becomes 270, and 360 becomes
  // 0.
  static int Turn(const BossBaseBullet* b) {
    const int z = static_cast<int>(std::lround(b->transform()->eulerAngles().z));
    return ((z % 360) + 360) % 360;
  }
  Game::Boss* boss = nullptr;
  BossWeapons* gun = nullptr;
};

// The expected shots of a regular pattern: Volleys(0, 6, 18, 36) means 36 bullets at each of the
// frames 0, 18, 36, 54, 72 and 90.
std::map<int, int> Volleys(int first, int count, int gap, int each) {
  std::map<int, int> v;
  for (int i = 0; i < count; ++i) v[first + i * gap] = each;
  return v;
}

}  // namespace

// Runs the patterns one after the other on the same gun, comparing the shots of each frame, the
// length of the run and the state of the hover. 1009 is absent from the table; the laser switches
// objects on and off and has its own test.
TEST_F(BossWeaponsTest, TheFifteenPatternsFireTheirCountsAtTheirTimesAndPauseTheHover) {
  // One sweep is 22 shots, 6 frames apart, so the last comes at 126. The next sweep starts 12
  // frames later, at 138, and five sweeps make the 690 frames of the run.
  std::map<int, int> wave;
  for (int s = 0; s < 5; ++s)
    for (int j = 0; j < 22; ++j) wave[s * 138 + j * 6] = 1;
  const struct {
    int type;
    std::map<int, int> shots;
    // For the regular patterns this is count × gap, for example 8 × 30 = 240: the run also waits
    // out the gap after its last volley.
    int running;  // frames the run lasts
    bool pausesHover;
  } cases[] = {
      {1001, Volleys(0, 8, 30, 1), 240, false},
      {1002, Volleys(0, 6, 18, 36), 108, true},
      {1003, Volleys(0, 10, 12, 3), 120, false},
      {1004, Volleys(0, 90, 2, 4), 180, true},
      {1005, {{0, 5}}, 120, false},  // the rings are the split's own (below)
      {1006, {{0, 6}}, 180, true},
      {1007, Volleys(0, 5, 24, 3), 120, false},
      {1008, Volleys(0, 8, 12, 6), 96, true},
      {1010, Volleys(0, 5, 18, 7), 90, false},
      {1011, wave, 690, false},
      {1012, Volleys(0, 400, 1, 1), 400, true},
      {1013, Volleys(0, 90, 2, 2), 180, true},
      {1014, Volleys(0, 8, 30, 20), 240, false},
      {1015, Volleys(0, 8, 3, 12), 24, true},
  };
  for (const auto& c : cases) {
    // The hover has to be on before each pattern, or a pattern that pauses it could not be told
    // from one that does not.
    ASSERT_TRUE(boss->randomMove->enabled());
    std::int64_t before = gun->firedCount();
    gun->Fire({static_cast<BossWeaponType>(c.type), 5});
    EXPECT_EQ(boss->randomMove->enabled(), !c.pausesHover) << c.type;
    std::map<int, int> shots;
    // The first volley is fired inside the call to Fire, before any frame has run, so it is
    // recorded as offset 0.
    if (gun->firedCount() > before) shots[0] = static_cast<int>(gun->firedCount() - before);
    // Two frames beyond the end, so that a volley too many would appear in the map.
    for (int f = 1; f <= c.running + 2; ++f) {
      before = gun->firedCount();
      // Checked before the frame runs: after c.running - 1 frames the run is still on, and the
      // next frame ends it.
      if (f == c.running) {
        EXPECT_EQ(gun->runningCount(), 1) << c.type;
      }
      Frame();
      if (gun->firedCount() > before) shots[f] = static_cast<int>(gun->firedCount() - before);
      // The missiles are the exception to the hover pausing for the whole run: it comes back at
      // frame 60 although the run goes on to 180.
      if (c.type == 1006 && f == 59) {
        EXPECT_FALSE(boss->randomMove->enabled());
      }
      if (c.type == 1006 && f == 60) {
        EXPECT_TRUE(boss->randomMove->enabled()) << "the missiles resume after 1 s";
      }
    }
    // The bullets of the rings are also counted by the gun, in the frame in which the split ends.
    // They are left out here and checked in the split's own test.
    if (c.type == 1005) shots.erase(120);
    EXPECT_EQ(shots, c.shots) << c.type;
    EXPECT_EQ(gun->runningCount(), 0) << c.type;
    EXPECT_TRUE(boss->randomMove->enabled()) << c.type;
    Frames(30);
  }
}

// Checks directions, where the test above checks only counts. The wave turns by 10 degrees a shot;
// the fan keeps one aim for all its bullets and turns each bullet.
TEST_F(BossWeaponsTest, TheWaveGoesOutAndBackFiveTimesAndTheRadianFansAboutTheAim) {
  std::vector<int> turns;
  gun->Fire({BossWeaponType::Wave, 5});
  // The loop looks before it steps, so the shot made inside Fire is seen at f = 0. A new bullet
  // has nearly all of kTimedEnd left; the margin of 0.015 s is shorter than a frame's 0.0167 s,
  // which leaves out a bullet that is already one frame old. Turns above 180 are read as negative,
  // so 310 becomes -50.
  for (int f = 0; f <= 140; ++f) {
    // The shots of this frame are those still at the gun (a copy may be a reused one).
    for (BossBaseBullet* b : Live(Game::BossBulletSlot::bossBullet11))
      if ((b->transform()->position() - gun->transform()->position()).Magnitude() < 0.12f && b->lifetime().pending() &&
          b->lifetime().end() - engine::Time::time() > Game::BaseBullet::kTimedEnd - 0.015)
        turns.push_back(Turn(b) > 180 ? Turn(b) - 360 : Turn(b));
    Frame();
  }
  std::vector<int> sweep;
  for (int a = -50; a <= 50; a += 10) sweep.push_back(a);
  // The way back starts at 50 again, so 50 appears twice in a row: 11 shots out and 11 back make
  // the 22 of a sweep.
  for (int a = 50; a >= -50; a -= 10) sweep.push_back(a);
  sweep.push_back(-50);  // the second sweep's first shot, 0.2 s after the last
  EXPECT_EQ(turns, sweep);

  // Seven bullets turned −21 to 21 about the line to the plane, five times.
  Plane().transform()->SetPosition({2.0f, -3.0f, 0.0f});
  gun->Fire({BossWeaponType::Radian, 5});
  std::vector<BossBaseBullet*> fan = Live(Game::BossBulletSlot::bossBullet10);
  ASSERT_EQ(fan.size(), 7u);
  const engine::Vector3 aim = (Plane().transform()->position() - fan.front()->transform()->position()).Normalized();
  std::vector<float> offsets;
  for (BossBaseBullet* b : fan) {
    EXPECT_NEAR((b->targetDir - aim).Magnitude(), 0.0f, 1e-5f) << "the same aim, turned by the bullet";
    const engine::Vector3 v = b->velocity();
    // The signed angle between the flight and the aim, from their cross and dot products;
    // clockwise is positive. The expected set is the same on both sides, so its sign does not
    // affect the sorted result.
    const float degrees = std::atan2(v.x * aim.y - v.y * aim.x, v.x * aim.x + v.y * aim.y) * 180.0f / 3.14159265f;
    offsets.push_back(std::round(degrees));
    EXPECT_NEAR(v.Magnitude(), 3.0f, 1e-4f);
  }
  // The pool's order is not part of the rule, so the angles are sorted before they are compared.
  std::sort(offsets.begin(), offsets.end());
  EXPECT_EQ(offsets, (std::vector<float>{-21, -14, -7, 0, 7, 14, 21}));
}

// The ring bullets get a speed and a turn from the split, but not its damage. The pattern's 31
// must reach the five splits and none of the 60 ring bullets.
TEST_F(BossWeaponsTest, ASplitMakesRingsOfTwelveAtSpeedTwoFromCopiesThatKeepTheirLastUse) {
  // A copy of the ring's template used last with damage 9 and a sideways aim.
  TevraUtility::BulletPool& pool = *TevraUtility::BulletPool::Ins();
  const std::string& ringPath = gun->bullets[static_cast<std::size_t>(Game::BossBulletSlot::bossBullet0)];
  auto* old = pool.Spawn(ringPath, {0.0f, 0.0f, 0.0f})->GetComponent<BossBaseBullet>();
  old->damage = 9;
  old->targetDir = {1.0f, 0.0f, 0.0f};
  // This sends the copy back to the pool without deleting it, so `old` can still be compared with
  // the ring bullets below.
  old->DestroySelf();
  gun->Fire({BossWeaponType::Split, 31});
  std::vector<BossBaseBullet*> splits = Live(Game::BossBulletSlot::bossBullet2);
  ASSERT_EQ(splits.size(), 5u);
  for (BossBaseBullet* b : splits) EXPECT_EQ(b->damage, 31);
  // One frame short of the 120 at which the splits break up.
  Frames(119);
  EXPECT_TRUE(Live(Game::BossBulletSlot::bossBullet0).empty());
  Frame();  // 2 s
  EXPECT_TRUE(Live(Game::BossBulletSlot::bossBullet2).empty());
  std::vector<BossBaseBullet*> rings = Live(Game::BossBulletSlot::bossBullet0);
  // Five splits with twelve bullets each. Fifty-nine of them are new copies, and one is the copy
  // put back above.
  ASSERT_EQ(rings.size(), 60u);
  std::map<int, int> byTurn;
  int reused = 0;
  for (BossBaseBullet* b : rings) {
    EXPECT_EQ(b->speed, 2.0f);
    ++byTurn[Turn(b)];
    if (b == old) {
      ++reused;
      EXPECT_EQ(b->damage, 9) << "a copy keeps its last damage";
      EXPECT_EQ(b->targetDir, (engine::Vector3{1.0f, 0.0f, 0.0f})) << "and its last direction";
    } else {
      EXPECT_EQ(b->damage, 10) << "a new copy has its template's";
    }
  }
  EXPECT_EQ(reused, 1);
  ASSERT_EQ(byTurn.size(), 12u);
  // Twelve directions, 30 degrees apart, each used once by each of the five splits.
  for (const auto& [turn, n] : byTurn) {
    EXPECT_EQ(turn % 30, 0);
    EXPECT_EQ(n, 5);
  }
}

TEST_F(BossWeaponsTest, TheLaserBlinksFiveTimesThenBurnsForTwoSecondsAt999) {
  engine::GameObject& warning = *gun->larserWaring;
  engine::GameObject& laser = *gun->bossLaser_1;
  gun->Fire({BossWeaponType::Laser, 5});
  std::vector<int> shown;
  int beamFrom = -1, beamTo = -1;
  // f = 0 looks at the state that Fire leaves, before any frame has run.
  for (int f = 0; f <= 300; ++f) {
    if (f > 0) Frame();
    // `shown` holds one entry for each blink: its last visible frame so far. A gap before f adds
    // an entry, while a frame that follows on directly moves the last entry forward, so the size
    // is the number of blinks.
    if (warning.activeSelf() && (shown.empty() || shown.back() != f - 1)) shown.push_back(f);
    if (warning.activeSelf() && !shown.empty() && shown.back() == f - 1) shown.back() = f;
    if (laser.activeSelf() && beamFrom < 0) beamFrom = f;
    if (!laser.activeSelf() && beamFrom >= 0 && beamTo < 0) beamTo = f;
  }
  EXPECT_EQ(shown.size(), 5u) << "five blinks";
  // The five blinks fill the first 150 frames, 2.5 s; the beam then burns for 120 frames, to 270.
  EXPECT_EQ(beamFrom, 150);
  EXPECT_EQ(beamTo, 270);
  // The beam's pieces have 999 although the pattern was fired with a damage of 5. They are read
  // when the beam is off again, so inactive children must be included.
  for (BossBaseBullet* piece : laser.GetComponentsInChildren<BossBaseBullet>(true)) EXPECT_EQ(piece->damage, 999);
}

// The fire loop does not wait for a pattern to end, so two runs share one hover. No count of
// pauses is kept: whichever run ends first switches the hover back on.
TEST_F(BossWeaponsTest, TheLoopOverlapsPatternsAndTheFirstToEndResumesTheHover) {
  // Rotate lasts 180 frames; at a rate of 2 s a new one starts every 120.
  // The boss's loop runs already (with no entries); it takes the new ones and rate.
  gun->StartShoot({{BossWeaponType::Rotate, 5}}, 2.0f);
  ASSERT_LT(FramesUntil([this] { return gun->patternsStarted() == 1; }, 60), 60);
  EXPECT_FALSE(boss->randomMove->enabled());
  Frames(120);
  EXPECT_EQ(gun->patternsStarted(), 2);
  EXPECT_EQ(gun->runningCount(), 2);
  // 120 + 60 = 180 frames after the first start. The second run, begun at 120, still has until
  // 300.
  Frames(60);  // the first ends 180 frames after its start
  EXPECT_EQ(gun->runningCount(), 1);
  EXPECT_TRUE(boss->randomMove->enabled()) << "resumed by the first to end, while the second still runs";
}

// Three lists: an empty one, one with a number above the known patterns, and one with two numbers
// below them. At a rate of 0.1 s the 120 frames leave time for about twenty turns of the loop.
TEST_F(BossWeaponsTest, EmptyOrUnknownEntriesFireNothing) {
  for (const std::vector<BossWeaponData>& entries :
       {std::vector<BossWeaponData>{}, std::vector<BossWeaponData>{{static_cast<BossWeaponType>(1016), 5}},
        std::vector<BossWeaponData>{{static_cast<BossWeaponType>(0), 5}, {static_cast<BossWeaponType>(1000), 5}}}) {
    const std::int64_t fired = gun->firedCount();
    gun->StartShoot(entries, 0.1f);
    Frames(120);
    EXPECT_EQ(gun->firedCount(), fired);
    EXPECT_EQ(gun->runningCount(), 0);
  }
}

// The circle would resume the hover at its end, at frame 108. The death at frame 30 must stop the
// run, or a dying boss would start moving again.
TEST_F(BossWeaponsTest, ADeathInAPausedPatternLeavesTheBossStill) {
  engine::Ref<Game::Boss> ref(boss);
  gun->Fire({BossWeaponType::Circle, 5});  // 108 frames with the hover paused
  Frames(30);
  ASSERT_FALSE(boss->randomMove->enabled());
  boss->DestroyByPlayer();
  EXPECT_EQ(gun->runningCount(), 0);
  // This reaches frame 150, past the 108 at which the pattern would have ended, but well within
  // the 336 that the dying boss still exists.
  Frames(120);
  ASSERT_TRUE(ref);
  EXPECT_FALSE(boss->randomMove->enabled());
}

// The bullet starts half a unit above the plane. At speed 3 that takes about 10 frames, so the
// limit of 60 is generous.
TEST_F(BossWeaponsTest, ABulletHurtsThePlaneByItsDamageAndGoesBackToThePool) {
  Plane().Hp = Plane().curHp = 1000.0f;
  Plane().transform()->SetPosition({0.0f, -3.0f, 0.0f});
  TevraUtility::BulletPool& pool = *TevraUtility::BulletPool::Ins();
  const std::string& path = gun->bullets[static_cast<std::size_t>(Game::BossBulletSlot::bossBullet)];
  auto* b = pool.Spawn(path, {0.0f, -2.5f, 0.0f})->GetComponent<BossBaseBullet>();
  b->damage = 40;
  b->speed = 3.0f;
  // A bullet that is back in the pool is inactive but not deleted, so its pointer can still be
  // asked.
  ASSERT_LT(FramesUntil([b] { return !b->gameObject()->activeSelf(); }, 60), 60);
  // Through the plane's own damage factors.
  EXPECT_FLOAT_EQ(Plane().curHp, 1000.0f - 40.0f * Plane().downDamageRate * Plane().damageReducePrecent);
  EXPECT_EQ(pool.FindList(path)->despawnedCount(), 1u);
}

// Pooled copies are used again elsewhere. Points kept from the last flight would draw a streak
// from the old place to the new one, so going back to the pool has to clear them.
TEST_F(BossWeaponsTest, ATrailBulletForgetsItsStreakWhenItGoesBack) {
  TevraUtility::BulletPool& pool = *TevraUtility::BulletPool::Ins();
  const std::string& path = gun->bullets[static_cast<std::size_t>(Game::BossBulletSlot::bossBullet14)];
  auto* b = dynamic_cast<Game::BossBullet_Trail*>(pool.Spawn(path, {0.0f, 2.0f, 0.0f})->GetComponent<BossBaseBullet>());
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(b->trails.size(), 1u);
  b->speed = 6.0f;
  Frames(10);
  // Without this the last check would prove nothing: a trail that never had a point is empty as
  // well.
  ASSERT_GT(b->trails[0]->positionCount(), 0);
  b->DestroySelf();
  EXPECT_FALSE(b->gameObject()->activeSelf());
  EXPECT_EQ(b->trails[0]->positionCount(), 0);
}
