// The formations as a battle meets them: one table of what each makes, which of its members
// are children, when they fire, when it ends and whether killing every member ends it early;
// then the rules of single formations (shields and lasers of 6, the stones of 9, the mirrored
// paths of 12, a template's own values of 13, the side formation's fire), bad templates, and
// the board emptying by the wall. A fixed seed, no fire from the plane (its guns stopped, its
// colliders off), frames at the headless step of 1/60 s counted from the frame after Init.

#include <algorithm>
#include <functional>
#include <optional>

#include "engine/physics/collider_2d.hpp"
#include "engine/physics/physics_2d.hpp"
#include "game/battle/driver_skill/driver_skill_manager.hpp"
#include "game/opponents/enemies/enemy_bullets.hpp"
#include "game/opponents/enemies/enemy_weapons.hpp"
#include "game/opponents/formations/formation_templates.hpp"
#include "game/opponents/formations/motion_trails_10_13.hpp"
#include "game/opponents/formations/motion_trails_1_5.hpp"
#include "game/opponents/formations/motion_trails_6_9.hpp"
#include "opponents_fixture.hpp"

using Game::EnemySpawn;
using Game::MotionTrail;
using opponentstest::OpponentsTest;

namespace {

// What one formation did.
struct Watch {
  int made = 0;          // enemies it put on the board
  int children = 0;      // of them, those under the formation's object
  std::vector<int> fire;  // frames in which a volley started
  int end = -1;          // frame of WaveFinished
  int reports = 0;
};

bool Under(const engine::Transform* t, const engine::Transform* root) {
  for (; t; t = t->parent())
    if (t == root) return true;
  return false;
}

GameClient::EnemyData RowOf(int id, int weaponType = 1001) {
  GameClient::EnemyData row = opponentstest::EnemyRow(id);
  row.weaponType = weaponType;  // one aimed bullet per volley: a frame with bullets is a volley
  return row;
}

class FormationTest : public OpponentsTest {
 protected:
  void SetUp() override {
    StartBattle(1);
    EnemySpawn::Ins()->StopSpawnEnemy();
    UntilPlay();
    Plane().StopShoot();
    // The pilot's anger fills with time and would fire its skill.
    if (Game::DriverSkillManager* driver = Game::DriverSkillManager::Ins()) driver->CancelInvoke();
    for (auto* c : Plane().gameObject()->GetComponentsInChildren<engine::Collider2D>(true)) c->SetEnabled(false);
    // Nothing of the plane's (wingmen, side guns) hits an enemy.
    engine::Physics2D::IgnoreLayerCollision(Game::layers::kPlayerBullet, Game::layers::kEnemy, true);
  }
  void TearDown() override {
    engine::Physics2D::IgnoreLayerCollision(Game::layers::kPlayerBullet, Game::layers::kEnemy, false);
  }

  MotionTrail* Make(const std::string& path, const std::function<void(MotionTrail&)>& before = {}) {
    engine::GameObject* go = engine::Instantiate(path);
    EXPECT_NE(go, nullptr) << path;
    auto* formation = go ? go->GetComponent<MotionTrail>() : nullptr;
    if (formation && before) before(*formation);
    return formation;
  }

