// The second weapons: the eight patterns in frames at levels 1 and 5 (bullets, their kinds,
// places, angles and waits), restarts, and the controller's set-up, levels and shell rule.

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "framework/util/pool.hpp"
#include "game/battle/bullets/player_bullets.hpp"
#include "game/battle/event_manager.hpp"
#include "game/battle/second_weapons/second_weapons.hpp"
#include "game/battle/weapons/weapon_controller.hpp"
#include "game/battle/weapons/weapon_templates.hpp"
#include "tests/game/battle/battle_fixture.hpp"

namespace {

// One bullet as it was handed out: the frame, the recorder's name, the place and the signed angle.
struct Shot {
  std::int64_t frame;
  std::string kind;
  float x, y, angle;
};
// Shared by the recorders, which are built from templates and hold no link to the fixture. Shots
// are appended in time order. The fixture clears the list around each test, and a test that runs
// several weapons clears it in between, since the checks index from 0.
std::vector<Shot> shots;

// Turns an angle above 180° into its negative twin, so 310° is read as -50° and mirrored bullets
// compare as plus and minus.
float SignedZ(const engine::Transform& t) {
  float z = t.rotation().EulerAngles().z;
  if (z > 180.0f) z -= 360.0f;
  return z;
}

// A bullet of kind K that records where and when it is handed out.
template <class K>
class Recording : public K {
 public:
  // Static because the template builds the component without arguments. There is one name per
  // bullet class K, so registering the same K under two kinds would leave both with the later
  // name.
  static inline std::string name;

 protected:
  void OnEnable() override {
    // The base class goes first, then place and angle are read while the bullet is being enabled,
    // before it has flown. A pooled bullet that is handed out again is enabled again and so counts
    // as a new shot.
    K::OnEnable();
    const engine::Vector3 p = this->transform()->position();
    shots.push_back({engine::Time::frameCount(), name, p.x, p.y, SignedZ(*this->transform())});
  }
};

template <class K>
void RegisterRecording(const std::string& kind) {
  Recording<K>::name = kind;
  const std::string path = "SecondTest/" + kind;
  // The fixture's constructor comes here for each test, so a path that is already registered is
  // left alone.
  if (!engine::Templates::Contains(path))
    engine::Templates::Register(path, [](engine::GameObject& root) { root.AddComponent<Recording<K>>(); });
}

// Where a bullet has to appear and at which angle. The weapons under test stand at the origin, so
// their offsets can be compared with world positions directly.
struct Expect {
  float x, y, angle;
};

// Frame counts are for the 1/60 s step. A cycle has one volley more than it has gaps: kind 3005
// lists 7 gaps, fires 8 pairs and so has 16 bullets in a cycle.
struct PatternCase {
  int kind;
  int level;
  std::string bullet;           // the recording kind its bullets carry
  std::vector<Expect> first;    // the first volley (the shots of the call to Shoot)
  std::vector<int> volleyGaps;  // frames between the volleys of one cycle
  int cycle;                    // frames from one cycle's first shot to the next one's
  int perCycle;                 // bullets in one cycle
};

class SecondWeaponPatternTest : public ::testing::Test {
 protected:
  // The engine is a member and is already running when this body creates the pool's object. Weapon
  // templates and recorders have to be registered before Make instantiates and fires a weapon.
  SecondWeaponPatternTest() {
    Game::RegisterWeaponTemplates();
    RegisterRecording<Game::SecondBullet_1>("SecondBullet_1");
    RegisterRecording<Game::TraceBullet>("TraceBullet");
    RegisterRecording<Game::SecondBullet_3>("SecondBullet_3");
    RegisterRecording<Game::SecondBullet_4>("SecondBullet_4");
    RegisterRecording<Game::Bullet>("Bullet");
    RegisterRecording<Game::SecondBullet_6>("SecondBullet_6");
    engine::GameObject::Create("BulletPool")->AddComponent<TevraUtility::BulletPool>();
    shots.clear();
  }
  ~SecondWeaponPatternTest() override { shots.clear(); }

