/*
 * Pins down which hooks a behaviour receives, in what order and at what moment, as objects are
 * created, switched, reparented and destroyed. Most tests build a few objects, clear the recorded
 * events, make one change or run one frame, and compare the list exactly, so a missing or extra
 * hook fails as well. Adding components, switching objects and immediate destruction run hooks
 * inside the call, while Start, the updates and delayed destruction wait for a frame. Further
 * tests cover lookups, the parent and child tree, refused input, and hooks that change the world
 * while the engine is walking it.
 */
#include <gmock/gmock.h>

#include "tests/engine/core/core_test_support.hpp"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class LifecycleTest : public CoreTest {};

TEST_F(LifecycleTest, AddComponentWakesInsideTheCallAndStartsBeforeTheFirstUpdate) {
  GameObject* go = GameObject::Create("A");
  auto* r = go->AddComponent<Recorder>();
  r->recordUpdates = true;
  EXPECT_THAT(Events(), ElementsAre("A.Awake", "A.OnEnable"));
  Events().clear();
  engine_.Frame();
  // There is no FixedUpdate yet: one frame is 1/60 s, less than the fixed step of 0.02 s.
  EXPECT_THAT(Events(), ElementsAre("A.Start", "A.Update", "A.LateUpdate"));
  Events().clear();
  engine_.Frame();  // 1/30 s of game time: the first fixed step runs
  EXPECT_THAT(Events(), ElementsAre("A.FixedUpdate", "A.Update", "A.LateUpdate"));
}

TEST_F(LifecycleTest, ComponentOnAnInactiveObjectWakesAtItsFirstActivation) {
  GameObject* go = GameObject::Create("A");
  // Switched off before the component is added; on an active object Awake would run inside
  // AddComponent.
  go->SetActive(false);
  go->AddComponent<Recorder>();
  EXPECT_THAT(Events(), IsEmpty());
  go->SetActive(true);
  EXPECT_THAT(Events(), ElementsAre("A.Awake", "A.OnEnable"));
}

class TemplateTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // The function only describes the tree and runs at each Instantiate. The registration does not
    // belong to the fixture, so TearDown takes it back.
    Templates::Register("Test/Tree", [](GameObject& root) {
      root.AddComponent<Recorder>("root");
      GameObject* child = GameObject::Create("child", root.transform());
      child->AddComponent<Recorder>("child");
      GameObject* grandchild = GameObject::Create("grandchild", child->transform());
      grandchild->AddComponent<Recorder>("grandchild.a");
      grandchild->AddComponent<Recorder>("grandchild.b");
      GameObject* sleeper = GameObject::Create("sleeper", root.transform());
      // Inactive before its recorder is added, so this branch stays asleep when the rest of the
      // tree wakes.
      sleeper->SetActive(false);
      sleeper->AddComponent<Recorder>("sleeper");
      // Hooks run only once the whole tree is built: nothing may have woken yet.
      EXPECT_THAT(Events(), IsEmpty());
    });
  }
  void TearDown() override {
    Templates::Unregister("Test/Tree");
    CoreTest::TearDown();
  }
};

TEST_F(TemplateTest, InstantiateWakesTheWholeTreeInTreeOrderBeforeReturning) {
  GameObject* root = Instantiate("test/TREE");  // lookup ignores letter case
  ASSERT_NE(root, nullptr);
  // The name is the last part of the path as registered, not as typed in the call.
  EXPECT_EQ(root->name(), "Tree");
  // A parent comes before its children, and each component finishes Awake and OnEnable before the
  // next one begins. The sleeper does not appear, because its object is inactive.
  EXPECT_THAT(Events(), ElementsAre("root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable", "grandchild.a.Awake",
                                    "grandchild.a.OnEnable", "grandchild.b.Awake", "grandchild.b.OnEnable"));
  Events().clear();
  engine_.Frame();
  EXPECT_THAT(Events(), ElementsAre("root.Start", "child.Start", "grandchild.a.Start", "grandchild.b.Start"));
}

