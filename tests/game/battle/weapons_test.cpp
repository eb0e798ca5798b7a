// The main weapons: levels and intervals, the firing loops in frames, the volley tables, the
// guards of waves and rings, and the beam.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "framework/util/pool.hpp"
#include "game/battle/bullets/player_bullets.hpp"
#include "game/battle/weapons/main_weapons.hpp"
#include "game/battle/weapons/weapon_templates.hpp"

namespace {

// One record per bullet hand-out, appended by the recording bullets in the order in which a volley
// enables them. The volley tables compare by index, so that order is part of what they check.
struct Shot {
  std::int64_t frame;
  std::string name;  // the template's name: B0 … B4
  float x, y, angle;
};
// File-wide because the template builders that create the bullets capture nothing and so cannot
// reach a fixture. The fixture clears it before and after each test, and tests that loop over
// cases clear it again for each case.
std::vector<Shot> shots;

// Brings the z angle into the signed form that the tables use: 355 becomes -5, while exactly 180
// stays 180.
float SignedZ(const engine::Transform& t) {
  float z = t.rotation().EulerAngles().z;
  if (z > 180.0f) z -= 360.0f;
  return z;
}

// A bullet that records each hand-out (place and rotation are set before it is enabled).
class RecordingBullet : public Game::WaveIIBullet {
 protected:
  void OnEnable() override {
    WaveIIBullet::OnEnable();
    const engine::Vector3 p = transform()->position();
    shots.push_back({engine::Time::frameCount(), gameObject()->name(), p.x, p.y, SignedZ(*transform())});
  }
};
// Derives from Bullet and not from WaveIIBullet, which the bad-template test needs. It stores 0
// for x and y, so tests that use it can check only frame, name and angle.
class RecordingPlain : public Game::Bullet {
 protected:
  void OnEnable() override {
    Bullet::OnEnable();
    shots.push_back({engine::Time::frameCount(), gameObject()->name(), 0, 0, SignedZ(*transform())});
  }
};

void RegisterTestBullets() {
  for (int i = 0; i < 5; ++i) {
    const std::string path = "WeaponTest/B" + std::to_string(i);
    // The fixture's constructor calls this for every test, so the check keeps a path that is still
    // registered from being registered twice.
    if (!engine::Templates::Contains(path))
      engine::Templates::Register(path, [](engine::GameObject& root) { root.AddComponent<RecordingBullet>(); });
  }
  if (!engine::Templates::Contains("WeaponTest/Plain"))
    engine::Templates::Register("WeaponTest/Plain", [](engine::GameObject& root) { root.AddComponent<RecordingPlain>(); });
  // A root with no bullet component at all, for the case where a template exists but cannot be
  // fired.
  if (!engine::Templates::Contains("WeaponTest/Bare"))
    engine::Templates::Register("WeaponTest/Bare", [](engine::GameObject& root) { root.SetName("Bare"); });
}

class WeaponTest : public ::testing::Test {
 protected:
  // engine_ is a member, so it is already built when this body registers templates and creates the
  // pool object. Clearing shots last gives the test an empty record.
  WeaponTest() {
    Game::RegisterWeaponTemplates();
    RegisterTestBullets();
    pool = engine::GameObject::Create("BulletPool")->AddComponent<TevraUtility::BulletPool>();
    shots.clear();
  }
  ~WeaponTest() override { shots.clear(); }

  // A weapon of `kind` at the origin firing the test bullets, at `level`.
  template <class W>
  W* Make(int kind, int level, float interval = 0.4f) {
    // W may be the base MainWeapon, which lets table-driven tests handle different kinds through
    // one type.
    engine::GameObject* go = engine::Instantiate(Game::MainWeaponTemplatePath(kind));
    W* w = go->GetComponent<W>();
    // Kind 2003 keeps its own templates, since its slots hold beams and the beam test casts one of
    // them to Laser.
    if (kind != 2003)
      for (int i = 0; i < 5; ++i) w->baseBullets[static_cast<std::size_t>(i)].path = "WeaponTest/B" + std::to_string(i);
    w->ShootInterval = interval;
    w->damageNow = 100;
    // Must come after ShootInterval is set, because ChangeLevel derives shootIntervalNow from it:
    // 1.0 at level 5 gives 0.5. In the other order the loops would run on the template's interval.
    w->ChangeLevel(level);
    return w;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_.Frame();
  }
  // Frames at which a volley (one or more shots) began.
  static std::vector<std::int64_t> VolleyFrames() {
    std::vector<std::int64_t> out;
    // Shots are appended in time order, so comparing with the last entry is enough: five shots in
    // frame 10 and five in frame 30 give {10, 30}. Two volleys in the same frame count as one.
    for (const Shot& s : shots)
      if (out.empty() || out.back() != s.frame) out.push_back(s.frame);
    return out;
  }