  // Points the weapon's bullet slots at a recorder, leaving the pattern itself as it is. The
  // interval is set before ChangeLevel, because that call works out the interval in use from it:
  // 0.5 s at level 5 becomes 0.25 s, or 15 frames.
  Game::Weapon* Make(int kind, int level, const std::string& bullet, float interval = 0.5f) {
    engine::GameObject* go = engine::Instantiate(Game::SecondWeaponTemplatePath(kind));
    auto* w = go->GetComponent<Game::Weapon>();
    for (auto& slot : w->baseBullets) slot.path = "SecondTest/" + bullet;
    w->ShootInterval = interval;
    w->damageNow = 100;
    w->ChangeLevel(level);
    return w;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_.Frame();
  }
  // The frames in which something was fired, each once. Shots stand in time order, so comparing
  // with the last entry is enough to merge a volley.
  static std::vector<std::int64_t> VolleyFrames() {
    std::vector<std::int64_t> out;
    for (const Shot& s : shots)
      if (out.empty() || out.back() != s.frame) out.push_back(s.frame);
    return out;
  }

  engine::Engine engine_;
};

// The positive angle comes before its mirror, and this order matters: shots are compared with the
// list index by index.
std::vector<Expect> Pairs(std::initializer_list<float> angles) {
  std::vector<Expect> out;
  for (float a : angles) {
    out.push_back({0, 0, a});
    out.push_back({0, 0, -a});
  }
  return out;
}

// Volley j of kind 3007, with two bullets around each of six directions. For j = 1 the direction
// 30° gives 26° and 34°; for j = 0 the two coincide, so twelve bullets leave along six lines.
std::vector<Expect> Volley7(int j) {
  std::vector<Expect> out;
  for (float a : {30.0f, 90.0f, 150.0f, 210.0f, 270.0f, 330.0f}) {
    out.push_back({0, 0, a - 4.0f * static_cast<float>(j)});
    out.push_back({0, 0, a + 4.0f * static_cast<float>(j)});
  }
  return out;
}

// Brings an angle into the range above -180° up to 180°, so that a table value of 330° matches a
// recorded -30°. The 720 keeps the argument of fmod positive for the negative angles used here.
float Norm(float a) {
  a = std::fmod(a + 720.0f, 360.0f);
  return a > 180.0f ? a - 360.0f : a;
}

TEST_F(SecondWeaponPatternTest, EachPatternAtLevelsOneAndFiveInFrames) {
  // At the 1/60 s step with ShootInterval 0.5 s: I is 30 frames at level 1 (factor 1) and 15
  // at level 5 (factor 0.5). Extra waits: 3003 0.4f − 0.08f·L (0.32 s: 20 frames; at level 5
  // 2.98e-8 s: the next frame), 3006 and 3007 3 − 0.2·L (2.8 s: 168 frames; 2 s: 120), 3008
  // 2 − 0.2·L (1.8 s: 108; 1 s: 60). Steps: 0.1 s 6 frames, 0.02 s 2, 0.04 s 3, 0.05 s 3.
  const std::vector<Expect> side = {{-0.5f, -0.3f, 0}, {0.5f, -0.3f, 0}};
  // Six bullets that all start on the weapon at angle 0; they spread out only through their later
  // motion, which has a test of its own.
  std::vector<Expect> six(6, Expect{0, 0, 0});
  // One volley of five bullets; three such volleys make the 15 of a cycle.
  std::vector<Expect> eight = {{0, 1, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {1, 0, 0}, {-1, 0, 0}};
  // Round brackets mean count and value: gaps5 is seven gaps of 6 frames each.
  const std::vector<int> gaps5(7, 6), gaps6(17, 2), gaps7(7, 3), gaps8(2, 3);
  // The cycle lengths are written as sums: the steps, then the extra wait if there is one, then
  // the interval. The last volley is followed by a step too, so 3007 has 8 · 3 = 24 frames
  // although its seven gaps make 21. At level 1 that gives 24 + 168 + 30 = 222.
  const std::vector<PatternCase> cases = {
      {3001, 1, "SecondBullet_1", {{-0.5f, -0.3f, 50}, {0.5f, -0.3f, -50}}, {}, 30, 2},
      {3001, 5, "SecondBullet_1", {{-0.5f, -0.3f, 50}, {0.5f, -0.3f, -50}}, {}, 15, 2},
      {3002, 1, "TraceBullet", side, {}, 30, 2},
      {3002, 5, "TraceBullet", side, {}, 15, 2},
      {3003, 1, "SecondBullet_3", six, {}, 20 + 30, 6},
      {3003, 5, "SecondBullet_3", six, {}, 1 + 15, 6},
      {3004, 1, "SecondBullet_4", side, {}, 30, 2},
      {3004, 5, "SecondBullet_4", side, {}, 15, 2},
      {3005, 1, "Bullet", Pairs({32}), gaps5, 48 + 30, 16},
      {3005, 5, "Bullet", Pairs({32}), gaps5, 48 + 15, 16},
      {3006, 1, "SecondBullet_6", Pairs({0}), gaps6, 36 + 168 + 30, 36},
      {3006, 5, "SecondBullet_6", Pairs({0}), gaps6, 36 + 120 + 15, 36},
      {3007, 1, "SecondBullet_1", Volley7(0), gaps7, 24 + 168 + 30, 96},
      {3007, 5, "SecondBullet_1", Volley7(0), gaps7, 24 + 120 + 15, 96},
      {3008, 1, "Bullet", eight, gaps8, 9 + 108 + 30, 15},
      {3008, 5, "Bullet", eight, gaps8, 9 + 60 + 15, 15},
  };
  for (const PatternCase& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + " level " + std::to_string(c.level));
    shots.clear();
    Game::Weapon* w = Make(c.kind, c.level, c.bullet);
    // Taken before Shoot, which fires the first volley at once, so the cycle is counted from that
    // volley's own frame.
    const std::int64_t start = engine::Time::frameCount();
    w->Shoot();
    // Fatal on a mismatch, because the loop below indexes the shots by the expected list.
    ASSERT_EQ(shots.size(), c.first.size()) << "the first volley fires inside Shoot";
    for (std::size_t i = 0; i < c.first.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(shots[i].kind, c.bullet);
      EXPECT_NEAR(shots[i].x, c.first[i].x, 1e-5f);
      EXPECT_NEAR(shots[i].y, c.first[i].y, 1e-5f);
      EXPECT_NEAR(Norm(shots[i].angle), Norm(c.first[i].angle), 1e-3f);
    }
    // One frame more than the cycle, so that the first volley of the next cycle is recorded as
    // well. The filter on the frame number then keeps that volley out of the count per cycle.
    Frames(c.cycle + 1);
    std::vector<Shot> cycle;
    for (const Shot& s : shots)
      if (s.frame < start + c.cycle) cycle.push_back(s);
    EXPECT_EQ(static_cast<int>(cycle.size()), c.perCycle);
    const auto volleys = VolleyFrames();
    ASSERT_GT(volleys.size(), c.volleyGaps.size());
    for (std::size_t i = 0; i < c.volleyGaps.size(); ++i) EXPECT_EQ(volleys[i + 1] - volleys[i], c.volleyGaps[i]) << i;
    // With n gaps the cycle's volleys have the indices 0 to n, so index n + 1 is the start of the
    // next cycle. For 3005 at level 1 that is volley 8, 78 frames after the start.
    EXPECT_EQ(volleys[c.volleyGaps.size() + 1] - start, c.cycle) << "the next cycle begins";
    // The old weapon must not fire into the next case's list. Destruction takes effect with the
    // frame that follows.
    w->StopShoot();
    engine::Destroy(w->gameObject());
    engine_.Frame();
  }
}

TEST_F(SecondWeaponPatternTest, SweepsAndVolleysFollowTheirAngleTables) {
  // 3005: eight pairs closing from ±32° to ±4°.
  Game::Weapon* five = Make(3005, 1, "Bullet", 10.0f);
  five->Shoot();
  // The last pair comes 42 frames after the first, and the interval of 10 s keeps a second cycle
  // out, so exactly 16 shots are there.
  Frames(50);
  ASSERT_EQ(shots.size(), 16u);
  // Even indices hold the positive half of each pair: shot 0 is at 32°, shot 14 at 4°.
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(shots[static_cast<std::size_t>(2 * i)].angle, 4.0f * static_cast<float>(8 - i), 1e-3f);
  engine::Destroy(five->gameObject());
  // 3006: out to ±90° and back to ±10°, the first pair both at 0°.
  shots.clear();
  Game::Weapon* six = Make(3006, 1, "SecondBullet_6", 10.0f);
  six->Shoot();
  Frames(40);
  ASSERT_EQ(shots.size(), 36u);
  // In tens of degrees: the sweep peaks at k = 9 with 90° and turns back without repeating the
  // peak.
  const int sweep[18] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 8, 7, 6, 5, 4, 3, 2, 1};
  for (int k = 0; k < 18; ++k) {
    EXPECT_NEAR(shots[static_cast<std::size_t>(2 * k)].angle, 10.0f * static_cast<float>(sweep[k]), 1e-3f) << k;
    EXPECT_NEAR(shots[static_cast<std::size_t>(2 * k + 1)].angle, -10.0f * static_cast<float>(sweep[k]), 1e-3f) << k;
  }
  engine::Destroy(six->gameObject());
  // 3007: volley j at A − 4j and A + 4j.
  shots.clear();
  Game::Weapon* seven = Make(3007, 1, "SecondBullet_1", 10.0f);
  seven->Shoot();
  Frames(30);
  ASSERT_EQ(shots.size(), 96u);
  // Shots lie volley after volley, twelve at a time. Shot 24 is the first of volley 2 and stands
  // at 30 - 8 = 22°.
  for (int j = 0; j < 8; ++j) {
    const std::vector<Expect> volley = Volley7(j);
    for (std::size_t i = 0; i < 12; ++i)
      EXPECT_NEAR(Norm(shots[static_cast<std::size_t>(j) * 12 + i].angle), Norm(volley[i].angle), 1e-3f) << j << " " << i;
  }
}

