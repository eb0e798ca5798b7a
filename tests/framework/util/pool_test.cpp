/*
 * Drives the object pool against a live engine: instances are handed out, returned, destroyed
 * behind the pool's back and cleaned up, while the tests watch identity, counts, parents and log
 * messages. Two templates build objects carrying the same counting component, so the number of
 * copies made shows whether a hand-out reused something. The component also writes its callbacks
 * to one shared list, which gives the order of engine hooks and pool messages. Destruction is
 * mostly deferred, so a test runs a frame before it checks that references have emptied.
 */
#include <gmock/gmock.h>

#include <set>

#include "framework/util/pool.hpp"
#include "tests/framework/util/util_test_support.hpp"

namespace utiltest {
namespace {

using engine::GameObject;
using engine::LogLevel;
using TevraUtility::ArgumentNullException;
using TevraUtility::BulletPool;
using TevraUtility::CoinPool;
using TevraUtility::HitEffectPool;
using TevraUtility::Pool;

// One list is shared by every instance, so calls from different objects keep their relative order.
// It outlives a single test, which is why the fixture clears it in SetUp.
std::vector<std::string>& Hooks() {
  static std::vector<std::string> hooks;
  return hooks;
}

class PooledBullet : public engine::Behaviour, public TevraUtility::IPoolObject {
 public:
  // Counts Awake calls over all instances of both templates. Awake runs once in an object's life,
  // so reuse leaves the number unchanged.
  inline static int made = 0;
  // Incremented by the callback that the fixture's Spawn passes to the pool, so it tells how often
  // this instance was handed out that way.
  int placed = 0;
  std::function<void(PooledBullet&)> onDisable;

  void Awake() override { ++made; }
  void OnEnable() override { Hooks().push_back("enable"); }
  void OnDisable() override {
    Hooks().push_back("disable");
    // Runs after the hook is recorded and while the pool is still inside its own Despawn, which
    // lets a test call back into the pool at that moment.
    if (onDisable) onDisable(*this);
  }
  void OnPoolSpawn() override { Hooks().push_back(gameObject()->activeSelf() ? "spawn(active)" : "spawn(inactive)"); }
  void OnPoolDespawn() override {
    Hooks().push_back(gameObject()->activeSelf() ? "despawn(active)" : "despawn(inactive)");
  }
};

// Gives each test a fresh pool on its own object. The templates are registered through static
// calls and so are not tied to that pool; TearDown has to remove them again.
class PoolTest : public EngineTest {
 protected:
  void SetUp() override {
    engine::Templates::Register("Test/Bullet", [](GameObject& root) { root.AddComponent<PooledBullet>(); });
    engine::Templates::Register("Test/Spark", [](GameObject& root) { root.AddComponent<PooledBullet>(); });
    PooledBullet::made = 0;
    Hooks().clear();
    pool_ = GameObject::Create("pool")->AddComponent<Pool>();
  }
  void TearDown() override {
    engine::Templates::Unregister("Test/Bullet");
    engine::Templates::Unregister("Test/Spark");
  }
  GameObject* Spawn(const char* path = "Test/Bullet") {
    return pool_->Spawn(path, [](engine::Transform& t) { ++t.GetComponent<PooledBullet>()->placed; });
  }
  // Builds the text expected for an instance the pool does not have on its lists. It reads the
  // object's name and id, so call it while the object still exists, before the frame that carries
  // out a pending destroy.
  static std::string Unknown(GameObject* go) {
    return go->ToString() + " 没有找到回收实例对应的列表,将会直接销毁该物体" + std::to_string(go->GetInstanceID());
  }
  // The message names the template by the last part of its path, so this constant fits only
  // hand-outs of "Test/Bullet".
  const std::string destroyedWaiting_ = "生成物体:Bullet时出错，回收池中的一个实例为空，你是否手动的销毁了该物体";