  engine::Engine engine_;
  TevraUtility::BulletPool* pool = nullptr;
};

// ---- Levels and intervals ----

TEST_F(WeaponTest, ChangeLevelAndBuffsFollowTheRateArray) {
  auto* w = Make<Game::MainWeapon_2001>(2001, 5, 1.0f);
  EXPECT_FLOAT_EQ(w->shootIntervalNow, 0.5f);
  // Damage rises by a tenth, 100 to 110, and the interval shrinks by a fifth, 1.0 to 0.8. The
  // level factors then apply to the new base: 0.8 × 0.7 = 0.56 at level 4 and 0.8 × 0.5 = 0.4 at
  // level 5.
  w->ChangeWeaponDamageAndShootRate(0.1f, 0.2f);
  EXPECT_FLOAT_EQ(w->ShootInterval, 0.8f);
  EXPECT_FLOAT_EQ(w->shootIntervalNow, 0.8f) << "no level factor until the next ChangeLevel";
  EXPECT_EQ(w->damageNow, 110);
  w->ChangeLevel(4);
  EXPECT_FLOAT_EQ(w->shootIntervalNow, 0.56f);
  w->ChangeLevel(5);
  EXPECT_FLOAT_EQ(w->shootIntervalNow, 0.4f);
  // The slot is the level minus one, so level 5 uses B4 and level 3 uses B2.
  EXPECT_EQ(w->usingBullet.path, "WeaponTest/B4");
  w->ChangeLevel(3);
  EXPECT_FLOAT_EQ(w->shootIntervalNow, 0.8f * 0.8f);
  EXPECT_EQ(w->usingBullet.path, "WeaponTest/B2");
}

// ---- Loops in frames (1/60 s step) ----

struct Timing {
  int kind;
  float buff;
  int gap;  // frames between volleys at level 3, interval 0.4 s
};

TEST_F(WeaponTest, VolleysFollowTheIntervalInFrames) {
  // 0.4 × 0.8 = 0.32000002 s: 20 frames; the by-level loops add their frame; a 6004 shell of
  // 0.5 halves the wait.
  const Timing cases[] = {{2001, 1.0f, 20}, {2002, 1.0f, 20}, {2004, 1.0f, 21}, {2005, 1.0f, 21},
                          {2008, 1.0f, 21}, {2001, 0.5f, 10}, {2004, 0.5f, 11}, {2007, 1.0f, 21}};
  for (const Timing& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + " buff " + std::to_string(c.buff));
    shots.clear();
    auto* w = Make<Game::MainWeapon>(c.kind, 3);
    // Set before Shoot so that the first wait is already scaled: 0.32 s × 0.5 = 0.16 s, which is
    // 10 frames for 2001.
    w->BuffUpRate = c.buff;
    const std::int64_t start = engine::Time::frameCount();
    w->Shoot();
    ASSERT_FALSE(shots.empty()) << "the first volley fires inside Shoot";
    EXPECT_EQ(shots.front().frame, start);
    // Three gaps after the immediate volley make four volleys: with a gap of 20 they fall at 0,
    // 20, 40 and 60. The extra frame is margin.
    Frames(c.gap * 3 + 1);
    const auto frames = VolleyFrames();
    ASSERT_GE(frames.size(), 4u);
    for (std::size_t i = 1; i < 4; ++i) EXPECT_EQ(frames[i] - frames[i - 1], c.gap);
    w->StopShoot();
    shots.clear();
    // Two whole gaps, so a loop that survived StopShoot would have to show at least one volley
    // here.
    Frames(c.gap * 2);
    EXPECT_TRUE(shots.empty());
    engine::Destroy(w->gameObject());
    engine_.Frame();
  }
}