TEST_F(SecondWeaponPatternTest, ShootTwiceRestartsAtTheFirstVolleyAndStopLetsBulletsFlyOn) {
  Game::Weapon* w = Make(3005, 1, "Bullet", 10.0f);
  w->Shoot();
  // Pairs leave at frames 0, 6 and 12, so the fourth one is still to come.
  Frames(13);  // three pairs
  ASSERT_EQ(shots.size(), 6u);
  w->Shoot();
  ASSERT_EQ(shots.size(), 8u);
  // Had the old loop gone on, the next pair would have been the fourth, at 20°.
  EXPECT_NEAR(shots[6].angle, 32.0f, 1e-3f) << "the pattern starts again";
  w->StopShoot();
  // Long enough for several more pairs if either loop were still alive.
  Frames(60);
  EXPECT_EQ(shots.size(), 8u);
  EXPECT_EQ(TevraUtility::BulletPool::Ins()->spawnedCount(), 8u) << "bullets already fired fly on";
}

TEST_F(SecondWeaponPatternTest, TheMotionStartersSendBulletsWhereThePatternSays) {
  // Real templates: 3003 throws to the offsets and their mirrors; 3004 swings 1.5 inwards.
  engine::GameObject* go = engine::Instantiate(Game::SecondWeaponTemplatePath(3003));
  auto* w = go->GetComponent<Game::Weapon>();
  w->ShootInterval = 10.0f;
  w->ChangeLevel(1);
  w->Shoot();
  // The throw takes 12 frames at 60 a second; the extra one lets the bullets arrive and go over to
  // straight flight.
  Frames(13);  // the 0.2 s throw
  std::vector<engine::Vector3> at;
  // If the pool has no list for this path, nothing is collected and the count check below fails
  // the test.
  if (const auto* list = TevraUtility::BulletPool::Ins()->FindList(Game::SecondBulletTemplatePath(3003, 0)))
    for (engine::GameObject* b : list->Spawned()) {
      at.push_back(b->transform()->position());
      EXPECT_TRUE(b->GetComponent<Game::SecondBullet_3>()->straightFlight());
    }
  // Thrown, then straight on at 10 units a second: y has moved on by the frame after arriving.
  ASSERT_EQ(at.size(), 6u);
  // Sorted from left to right so that the places can be compared with the table whatever order the
  // pool lists them in.
  std::sort(at.begin(), at.end(), [](const engine::Vector3& a, const engine::Vector3& b) { return a.x < b.x; });
  const float xs[6] = {-1.5f, -1.0f, -0.5f, 0.5f, 1.0f, 1.5f};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(at[static_cast<std::size_t>(i)].x, xs[i], 1e-4f) << i;
  engine::Destroy(go);
}

