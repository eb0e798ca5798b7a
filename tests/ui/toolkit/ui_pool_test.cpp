/*
 * Exercises the instance pool, both as a lone UIPool and as the part of a UIStack that hands out
 * instances. Pooled is attached to the registered templates and appends a line to the static
 * Events() list on each spawn and despawn hook; a test clears that list just before the step whose
 * hooks it compares. Identity is compared by instance id, because what matters is whether a spawn
 * returned an old object or built a new one. Destruction completes in engine_.Frame(), so where
 * that frame stands decides whether an instance is pending or gone.
 */
#include "ui/toolkit/stack/ui_pool.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/ui/button.hpp"
#include "ui/toolkit/stack/msg_test.hpp"
#include "ui/toolkit/stack/ui_pool_test.hpp"
#include "ui/toolkit/stack/ui_stack.hpp"

namespace {

using ::testing::ElementsAre;

// Returned by reference so that the hooks and the tests work on the same list, and
// Events().clear() empties what Pooled writes to.
std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

// The active state is written at the moment of the spawn hook, so "A spawned active" proves that
// the pool switches the object on before it calls the hook.
class Pooled : public engine::Behaviour, public VelUI::IUIPoolBehaviour {
 public:
  void OnUISpawned() override { Events().push_back(gameObject()->name() + " spawned " + (gameObject()->activeSelf() ? "active" : "inactive")); }
  void OnUIDespawn() override { Events().push_back(gameObject()->name() + " despawn"); }
};

class ScreenPool : public ::testing::Test {
 protected:
  void SetUp() override {
    // The list is static and still holds the lines of the preceding test.
    Events().clear();
    for (const char* path : {"PoolTest/A", "PoolTest/B", "UI/AlphaBG"})
      engine::Templates::Register(path, [](engine::GameObject& root) { root.AddComponent<Pooled>(); });
    pool_ = engine::GameObject::Create("Pool")->AddComponent<VelUI::UIPool>();
  }
  void TearDown() override {
    // Must name the same paths as SetUp, so that a path added there is also taken out here.
    for (const char* path : {"PoolTest/A", "PoolTest/B", "UI/AlphaBG"}) engine::Templates::Unregister(path);
  }
  static std::int64_t Id(const engine::GameObject* go) { return go->GetInstanceID(); }

  // Declared first, so the engine is built before the log sink and destroyed after it. pool_ is a
  // plain pointer to a component that the fixture does not delete.
  engine::Engine engine_;
  engine::RecordingLogSink log_;
  VelUI::UIPool* pool_ = nullptr;
};

TEST_F(ScreenPool, ReturnsAreReusedOldestFirstAndDestroyedOnesAreSkipped) {
  struct Case {
    const char* name;
    int spawns;
    std::vector<int> returned;  // indexes of the spawned instances, in return order
    int destroyedIdle;          // index destroyed by other code while idle, or -1
    int expectReused;           // index handed out again by the next spawn, or -1 for a new one
    std::size_t errors;
  };
  const std::vector<Case> cases = {
      {"the same instance comes back", 1, {0}, -1, 0, 0},
      {"A then B returned gives A", 2, {0, 1}, -1, 0, 0},
      {"a destroyed idle instance is skipped once", 2, {0, 1}, 0, 1, 1},
      {"the only idle instance destroyed: a new one", 1, {0}, 0, -1, 1},
      {"nothing returned: a new one", 1, {}, -1, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one pool. Clean drops the instances of the case before, the frame completes
    // their destruction, and the log is cleared last so that the error count covers one case.
    pool_->Clean(true);
    engine_.Frame();
    log_.Clear();
    std::vector<engine::Ref<engine::GameObject>> spawned;
    // Copied while the instances are alive, so the comparison below does not have to read one that
    // was destroyed.
    std::vector<std::int64_t> ids;
    for (int i = 0; i < c.spawns; ++i) {
      spawned.emplace_back(pool_->Spawn("PoolTest/A"));
      ids.push_back(Id(spawned.back().Get()));
    }
    for (int i : c.returned) pool_->Despawn(spawned[i].Get(), false);
    // No frame runs before the next spawn, so the pool meets an instance still waiting for
    // destruction. In the third case 0 and 1 are idle and 0 is destroyed: the spawn logs one error
    // for 0 and hands out 1.
    if (c.destroyedIdle >= 0) engine::Destroy(spawned[c.destroyedIdle].Get());  // pending counts as gone
    Events().clear();
    engine::GameObject* next = pool_->Spawn("PoolTest/A");
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->activeSelf());
    EXPECT_THAT(Events(), ElementsAre("A spawned active"));
    if (c.expectReused >= 0) {
      EXPECT_EQ(Id(next), ids[c.expectReused]);
    } else {
      for (std::int64_t id : ids) EXPECT_NE(Id(next), id);
    }
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), c.errors);
    if (c.errors) {
      // The message names the object A, the last part of the path, and not PoolTest/A.
      EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "生成物体:A时出错，回收池中的一个实例为空，你是否手动的销毁了该物体"));
    }
  }
}

