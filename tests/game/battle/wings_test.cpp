// The wingmen: the patterns in frames, the templates' bullet kinds, and the controller's
// levels, following, flying away, display mode, shell rule and bad data.

#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "framework/util/pool.hpp"
#include "framework/util/test_scaffolds.hpp"
#include "game/battle/bullets/player_bullets.hpp"
#include "game/battle/event_manager.hpp"
#include "game/battle/second_weapons/second_weapons.hpp"
#include "game/battle/weapons/weapon_controller.hpp"
#include "game/battle/weapons/weapon_templates.hpp"
#include "game/battle/wings/wings.hpp"
#include "tests/game/battle/battle_fixture.hpp"

namespace {

// One record per enabled bullet, kept in firing order, because the pattern tests read shot k as
// step k of a sweep. The name tells which template slot fired, and the angle has already passed
// through Norm.
struct Shot {
  std::int64_t frame;
  std::string name;
  float x, y, angle;
};
std::vector<Shot> shots;

// Folds an angle into the range above -180 up to 180. The added 720 keeps std::fmod's result from
// going negative: -350 becomes 370, then 10. It also folds differences of angles, as the ring test
// needs.
float Norm(float a) {
  a = std::fmod(a + 720.0f, 360.0f);
  return a > 180.0f ? a - 360.0f : a;
}

// Wraps a bullet kind K so that a wing which fetches K still finds it while each hand-out is
// recorded. Members are reached through this-> because the base class depends on K.
template <class K>
class Recording : public K {
 protected:
  void OnEnable() override {
    K::OnEnable();
    const engine::Vector3 p = this->transform()->position();
    shots.push_back({engine::Time::frameCount(), this->gameObject()->name(), p.x, p.y,
                     Norm(this->transform()->rotation().EulerAngles().z)});
  }
};

void RegisterRecorders() {
  auto reg = [](const std::string& path, engine::TemplateBuilder builder) {
    if (!engine::Templates::Contains(path)) engine::Templates::Register(path, std::move(builder));
  };
  // Using and Fourth have the same component and differ only in name, which lets the kind 4005
  // test see which slot a shot came from.
  reg("WingTest/Using", [](engine::GameObject& r) { r.AddComponent<Recording<Game::Bullet>>(); });
  reg("WingTest/Fourth", [](engine::GameObject& r) { r.AddComponent<Recording<Game::Bullet>>(); });
  // For kind 4007, whose pattern fetches a WaveIIBullet, which a plain Bullet would not satisfy.
  reg("WingTest/Wave", [](engine::GameObject& r) { r.AddComponent<Recording<Game::WaveIIBullet>>(); });
}

class WingPatternTest : public ::testing::Test {
 protected:
  WingPatternTest() {
    Game::RegisterWeaponTemplates();
    RegisterRecorders();
    engine::GameObject::Create("BulletPool")->AddComponent<TevraUtility::BulletPool>();
    shots.clear();
  }
  ~WingPatternTest() override { shots.clear(); }

  // A wing of `kind` at the origin on `dir`, all of its templates recording as `bullet`.
  Game::Wing* Make(int kind, int level, Game::WingDirection dir, const std::string& bullet = "WingTest/Using",
                   float interval = 0.5f) {
    engine::GameObject* go = engine::Instantiate(Game::WingTemplatePath(kind));
    auto* w = go->GetComponent<Game::Wing>();
    // With the same recorder in every slot, a test sees the pattern's angles and times whichever
    // slot a level uses.
    for (auto& slot : w->baseBullets) slot.path = bullet;
    w->SetOffet({0, 0, 0}, true);
    w->SetDir(dir);
    w->ShootInterval = interval;
    w->damageNow = 100;
    // Comes last because the level turns ShootInterval into the interval in use; an interval set
    // afterwards would not reach the loop until the next level change.
    w->ChangeLevel(level);
    return w;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_.Frame();
  }