// ---- The controller in battle ----

class SecondWeaponControllerTest : public battletest::BattleTest {
 protected:
  void SetUp() override {
    StartBattle(1);
    UntilPlay();
  }
  // The least a controller needs to set up a weapon. The rate ends up as the weapon's interval in
  // seconds, and a test picks the kind of weapon through the id.
  static std::shared_ptr<SecondWeaponData> Row(int id, float fireRate = 0.5f) {
    auto data = std::make_shared<SecondWeaponData>();
    data->Id = id;
    data->Level = 1;
    data->FireRate = fireRate;
    data->Harm = 40;
    return data;
  }
  static std::shared_ptr<ArmorData> Armour(int id, float value = 0.5f) {
    auto a = std::make_shared<ArmorData>();
    a->Id = id;
    a->BuffVal = value;
    return a;
  }
  // A controller on an object of its own, away from the plane, so that it starts without a weapon
  // and the battle's own loadout stays untouched.
  Game::SecondWeaponController* Rig() {
    return engine::GameObject::Create("Rig")->AddComponent<Game::SecondWeaponController>();
  }
};

TEST_F(SecondWeaponControllerTest, ThePlaneCarriesTheSecondWeaponOfItsLoadoutAndFiresIt) {
  Game::SecondWeaponController* second = Plane().weaponController->secondWeaponController();
  ASSERT_NE(second, nullptr);
  Game::Weapon* w = second->secondWeapon();
  ASSERT_NE(w, nullptr);
  // The cast checks the class that was really created, not just that some weapon exists.
  EXPECT_NE(dynamic_cast<Game::SecondWeapon_1*>(w), nullptr) << "second weapon 4001 is of kind 3001";
  EXPECT_EQ(w->Level, 1);
  EXPECT_EQ(w->transform()->parent(), Plane().transform());
  Frames(3);  // the plane starts its guns once the battle is in Play
  EXPECT_TRUE(w->IsShooting());
  Frames(5);
  const auto* list = TevraUtility::BulletPool::Ins()->FindList(Game::SecondBulletTemplatePath(3001, 0));
  ASSERT_NE(list, nullptr);
  EXPECT_GT(list->spawnedCount(), 0u);
  EXPECT_EQ(Plane().weaponController->SecondLevel(), 1);
}