  // Runs `frames` frames after Init; `each(frame, formation)` runs after every frame while the
  // formation lives.
  Watch Run(const std::string& path, const GameClient::EnemyData& row, int frames,
            const std::function<void(int, MotionTrail&)>& each = {},
            const std::function<void(MotionTrail&)>& before = {}) {
    Watch w;
    MotionTrail* formation = Make(path, before);
    if (!formation) return w;
    engine::Ref<MotionTrail> live(formation);
    const engine::Transform* root = formation->transform();
    int frame = 0;
    formation->WaveFinished = [&] {
      ++w.reports;
      w.end = frame;
    };
    std::vector<engine::Ref<Game::BaseEnemy>> seen;
    Game::EnemyBullets& bullets = Game::EnemyBullets::Get();
    auto look = [&] {
      for (const auto& e : EnemySpawn::Ins()->allBoardEnemy) {
        if (!e || std::any_of(seen.begin(), seen.end(), [&](const auto& s) { return s.Get() == e.Get(); })) continue;
        seen.push_back(e);
        ++w.made;
        if (live && Under(e->transform(), root)) ++w.children;
      }
    };
    std::int64_t fired = bullets.firedCount();
    formation->Init(row);
    look();
    if (bullets.firedCount() > fired) w.fire.push_back(0);
    for (frame = 1; frame <= frames; ++frame) {
      fired = bullets.firedCount();
      Frame();
      look();
      if (bullets.firedCount() > fired) w.fire.push_back(frame);
      if (MotionTrail* f = live.Get(); f && each) each(frame, *f);
    }
    if (MotionTrail* f = live.Get()) {
      f->WaveFinished = nullptr;
      engine::Destroy(f->gameObject());
    }
    return w;
  }

  static void KillAll(MotionTrail& formation) {
    const auto members = formation.motionsEnemys;
    for (const auto& m : members)
      if (auto* enemy = dynamic_cast<Game::Enemy*>(m.Get())) enemy->DestroyByPlayer();
  }
  static int Board() { return EnemySpawn::Ins()->BoardCount(); }
};

struct Case {
  std::string path;
  int row;
  int frames;
  int made;
  int children;
  std::vector<int> firstFire;  // the first volley frames
  std::optional<int> end;      // left alone (none: lives on)
  // Frame to kill every member, or -1; the deaths take effect at the end of the next frame,
  // so a formation that ends by them ends one frame later.
  int killAt;
  std::optional<int> endKilled;
};

}  // namespace

TEST_F(FormationTest, EachFormationMakesFiresAndEndsByItsScript) {
  const std::vector<Case> cases{
      // 4 rows of 6 children; two draws at 2, 7, 12 s.
      {"MotionTrail/MotionTrail_1", 1, 900, 24, 24, {120, 420, 720}, std::nullopt, -1, std::nullopt},
      // The cross: 12 under enemyParent; its ring is tested below; all gone ends it.
      {"MotionTrail/MotionTrail_2", 2, 600, 12, 12, {}, std::nullopt, 300, 301},
      // 19 children, no fire, falls from 2 s; killed ends it.
      {"MotionTrail/MotionTrail_3", 3, 100, 19, 19, {}, std::nullopt, 90, 91},
      // 20 children, no fire, 10 s even when all are killed.
      {"MotionTrail/MotionTrail_4", 4, 660, 20, 20, {}, 600, -1, std::nullopt},
      {"MotionTrail/MotionTrail_4", 4, 660, 20, 20, {}, std::nullopt, 400, 600},
      // 42 not children; draws at 2 and 8 s; 12 s even when all are killed.
      {"MotionTrail/MotionTrail_5", 5, 780, 42, 0, {120, 480}, 720, -1, std::nullopt},
      {"MotionTrail/MotionTrail_5", 5, 780, 42, 0, {120}, std::nullopt, 400, 720},
      // 16 children; draws at 1.2 + 2k s; only all gone ends it.
      {"MotionTrail/MotionTrail_7", 7, 1300, 16, 16, {72, 192, 312, 432}, std::nullopt, 1250, 1251},
      // 12 children; draws every 3 s.
      {"MotionTrail/MotionTrail_8", 8, 1300, 12, 12, {180, 360, 540, 720}, std::nullopt, 1250, 1251},
      // 40 bonus enemies, not children; 8 s even when all are killed.
      {"MotionTrail/MotionTrail_10", 10, 540, 40, 0, {}, 480, -1, std::nullopt},
      {"MotionTrail/MotionTrail_10", 10, 540, 40, 0, {}, std::nullopt, 300, 480},
      // Two flyers, volleys every 0.3 s from 0.5 s, 5.5 s.
      {"MotionTrail/MotionTrail_12", 12, 400, 2, 2, {30, 48, 66, 84}, 330, -1, std::nullopt},
      {"MotionTrail/MotionTrail_12", 12, 400, 2, 2, {30}, std::nullopt, 40, 41},
      // Riders under their trail objects; 3 s even when all are killed.
      {"MotionTrail/MotionTrail_13", 13, 240, 10, 0, {}, 180, -1, std::nullopt},
      {"MotionTrail/MotionTrail_13", 13, 240, 10, 0, {}, std::nullopt, 170, 180},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + (c.killAt >= 0 ? " killed at " + std::to_string(c.killAt) : ""));
    const Watch w = Run(c.path, RowOf(c.row), c.frames, [&](int frame, MotionTrail& f) {
      if (frame == c.killAt) KillAll(f);
    });
    EXPECT_EQ(w.made, c.made);
    EXPECT_EQ(w.children, c.children);
    ASSERT_GE(w.fire.size(), c.firstFire.size());
    EXPECT_EQ(std::vector<int>(w.fire.begin(), w.fire.begin() + static_cast<std::ptrdiff_t>(c.firstFire.size())),
              c.firstFire);
    if (c.firstFire.empty() && c.killAt < 0) {
      EXPECT_TRUE(w.fire.empty());
    }
    const std::optional<int> end = c.killAt >= 0 ? c.endKilled : c.end;
    if (end) {
      EXPECT_EQ(w.end, *end);
    } else {
      EXPECT_EQ(w.end, -1);
    }
    EXPECT_LE(w.reports, 1);
    // Clear the board for the next case.
    for (const auto& e : std::vector(EnemySpawn::Ins()->allBoardEnemy))
      if (e) engine::Destroy(e->gameObject());
    Frame();
  }
}