  engine::Engine engine_;
};

TEST_F(WingPatternTest, Wing1SweepsTwentyTwoShotsAsymmetricallyWithAWaitAfterEach) {
  // Interval 0.1 s at level 1: I is 6 frames.
  Game::Wing* w = Make(4001, 1, Game::WingDirection::Right, "WingTest/Using", 0.1f);
  const std::int64_t start = engine::Time::frameCount();
  w->Shoot();
  // The first shot falls at frame 0, so 22 waits of 6 frames end exactly on the first shot of the
  // next cycle at frame 132.
  Frames(22 * 6);
  ASSERT_EQ(shots.size(), 23u) << "22 shots and the next cycle's first";
  for (int k = 0; k < 22; ++k) {
    // The first 11 shots climb from -15 to 15 in steps of 3; the next 11 come back from 10 to -10
    // in steps of 2. Shot 10 is at 15 and shot 11 at 10.
    const float expect = k <= 10 ? 3.0f * static_cast<float>(k - 5) : 2.0f * static_cast<float>(5 - (k - 11));
    EXPECT_NEAR(shots[static_cast<std::size_t>(k)].angle, expect, 1e-3f) << k;
    EXPECT_EQ(shots[static_cast<std::size_t>(k)].frame, start + 6 * k) << k;
    EXPECT_NEAR(shots[static_cast<std::size_t>(k)].y, 0.5f, 1e-5f);
  }
  EXPECT_NEAR(shots[22].angle, -15.0f, 1e-3f);
}

TEST_F(WingPatternTest, Wing5FiresTheFourthTemplateAtEveryLevelAndItsPauseShrinks) {
  // Sixteen shots 0.1 s (6 frames) apart, then 0.4f − 0.08f·L (level 1: 0.32 s, 20 frames;
  // level 5: 2.98e-8 s, the next frame), then I (0.5 s: 30 frames; at level 5 15).
  struct Case {
    int level;
    Game::WingDirection dir;
    // Frames from a cycle's first shot to the first shot of the next one: 146 at level 1 and 112
    // at level 5.
    int cycle;
  };
  for (const Case& c : {Case{1, Game::WingDirection::Left, 96 + 20 + 30}, Case{5, Game::WingDirection::Right, 96 + 1 + 15}}) {
    SCOPED_TRACE(c.level);
    shots.clear();
    Game::Wing* w = Make(4005, c.level, c.dir);
    // Only slot 3 is replaced after Make, so a shot from another slot would carry the name Using
    // and fail the name check.
    w->baseBullets[3].path = "WingTest/Fourth";
    const std::int64_t start = engine::Time::frameCount();
    w->Shoot();
    Frames(c.cycle + 1);
    ASSERT_EQ(shots.size(), 17u);
    const float d = c.dir == Game::WingDirection::Left ? 1.0f : -1.0f;
    // Rises to 8 (32 degrees) and returns to 1. The closing 0 is left out because it is the first
    // shot of the next cycle, the seventeenth recorded.
    const int sweep[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 7, 6, 5, 4, 3, 2, 1};
    for (int k = 0; k < 16; ++k) {
      EXPECT_EQ(shots[static_cast<std::size_t>(k)].name, "Fourth");
      EXPECT_NEAR(shots[static_cast<std::size_t>(k)].angle, Norm(d * 4.0f * static_cast<float>(sweep[k])), 1e-3f) << k;
      EXPECT_EQ(shots[static_cast<std::size_t>(k)].frame, start + 6 * k);
    }
    EXPECT_EQ(shots[16].frame - start, c.cycle);
    engine::Destroy(w->gameObject());
    engine_.Frame();
  }
}

TEST_F(WingPatternTest, Wing5WithoutAFourthTemplateFiresNothingAndLogsOnce) {
  engine::RecordingLogSink log;
  Game::Wing* w = Make(4005, 3, Game::WingDirection::Left);
  // Leaves slots 0 to 2, so the fourth one, which the pattern uses at every level, is out of
  // range.
  w->baseBullets.resize(3);
  w->Shoot();
  Frames(200);
  // A second start must not log again: the error counts once for the weapon and not once per
  // Shoot.
  w->Shoot();
  EXPECT_TRUE(shots.empty());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

TEST_F(WingPatternTest, Wing4TurnsItsRingAnewEachTime) {
  Game::Wing* w = Make(4004, 5, Game::WingDirection::Left, "WingTest/Using", 0.2f);
  w->Shoot();
  // 3 s, then 0.4f − 0.4f (the next frame), then 0.1 s: 180 + 1 + 6 frames.
  Frames(187 + 187);
  ASSERT_EQ(shots.size(), 3u * 36u);
  std::vector<float> turns;
  for (int ring = 0; ring < 3; ++ring) {
    const std::size_t first = static_cast<std::size_t>(ring) * 36;
    EXPECT_EQ(shots[first].frame, shots[0].frame + 187 * ring);
    // Removes the ring's fixed 30 degrees, leaving the turn as a value from 0 up to 360.
    const float r = std::fmod(shots[first].angle - 30.0f + 720.0f, 360.0f);
    EXPECT_NEAR(r, std::round(r), 1e-2f) << "a whole turn";
    // Measured against the ring's own first bullet, so the 10-degree spacing is checked whatever
    // the turn. Norm absorbs the jump where the angles pass 180.
    for (std::size_t k = 0; k < 36; ++k)
      EXPECT_NEAR(Norm(shots[first + k].angle - shots[first].angle - 10.0f * static_cast<float>(k)), 0.0f, 1e-2f);
    turns.push_back(r);
  }
  // Two rings may get the same turn by chance, so the test fails only when all three agree.
  EXPECT_FALSE(turns[0] == turns[1] && turns[1] == turns[2]) << "a new random turn per ring";
}

TEST_F(WingPatternTest, SidesMirrorWhereThePatternSays) {
  struct Case {
    int kind;
    std::string bullet;
    std::vector<float> left, right;
  };
  // Kinds 4002 and 4003 change the sign of their angles with the side, while 4006 and 4007 fire
  // the same angles on both. Kind 4007 gets the wave recorder because of the component it fetches.
  const std::vector<Case> cases = {
      {4002, "WingTest/Using", {15, 5, -5}, {-15, -5, 5}},
      {4003, "WingTest/Using", {0, 10, 20, 30, 40, 50, 60}, {0, -10, -20, -30, -40, -50, -60}},
      {4006, "WingTest/Using", {30, 0, -30}, {30, 0, -30}},
      {4007, "WingTest/Wave", {15, 12, 9}, {15, 12, 9}},
  };
  for (const Case& c : cases) {
    for (auto dir : {Game::WingDirection::Left, Game::WingDirection::Right}) {
      SCOPED_TRACE(std::to_string(c.kind) + (dir == Game::WingDirection::Left ? " left" : " right"));
      shots.clear();
      Game::Wing* w = Make(c.kind, 1, dir, c.bullet, 10.0f);
      w->Shoot();
      Frames(13);
      const std::vector<float>& want = dir == Game::WingDirection::Left ? c.left : c.right;
      // Only the first shots are compared, since a pattern may have fired more within the 13
      // frames. The size check is fatal because the loop below indexes shots by the wanted list.
      ASSERT_GE(shots.size(), want.size());
      for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(shots[i].angle, want[i], 1e-3f) << i;
      engine::Destroy(w->gameObject());
      engine_.Frame();
    }
  }
}

TEST_F(WingPatternTest, Wing8SetsItsBulletsMoveSpeedBySide) {
  for (auto dir : {Game::WingDirection::Left, Game::WingDirection::Right}) {
    // Built without Make so that the wing keeps its own bullet templates; the recorders have no
    // Move, and its speed is what this test reads.
    engine::GameObject* go = engine::Instantiate(Game::WingTemplatePath(4008));
    auto* w = go->GetComponent<Game::Wing>();
    w->SetOffet({0, 0, 0}, true);
    w->SetDir(dir);
    w->ShootInterval = 10.0f;
    w->ChangeLevel(2);
    w->Shoot();
    // Level 2 fires from slot 1, hence index 1. The pool keeps one list per template path, which
    // both sides of the loop share.
    const auto* list = TevraUtility::BulletPool::Ins()->FindList(Game::WingBulletTemplatePath(4008, 1));
    ASSERT_NE(list, nullptr);
    int n = 0;
    for (engine::GameObject* b : list->Spawned()) {
      auto* move = b->GetComponent<Move>();
      ASSERT_NE(move, nullptr);
      EXPECT_FLOAT_EQ(move->speed.x, dir == Game::WingDirection::Left ? -2.0f : 2.0f);
      EXPECT_FLOAT_EQ(move->speed.y, 10.0f);
      EXPECT_FLOAT_EQ(b->GetComponent<Game::BaseBullet>()->Power, static_cast<float>(w->damageNow));
      ++n;
    }
    EXPECT_EQ(n, 4);
    w->StopShoot();
    // Ends the bullets of this side before the next one starts. Left spawned, they would still be
    // in the shared list, and the second pass would count them along with its own four and meet
    // speeds of the wrong sign.
    for (engine::GameObject* b : list->Spawned()) b->GetComponent<Game::BaseBullet>()->DestroySelf();
    engine::Destroy(go);
    engine_.Frame();
  }
}

TEST_F(WingPatternTest, EveryTemplateCarriesTheBulletKindItsPatternFetches) {
  // The probe is a null pointer that serves only to pass the type K and is never dereferenced. The
  // result is taken before the object is destroyed, and a path that yields no object counts as a
  // failure.
  auto kindOf = [](const std::string& path, auto* probe) {
    using K = std::remove_pointer_t<decltype(probe)>;
    engine::GameObject* go = engine::Instantiate(path);
    const bool ok = go && go->GetComponent<K>() != nullptr;
    if (go) engine::DestroyImmediate(go);
    return ok;
  };
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(kindOf(Game::SecondBulletTemplatePath(3001, i), static_cast<Game::SecondBullet_1*>(nullptr)));
    EXPECT_TRUE(kindOf(Game::SecondBulletTemplatePath(3002, i), static_cast<Game::TraceBullet*>(nullptr)));
    EXPECT_TRUE(kindOf(Game::SecondBulletTemplatePath(3003, i), static_cast<Game::SecondBullet_3*>(nullptr)));
    EXPECT_TRUE(kindOf(Game::SecondBulletTemplatePath(3004, i), static_cast<Game::SecondBullet_4*>(nullptr)));
    // Asking for BaseBullet accepts any bullet derived from it, so this line is looser than those
    // that name a concrete kind.
    EXPECT_TRUE(kindOf(Game::SecondBulletTemplatePath(3005, i), static_cast<Game::BaseBullet*>(nullptr)));
    EXPECT_TRUE(kindOf(Game::SecondBulletTemplatePath(3006, i), static_cast<Game::SecondBullet_6*>(nullptr)));
    EXPECT_TRUE(kindOf(Game::SecondBulletTemplatePath(3007, i), static_cast<Game::SecondBullet_1*>(nullptr)));
    EXPECT_TRUE(kindOf(Game::SecondBulletTemplatePath(3008, i), static_cast<Game::Bullet*>(nullptr)));
    EXPECT_TRUE(kindOf(Game::WingBulletTemplatePath(4007, i), static_cast<Game::WaveIIBullet*>(nullptr)));
    EXPECT_TRUE(kindOf(Game::WingBulletTemplatePath(4008, i), static_cast<Game::Bullet*>(nullptr)));
    EXPECT_TRUE(kindOf(Game::WingBulletTemplatePath(4008, i), static_cast<Move*>(nullptr)));
    for (int kind = 4001; kind <= 4006; ++kind)
      EXPECT_TRUE(kindOf(Game::WingBulletTemplatePath(kind, i), static_cast<Game::BaseBullet*>(nullptr))) << kind;
  }
  for (int kind = 4001; kind <= 4008; ++kind) {
    engine::GameObject* go = engine::Instantiate(Game::WingTemplatePath(kind));
    ASSERT_NE(go, nullptr);
    auto* wing = go->GetComponent<Game::Wing>();
    ASSERT_NE(wing, nullptr) << kind;
    // One slot per level, 1 to 5.
    EXPECT_EQ(wing->baseBullets.size(), 5u);
    engine::DestroyImmediate(go);
  }
}

// ---- The controller in battle ----

class WingControllerTest : public battletest::BattleTest {
 protected:
  // Each test starts with a battle already in Play, so the plane and its own pair of wings exist.
  void SetUp() override {
    StartBattle(1);
    UntilPlay();
  }
  // A hand-made data row. Its id selects the wing template: 5002 leads to that of 4002, as the
  // bad-template test shows. FireRate becomes the shooting interval, 0.5 s at level 1.
  static std::shared_ptr<WingmanData> Row(int id, float fireRate = 0.5f) {
    auto data = std::make_shared<WingmanData>();
    data->Id = id;
    data->Level = 1;
    data->FireRate = fireRate;
    data->Harm = 30;
    return data;
  }
  // BuffVal is the factor that a matching shell puts into the wings' BuffUpRate, so 0.5 halves
  // their wait.
  static std::shared_ptr<ArmorData> Armour(int id) {
    auto a = std::make_shared<ArmorData>();
    a->Id = id;
    a->BuffVal = 0.5f;
    return a;
  }
  static Game::WingController& PlaneWings() { return *Plane().weaponController->wingController(); }
  // A controller apart from the plane's, so a test can build and replace wings without touching
  // the pair in battle.
  Game::WingController* Rig() { return engine::GameObject::Create("Rig")->AddComponent<Game::WingController>(); }
};

TEST_F(WingControllerTest, ThePlanesTwoWingsFollowItAndFire) {
  Frames(3);  // the plane starts its guns once the battle is in Play
  const std::vector<Game::Wing*> wings = PlaneWings().Wings();
  ASSERT_EQ(wings.size(), 2u);
  EXPECT_EQ(wings[0]->wingDir, Game::WingDirection::Left);
  EXPECT_EQ(wings[1]->wingDir, Game::WingDirection::Right);
  for (Game::Wing* w : wings) {
    EXPECT_EQ(w->Level, 1);
    EXPECT_TRUE(w->IsShooting());
    EXPECT_FALSE(w->dontMove);
    // The wings are not children of the plane: they close in on it frame by frame, which is why
    // they lag behind when it jumps.
    EXPECT_EQ(w->transform()->parent(), nullptr);
  }
  Plane().transform()->SetPosition({1.0f, -2.0f, 0.0f});
  const engine::Vector3 before = wings[0]->transform()->position();
  Frame();
  const engine::Vector3 goal = engine::Vector3{1.0f, -2.0f, 0.0f} + PlaneWings().wingOffset[0];
  const engine::Vector3 after = wings[0]->transform()->position();
  EXPECT_NEAR(after.x, before.x + 0.1f * (goal.x - before.x), 1e-4f) << "a tenth of the distance a frame";
  // Each frame leaves nine tenths of the distance, and 0.9 to the power of 120 is about 0.000003,
  // so the wings are within the tolerance by now.
  Frames(120);
  EXPECT_NEAR(wings[0]->transform()->position().x, goal.x, 1e-3f);
  // The plane's x of 1.0 plus the right wing's offset of 0.8.
  EXPECT_NEAR(wings[1]->transform()->position().x, 1.8f, 1e-3f);
  const auto* list = TevraUtility::BulletPool::Ins()->FindList(Game::WingBulletTemplatePath(4001, 0));
  ASSERT_NE(list, nullptr);
  EXPECT_GT(list->spawnedCount(), 0u);
}

TEST_F(WingControllerTest, InitWingDoublesItsLevelAndChangesClampWithoutNoOps) {
  Game::WingController* rig = Rig();
  rig->InitWing(Row(5002), 1, false);
  ASSERT_EQ(rig->Wings().size(), 2u);
  EXPECT_EQ(rig->wingLevel, 2) << "the preview's +1 gives 2";
  // Starts from 2 and stops at 5; the repeated 5 is the step that the clamp swallows.
  for (int want : {3, 4, 5, 5}) {
    rig->ChangeWingLevel(1);
    EXPECT_EQ(rig->wingLevel, want);
    for (Game::Wing* w : rig->Wings()) EXPECT_EQ(w->Level, want);
  }
  // A marker value that a ChangeLevel call would overwrite. It must survive the next request,
  // which is clamped to the level already held.
  for (Game::Wing* w : rig->Wings()) w->shootIntervalNow = 123.0f;
  rig->ChangeWingLevel(1);
  for (Game::Wing* w : rig->Wings()) EXPECT_FLOAT_EQ(w->shootIntervalNow, 123.0f) << "no ChangeLevel";
  // Far below the range, so the result is the lower bound of 1, and every wing has to follow it.
  rig->ChangeWingLevel(-10);
  EXPECT_EQ(rig->wingLevel, 1);
  for (Game::Wing* w : rig->Wings()) EXPECT_EQ(w->Level, 1);
  rig->InitWing(Row(5002), -1, false);
  EXPECT_EQ(rig->wingLevel, 1) << "battle's −1 gives 1";
  for (Game::Wing* w : rig->Wings()) EXPECT_FLOAT_EQ(w->shootIntervalNow, 0.5f);
}

TEST_F(WingControllerTest, AfterFlyAwayNoFollowingAndANewSetFollowsAgain) {
  Game::WingController& wings = PlaneWings();
  wings.StopShoot();
  wings.FlyAway();
  const std::vector<Game::Wing*> gone = wings.Wings();
  ASSERT_EQ(gone.size(), 2u);
  // Flying away changes x only: the left wing ends at -8 and the right one at 8, each at the
  // height where it started.
  const float y0 = gone[0]->transform()->position().y;
  Frames(241);  // 4 s
  EXPECT_NEAR(gone[0]->transform()->position().x, -8.0f, 1e-3f);
  EXPECT_NEAR(gone[1]->transform()->position().x, 8.0f, 1e-3f);
  EXPECT_NEAR(gone[0]->transform()->position().y, y0, 1e-3f);
  // Moves the plane after the flight has ended, so a wing that still followed would be drawn back
  // from -8 during the next 30 frames.
  Plane().transform()->SetPosition({0.0f, 2.0f, 0.0f});
  Frames(30);
  EXPECT_NEAR(gone[0]->transform()->position().x, -8.0f, 1e-3f) << "follows no more";
  wings.InitWing(Row(5001), -1, false);
  Frames(120);
  const std::vector<Game::Wing*> fresh = wings.Wings();
  ASSERT_EQ(fresh.size(), 2u);
  // The plane's height of 2.0 plus an offset of -0.2. InitWing has replaced the departed pair, and
  // following is on again for the new one.
  EXPECT_NEAR(fresh[0]->transform()->position().y, 2.0f - 0.2f, 1e-3f) << "a new set follows";
}

TEST_F(WingControllerTest, DisplayModeSlidesInFromTheSidesAndStandsStill) {
  engine::GameObject* go = engine::GameObject::Create("Preview");
  // Kept inactive while the component is added and its fields are filled, so that it first becomes
  // active with display mode and both places already set.
  go->SetActive(false);
  auto* rig = go->AddComponent<Game::WingController>();
  rig->justForDisPlay = true;
  for (float x : {-1.0f, 1.0f}) {
    engine::GameObject* place = engine::GameObject::Create("Place", go->transform());
    place->transform()->SetPosition({x, 2.0f, 0.0f});
    // An unusual scale, so the later check can show that each wing takes over the scale of its
    // place.
    place->transform()->SetLocalScale({0.7f, 0.7f, 1.0f});
    rig->displayPos.emplace_back(place->transform());
  }
  go->SetActive(true);
  rig->InitWing(Row(5003), 1, true);
  const std::vector<Game::Wing*> wings = rig->Wings();
  ASSERT_EQ(wings.size(), 2u);
  Frame();
  EXPECT_LT(wings[0]->transform()->position().x, -2.5f) << "from x = −3";
  EXPECT_GT(wings[1]->transform()->position().x, 2.5f) << "from x = +3";
  // With the frame above this makes 32 frames, a little over half a second, by which time the
  // slide must have ended on the places.
  Frames(31);
  for (int i = 0; i < 2; ++i) {
    Game::Wing* w = wings[static_cast<std::size_t>(i)];
    EXPECT_NEAR(w->transform()->position().x, i == 0 ? -1.0f : 1.0f, 1e-4f);
    EXPECT_NEAR(w->transform()->position().y, 2.0f, 1e-4f);
    // The parent is the rig itself and not the place that gave the wing its position and scale. In
    // battle the wings have no parent.
    EXPECT_EQ(w->transform()->parent(), go->transform());
    EXPECT_NEAR(w->transform()->localScale().x, 0.7f, 1e-5f);
    EXPECT_TRUE(w->dontMove);
    EXPECT_TRUE(w->IsShooting());
    EXPECT_EQ(w->Level, 2);
  }
  Plane().transform()->SetPosition({0.0f, -4.0f, 0.0f});
  Frames(30);
  EXPECT_NEAR(wings[0]->transform()->position().x, -1.0f, 1e-4f) << "display wings never follow";
}

TEST_F(WingControllerTest, OnlyTheWingmansShellKindMovesTheirRate) {
  // Confirms first that 2003 is the wingman's shell kind; otherwise the checks below would not
  // tell the kinds apart.
  ASSERT_EQ(Armour(2003)->BuffType(), ArmorBuffType::WingmanShootRateUp);
  const std::vector<Game::Wing*> wings = PlaneWings().Wings();
  ASSERT_EQ(wings.size(), 2u);
  for (int other : {2002, 2004}) {
    // The event carries a flag for on or off and then the shell's data, in that order. Kinds other
    // than the wingman's must leave the factor at 1.
    Game::EventManager::PlayerShellEnabled.Trigger(std::vector<std::any>{true, Armour(other)});
    for (Game::Wing* w : wings) EXPECT_FLOAT_EQ(w->BuffUpRate, 1.0f) << other;
  }
  Game::EventManager::PlayerShellEnabled.Trigger(std::vector<std::any>{true, Armour(2003)});
  for (Game::Wing* w : wings) EXPECT_FLOAT_EQ(w->BuffUpRate, 0.5f);
  // The end of a shell resets the factor to 1 whatever its kind: here 2004 ends and the 0.5 from
  // 2003 is gone.
  Game::EventManager::PlayerShellEnabled.Trigger(std::vector<std::any>{false, Armour(2004)});
  for (Game::Wing* w : wings) EXPECT_FLOAT_EQ(w->BuffUpRate, 1.0f);
}

TEST_F(WingControllerTest, BadRowsAndTemplatesLeaveNoWingsWithOneLogLine) {
  Game::WingController* rig = Rig();
  // Drops whatever was logged while the battle started, so the count covers InitWing alone.
  log_.Clear();
  rig->InitWing(Row(5999), -1, true);
  EXPECT_TRUE(rig->Wings().empty());
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 1u);
  // With no wings in the list these calls must simply do nothing; the test would crash here if one
  // of them took a wing for granted.
  rig->FlyAway();
  rig->StartShoot();
  rig->ChangeUsingWeaponDamageAndShootRate(0.1f, 0.1f);