TEST_F(WeaponTest, NothingFiresAtTimeScaleZero) {
  auto* w = Make<Game::MainWeapon_2001>(2001, 1);
  w->Shoot();
  // Drops the volley that Shoot fires at once; what the test watches is the loop's wait, which
  // must not run down while time stands still.
  shots.clear();
  engine::Time::SetTimeScale(0.0f);
  Frames(120);
  EXPECT_TRUE(shots.empty());
  engine::Time::SetTimeScale(1.0f);
  // 30 frames are 0.5 s, longer than the 0.4 s interval, so a wait that resumes with the time
  // scale ends within them.
  Frames(30);
  EXPECT_FALSE(shots.empty());
}

TEST_F(WeaponTest, InactiveWeaponsStartOnlyWhereTheyAlwaysStart) {
  // Those that always start ask the engine for their loop, which refuses it on an inactive
  // object with a warning; the others do not ask.
  const std::pair<int, bool> cases[] = {{2001, true},  {2002, false}, {2003, false}, {2004, true},
                                        {2005, false}, {2006, false}, {2007, false}, {2008, true}};
  for (auto [kind, asks] : cases) {
    SCOPED_TRACE(kind);
    shots.clear();
    auto* w = Make<Game::MainWeapon>(kind, 1);
    w->gameObject()->SetActive(false);
    // Created after Make and anew for each kind, so only warnings raised by Shoot are counted.
    engine::RecordingLogSink log;
    w->Shoot();
    EXPECT_FALSE(w->IsShooting());
    EXPECT_TRUE(shots.empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning) > 0, asks);
    engine::Destroy(w->gameObject());
  }
}

// ---- Volley tables ----

struct Expect {
  // Has no frame, because the tables describe only the volley fired inside Shoot.
  std::string name;
  float x, y, angle;
};

struct VolleyCase {
  int kind;
  int level;
  std::vector<Expect> shots;
};

TEST_F(WeaponTest, VolleysByClassAndLevel) {
  // Bullets left of the centre mostly carry positive angles and those on the right negative ones,
  // as with 2004's 4 at -0.2 and -4 at 0.2. The B4 pair of 2008 at level 5 has the signs reversed.
  // The order within a row is the firing order.
  const std::vector<VolleyCase> cases = {
      {2001, 1, {{"B0", -0.1f, 0.1f, 0}, {"B0", 0.1f, 0.1f, 0}}},
      {2001, 4, {{"B3", -0.5f, 0.2f, 0}, {"B3", -0.2f, 0.3f, 0}, {"B3", 0, 0.25f, 0}, {"B3", 0.2f, 0.3f, 0}, {"B3", 0.5f, 0.2f, 0}}},
      {2001, 5, {{"B4", -0.6f, 0.2f, 5}, {"B4", -0.4f, 0.5f, 0}, {"B4", -0.2f, 0.8f, 0}, {"B4", 0, 1, 0},
                 {"B4", 0.2f, 0.8f, 0}, {"B4", 0.4f, 0.5f, 0}, {"B4", 0.6f, 0.2f, -5}}},
      {2002, 3, {{"B2", 0, 0, -4.5f}, {"B2", 0, 0, -1.5f}, {"B2", 0, 0, 1.5f}, {"B2", 0, 0, 4.5f}}},
      {2004, 2, {{"B1", 0, 0, 0}, {"B0", -0.2f, 0, 4}, {"B0", 0.2f, 0, -4}}},
      {2004, 5, {{"B4", 0, 0, 0}, {"B3", -0.2f, 0, 0}, {"B3", 0.2f, 0, 0}, {"B2", -0.4f, 0, 4}, {"B2", 0.4f, 0, -4},
                 {"B2", -0.6f, 0, 10}, {"B2", 0.6f, 0, -10}}},
      {2008, 2, {{"B1", 0, 0, 0}, {"B0", -0.2f, 0, 0}, {"B0", 0.2f, 0, 0}}},
      {2008, 5, {{"B3", 0, 0, 0}, {"B2", -0.2f, 0, 0}, {"B2", 0.2f, 0, 0}, {"B3", -0.4f, 0, 4}, {"B3", 0.4f, 0, -4},
                 {"B4", -0.4f, 0, -8}, {"B4", 0.4f, 0, 8}}},
      {2005, 2, {{"B1", -0.2f, 0, 0}, {"B1", 0.2f, 0, 0}, {"B0", 0, 0, 4}, {"B0", 0, 0, -4}}},
      {2006, 2, {{"B1", -0.15f, 0, 3}, {"B1", 0.15f, 0, -3}, {"B1", 0, 0, 0}}},
      {2007, 2, {{"B0", 0, 0, 0}, {"B0", -0.3f, 0, 0}, {"B0", 0.3f, 0, 0}, {"B0", -0.5f, 0, 0}, {"B0", 0.5f, 0, 0},
                 {"B1", 0, 0, 5}, {"B1", 0, 0, -5}}},
      {2007, 3, {{"B2", 0, 0, 0}, {"B2", -0.3f, 0, 0}, {"B2", 0.3f, 0, 0}, {"B1", 0, 0, 5}, {"B1", 0, 0, -5}}},
  };
  for (const VolleyCase& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + " level " + std::to_string(c.level));
    shots.clear();
    auto* w = Make<Game::MainWeapon>(c.kind, c.level);
    w->Shoot();
    // Stopping in the same frame leaves exactly one volley to compare, as no frame runs in
    // between.
    w->StopShoot();
    // Fatal on a mismatch, because the loop below indexes both lists by the same i.
    ASSERT_EQ(shots.size(), c.shots.size());
    for (std::size_t i = 0; i < shots.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(shots[i].name, c.shots[i].name);
      EXPECT_NEAR(shots[i].x, c.shots[i].x, 1e-5f);
      EXPECT_NEAR(shots[i].y, c.shots[i].y, 1e-5f);
      EXPECT_NEAR(shots[i].angle, c.shots[i].angle, 1e-3f);
    }
    engine::Destroy(w->gameObject());
  }
}

