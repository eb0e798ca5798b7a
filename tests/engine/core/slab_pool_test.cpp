// Slabs of nodes (life tokens among them): what is made together lies together, memory falls
// back after a burst, a token outlives its object while a handle holds it.
#include <gmock/gmock.h>

#include <cstring>
#include <functional>
#include <thread>

#include "engine/core/slab_pool.hpp"
#include "tests/engine/core/core_test_support.hpp"

namespace engine::testing {
namespace {

using detail::SlabPool;

// Four nodes a slab, one empty slab kept.
SlabPool SmallPool() { return SlabPool(24, 8, 4, 1); }

std::vector<void*> TakeMany(SlabPool& pool, int count) {
  std::vector<void*> nodes;
  for (int i = 0; i < count; ++i) {
    nodes.push_back(pool.Take());
    std::memset(nodes.back(), i & 0xff, 24);
  }
  return nodes;
}

TEST(SlabPoolTest, NodesOfAFreshSlabGoOutInAddressOrderAndNeverOverlap) {
  SlabPool pool = SmallPool();
  const std::vector<void*> nodes = TakeMany(pool, 12);
  EXPECT_EQ(pool.slabCount(), 3u);
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    // Each keeps what was written into it while the others were handed out.
    const auto* bytes = static_cast<const unsigned char*>(nodes[i]);
    for (int b = 0; b < 24; ++b) ASSERT_EQ(bytes[b], i) << "node " << i;
    if (i % 4 != 0) {
      EXPECT_TRUE(std::less<void*>()(nodes[i - 1], nodes[i])) << "node " << i;
    }
  }
  for (void* n : nodes) pool.Give(n);
}

TEST(SlabPoolTest, ABurstGivesBackEverySlabBeyondTheKeptOnesAndTheNextOneIsServedAgain) {
  SlabPool pool = SmallPool();
  for (int round = 0; round < 3; ++round) {
    std::vector<void*> nodes = TakeMany(pool, 40);
    EXPECT_EQ(pool.slabCount(), 10u);
    EXPECT_EQ(pool.nodesInUse(), 40u);
    for (void* n : nodes) pool.Give(n);
    EXPECT_EQ(pool.slabCount(), 1u) << "round " << round;
    EXPECT_EQ(pool.nodesInUse(), 0u);
  }
  // A survivor holds its slab; nodes let go beside it are handed out again before a new slab.
  std::vector<void*> nodes = TakeMany(pool, 8);
  for (std::size_t i = 1; i < nodes.size(); ++i) pool.Give(nodes[i]);
  EXPECT_EQ(pool.slabCount(), 2u);  // the survivor's and one kept empty
  std::vector<void*> again = TakeMany(pool, 7);
  EXPECT_EQ(pool.slabCount(), 2u);
  pool.Give(nodes[0]);
  for (void* n : again) pool.Give(n);
  EXPECT_EQ(pool.slabCount(), 1u);
}

TEST(SlabPoolTest, NodesLetGoOnAnotherThreadAreSettledByTheOwnersNextTake) {
  SlabPool pool = SmallPool();
  std::vector<void*> nodes = TakeMany(pool, 20);
  std::thread other([&] {
    for (void* n : nodes) pool.GiveFromAnotherThread(n);
    // A node another thread made with operator new comes back the same way and is deleted.
    pool.GiveFromAnotherThread(::operator new(24));
  });
  other.join();
  EXPECT_EQ(pool.nodesInUse(), 20u);  // not settled yet
  void* next = pool.Take();
  EXPECT_EQ(pool.nodesInUse(), 1u);
  EXPECT_EQ(pool.slabCount(), 1u);
  pool.Give(next);
}

class LifeTokenTest : public CoreTest {};

TEST_F(LifeTokenTest, AHandleHeldAcrossDestructionKeepsItsTokenWhileOthersAreMadeAndGone) {
  Ref<GameObject> held = GameObject::Create("held");
  Ref<Transform> heldTransform = held->transform();
  DestroyImmediate(held.Get());
  // Thousands of objects made and destroyed: none may take the token the handles hold.
  std::vector<Ref<GameObject>> live;
  for (int round = 0; round < 3; ++round) {
    std::vector<GameObject*> made;
    for (int i = 0; i < 3000; ++i) made.push_back(GameObject::Create("churn"));
    for (GameObject* go : made) live.emplace_back(go);
    EXPECT_FALSE(held);
    EXPECT_TRUE(held.WasDestroyed());
    EXPECT_TRUE(heldTransform.WasDestroyed());
    for (const Ref<GameObject>& r : live) ASSERT_TRUE(r);
    for (GameObject* go : made) DestroyImmediate(go);
    for (const Ref<GameObject>& r : live) ASSERT_TRUE(r.WasDestroyed());
    live.clear();
  }
  EXPECT_EQ(held.Get(), nullptr);
}

TEST_F(LifeTokenTest, TokenMemoryFallsBackAfterABurstOfObjects) {
  const std::size_t before = detail::SlabBytes();
  std::vector<GameObject*> made;
  for (int i = 0; i < 30000; ++i) made.push_back(GameObject::Create("burst"));
  // An object and its transform: two tokens each, well beyond the empty slabs kept.
  const std::size_t peak = detail::SlabBytes();
  EXPECT_GT(peak, before + 768u * 1024);
  // Handles held past destruction keep their tokens until they go.
  std::vector<Ref<GameObject>> refs(made.begin(), made.end());
  for (auto it = made.rbegin(); it != made.rend(); ++it) DestroyImmediate(*it);
  EXPECT_EQ(detail::SlabBytes(), peak);
  refs.clear();
  EXPECT_LT(detail::SlabBytes(), before + 512u * 1024);
  // The kept slabs serve the next objects.
  Ref<GameObject> next = GameObject::Create("after");
  EXPECT_TRUE(next);
}

}  // namespace
}  // namespace engine::testing