TEST_F(SecondWeaponControllerTest, LevelsStartAtOneAndClampAndNoOpsCallNothing) {
  // A new weapon ends at level 1 whether the change passed in is -1 or 1, because the lower limit
  // catches the first.
  for (int change : {-1, 1}) {
    Game::SecondWeaponController* rig = Rig();
    rig->InitWeapon(Row(4007, 0.4f), change, false);
    Game::Weapon* w = rig->secondWeapon();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Level, 1);
    EXPECT_FLOAT_EQ(w->shootIntervalNow, 0.4f);
    EXPECT_FALSE(w->IsShooting());
    // 123 is a marker: recomputing the interval would overwrite it, so finding it again shows that
    // the call did nothing.
    w->shootIntervalNow = 123.0f;  // a clamped no-op recomputes nothing
    rig->ChangeWeaponLevel(-1);
    rig->ChangeWeaponLevel(0);
    EXPECT_FLOAT_EQ(w->shootIntervalNow, 123.0f);
    // Clamped from 11 to 5, where the factor 0.5 turns the interval of 0.4 s into 0.2 s.
    rig->ChangeWeaponLevel(10);
    EXPECT_EQ(w->Level, 5);
    EXPECT_FLOAT_EQ(w->shootIntervalNow, 0.2f);
    w->shootIntervalNow = 123.0f;
    rig->ChangeWeaponLevel(1);
    EXPECT_FLOAT_EQ(w->shootIntervalNow, 123.0f);
    rig->ChangeWeaponLevel(-10);
    EXPECT_EQ(w->Level, 1);
  }
}