TEST_F(ScreenPool, DespawnKeepsOrDestroysAndIgnoresWhatItDoesNotHold) {
  engine::GameObject* a = pool_->Spawn("PoolTest/A");
  engine::Ref<engine::GameObject> held(a);
  // Taken out of the pool's hierarchy and moved, so that both the new parent and the unchanged
  // world position after the return can be seen.
  a->transform()->SetParent(nullptr);
  a->transform()->SetPosition({3, 4, 0});
  Events().clear();
  pool_->Despawn(a, false);
  // Were this accepted, the hook would run twice and the idle list would hold one object twice, so
  // two later spawns would share it.
  pool_->Despawn(a, false);  // already returned
  EXPECT_THAT(Events(), ElementsAre("A despawn"));
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(a->transform()->parent(), pool_->transform());
  EXPECT_EQ(a->transform()->position().x, 3.0f) << "world placement kept";
  ASSERT_NE(pool_->ListOf("PoolTest/A"), nullptr);
  EXPECT_EQ(pool_->ListOf("PoolTest/A")->despawned().size(), 1u);

  // Foreign instances and none are ignored.
  engine::GameObject* foreign = engine::GameObject::Create("Foreign");
  foreign->AddComponent<Pooled>();
  Events().clear();
  pool_->Despawn(foreign, true);
  pool_->Despawn(nullptr, true);
  EXPECT_TRUE(Events().empty());
  // The destroy flag was true, yet an object the pool did not spawn is not even marked for
  // destruction.
  EXPECT_TRUE(foreign->IsAlive() && !foreign->IsDestroyPending());

  // With destroy: gone, not kept; the next spawn builds a new one.
  engine::GameObject* b = pool_->Spawn("PoolTest/A");
  // One instance was idle, so b is the same object as a, and held goes on tracking it through the
  // destroying return.
  EXPECT_EQ(b->GetInstanceID(), held->GetInstanceID());
  pool_->Despawn(b, true);
  engine_.Frame();
  EXPECT_FALSE(held);
  EXPECT_TRUE(pool_->ListOf("PoolTest/A")->despawned().empty());
  EXPECT_NE(pool_->Spawn("PoolTest/A"), nullptr);
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
}

// The template is registered as UI/AlphaBG. If lists were kept by exact spelling, the return under
// UI/AlphaBg would be invisible to the second spawn, which would then build a new object.
TEST_F(ScreenPool, TwoSpellingsOfATemplateShareOneList) {
  engine::GameObject* a = pool_->Spawn("UI/AlphaBg");
  pool_->Despawn(a, false);
  EXPECT_EQ(pool_->Spawn("UI/AlphaBG")->GetInstanceID(), a->GetInstanceID());
  EXPECT_EQ(pool_->ListOf("ui/alphabg"), pool_->ListOf("UI/AlphaBG"));
  EXPECT_EQ(pool_->Spawn("PoolTest/Nowhere"), nullptr);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "PoolTest/Nowhere"));
}