TEST_F(TemplateTest, DeactivateAndActivateRunDisableAndEnableInTreeOrder) {
  GameObject* root = Instantiate("Test/Tree");
  engine_.Frame();
  Events().clear();
  root->transform()->Find("child")->gameObject()->SetActive(false);
  EXPECT_THAT(Events(), ElementsAre("child.OnDisable", "grandchild.a.OnDisable", "grandchild.b.OnDisable"));
  // Switching off the child changes what the grandchild is in the hierarchy but not its own flag,
  // which is how it comes back on with its parent.
  EXPECT_FALSE(root->transform()->Find("child/grandchild")->gameObject()->activeInHierarchy());
  EXPECT_TRUE(root->transform()->Find("child/grandchild")->gameObject()->activeSelf());
  Events().clear();
  root->transform()->Find("child")->gameObject()->SetActive(true);
  // Only OnEnable returns: Awake runs once in a component's life, and these have had theirs. The
  // sleeper below still gets it, at its first activation.
  EXPECT_THAT(Events(), ElementsAre("child.OnEnable", "grandchild.a.OnEnable", "grandchild.b.OnEnable"));
  Events().clear();
  root->transform()->Find("sleeper")->gameObject()->SetActive(true);
  EXPECT_THAT(Events(), ElementsAre("sleeper.Awake", "sleeper.OnEnable"));
}

TEST_F(TemplateTest, DestroyingTheRootDestroysTheTreeAtTheEndOfTheFrame) {
  GameObject* root = Instantiate("Test/Tree");
  // A Ref notices when its target is destroyed and then tests false, so it can be checked after
  // the frame where the raw pointer could not.
  Ref<GameObject> rootRef(root);
  Ref<Recorder> grandchild(root->transform()->Find("child/grandchild")->gameObject()->GetComponent<Recorder>());
  engine_.Frame();
  Events().clear();
  EXPECT_TRUE(Destroy(root));
  // Still answers until the end of the frame.
  EXPECT_TRUE(rootRef);
  EXPECT_TRUE(grandchild);
  EXPECT_TRUE(root->IsDestroyPending());
  EXPECT_THAT(Events(), IsEmpty());
  engine_.Frame();
  EXPECT_FALSE(rootRef);
  EXPECT_FALSE(grandchild);
  EXPECT_TRUE(rootRef.WasDestroyed());
  // The whole tree is disabled before the first OnDestroy, so no part is destroyed while another
  // is still enabled. The sleeper never woke and gets neither hook.
  EXPECT_THAT(Events(), ElementsAre("root.OnDisable", "child.OnDisable", "grandchild.a.OnDisable",
                                    "grandchild.b.OnDisable", "root.OnDestroy", "child.OnDestroy",
                                    "grandchild.a.OnDestroy", "grandchild.b.OnDestroy"));
  // The sleeper is gone too, even though it left no events.
  EXPECT_EQ(engine_.objectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyDuringASweepTakesEffectAfterIt) {
  // Destroying every listed object in one pass: each still answers until the frame ends.
  std::vector<Ref<GameObject>> board;
  // References and not raw pointers, since the loop at the end asks about objects that no longer
  // exist.
  for (int i = 0; i < 5; ++i) board.emplace_back(GameObject::Create("enemy" + std::to_string(i)));
  int visited = 0;
  for (auto& enemy : board) {
    ASSERT_TRUE(enemy);
    Destroy(enemy);
    ++visited;
  }
  EXPECT_EQ(visited, 5);
  engine_.Frame();
  for (auto& enemy : board) EXPECT_FALSE(enemy);
}

TEST_F(LifecycleTest, DestroyImmediateRunsHooksInsideTheCall) {
  GameObject* go = GameObject::Create("A");
  go->AddComponent<Recorder>();
  Ref<GameObject> ref(go);
  Events().clear();
  EXPECT_TRUE(DestroyImmediate(go));
  // The same two hooks as in the delayed case, but they have run by the time the call returns and
  // no frame is needed.
  EXPECT_THAT(Events(), ElementsAre("A.OnDisable", "A.OnDestroy"));
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesTheObject) {
  GameObject* go = GameObject::Create("A");
  auto* r = go->AddComponent<Recorder>();
  Ref<Recorder> ref(r);
  engine_.Frame();
  Events().clear();
  Destroy(r);
  // A component marked for destruction is still found until the frame ends, just as a whole object
  // is.
  EXPECT_EQ(go->GetComponent<Recorder>(), r);
  engine_.Frame();
  EXPECT_FALSE(ref);
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
  EXPECT_THAT(Events(), ElementsAre("A.OnDisable", "A.OnDestroy"));
  EXPECT_EQ(engine_.objectCount(), 1u);
}

TEST_F(LifecycleTest, BadInputLogsAndReturnsFalse) {
  GameObject* go = GameObject::Create("A");
  Ref<GameObject> ref(go);
  DestroyImmediate(go);
  // Drops anything logged so far, so that the count of 3 covers exactly the three refused calls
  // below.
  log_.Clear();
  EXPECT_FALSE(Destroy(ref));
  EXPECT_FALSE(DestroyImmediate(ref));
  EXPECT_FALSE(Destroy(static_cast<GameObject*>(nullptr)));
  EXPECT_EQ(log_.Count(LogLevel::Error), 3u);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "Destroy: the object is null or already destroyed"));

  EXPECT_EQ(Instantiate("No/Such/Template"), nullptr);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "Instantiate: no template is registered under \"No/Such/Template\""));

  GameObject* other = GameObject::Create("B");
  // A Transform cannot be removed from its object. The call is refused, and the frame afterwards
  // shows that nothing was queued for later.
  EXPECT_FALSE(Destroy(other->transform()));
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "the Transform of B (GameObject) cannot be destroyed"));
  engine_.Frame();
  EXPECT_TRUE(other->IsAlive());
}