  // A template of the asset that holds no Wing.
  const std::string path = Game::WingTemplatePath(4002);
  // The registered template has to go before another can take its path. Registrations may outlast
  // this test, so the last two lines remove the replacement and put the real one back.
  engine::Templates::Unregister(path);
  engine::Templates::Register(path, [](engine::GameObject& root) { root.SetName("NoWing"); });
  log_.Clear();
  rig->InitWing(Row(5002), -1, false);
  EXPECT_TRUE(rig->Wings().empty());
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 1u);
  engine::Templates::Unregister(path);
  Game::RegisterWingTemplates();
}

TEST_F(WingControllerTest, TheEndlessBuffChangesEveryWing) {
  for (Game::Wing* w : PlaneWings().Wings()) {
    // Known starting values, set on the wings directly: a tenth more damage turns 100 into 110,
    // and a fifth less interval turns 1.0 s into 0.8 s.
    w->damageNow = 100;
    w->ShootInterval = 1.0f;
  }
  Plane().UpWingManDamageAndShootRate(0.1f, 0.2f);
  for (Game::Wing* w : PlaneWings().Wings()) {
    EXPECT_EQ(w->damageNow, 110);
    EXPECT_FLOAT_EQ(w->shootIntervalNow, 0.8f);
  }
}

}  // namespace
