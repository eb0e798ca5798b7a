// The player's bullets: the timed end and reuse, the hit contract, the beam's ticks, homing,
// the armour's repeated hits, trails and the turn's ease.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "framework/util/pool.hpp"
#include "framework/util/test_scaffolds.hpp"
#include "game/battle/bullets/player_bullets.hpp"
#include "game/opponents/enemies/base_enemy.hpp"
#include "game/opponents/spawn/boss_spawn_controller.hpp"
#include "game/opponents/spawn/enemy_spawn.hpp"

namespace {

// Replaces Hit with plain counting and takes nothing off its life, so an enemy can be hit any
// number of times and stays in the scene.
class Target : public Game::BaseEnemy {
 public:
  void Hit(float damage) override {
    ++hits;
    taken += damage;
  }
  int hits = 0;
  float taken = 0;
};

template <class Kind>
void RegisterBullet(const std::string& path) {
  // The fixture's constructor calls this for every test, so a path that is already registered is
  // left as it is.
  if (engine::Templates::Contains(path)) return;
  engine::Templates::Register(path, [](engine::GameObject& root) {
    auto* c = root.AddComponent<engine::CircleCollider2D>();
    c->SetRadius(0.2f);
    c->SetIsTrigger(true);
    // Switches on the timed end that the reuse test measures at 10 s.
    root.AddComponent<Kind>()->DeSpwanByTime = true;
  });
}

class BulletTest : public ::testing::Test {
 protected:
  // The engine is a member and so is built before this body runs, which the pool's object needs.
  BulletTest() {
    RegisterBullet<Game::Bullet>("BulletTest/Plain");
    RegisterBullet<Game::ShapeBullet>("BulletTest/Shape");
    RegisterBullet<Game::SecondBullet_1>("BulletTest/Turn");
    RegisterBullet<Game::TraceBullet>("BulletTest/Trace");
    pool = engine::GameObject::Create("BulletPool")->AddComponent<TevraUtility::BulletPool>();
  }
  // An enemy with a trigger collider and a kinematic body at `at`.
  Target* MakeEnemy(engine::Vector3 at, bool body = true) {
    engine::GameObject* go = engine::GameObject::Create("Enemy");
    go->SetTag("Enemy");
    go->transform()->SetPosition(at);
    auto* c = go->AddComponent<engine::CircleCollider2D>();
    c->SetRadius(0.3f);
    c->SetIsTrigger(true);
    if (body) go->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
    return go->AddComponent<Target>();
  }
  // T must be the component registered under the path, as the result is used without a null check.
  // Power is set at every spawn, for reused copies too, so each hit takes 5.
  template <class T>
  T* Spawn(const std::string& path, engine::Vector3 at) {
    engine::GameObject* go = pool->Spawn(path, at, engine::Quaternion::Identity());
    T* b = go->GetComponent<T>();
    b->Power = 5;
    return b;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_.Frame();
  }