// ---- Waves, rings and their guards ----

TEST_F(WeaponTest, Wave2005OfSevenPairsThenAHoldAndOneAtATime) {
  auto* w = Make<Game::MainWeapon_2005>(2005, 4, 0.2f);  // 0.14 s interval: shorter than the wave
  w->Shoot();
  const std::int64_t start = engine::Time::frameCount();
  std::vector<float> pairs;
  // At level 4 only the wave fires B3, so the name separates its shots from the regular volleys
  // that go on beside it.
  for (const Shot& s : shots)
    if (s.name == "B3") pairs.push_back(s.angle);
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_NEAR(pairs[0], 28, 1e-3);
  EXPECT_NEAR(pairs[1], -28, 1e-3);
  // The flag stays up through the wave and its hold; a volley that finds it set does not start
  // another wave.
  EXPECT_TRUE(w->IsWave1Shoot);
  Frames(72);  // 7 steps of 0.1 s (6 frames each) and the 0.5 s hold (30 frames) = 1.2 s
  std::vector<Shot> wave;
  for (const Shot& s : shots)
    if (s.name == "B3") wave.push_back(s);
  // One wave only although volleys went on: 7 pairs from ±28 down to ±4, then (after the
  // hold) the next wave starts at the next volley.
  ASSERT_GE(wave.size(), 14u);
  for (int i = 0; i < 7; ++i) {
    // Each step adds two shots, so index 2i is the first bullet of pair i. Its angle runs from 4 ×
    // 7 = 28 down to 4 × 1 = 4.
    EXPECT_EQ(wave[static_cast<std::size_t>(2 * i)].frame, start + 6 * i);
    EXPECT_NEAR(wave[static_cast<std::size_t>(2 * i)].angle, 4.0f * static_cast<float>(7 - i), 1e-3);
  }
  EXPECT_GT(VolleyFrames().size(), 5u) << "the volleys went on during the wave";
  EXPECT_EQ(wave.size(), 14u) << "no second wave inside the first one's 0.7 s + 0.5 s";
  EXPECT_FALSE(w->IsWave1Shoot);
  // The 0.14 s wait takes 9 frames and the by-level loop adds one, so volleys come every 10
  // frames. The one at 70 still meets the hold, which ends at 72; the one at 80 is reached here.
  Frames(8);
  EXPECT_TRUE(w->IsWave1Shoot) << "the next volley after the hold starts the next wave";
}