TEST_F(SecondWeaponControllerTest, ANewWeaponReplacesTheOldOneWhoseBulletsFlyOn) {
  Game::SecondWeaponController* rig = Rig();
  rig->InitWeapon(Row(4001), 1, true);
  // A tracking reference, which turns false once the weapon is destroyed; a raw pointer could not
  // be asked that after the frame below.
  engine::Ref<Game::Weapon> old(rig->secondWeapon());
  ASSERT_TRUE(old);
  EXPECT_TRUE(old->IsShooting());
  const auto* list = TevraUtility::BulletPool::Ins()->FindList(Game::SecondBulletTemplatePath(3001, 0));
  ASSERT_NE(list, nullptr);
  const std::size_t flying = list->spawnedCount();
  rig->InitWeapon(Row(4005), 1, true);
  EXPECT_FALSE(old->IsShooting()) << "stopped before it is destroyed";
  Frame();
  EXPECT_FALSE(old);
  EXPECT_NE(dynamic_cast<Game::SecondWeapon_5*>(rig->secondWeapon()), nullptr);
  // The plane's own second weapon draws from the same list, so the number may grow meanwhile; it
  // must not fall below what was flying at the swap.
  EXPECT_GE(list->spawnedCount(), flying);
}

TEST_F(SecondWeaponControllerTest, OnlyTheSecondWeaponsShellKindMovesItsRate) {
  Game::Weapon* w = Plane().weaponController->secondWeaponController()->secondWeapon();
  ASSERT_NE(w, nullptr);
  // The test rests on 2004 being the armour kind that speeds up the second weapon, so this is
  // checked first.
  ASSERT_EQ(Armour(2004)->BuffType(), ArmorBuffType::SecondWeaponShootRateUp);
  for (int other : {2002, 2003}) {
    // The event's arguments are positional: whether the shell is on, then its armour.
    Game::EventManager::PlayerShellEnabled.Trigger(std::vector<std::any>{true, Armour(other)});
    EXPECT_FLOAT_EQ(w->BuffUpRate, 1.0f) << other;
  }
  // The matching armour hands its BuffVal of 0.5 over as the rate.
  Game::EventManager::PlayerShellEnabled.Trigger(std::vector<std::any>{true, Armour(2004)});
  EXPECT_FLOAT_EQ(w->BuffUpRate, 0.5f);
  // The end of a shell puts the rate back to 1 even with armour of another kind, unlike the start,
  // where the kind decides.
  Game::EventManager::PlayerShellEnabled.Trigger(std::vector<std::any>{false, Armour(2002)});
  EXPECT_FLOAT_EQ(w->BuffUpRate, 1.0f);
}