TEST_F(ScreenPool, CleanWithDestroyEndsEveryInstanceAndWithoutForgetsThem) {
  engine::GameObject* host = engine::GameObject::Create("Stack");
  host->AddComponent<engine::ui::Canvas>();
  auto* stack = host->AddComponent<VelUI::UIStack>();
  VelUI::UIGroup* open = stack->Overlay({"PoolTest/A", "PoolTest/B"});
  engine::Ref<engine::GameObject> shown = open->items[0].Instance;
  // The first A is in use by the group, so this builds a second one. Once it is returned, the
  // clean has both a shown and an idle instance to destroy.
  engine::Ref<engine::GameObject> idle(stack->Spawn("PoolTest/A"));
  stack->Despawn(idle.Get(), false);
  Events().clear();

  stack->Clean(true);
  EXPECT_TRUE(Events().empty()) << "a clean calls no hook";
  EXPECT_EQ(stack->ListOf("PoolTest/A"), nullptr);
  engine::GameObject* fresh = stack->Spawn("PoolTest/A");
  // Compared before the frame, while idle can still be read through its reference.
  EXPECT_NE(fresh->GetInstanceID(), idle->GetInstanceID());
  engine_.Frame();
  EXPECT_FALSE(shown);
  EXPECT_FALSE(idle);
  EXPECT_EQ(stack->Pages().size(), 1u) << "the stack keeps its page";
  stack->Back(true);  // over items whose instances are gone
  EXPECT_TRUE(stack->Pages().empty());

  // Without destroy every instance stays where it is, unknown to the pool.
  VelUI::UIGroup* again = stack->Overlay({"PoolTest/B"});
  engine::Ref<engine::GameObject> kept = again->items[0].Instance;
  stack->Clean(false);
  // The object lives on, but the pool no longer counts it as spawned, which is why the return
  // below does nothing: no hook, no switching off, no new parent.
  EXPECT_FALSE(stack->IsSpawned(kept.Get()));
  Events().clear();
  stack->Despawn(kept.Get(), false);  // ignored
  engine_.Frame();
  ASSERT_TRUE(kept);
  EXPECT_TRUE(kept->activeSelf());
  EXPECT_EQ(kept->transform()->parent(), again->gameObject->transform());
  stack->Back(false);  // closes it without a despawn; it goes with its group's holder
  EXPECT_THAT(Events(), ElementsAre());
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
}

TEST_F(ScreenPool, DemonstrationsLogHooksAndDriveThePool) {
  engine::Templates::Register("PoolTest/Msg", [](engine::GameObject& root) { root.AddComponent<VelUI::MsgTest>(); });
  engine::GameObject* host = engine::GameObject::Create("Stack");
  host->AddComponent<engine::ui::Canvas>();
  auto* stack = host->AddComponent<VelUI::UIStack>();
  engine::GameObject* caller = engine::GameObject::Create("Caller");
  // One value of each supported kind in the log line: they are joined without separators, the bool
  // as True and the object with its type.
  stack->Overlay({"PoolTest/Msg"}, {123, std::string("args"), 2.5f, true, caller});
  stack->Overlay({"PoolTest/A"});
  // Closes A, so Msg resumes from an overlay and logs False. The second Back closes Msg itself.
  stack->Back(true);
  stack->Back(false);
  EXPECT_THAT(log_.Messages(engine::LogLevel::Info),
              ElementsAre("Msg (MsgTest) OnUISpawned", "Msg (MsgTest) OnUIShow : 123args2.5TrueCaller (GameObject)",
                          "Msg (MsgTest) OnUIPause False", "Msg (MsgTest) OnUIResumeFalse",
                          "Msg (MsgTest) OnUIClose", "Msg (MsgTest) OnUIDespawn"));

  // The pool demonstration's three buttons.
  auto* demo = engine::GameObject::Create("PoolDemo")->AddComponent<VelUI::UIPoolTest>();
  demo->pool = pool_;
  demo->prefab1 = "PoolTest/A";
  // Raises the click event directly on the child named btn_ plus the given suffix, so no pointer
  // input is needed.
  auto press = [demo](const char* name) {
    demo->transform()->Find(std::string("btn_") + name)->gameObject()->GetComponent<engine::ui::Button>()->onClick().Invoke();
  };
  Events().clear();
  press("ins");
  ASSERT_TRUE(demo->ins);
  const std::int64_t first = demo->ins->GetInstanceID();
  press("despawn");
  press("ins");
  EXPECT_EQ(demo->ins->GetInstanceID(), first);
  // The despawn hook still runs on this path, as the last event shows; the frame then completes
  // the destruction and demo->ins reads as empty.
  press("destroy");
  engine_.Frame();
  EXPECT_FALSE(demo->ins);
  EXPECT_THAT(Events(), ElementsAre("A spawned active", "A despawn", "A spawned active", "A despawn"));
  // Registered by this test and not by SetUp, so TearDown does not remove it.
  engine::Templates::Unregister("PoolTest/Msg");
}

}  // namespace