TEST_F(FormationTest, RowsDiveColumnByColumnAndTheFormationEndsAtTheFirstWallKillAfter) {
  std::vector<int> listSize;
  const Watch w = Run("MotionTrail/MotionTrail_1", RowOf(1), 2800, [&](int frame, MotionTrail& f) {
    auto& rows = static_cast<Game::MotionTrail_1&>(f);
    if (frame == 60) {
      std::vector<float> keys = rows.keys;
      std::sort(keys.begin(), keys.end());
      EXPECT_EQ(keys, (std::vector<float>{-2.1f, -1.9f, -1.3f, -1.1f, -0.5f, -0.3f, 0.3f, 0.5f, 1.1f, 1.3f, 1.9f, 2.1f}));
      for (const auto& [key, column] : rows.queqeEnemys) EXPECT_EQ(column.size(), 2u) << key;
    }
    if (frame == 599 || frame == 600 || frame == 629 || frame == 630) listSize.push_back(static_cast<int>(f.motionsEnemys.size()));
  });
  EXPECT_EQ(listSize, (std::vector<int>{24, 23, 23, 22})) << "the first column dives at 10 s, 0.5 s a diver";
  EXPECT_GT(w.end, 40 * 60);
  EXPECT_LE(w.end, 46 * 60);
}

TEST_F(FormationTest, TheCrossTurnsAndFiresItsRingEveryFourSecondsWhileOneMemberLives) {
  std::vector<int> rings;
  int running = 0;
  const Watch w = Run("MotionTrail/MotionTrail_2", RowOf(2), 1300, [&](int frame, MotionTrail& f) {
    auto& cross = static_cast<Game::MotionTrail_2&>(f);
    const int now = cross.enemyWeapons->runningCount();
    if (now > running) rings.push_back(frame);
    running = now;
    if (frame == 30) {
      EXPECT_FALSE(cross.bulletCenter->activeSelf());
    }
    if (frame == 90) {
      EXPECT_TRUE(cross.bulletCenter->activeSelf());
    }
    if (frame == 300) {
      // A hole in the cross: all but one killed.
      for (std::size_t i = 1; i < f.motionsEnemys.size(); ++i)
        if (auto* e = dynamic_cast<Game::Enemy*>(f.motionsEnemys[i].Get())) e->DestroyByPlayer();
    }
    if (frame == 1200) KillAll(f);
  });
  EXPECT_EQ(rings, (std::vector<int>{120, 360, 600, 840, 1080}));
  EXPECT_EQ(w.end, 1201);
}