TEST_F(LifecycleTest, ApplicationEventsReachEveryLiveBehaviour) {
  GameObject* a = GameObject::Create("A");
  a->AddComponent<Recorder>();
  GameObject* b = GameObject::Create("B");
  // Added while B is active, so the recorder has been awake before it is disabled and then loses
  // its active object as well.
  b->AddComponent<Recorder>()->SetEnabled(false);
  b->SetActive(false);
  GameObject* c = GameObject::Create("C");
  c->AddComponent<Recorder>();
  // Switching B on and off again leaves its recorder disabled, because the component's own flag is
  // separate from the object's.
  b->SetActive(true);
  b->SetActive(false);
  Events().clear();
  Application::SetPaused(true);
  Application::SetPaused(true);  // no change, no broadcast
  Application::SetFocused(false);
  engine_.Shutdown();
  // Application events also reach B, although it is both disabled and inactive. At shutdown it
  // gets OnDestroy without OnDisable, since it was already disabled. Unlike the destroyed tree
  // above, shutdown finishes one object before it starts the next.
  EXPECT_THAT(Events(), ElementsAre("A.Pause(true)", "B.Pause(true)", "C.Pause(true)", "A.Focus(false)",
                                    "B.Focus(false)", "C.Focus(false)", "A.Quit", "B.Quit", "C.Quit", "A.OnDisable",
                                    "A.OnDestroy", "B.OnDestroy", "C.OnDisable", "C.OnDestroy"));
}

TEST_F(LifecycleTest, QuitStopsTheFrameDriver) {
  struct Quitter : Behaviour {
    void Update() override {
      if (Time::frameCount() == 3) Application::Quit();
    }
  };
  GameObject::Create("Q")->AddComponent<Quitter>();
  // The result is the number of frames run: the quit comes in the Update of frame 3, and the
  // driver stops after that frame instead of going on to 100.
  EXPECT_EQ(engine_.RunFrames(100), 3u);
}

// ---- lookups ----

struct Base : Behaviour {};
struct Derived : Base {};
struct Other : Behaviour {};

TEST_F(LifecycleTest, LookupsFindDerivedTypesOnTheObjectChildrenAndParents) {
  GameObject* root = GameObject::Create("root");
  GameObject* child = GameObject::Create("child", root->transform());
  GameObject* hidden = GameObject::Create("hidden", child->transform());
  auto* derived = child->AddComponent<Derived>();
  auto* hiddenBase = hidden->AddComponent<Base>();
  hidden->SetActive(false);
  auto* other = root->AddComponent<Other>();

  EXPECT_EQ(child->GetComponent<Base>(), derived);
  EXPECT_EQ(child->GetComponent<Other>(), nullptr);
  // The search goes down through the tree and matches a Derived when asked for a Base. The
  // inactive Base below counts only when true is passed.
  EXPECT_EQ(root->GetComponentInChildren<Base>(), derived);
  EXPECT_EQ(root->GetComponentsInChildren<Base>().size(), 1u);
  EXPECT_EQ(root->GetComponentsInChildren<Base>(true).size(), 2u);
  // The search starts at the object itself, and since that object is inactive, its own component
  // is passed over too.
  EXPECT_EQ(hidden->GetComponentInChildren<Base>(), nullptr);
  EXPECT_EQ(hidden->GetComponentInChildren<Base>(true), hiddenBase);
  EXPECT_EQ(derived->GetComponentInParent<Other>(), other);
  // Starts at its own object, skips it as inactive, and finds the Derived on the parent. With true
  // it stops at itself.
  EXPECT_EQ(hiddenBase->GetComponentInParent<Base>(), derived);
  EXPECT_EQ(hiddenBase->GetComponentInParent<Base>(true), hiddenBase);
  EXPECT_EQ(root->GetComponents<Component>().size(), 2u);  // Transform + Other
  EXPECT_EQ(GameObject::Find("child"), child);
  EXPECT_EQ(GameObject::Find("root/child"), child);
  // Lookup by name passes over inactive objects.
  EXPECT_EQ(GameObject::Find("hidden"), nullptr);
}