TEST_F(WeaponTest, WavesOutliveStopShoot) {
  // The long interval keeps a second volley out of the 80 frames, so each B3 counted belongs to
  // the first wave, which needs 72 frames with its hold.
  auto* w = Make<Game::MainWeapon_2005>(2005, 4, 10.0f);
  w->Shoot();
  w->StopShoot();
  Frames(80);
  int wave = 0;
  for (const Shot& s : shots) wave += s.name == "B3";
  EXPECT_EQ(wave, 14);
  EXPECT_FALSE(w->IsWave1Shoot);
}

TEST_F(WeaponTest, Level5Of2005SweepsFourteenPairsAndRingsOneSecondLater) {
  auto* w = Make<Game::MainWeapon_2005>(2005, 5, 10.0f);
  w->Shoot();
  const std::int64_t start = engine::Time::frameCount();
  Frames(150);
  std::vector<Shot> sweep, ring;
  for (const Shot& s : shots) {
    if (s.name == "B3") sweep.push_back(s);
    if (s.name == "B4") ring.push_back(s);
  }
  ASSERT_EQ(sweep.size(), 28u);
  // The sweep climbs to 7 and returns to 1, giving angles of 0, 4, … 28, … 4. Its 14 steps of 6
  // frames take 84 frames, so the ring at frame 60 fires while it is still running.
  const int index[14] = {0, 1, 2, 3, 4, 5, 6, 7, 6, 5, 4, 3, 2, 1};
  for (int k = 0; k < 14; ++k) {
    EXPECT_NEAR(std::fabs(sweep[static_cast<std::size_t>(2 * k)].angle), 4.0f * static_cast<float>(index[k]), 1e-3);
    EXPECT_EQ(sweep[static_cast<std::size_t>(2 * k)].frame, start + 6 * k);
  }
  ASSERT_EQ(ring.size(), 36u);
  EXPECT_EQ(ring.front().frame, start + 60);
  // 10j + 30 + r for some whole r in 0..359.
  float r = ring[0].angle - 30.0f;
  for (std::size_t j = 0; j < ring.size(); ++j) {
    // std::fmod keeps the sign of its first argument, so 720 is added to make negative angles
    // positive before folding.
    float expect = std::fmod(10.0f * static_cast<float>(j) + 30.0f + r + 720.0f, 360.0f);
    float got = std::fmod(ring[j].angle + 720.0f, 360.0f);
    // The half-degree shift handles the seam at 360: a difference of 359.995 becomes 360.495,
    // folds to 0.495 and passes as close to 0.5.
    EXPECT_NEAR(std::fmod(std::fabs(expect - got) + 0.5f, 360.0f), 0.5f, 1e-2) << j;
  }
  EXPECT_NEAR(std::fmod(r + 720.0f, 1.0f), 0.0f, 1e-2) << "a whole start angle";
}

TEST_F(WeaponTest, Wave2007OfCountTenIsTwentyPairsFromFiftyAndTurned) {
  auto* w = Make<Game::MainWeapon_2007>(2007, 4, 10.0f);
  w->Shoot();
  Frames(80);
  std::vector<Shot> wave;
  for (const Shot& s : shots)
    if (s.name == "B0") wave.push_back(s);
  ASSERT_EQ(wave.size(), 40u);
  for (int k = 0; k < 20; ++k) {
    // Folds the step number at 10: pair 10 is the narrowest at 50 - 15 = 35 degrees, pair 11 is
    // back at 36.5 and pair 19 ends at 48.5.
    const int i = k <= 10 ? k : 20 - k;
    EXPECT_NEAR(wave[static_cast<std::size_t>(2 * k)].angle, 50.0f - 1.5f * static_cast<float>(i), 1e-3) << k;
    EXPECT_NEAR(wave[static_cast<std::size_t>(2 * k + 1)].angle, -(50.0f - 1.5f * static_cast<float>(i)), 1e-3) << k;
    EXPECT_EQ(wave[static_cast<std::size_t>(2 * k)].frame, wave[0].frame + 3 * k);
  }
}