TEST_F(FormationTest, TheArmsFallRowByRowAndEndAtTheFirstWallKillAfterTheListEmpties) {
  int rows = 0;
  const Watch w = Run("MotionTrail/MotionTrail_3", RowOf(3), 500, [&](int frame, MotionTrail& f) {
    if (frame == 100) rows = static_cast<int>(static_cast<Game::MotionTrail_3&>(f).keys.size());
  });
  EXPECT_EQ(rows, 13);
  EXPECT_GT(w.end, 6 * 60);
  EXPECT_LE(w.end, 474);
}

TEST_F(FormationTest, ALaserRowShieldsOneMemberUntilItsPartnerDiesAndAKillSwitchesItsLasersOff) {
  // Every row of this one has two members.
  auto* f = static_cast<Game::MotionTrail_6*>(Make("MotionTrail/MotionTrail_6", [](MotionTrail& m) {
    static_cast<Game::MotionTrail_6&>(m).laserTypes = {"MotionTrail/MotionTrail_6_Line3"};
  }));
  f->Init(RowOf(6));
  ASSERT_EQ(f->motionsEnemys.size(), 2u);
  ASSERT_EQ(f->enemiesShell.size(), 1u);
  Game::BaseEnemy* a = f->motionsEnemys[0].Get();
  Game::BaseEnemy* b = f->motionsEnemys[1].Get();
  Game::BaseEnemy* shielded = a->cantBeDamage ? a : b;
  Game::BaseEnemy* partner = a->cantBeDamage ? b : a;
  ASSERT_NE(shielded->cantBeDamage, partner->cantBeDamage);
  EXPECT_EQ(f->enemiesShell[0].first.Get(), partner);
  auto* rowObject = f->laserEnemyies[0].second.Get();
  ASSERT_NE(rowObject, nullptr);
  for (const auto& piece : rowObject->laser) EXPECT_EQ(piece->damage, 999);
  Frames(60);  // in view
  shielded->isInSceneView = partner->isInSceneView = true;
  const float life = shielded->life;
  shielded->BulletHit(10.0f);
  EXPECT_EQ(shielded->life, life) << "shielded";
  static_cast<Game::Enemy*>(partner)->DestroyByPlayer();
  Frame();
  for (const auto& piece : rowObject->laser) EXPECT_FALSE(piece->gameObject()->activeSelf());
  EXPECT_FALSE(shielded->cantBeDamage);
  shielded->BulletHit(10.0f);
  EXPECT_LT(shielded->life, life);
}

TEST_F(FormationTest, LaserRowsComeEveryTwoSecondsAndAllKilledEarlyWaitsForTheFifthRow) {
  std::vector<int> rows;
  int count = 0;
  const Watch w = Run("MotionTrail/MotionTrail_6", RowOf(6), 1000, [&](int frame, MotionTrail& f) {
    auto& lasers = static_cast<Game::MotionTrail_6&>(f);
    if (lasers.currentlineCount > count) rows.push_back(frame);
    count = lasers.currentlineCount;
    if (frame == 200 || frame == 300 || frame == 400) KillAll(f);
  }, [](MotionTrail& f) { static_cast<Game::MotionTrail_6&>(f).laserTypes = {"MotionTrail/MotionTrail_6_Line3"}; });
  EXPECT_EQ(rows, (std::vector<int>{1, 120, 240, 360, 480})) << "the first row comes in Init, seen after a frame";
  EXPECT_GT(w.end, 480) << "not before the fifth row is out";
  EXPECT_LE(w.end, 900);
  // The rows are gone once they have crossed the board.
  Frames(800);
  int left = 0;
  for (engine::GameObject* go : engine::SceneManager::GetActiveScene().GetRootGameObjects())
    if (go->GetComponent<Game::MotionTrail_6_laser>()) ++left;
  EXPECT_EQ(left, 0);
}