TEST_F(SecondWeaponControllerTest, AKindWithoutATemplateLeavesNoWeaponWithOneLogLine) {
  Game::SecondWeaponController* rig = Rig();
  auto stray = Row(4999);
  ASSERT_EQ(stray->WeaponType(), WeaponType::Other);
  // Earlier lines are dropped so that the count of one covers InitWeapon alone.
  log_.Clear();
  rig->InitWeapon(stray, -1, true);
  EXPECT_EQ(rig->secondWeapon(), nullptr);
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 1u);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "no weapon template for kind 9999"));
  // Without a weapon these calls have to pass without effect, and the level reads 0.
  rig->StartShoot();
  rig->ChangeWeaponLevel(2);
  rig->ChangeUsingWeaponDamageAndShootRate(0.1f, 0.1f);
  rig->StopShoot();
  EXPECT_EQ(rig->Level(), 0);
}

TEST_F(SecondWeaponControllerTest, TheEndlessBuffChangesDamageAndInterval) {
  Game::Weapon* w = Plane().weaponController->secondWeaponController()->secondWeapon();
  ASSERT_NE(w, nullptr);
  w->damageNow = 100;
  w->ShootInterval = 1.0f;
  // Damage rises by a tenth, from 100 to 110, and the interval shrinks by a fifth, from 1 s to 0.8
  // s. The interval in use follows at once; at level 1 its factor is 1, so both read 0.8.
  Plane().UpSecondWeaponDamageAndShootRate(0.1f, 0.2f);
  EXPECT_EQ(w->damageNow, 110);
  EXPECT_FLOAT_EQ(w->ShootInterval, 0.8f);
  EXPECT_FLOAT_EQ(w->shootIntervalNow, 0.8f);
}

}  // namespace

namespace {

class PreviewRigTest : public battletest::BattleTest {
 protected:
  void SetUp() override {
    StartBattle(1);
    UntilPlay();
  }
};

TEST_F(PreviewRigTest, InitAllWeaponWithRunFiresTheFirstVolleysTwiceInOneFrame) {
  // The previews' call: each controller starts its gun, then StartShoot restarts every loop.
  auto* rig = engine::GameObject::Create("Preview")->AddComponent<Game::WeaponController>();
  // A path from which nothing has been spawned may have no list yet, which counts as zero.
  auto count = [](const std::string& path) {
    const auto* list = TevraUtility::BulletPool::Ins()->FindList(path);
    return list ? list->spawnedCount() : 0u;
  };
  // The battle's plane may already have bullets in these lists, so the test compares differences.
  // No frame runs between the two readings, which leaves the preview's two starts as the source of
  // the growth.
  const std::size_t second = count(Game::SecondBulletTemplatePath(3001, 0));
  const std::size_t wings = count(Game::WingBulletTemplatePath(4001, 1));
  auto secondRow = std::make_shared<SecondWeaponData>();
  secondRow->Id = 4001;
  secondRow->FireRate = 0.5f;
  auto wingRow = std::make_shared<WingmanData>();
  wingRow->Id = 5001;
  wingRow->FireRate = 0.5f;
  rig->InitAllWeapon(nullptr, secondRow, wingRow, 1, true);
  EXPECT_EQ(rig->SecondLevel(), 1);
  EXPECT_EQ(rig->wingController()->wingLevel, 2);
  // InitWeapon fires one volley of two and StartShoot fires it again, since a restart begins at
  // the first volley without waiting for the interval.
  EXPECT_EQ(count(Game::SecondBulletTemplatePath(3001, 0)) - second, 4u) << "two volleys of two";
  EXPECT_EQ(count(Game::WingBulletTemplatePath(4001, 1)) - wings, 4u) << "two wings, two shots each";
}

}  // namespace