TEST_F(WeaponTest, Level5Of2006RefusesASecondWaveIIWhileTheFirstRuns) {
  auto* w = Make<Game::MainWeapon_2006>(2006, 4, 10.0f);
  w->Shoot();
  EXPECT_TRUE(w->IsWave2Shoot);
  Frames(6);
  w->ChangeLevel(5);
  // Cleared after the level change, so the B4 count below sees only what the second Shoot fires at
  // once.
  shots.clear();
  w->Shoot();  // the level-5 volley: WaveShoot starts, WaveShootII is refused
  EXPECT_TRUE(w->IsWave1Shoot);
  int zeros = 0;
  for (const Shot& s : shots)
    if (s.name == "B4" && std::fabs(s.angle) < 1e-3f) ++zeros;
  EXPECT_EQ(zeros, 0) << "a second WaveShootII would fire its two bullets at 0 now";
  // Destroying the weapon ends its waves.
  engine::Destroy(w->gameObject());
  engine_.Frame();
  shots.clear();
  Frames(60);
  EXPECT_TRUE(shots.empty());
}

// ---- The beam ----

TEST_F(WeaponTest, BeamShowsTheLevelAndIsHiddenByStopAndShownAgainByShoot) {
  auto* w = Make<Game::MainWeapon_2003>(2003, 2, 0.5f);
  auto beamShown = [&](int i) {
    return w->baseBullets[static_cast<std::size_t>(i)].bullet->gameObject()->activeSelf();
  };
  w->Shoot();
  EXPECT_TRUE(beamShown(1));
  auto* laser = dynamic_cast<Laser*>(w->baseBullets[1].bullet.Get());
  ASSERT_NE(laser, nullptr);
  EXPECT_FLOAT_EQ(laser->Power, 100.0f);
  // The beam takes the level-scaled interval as its damage rate: 0.5 × 0.85 = 0.425 at level 2.
  // Its Power is the damageNow of 100 set in Make.
  EXPECT_FLOAT_EQ(laser->damageRate, 0.5f * 0.85f);
  // A level change within one interval, then StopShoot: no beam stays lit.
  w->ChangeLevel(3);
  w->StopShoot();
  // Checks all five slots, since the beam of level 2 could stay lit as well as that of level 3.
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(beamShown(i)) << i;
  // A restart at an unchanged level shows the beam of the level at once.
  w->Shoot();
  EXPECT_TRUE(beamShown(2));
  EXPECT_FALSE(beamShown(1));
}

// ---- Bad templates ----

TEST_F(WeaponTest, MissingTemplatesAndComponentsAreLoggedOnceAndSkipped) {
  engine::RecordingLogSink log;
  auto* w = Make<Game::MainWeapon_2004>(2004, 5);
  // A 2004 volley at level 5 draws on slots 4, 3 and 2. Two are now gone and the third has no
  // bullet, so nothing can fire, and the expected count is one error per slot however many volleys
  // run.
  w->baseBullets.resize(3);          // B3 and B4 missing
  w->baseBullets[2].path = "WeaponTest/Bare";  // no BaseBullet
  w->Shoot();
  Frames(100);
  EXPECT_TRUE(shots.empty());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 3u);

  auto* wave = Make<Game::MainWeapon_2007>(2007, 4, 10.0f);
  wave->baseBullets[0].path = "WeaponTest/Plain";  // no WaveIIBullet
  log.Clear();
  shots.clear();
  wave->Shoot();
  // Long enough for all 20 steps of 3 frames, yet one error is expected. The 2004 weapon above is
  // still shooting, but its three slots were already reported and add nothing.
  Frames(60);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

TEST_F(WeaponTest, FireSingleCircleFiresOneRingWithTheWeaponsPower) {
  auto* w = engine::GameObject::Create("Ring")->AddComponent<Game::FireSingleCircle>();
  w->usingBullet.path = "WeaponTest/Plain";
  // Power and damageNow differ on purpose, so the last check shows that the bullets take Power.
  w->Power = 7;
  w->damageNow = 99;
  w->Shoot();
  ASSERT_EQ(shots.size(), 36u);
  for (std::size_t i = 0; i < shots.size(); ++i) {
    float expect = 10.0f * static_cast<float>(i) + 30.0f;
    // Matches the signed form of the recorded angle: bullet 35 is at 380 degrees, which becomes
    // 20.
    if (expect > 180.0f) expect -= 360.0f;
    EXPECT_NEAR(shots[i].angle, expect, 1e-2) << i;
  }
  const auto* list = pool->FindList("WeaponTest/Plain");
  ASSERT_NE(list, nullptr);
  for (engine::GameObject* go : list->Spawned()) EXPECT_FLOAT_EQ(go->GetComponent<Game::BaseBullet>()->Power, 7.0f);
}

}  // namespace