TEST_F(FormationTest, TheStoneRainBlinksFiveTimesAndDropsFifteenStonesThatAreOnTheBoardOnly) {
  std::vector<int> shown;
  bool was = false;
  int onBoard = 0, inFormation = 0;
  const Watch w = Run("MotionTrail/MotionTrail_9", RowOf(9), 430, [&](int frame, MotionTrail& f) {
    const bool now = static_cast<Game::MotionTrail_9&>(f).larserWaring->activeSelf();
    if (now && !was) shown.push_back(frame);
    was = now;
    onBoard = std::max(onBoard, Board());
    inFormation = std::max(inFormation, static_cast<int>(f.motionsEnemys.size()));
  });
  EXPECT_EQ(shown, (std::vector<int>{1, 30, 60, 90, 120})) << "the first shown in Init, seen after a frame";
  EXPECT_EQ(w.made, 15);
  EXPECT_EQ(inFormation, 0);
  EXPECT_GE(onBoard, 2);
  EXPECT_EQ(w.end, 420);
}

TEST_F(FormationTest, TheFlyersFollowMirroredPathsAndAKilledOneLeavesTheOtherFiring) {
  std::vector<std::pair<engine::Vector3, engine::Vector3>> at;
  const Watch w = Run("MotionTrail/MotionTrail_12", RowOf(12), 340, [&](int frame, MotionTrail& f) {
    if (frame % 60 == 0 && f.motionsEnemys.size() == 2)
      at.emplace_back(f.motionsEnemys[0]->transform()->position(), f.motionsEnemys[1]->transform()->position());
    if (frame == 100) static_cast<Game::Enemy*>(f.motionsEnemys[0].Get())->DestroyByPlayer();
  });
  ASSERT_FALSE(at.empty());
  for (const auto& [a, b] : at) {
    EXPECT_NEAR(a.x, -b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
  }
  EXPECT_LT(at[0].first.x, 0.0f) << "path1 comes down at the left of the middle";
  EXPECT_EQ(w.fire.back(), 318) << "the survivor fires on until 5.5 s";
  EXPECT_EQ(w.end, 330);
}

TEST_F(FormationTest, RidersLastCountTimesWaitAlsoWithATemplatesOwnValues) {
  const Watch w = Run("MotionTrail/MotionTrail_13", RowOf(13), 200, {}, [](MotionTrail& f) {
    auto& riders = static_cast<Game::MotionTrail_13&>(f);
    riders.Count = 4;
    riders.waitTimes = 0.5f;
  });
  EXPECT_EQ(w.made, 4);
  EXPECT_EQ(w.end, 120);
  // Trail objects end with their track.
  Frames(600);
  int left = 0;
  for (engine::GameObject* go : engine::SceneManager::GetActiveScene().GetRootGameObjects())
    if (go->GetComponent<Game::TrailTrack>()) ++left;
  EXPECT_EQ(left, 0);
}

TEST_F(FormationTest, ASideFormationFiresOnArrivalAndEveryShootRateAndAMemberKilledOnItsWayNeverFires) {
  // ETEnemy_1: two members, 2 s in, every 5 s.
  const Watch w = Run("MotionTrail_Other/ETEnemy_1", RowOf(61), 1300);
  EXPECT_EQ(w.made, 2);
  EXPECT_EQ(w.children, 2);
  EXPECT_EQ(std::vector<int>(w.fire.begin(), w.fire.begin() + 3), (std::vector<int>{120, 420, 720}));
  EXPECT_EQ(w.end, -1) << "it ends only when its members are gone";
  for (const auto& e : std::vector(EnemySpawn::Ins()->allBoardEnemy))
    if (e) engine::Destroy(e->gameObject());
  Frame();
  const Watch killed = Run("MotionTrail_Other/ETEnemy_1", RowOf(61), 400, [](int frame, MotionTrail& f) {
    if (frame == 60) KillAll(f);
  });
  EXPECT_TRUE(killed.fire.empty());
  EXPECT_EQ(killed.end, 61);
}

TEST_F(FormationTest, FormationsThatWouldWaitForMembersThatNeverComeEndAtOnce) {
  for (const char* path : {"MotionTrail/MotionTrail_2", "MotionTrail/MotionTrail_7", "MotionTrail/MotionTrail_8",
                           "MotionTrail/MotionTrail_11", "MotionTrail/MotionTrail_12"}) {
    SCOPED_TRACE(path);
    GameClient::EnemyData row = RowOf(2);
    row.Prefab = "Enemies/Enemy_Missing";
    const Watch w = Run(path, row, 2);
    EXPECT_EQ(w.end, 0);
    EXPECT_EQ(w.made, 0);
  }
  EXPECT_TRUE(log_.ContainsAny("no enemy template \"Enemies/Enemy_Missing\""));
}

TEST_F(FormationTest, ASideTemplateShortOfPointsMakesWhatItCan) {
  const Watch w = Run("MotionTrail_Other/ETEnemy_1", RowOf(61), 2, {}, [](MotionTrail& f) {
    static_cast<Game::ETEnemyGenerate&>(f).spawnEnemyCount = 3;
  });
  EXPECT_EQ(w.made, 2);
  EXPECT_TRUE(log_.ContainsAny("has 2 start and 2 end points for 3 enemies"));
}

TEST_F(FormationTest, LeftAloneEachFormationLeavesTheBoardEmptyWithinItsTimelineAndItsFlightOff) {
  // Seconds of each timeline plus the way off the board.
  const std::vector<std::pair<std::string, int>> cases{
      {"MotionTrail/MotionTrail_1", 47}, {"MotionTrail/MotionTrail_3", 9},  {"MotionTrail/MotionTrail_4", 11},
      {"MotionTrail/MotionTrail_5", 22}, {"MotionTrail/MotionTrail_6", 20}, {"MotionTrail/MotionTrail_9", 9},
      {"MotionTrail/MotionTrail_10", 14}, {"MotionTrail/MotionTrail_11", 13}, {"MotionTrail/MotionTrail_12", 6},
      {"MotionTrail/MotionTrail_13", 10}, {"MotionTrail/MotionTrail_1000", 9}, {"MotionTrail/MotionTrail_2000", 14},
  };
  for (const auto& [path, seconds] : cases) {
    SCOPED_TRACE(path);
    const std::string name = path.substr(path.find('_') + 1);
    const int id = name == "1000" ? 9 : name == "2000" ? 10 : std::stoi(name);
    int emptyAt = -1;
    Run(path, RowOf(id), seconds * 60, [&](int frame, MotionTrail&) {
      if (emptyAt < 0 && frame > 1 && Board() == 0) emptyAt = frame;
    });
    if (emptyAt < 0 && Board() == 0) emptyAt = seconds * 60;
    EXPECT_GE(emptyAt, 0) << Board() << " left";
    for (const auto& e : std::vector(EnemySpawn::Ins()->allBoardEnemy))
      if (e) engine::Destroy(e->gameObject());
    Frame();
  }
}

TEST_F(FormationTest, TheSpawnersNextStepComesTwoSecondsAfterEachRealFormationEnds) {
  // Formations 4 and 10 end at 10 s and 8 s whatever happens; two of them alternate.
  std::vector<std::int64_t> steps;
  const int first = EnemySpawn::Ins()->waveSteps();
  EnemySpawn::Ins()->InitData(opponentstest::Row("[[4,10]]", "[3]", "[[61]]"));
  // In play the first step runs inside InitData.
  if (EnemySpawn::Ins()->waveSteps() > first) steps.push_back(engine::Time::frameCount());
  for (int f = 0; f < 2000 && steps.size() < 3; ++f) {
    const int before = EnemySpawn::Ins()->waveSteps();
    Frame();
    if (EnemySpawn::Ins()->waveSteps() > before) steps.push_back(engine::Time::frameCount());
  }
  ASSERT_EQ(steps.size(), 3u);
  std::vector<std::int64_t> gaps{steps[1] - steps[0], steps[2] - steps[1]};
  std::sort(gaps.begin(), gaps.end());
  EXPECT_EQ(gaps, (std::vector<std::int64_t>{480 + 120, 600 + 120}));
}