// ---- hierarchy ----

TEST_F(LifecycleTest, HierarchyKeepsOrderAndRefusesCycles) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b", a->transform());
  GameObject* c = GameObject::Create("c", b->transform());
  GameObject* d = GameObject::Create("d", a->transform());
  EXPECT_EQ(a->transform()->childCount(), 2);
  // d is the second child of a, after b; c counts only as a child of b.
  EXPECT_EQ(d->transform()->GetSiblingIndex(), 1);
  d->transform()->SetAsFirstSibling();
  EXPECT_EQ(a->transform()->GetChild(0), d->transform());
  EXPECT_EQ(a->transform()->Find("b/c"), c->transform());
  EXPECT_EQ(a->transform()->Find("b/x"), nullptr);
  EXPECT_EQ(c->transform()->root(), a->transform());

  // c is below b, which is below a, so the move would close a ring. The call returns false and a
  // remains a root.
  EXPECT_FALSE(a->transform()->SetParent(c->transform()));
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "would make a cycle"));
  EXPECT_FALSE(a->transform()->SetParent(a->transform()));
  EXPECT_EQ(a->transform()->parent(), nullptr);
  EXPECT_EQ(a->transform()->GetChild(5), nullptr);

  // A null parent makes c a root of its own, placed after the roots already there: a first, then
  // c.
  EXPECT_TRUE(c->transform()->SetParent(nullptr));
  EXPECT_EQ(b->transform()->childCount(), 0);
  auto roots = SceneManager::GetActiveScene().GetRootGameObjects();
  EXPECT_EQ(roots.size(), 2u);
  EXPECT_EQ(roots.back(), c);
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveParentDisables) {
  GameObject* sleeper = GameObject::Create("sleeper");
  sleeper->SetActive(false);
  GameObject* go = GameObject::Create("A");
  go->AddComponent<Recorder>();
  Events().clear();
  go->transform()->SetParent(sleeper->transform());
  // Only OnDisable runs. The component is already awake, and its object is now inactive through
  // the parent.
  EXPECT_THAT(Events(), ElementsAre("A.OnDisable"));
  EXPECT_FALSE(go->activeInHierarchy());
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

// Hooks that change the world while the engine walks it: nothing may touch freed memory and
// nothing destroyed may get a later hook.
struct Meddler : Recorder {
  using Recorder::Recorder;
  // Once the victim is destroyed this tests false, so Update can run every frame and destroys it
  // just once.
  Ref<GameObject> victim;
  bool addInUpdate = false;
  void Update() override {
    Note("Update");
    if (victim) DestroyImmediate(victim);
    if (addInUpdate) {
      // Cleared before the call, so exactly one component is added, not one per frame.
      addInUpdate = false;
      gameObject()->AddComponent<Recorder>("added");
    }
  }
  void OnDestroy() override {
    Note("OnDestroy");
    // Creates an object while another is being torn down, so the engine's lists grow and shrink in
    // the same walk.
    GameObject::Create("born in OnDestroy");
  }
};

TEST_F(LifecycleTest, HooksMayDestroyAndCreateWhileTheEngineWalks) {
  auto* first = GameObject::Create("first")->AddComponent<Meddler>("first");
  auto* second = GameObject::Create("second")->AddComponent<Meddler>("second");
  // Takes Start and the first Update out of the way, so the next list holds only what frame 2
  // does.
  engine_.Frame();
  Events().clear();
  first->victim = second->gameObject();
  // Frame 2: first destroys second (its later Update never runs), and adds a component.
  first->addInUpdate = true;
  engine_.Frame();
  // Everything happens inside first's Update. The added component wakes at once, but its Start
  // waits for the next frame, and second gets no Update after its OnDestroy.
  EXPECT_THAT(Events(), ElementsAre("first.Update", "second.OnDisable", "second.OnDestroy", "added.Awake",
                                    "added.OnEnable"));
  Events().clear();
  engine_.Frame();
  // The added component is a plain Recorder with recordUpdates off, so its Update leaves no line.
  // Meddler's own Update notes itself regardless of that flag.
  EXPECT_THAT(Events(), ElementsAre("added.Start", "first.Update"));
  Destroy(first->gameObject());
  engine_.Frame();
  engine_.Frame();
  EXPECT_NE(GameObject::Find("born in OnDestroy"), nullptr);
}

TEST_F(LifecycleTest, DestroyingItselfInsideAwakeStopsItsLaterHooks) {
  struct SelfDestruct : Recorder {
    void Awake() override {
      Note("Awake");
      DestroyImmediate(gameObject());
    }
  };
  GameObject* go = GameObject::Create("S");
  Ref<GameObject> ref(go);
  // The component did not survive its own Awake, so the caller gets null and not a pointer to
  // something destroyed.
  EXPECT_EQ(go->AddComponent<SelfDestruct>(), nullptr);
  EXPECT_FALSE(ref);
  // There is no OnEnable, because the destruction came first, and so no OnDisable to match it.
  EXPECT_THAT(Events(), ElementsAre("S.Awake", "S.OnDestroy"));
  // One more frame lets the engine walk its lists after the removal.
  engine_.Frame();
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

// Behaviours that override one per-frame hook each, among many that override none: the engine
// passes over runs of the latter in steps, and must still reach every one that has the hook,
// in creation order, also where the runs end and where the list ends part-way through a step.
struct OnlyUpdate : Behaviour {
  explicit OnlyUpdate(std::string label) : label(std::move(label)) {}
  void Update() override {
    Events().push_back(label + ".Update");
    if (victim) DestroyImmediate(victim);
  }
  std::string label;
  // Destroyed from inside Update, in the middle of the pass under test.
  Ref<GameObject> victim;
};
struct OnlyLate : Behaviour {
  explicit OnlyLate(std::string label) : label(std::move(label)) {}
  void LateUpdate() override { Events().push_back(label + ".LateUpdate"); }
  std::string label;
};
struct Silent : Behaviour {};

TEST_F(LifecycleTest, PerFrameHooksReachEveryOverriderAmongLongRunsOfSilentBehaviours) {
  std::vector<OnlyUpdate*> updaters;
  for (int i = 0; i < 39; ++i) {
    GameObject* go = GameObject::Create("b" + std::to_string(i));
    const std::string label = std::to_string(i);
    // The places are picked for their position: 0 opens the list, 7 and 8 are neighbours, and 37
    // and 38 are the last two of 39. The late updaters sit alone among silent ones.
    if (i == 0 || i == 7 || i == 8 || i == 37 || i == 38) updaters.push_back(go->AddComponent<OnlyUpdate>(label));
    else if (i == 9 || i == 15 || i == 24) go->AddComponent<OnlyLate>(label);
    else go->AddComponent<Silent>();
  }
  engine_.Frame();
  // The first five all come before the other three, because Update finishes for the whole list
  // before LateUpdate begins. Within each hook the order is that of creation.
  EXPECT_THAT(Events(), ElementsAre("0.Update", "7.Update", "8.Update", "37.Update", "38.Update", "9.LateUpdate",
                                    "15.LateUpdate", "24.LateUpdate"));
  Events().clear();
  // The first destroys one of the last step while the pass runs: it gets no Update.
  updaters[0]->victim = updaters[3]->gameObject();
  engine_.Frame();
  // The fourth updater is number 37, so that line is missing, and 38 right behind it must still be
  // reached.
  EXPECT_THAT(Events(), ElementsAre("0.Update", "7.Update", "8.Update", "38.Update", "9.LateUpdate",
                                    "15.LateUpdate", "24.LateUpdate"));
}

}  // namespace
}  // namespace engine::testing