  Pool* pool_ = nullptr;
};

TEST_F(PoolTest, ThreeOutThreeBackThreeOutMakesNothingNew) {
  std::vector<GameObject*> first{Spawn(), Spawn(), Spawn()};
  EXPECT_EQ(PooledBullet::made, 3);
  for (GameObject* go : first) {
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(go->transform()->parent(), pool_->transform());
  }
  // Returned in the order 0, 1, 2, so last in, first out must give 2, 1, 0 below.
  for (GameObject* go : first) pool_->Despawn(go);
  for (GameObject* go : first) EXPECT_FALSE(go->activeSelf());
  EXPECT_EQ(pool_->FindList("Test/Bullet")->despawnedCount(), 3u);

  // The last returned is the first reused.
  std::vector<GameObject*> second{Spawn(), Spawn(), Spawn()};
  EXPECT_THAT(second, ::testing::ElementsAre(first[2], first[1], first[0]));
  EXPECT_EQ(PooledBullet::made, 3);
  EXPECT_EQ(pool_->spawnedCount(), 3u);
  EXPECT_EQ(pool_->FindList("Test/Bullet")->despawnedCount(), 0u);
  for (GameObject* go : second) {
    EXPECT_TRUE(go->activeSelf());
    // One count from the first hand-out and one from the reuse: the placement callback has to run
    // for recycled instances too, not just for new copies.
    EXPECT_EQ(go->GetComponent<PooledBullet>()->placed, 2);  // placed at both hand-outs
  }
  EXPECT_TRUE(log_.Entries().empty());
}

TEST_F(PoolTest, TemplatesAreListedApartAndPathsIgnoreLetterCase) {
  GameObject* a = Spawn("Test/Bullet");
  GameObject* b = Spawn("Test/Spark");
  pool_->Despawn(a);
  pool_->Despawn(b);
  // A different spelling of the path must reach the list that already holds a. If case mattered,
  // this would be a separate lookup and a would not come back.
  EXPECT_EQ(Spawn("test/BULLET"), a);
  EXPECT_EQ(Spawn("Test/Spark"), b);
  EXPECT_EQ(pool_->FindList("TEST/bullet"), pool_->FindList("Test/Bullet"));
}

TEST_F(PoolTest, ReturningTwiceLogsDestroysAndDoesNotDuplicate) {
  GameObject* a = Spawn();
  GameObject* b = Spawn();
  // The reference can be tested after the object is gone, while the raw pointer a must not be used
  // once the frame has run.
  engine::Ref<GameObject> refA(a);
  pool_->Despawn(a);
  // The first return took a off the spawned list, so the second finds no owner for it: the pool
  // logs an error and marks it for destruction. The waiting list still holds a exactly once, hence
  // the count of 1 below.
  pool_->Despawn(a);
  EXPECT_THAT(log_.Messages(LogLevel::Error), ::testing::ElementsAre(Unknown(a)));
  EXPECT_TRUE(a->IsDestroyPending());
  EXPECT_EQ(pool_->FindList("Test/Bullet")->despawnedCount(), 1u);

  // In the same frame the doomed instance is not handed out again, and never twice.
  GameObject* c = Spawn();
  GameObject* d = Spawn();
  EXPECT_NE(c, a);
  EXPECT_NE(d, a);
  EXPECT_NE(c, d);
  EXPECT_NE(c, b);
  // One error came from the repeated return, the other from the first Spawn after it, which found
  // a waiting but already doomed and dropped it. The next Spawn logs nothing more, because a has
  // left the list.
  EXPECT_EQ(log_.Count(LogLevel::Error), 2u);
  EXPECT_EQ(log_.Messages(LogLevel::Error)[1], destroyedWaiting_);
  engine_.Frame();
  EXPECT_FALSE(refA);
  EXPECT_TRUE(c->IsAlive() && d->IsAlive() && c->activeSelf() && d->activeSelf());
}

TEST_F(PoolTest, AWaitingInstanceDestroyedFromOutsideIsSkippedAtTheNextHandOut) {
  GameObject* a = Spawn();
  GameObject* b = Spawn();
  pool_->Despawn(a);
  pool_->Despawn(b);
  engine::DestroyImmediate(b);  // the one that would be reused first
  EXPECT_EQ(Spawn(), a);
  EXPECT_THAT(log_.Messages(LogLevel::Error), ::testing::ElementsAre(destroyedWaiting_));

  pool_->Despawn(a);
  engine::Destroy(a);
  engine_.Frame();
  GameObject* fresh = Spawn();  // none usable: a new copy
  EXPECT_NE(fresh, nullptr);
  // The three are a, b and fresh. Both earlier copies were destroyed while waiting, so the pool
  // had nothing left to reuse.
  EXPECT_EQ(PooledBullet::made, 3);
  EXPECT_EQ(log_.Count(LogLevel::Error), 2u);
}

TEST_F(PoolTest, ReturningNothingThrowsAndChangesNothing) {
  GameObject* a = Spawn();
  engine::Ref<GameObject> ref(a);
  engine::DestroyImmediate(a);
  // Covers both kinds of empty reference: one that was never set and one whose object has been
  // destroyed.
  for (const engine::Ref<GameObject>& ins : {engine::Ref<GameObject>(), ref}) {
    try {
      pool_->Despawn(ins);
      ADD_FAILURE() << "no exception";
    } catch (const ArgumentNullException& e) {
      EXPECT_EQ(e.paramName(), "ins回收实例不能为空");
    }
  }
  // The destroyed instance is still counted as out, because the exception comes before any list is
  // touched.
  EXPECT_EQ(pool_->spawnedCount(), 1u);
}

TEST_F(PoolTest, ReturningAnUnknownInstanceLogsAndDestroysIt) {
  // Made from a registered template but not by the pool. Ownership depends on the pool's own
  // records, not on which template an object came from.
  GameObject* stranger = engine::Instantiate("Test/Bullet");
  pool_->Despawn(stranger);
  EXPECT_THAT(log_.Messages(LogLevel::Error), ::testing::ElementsAre(Unknown(stranger)));
  EXPECT_TRUE(stranger->IsDestroyPending());

  GameObject* a = Spawn();
  // After this the pool has no record of a, so returning it later takes the same path as the
  // stranger above.
  pool_->Clean(false);  // forgotten: stays as it is, active
  EXPECT_TRUE(a->activeSelf());
  EXPECT_FALSE(a->IsDestroyPending());
  pool_->Despawn(a);
  EXPECT_EQ(log_.Messages(LogLevel::Error).back(), Unknown(a));
  EXPECT_TRUE(a->IsDestroyPending());
}

TEST_F(PoolTest, DespawnAllTakesBackOneTemplate) {
  GameObject* a = Spawn("Test/Bullet");
  GameObject* b = Spawn("Test/Bullet");
  GameObject* gone = Spawn("Test/Bullet");
  GameObject* spark = Spawn("Test/Spark");
  // Destroyed while it is out. DespawnAll must get past the dead entry, still take back a and b,
  // and leave no spawned entry for this template; the one remaining in the total is the spark.
  engine::DestroyImmediate(gone);
  pool_->DespawnAll("Test/Bullet");
  EXPECT_FALSE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
  EXPECT_TRUE(spark->activeSelf());
  EXPECT_EQ(pool_->spawnedCount(), 1u);
  EXPECT_EQ(pool_->FindList("Test/Bullet")->spawnedCount(), 0u);
  try {
    pool_->DespawnAll("Test/Nope");
    ADD_FAILURE() << "no exception";
  } catch (const ArgumentNullException& e) {
    EXPECT_EQ(e.paramName(), "没有找到prefab对应的实例池Test/Nope");
  }
}

TEST_F(PoolTest, CleanWithDestroyDestroysEveryInstance) {
  GameObject* out = Spawn();
  GameObject* waiting = Spawn();
  // Without parenting, loose is not a child of the pool, so Clean has to find it through the
  // pool's lists and not through the hierarchy.
  pool_->SetAsParentWhenSpawn(false);
  GameObject* loose = Spawn();  // at the top of the scene
  pool_->Despawn(waiting);
  engine::Ref<GameObject> r1(out), r2(waiting), r3(loose);
  pool_->Clean(true);
  engine_.Frame();
  EXPECT_FALSE(r1 || r2 || r3);
  EXPECT_EQ(pool_->spawnedCount(), 0u);
  EXPECT_EQ(pool_->FindList("Test/Bullet"), nullptr);
}

TEST_F(PoolTest, WithoutParentingNewCopiesStayAtTheTopAndReusedOnesKeepTheirParent) {
  pool_->SetAsParentWhenSpawn(false);
  pool_->SetAsParentAfterDespawn(false);
  GameObject* a = Spawn();
  EXPECT_EQ(a->transform()->parent(), nullptr);
  GameObject* holder = GameObject::Create("holder");
  // Moved by the test while it is out. With both parenting options off, neither the return nor the
  // reuse may undo this.
  a->transform()->SetParent(holder->transform());
  pool_->Despawn(a);
  EXPECT_EQ(a->transform()->parent(), holder->transform());
  EXPECT_EQ(Spawn(), a);
  EXPECT_EQ(a->transform()->parent(), holder->transform());
  EXPECT_TRUE(a->activeInHierarchy());

  // The option is read at the time of the return, so changing it affects instances that are
  // already out.
  pool_->SetAsParentAfterDespawn(true);
  pool_->Despawn(a);
  EXPECT_EQ(a->transform()->parent(), pool_->transform());
}

// Reads where it stands when it wakes and when it is enabled.
class PoseProbe : public engine::Behaviour {
 public:
  // Two readings are needed because a reused instance gets OnEnable again but not Awake.
  engine::Vector3 atAwake, atEnable;
  void Awake() override { atAwake = transform()->position(); }
  void OnEnable() override { atEnable = transform()->position(); }
};

TEST_F(PoolTest, HandsOutAtAPoseBeforeTheInstancesHooksRun) {
  engine::Templates::Register("Test/Probe", [](GameObject& root) { root.AddComponent<PoseProbe>(); });
  // The pool stands away from the origin so that mixing up local and world coordinates shows: a
  // local position of 1 under it would be 101 in the world.
  pool_->transform()->SetPosition({100, 0, 0});
  const engine::Quaternion turn = engine::Quaternion::Euler(0, 0, 90);
  GameObject* a = pool_->Spawn("Test/Probe", engine::Vector3{1, 2, 0}, turn);
  ASSERT_NE(a, nullptr);
  auto* probe = a->GetComponent<PoseProbe>();
  EXPECT_EQ(probe->atAwake, (engine::Vector3{1, 2, 0}));
  EXPECT_EQ(a->transform()->parent(), pool_->transform());
  EXPECT_NEAR(a->transform()->position().x, 1, 1e-4);
  EXPECT_NEAR(a->transform()->eulerAngles().z, 90, 1e-3);

  pool_->Despawn(a);
  EXPECT_EQ(pool_->Spawn("Test/Probe", engine::Vector3{-3, 4, 0}), a);
  // The new pose has to be set before the instance is activated, otherwise OnEnable would still
  // see the old one at (1, 2, 0).
  EXPECT_NEAR(probe->atEnable.x, -3, 1e-4);
  EXPECT_NEAR(probe->atEnable.y, 4, 1e-4);
  // No rotation was passed this time, and the earlier turn of 90 degrees must not survive the
  // reuse.
  EXPECT_NEAR(a->transform()->eulerAngles().z, 0, 1e-3);
  pool_->Despawn(a);
  EXPECT_EQ(pool_->Spawn("Test/Probe"), a);
  // A hand-out without a pose goes to the world origin, not to the pool's own position at x = 100.
  EXPECT_NEAR(a->transform()->position().x, 0, 1e-4);
  engine::Templates::Unregister("Test/Probe");
}

TEST_F(PoolTest, PoolMessagesComeAfterActivationAndAfterDeactivation) {
  pool_->SetSendPoolMsg(true);
  GameObject* a = Spawn();
  pool_->Despawn(a);
  Spawn();
  // Spawn messages find the object already active and despawn messages find it already inactive.
  // With the option off, below, just the engine's own hook remains.
  EXPECT_THAT(Hooks(), ::testing::ElementsAre("enable", "spawn(active)", "disable", "despawn(inactive)", "enable",
                                              "spawn(active)"));
  Hooks().clear();
  pool_->SetSendPoolMsg(false);
  pool_->Despawn(a);
  EXPECT_THAT(Hooks(), ::testing::ElementsAre("disable"));
}

TEST_F(PoolTest, AReturnRepeatedFromTheInstancesOwnHooksDoesNotDuplicate) {
  GameObject* a = Spawn();
  // Returns the same instance a second time from within its own deactivation. The count of 1 below
  // holds only if the outer Despawn has already taken it off the spawned list by then.
  a->GetComponent<PooledBullet>()->onDisable = [this](PooledBullet& b) { pool_->Despawn(b.gameObject()); };
  pool_->Despawn(a);
  EXPECT_EQ(pool_->FindList("Test/Bullet")->despawnedCount(), 1u);
  EXPECT_EQ(log_.Count(LogLevel::Error), 1u);  // the repeated return is the unknown-instance case
}

TEST_F(PoolTest, UnknownTemplateHandsOutNothing) {
  EXPECT_EQ(pool_->Spawn("Test/Missing"), nullptr);
  EXPECT_EQ(pool_->spawnedCount(), 0u);
  EXPECT_EQ(log_.Count(LogLevel::Error), 1u);
}

TEST_F(PoolTest, ConcretePoolsDestroyTheirInstancesAndEmptyTheirInstance) {
  EXPECT_EQ(BulletPool::Ins(), nullptr);
  GameObject* host = GameObject::Create("BulletPool");
  auto* bullets = host->AddComponent<BulletPool>();
  auto* coins = GameObject::Create("CoinPool")->AddComponent<CoinPool>();
  EXPECT_EQ(BulletPool::Ins(), bullets);
  EXPECT_EQ(CoinPool::Ins(), coins);
  EXPECT_EQ(HitEffectPool::Ins(), nullptr);

  bullets->SetAsParentWhenSpawn(false);
  GameObject* loose = bullets->Spawn("Test/Bullet");
  GameObject* waiting = bullets->Spawn("Test/Bullet");
  bullets->Despawn(waiting);
  engine::Ref<GameObject> r1(loose), r2(waiting);
  // Only the host is destroyed here. The instance at the top of the scene must go with it, so the
  // pool has to clean up as its component dies.
  engine::Destroy(host);
  engine_.Frame();
  EXPECT_FALSE(r1 || r2);
  EXPECT_EQ(BulletPool::Ins(), nullptr);
  EXPECT_EQ(CoinPool::Ins(), coins);

  auto* again = GameObject::Create("BulletPool")->AddComponent<BulletPool>();
  EXPECT_EQ(BulletPool::Ins(), again);
}

TEST_F(PoolTest, HitEffectPoolNamesItsSparkTemplateWhenItStarts) {
  // The name is static and may still be set from earlier, so it is emptied to prove that this
  // pool's start fills it in.
  HitEffectPool::HitEffect.clear();
  auto* sparks = GameObject::Create("HitEffectPool")->AddComponent<HitEffectPool>();
  EXPECT_EQ(HitEffectPool::Ins(), sparks);
  engine_.Frame();
  EXPECT_EQ(HitEffectPool::HitEffect, "BulletHit");
}

}  // namespace
}  // namespace utiltest