  engine::Engine engine_;
  TevraUtility::BulletPool* pool = nullptr;
};

TEST_F(BulletTest, AHitAtNineNineSecondsLeavesNoStaleEndForTheReusedCopy) {
  auto* b = Spawn<Game::Bullet>("BulletTest/Plain", {0, 0, 0});
  const std::int64_t id = b->gameObject()->GetInstanceID();
  // Waits out of reach until just before the timed end and is then moved onto the bullet, which
  // does not move by itself.
  Target* enemy = MakeEnemy({5, 0, 0});
  Frames(594);  // 9.9 s
  ASSERT_TRUE(b->gameObject()->activeSelf());
  enemy->transform()->SetPosition({0, 0, 0});
  Frames(3);
  EXPECT_EQ(enemy->hits, 1);
  EXPECT_FLOAT_EQ(enemy->taken, 5.0f);
  EXPECT_FALSE(b->gameObject()->activeSelf()) << "handed back at the hit";
  enemy->transform()->SetPosition({5, 0, 0});
  auto* again = Spawn<Game::Bullet>("BulletTest/Plain", {0, 3, 0});
  ASSERT_EQ(again->gameObject()->GetInstanceID(), id) << "the pool reuses the copy";
  // The first life took 597 frames, so these 60 bring the old clock to 10.95 s. An end left over
  // from that life would have struck the reused copy by now.
  Frames(60);
  EXPECT_TRUE(again->gameObject()->activeSelf()) << "the first 10 s end must not strike it";
  Frames(540);
  EXPECT_FALSE(again->gameObject()->activeSelf()) << "a fresh 10 s";
  // The copy has been handed back twice, but must be in the free list once. Listed twice, it could
  // be given to two shooters at the same time.
  EXPECT_EQ(pool->FindList("BulletTest/Plain")->despawnedCount(), 1u);
}

TEST_F(BulletTest, ABulletTouchingTwoEnemiesInOneStepHurtsOne) {
  Target* a = MakeEnemy({5, 0, 0});
  Target* b = MakeEnemy({5, 0.1f, 0});
  auto* bullet = Spawn<Game::Bullet>("BulletTest/Plain", {0, 0, 0});
  // Both enemies arrive between two steps. The radii add up to 0.5, so at distances of 0 and 0.1
  // both touch the bullet in the same step. Which one is hit is left open, hence the sum of the
  // hits.
  a->transform()->SetPosition({0, 0, 0});
  b->transform()->SetPosition({0, 0.1f, 0});
  Frames(3);
  EXPECT_EQ(a->hits + b->hits, 1);
  EXPECT_FALSE(bullet->gameObject()->activeSelf());
}

TEST_F(BulletTest, HitTestsByColliderAndByBody) {
  // By body needs the enemy's body; by collider its own tagged object.
  Target* bare = MakeEnemy({0, 0, 0}, false);
  auto* shape = Spawn<Game::ShapeBullet>("BulletTest/Shape", {0, 0, 0});
  Frames(3);
  EXPECT_EQ(bare->hits, 0);
  EXPECT_TRUE(shape->gameObject()->activeSelf());
  // Same place and same enemy, but this bullet goes by the collider's object, so the missing body
  // does not matter. It is gone afterwards, which leaves the shape bullet alone to hit the enemy
  // with a body.
  auto* plain = Spawn<Game::Bullet>("BulletTest/Plain", {0, 0, 0});
  Frames(3);
  EXPECT_EQ(bare->hits, 1);
  EXPECT_FALSE(plain->gameObject()->activeSelf());
  Target* bodied = MakeEnemy({0, 0, 0});
  Frames(3);
  EXPECT_EQ(bodied->hits, 1);
  EXPECT_FALSE(shape->gameObject()->activeSelf());
}

TEST_F(BulletTest, LaserTicksEveryDamageRateOnAllInContactAndRestartsWhenAllLeave) {
  engine::GameObject* beamObject = engine::GameObject::Create("Beam");
  auto* box = beamObject->AddComponent<engine::BoxCollider2D>();
  box->SetSize({0.5f, 4.0f});
  box->SetIsTrigger(true);
  auto* laser = beamObject->AddComponent<Laser>();
  // The beam was created directly and not spawned by the pool, so it has no pool to go back to.
  laser->DontNeedDeSpawn = true;
  laser->damageRate = 0.5f;
  laser->Power = 3;
  Target* a = MakeEnemy({5, 0, 0});
  Target* b = MakeEnemy({-5, 0, 0});
  // Both enemies start outside the beam, which reaches 0.25 to each side and 2 up and down. They
  // then move in together.
  Frames(2);
  a->transform()->SetPosition({0, 1, 0});
  b->transform()->SetPosition({0, -1, 0});
  // The contact begins in the next fixed step; from then, 0.5 s of contact per tick.
  int frames = 0;
  // Contacts begin in a fixed step, which does not fall in every frame, so the start is waited for
  // instead of assumed. The limit of 10 stops the loop if no contact comes.
  while (laser->contactCount() < 2 && frames < 10) {
    engine_.Frame();
    ++frames;
  }
  ASSERT_EQ(laser->contactCount(), 2u);
  // 30 frame steps of contact make 0.5 s (the first counted in the frame the contact began).
  const int before = a->hits;
  // With the frame of the contact this makes 29, one short of a tick. Three more pass frame 30,
  // and a further 30 pass the second tick at frame 60.
  Frames(28);
  EXPECT_EQ(a->hits, before);
  Frames(3);
  EXPECT_EQ(a->hits, before + 1);
  EXPECT_EQ(b->hits, a->hits) << "both on the same tick";
  Frames(30);
  EXPECT_EQ(a->hits, before + 2);
  // Both leave: the count starts from 0 again.
  Frames(10);
  a->transform()->SetPosition({5, 0, 0});
  b->transform()->SetPosition({-5, 0, 0});
  Frames(5);
  EXPECT_EQ(laser->contactCount(), 0u);
  EXPECT_FLOAT_EQ(laser->tickTimer(), 0.0f);
  // About 12 frames of the third tick had passed when the enemies left. Carried over, they would
  // make 37 with the next 25 and cause a hit; from 0, the hit needs the 10 frames after that.
  const int after = a->hits;
  a->transform()->SetPosition({0, 1, 0});
  Frames(25);
  EXPECT_EQ(a->hits, after) << "no carry-over of the time before they left";
  Frames(10);
  EXPECT_EQ(a->hits, after + 1);
  // Each tick takes the full Power of 3, not a share for the time or for the number of enemies.
  EXPECT_FLOAT_EQ(a->taken / static_cast<float>(a->hits), 3.0f);
}

TEST_F(BulletTest, ArmorBulletHitsAgainAfterReContactAndNeverEnds) {
  engine::GameObject* go = engine::GameObject::Create("Armour");
  auto* c = go->AddComponent<engine::CircleCollider2D>();
  c->SetRadius(0.3f);
  c->SetIsTrigger(true);
  auto* armour = go->AddComponent<_Scripts::PlayScene::Weapons::Armor::ArmorBullet>();
  armour->DontNeedDeSpawn = true;
  Target* enemy = MakeEnemy({0, 0, 0});
  Frames(3);
  EXPECT_EQ(enemy->hits, 1);
  // Staying in contact for half a second adds no hit, unlike the beam. Only leaving and touching
  // again does, so the frames spent apart must be enough for the contact to end.
  Frames(30);
  EXPECT_EQ(enemy->hits, 1) << "one hit per contact";
  enemy->transform()->SetPosition({5, 0, 0});
  Frames(3);
  enemy->transform()->SetPosition({0, 0, 0});
  Frames(3);
  EXPECT_EQ(enemy->hits, 2);
  EXPECT_TRUE(go->activeSelf());
}

TEST_F(BulletTest, TraceBulletHomesOnTheBossOnlyWhileItIsInView) {
  // Without a spawner the bullet finds no target, as the next test shows, so one is needed even
  // though it spawns nothing here.
  engine::GameObject::Create("EnemySpawn")->AddComponent<Game::EnemySpawn>();
  auto* bosses = engine::GameObject::Create("Bosses")->AddComponent<Game::BossSpawnController>();
  engine::GameObject* bossObject = engine::GameObject::Create("Boss");
  bossObject->transform()->SetPosition({3, 3, 0});
  auto* boss = bossObject->AddComponent<Game::Boss>();
  boss->life = boss->fullLife = 1e9f;
  bosses->boss = boss;
  // Much closer than the boss and in view, yet the boss is chosen, even while it is off screen.
  // Being in view decides only whether the bullet turns toward it.
  Target* near = MakeEnemy({0, 1.5f, 0});
  near->isInSceneView = true;
  auto* trace = Spawn<Game::TraceBullet>("BulletTest/Trace", {0, 0, 0});
  trace->StartTracePlane();
  EXPECT_EQ(trace->target(), boss);
  // Off screen: straight ahead (up) at 10 units/s.
  Frames(6);
  EXPECT_NEAR(trace->transform()->position().x, 0.0f, 1e-5f);
  EXPECT_GT(trace->transform()->position().y, 0.5f);
  // In view: turns toward the boss.
  boss->isInSceneView = true;
  Frames(3);
  EXPECT_GT(trace->transform()->position().x, 0.0f);
  const engine::Vector3 up = trace->transform()->up();
  const engine::Vector3 to = bossObject->transform()->position() - trace->transform()->position();
  // The dot product of the unit vector "up" with the way to the boss is its length times the
  // cosine of the angle. Above 0.99 means the bullet points to within about 8 degrees of the boss.
  EXPECT_GT(up.x * to.x + up.y * to.y, 0.99f * std::sqrt(to.x * to.x + to.y * to.y));
}

TEST_F(BulletTest, TraceBulletWithoutASpawnerFliesStraight) {
  auto* trace = Spawn<Game::TraceBullet>("BulletTest/Trace", {0, 0, 0});
  trace->StartTracePlane();
  EXPECT_EQ(trace->target(), nullptr);
  // Half a second at 10 units/s is 5 units. The tolerance of 0.2 leaves room for about one frame
  // of flight.
  Frames(30);
  EXPECT_NEAR(trace->transform()->position().x, 0.0f, 1e-5f);
  EXPECT_NEAR(trace->transform()->position().y, 5.0f, 0.2f);
}

TEST_F(BulletTest, TurnIsAtThreeQuartersHalfwayAndKilledWithTheBullet) {
  auto* b = Spawn<Game::SecondBullet_1>("BulletTest/Turn", {0, 0, 0});
  b->StartRotation(40.0f);
  // Out-quad at half time gives 1 - 0.5 * 0.5 = 0.75, and 0.75 of 40 degrees is 30.
  Frames(24);  // 0.4 s of 0.8 s: the default ease (out-quad) is at 75 %
  EXPECT_NEAR(b->transform()->rotation().EulerAngles().z, 30.0f, 0.05f);
  b->DestroySelf();
  EXPECT_FALSE(b->gameObject()->activeSelf());
  auto* again = Spawn<Game::SecondBullet_1>("BulletTest/Turn", {0, 0, 0});
  const float z = again->transform()->rotation().EulerAngles().z;
  // The old turn had 24 frames left, so 30 would show any of it still acting on the reused bullet.
  // The angle is compared with the one read right after the spawn.
  Frames(30);
  EXPECT_NEAR(again->transform()->rotation().EulerAngles().z, z, 1e-4f) << "the old turn was killed";
}

TEST_F(BulletTest, AReusedSecondBullet6DrawsNoOldTrail) {
  if (!engine::Templates::Contains("BulletTest/Six"))
    engine::Templates::Register("BulletTest/Six", [](engine::GameObject& root) {
      auto* bullet = root.AddComponent<Game::SecondBullet_6>();
      // The bullet is given its trail renderer through this list. Move keeps the object
      // travelling, as a trail gains points only while its object moves.
      bullet->trails.emplace_back(root.AddComponent<engine::TrailRenderer>());
      auto* move = root.AddComponent<Move>();
      move->speed = {0, 5, 0};
    });
  engine::GameObject* go = pool->Spawn("BulletTest/Six", {0, 0, 0}, engine::Quaternion::Identity());
  auto* six = go->GetComponent<Game::SecondBullet_6>();
  Frames(30);
  auto* trail = go->GetComponent<engine::TrailRenderer>();
  ASSERT_GT(trail->positionCount(), 2);
  six->DestroySelf();
  // The same object comes back 3 units to the side, so the trail pointer still fits. Points kept
  // from the first flight would draw a streak across to the new place; one point is allowed for
  // the new start.
  pool->Spawn("BulletTest/Six", {3, 0, 0}, engine::Quaternion::Identity());
  EXPECT_LE(trail->positionCount(), 1);
}

}  // namespace
