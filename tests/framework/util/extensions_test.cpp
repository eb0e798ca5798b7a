/*
 * Checks static helpers for transforms, objects, numbers and lists, and a loop whose steps may
 * finish later. The transform tests give parents a position, scale or rotation of their own,
 * because only then do world and local results differ. The ForEachAsync tests log events in a
 * vector and vary when a step calls the continuation it was handed: at once, some frames later,
 * not at all, or repeatedly. Nothing but that call moves the loop on, and the final callback comes
 * when the items have run out.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "engine/camera/camera.hpp"
#include "engine/platform/device.hpp"
#include "framework/util/extensions.hpp"
#include "framework/util/timer.hpp"
#include "tests/framework/util/util_test_support.hpp"

namespace utiltest {
namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;
using ::testing::ElementsAre;

class ExtensionsTest : public EngineTest {
 protected:
  Transform* Make(const char* name, Transform* parent = nullptr) { return GameObject::Create(name, parent)->transform(); }
};

// Compares with a small tolerance, since world values are worked out through the parent and pick
// up rounding.
void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(ExtensionsTest, PerAxisSettersChangeOneComponentOfTheirQuantity) {
  Transform* parent = Make("parent");
  parent->SetPosition({10, 20, 30});
  Transform* t = Make("t", parent);
  t->SetLocalPosition({1, 2, 3});
  t->SetLocalScale({2, 3, 4});

  // The world position starts at {11, 22, 33}, the parent's plus the local one. Only x is
  // replaced, which makes the local x 5 - 10 = -5.
  PluginExtension::SetX(*t, 5);  // world x
  ExpectNear(t->position(), {5, 22, 33});
  TransformExtensionMethods::SetPositionY(*t, 0);
  ExpectNear(t->position(), {5, 0, 33});
  // The two world setters have left the local position at {-5, -20, 3}; only its z changes here.
  PluginExtension::SetLocalZ(*t, -1);
  ExpectNear(t->localPosition(), {-5, -20, -1});
  TransformExtensionMethods::SetLocalPositionY(*t, 7);
  ExpectNear(t->localPosition(), {-5, 7, -1});
  // The Move routines add to the local position: -5 + 2 + 1 = -2, 7 + 1 = 8 and -1 + 1 = 0.
  PluginExtension::MoveLocalX(*t, 2);
  PluginExtension::MoveLocalXYZ(*t, 1, 1, 1);
  ExpectNear(t->localPosition(), {-2, 8, 0});
  PluginExtension::SetLocalScaleY(*t, 9);
  TransformExtensionMethods::SetLocalScaleZ(*t, 1);
  ExpectNear(t->localScale(), {2, 9, 1});
  // World z is kept: the parent's 30 plus a local 0.
  PluginExtension::SetPosition2D(*t, engine::Vector2{1, 1});
  ExpectNear(t->position(), {1, 1, 30});

  TransformExtensionMethods::SetEulerAngleZ(*t, 30);
  EXPECT_NEAR(t->eulerAngles().z, 30, 1e-3);
  // Turning the parent separates the two kinds of angle: a local 5 reads as 10 + 5 = 15 in the
  // world.
  parent->SetRotation(engine::Quaternion::Euler(0, 0, 10));
  TransformExtensionMethods::SetLocalEulerAngleZ(*t, 5);
  EXPECT_NEAR(t->eulerAngles().z, 15, 1e-3);

  TransformExtensionMethods::ResetLocal(*t);
  ExpectNear(t->localPosition(), {0, 0, 0});
  ExpectNear(t->localScale(), {1, 1, 1});
  EXPECT_NEAR(t->localEulerAngles().z, 0, 1e-3);
  TransformExtensionMethods::SetUniformLocalScale(*t, 3);
  ExpectNear(t->localScale(), {3, 3, 3});
}

TEST_F(ExtensionsTest, LookAt2DTurnsTheUpAxisTowardTheTarget) {
  struct Case {
    Vector3 target;
    float angle;
    float z;  // read back in [0, 360)
  };
  const Case cases[] = {
      {{0, 5, 0}, 0, 0},      // straight above
      {{5, 0, 0}, 0, 270},    // to the right: -90
      {{-5, 0, 0}, 0, 90},    // to the left
      {{0, -5, 0}, 0, 180},   // below
      {{0, 5, 0}, 45, 45},    // an extra angle
  };
  Transform* t = Make("t");
  // The targets lie at z 0, not 7, so a turn that took depth into account would tilt x or y and
  // fail the checks below.
  t->SetPosition({1, 1, 7});
  for (const Case& c : cases) {
    // The rotation is set outright, not added: a case begins with the orientation the previous one
    // left, and that must not show in the result.
    PluginExtension::LookAt2D(*t, c.target + Vector3{1, 1, 0}, c.angle);
    EXPECT_NEAR(t->eulerAngles().z, c.z, 1e-3) << c.target.x << "," << c.target.y;
    EXPECT_NEAR(t->eulerAngles().x, 0, 1e-3);
    EXPECT_NEAR(t->eulerAngles().y, 0, 1e-3);
  }
  Transform* target = Make("target");
  // The same x puts this target straight above, so the 45 degrees left by the last case must be
  // gone.
  target->SetPosition({1, 10, 0});
  PluginExtension::LookAt2D(*t, *target);
  ExpectNear(t->up(), {0, 1, 0});
}

TEST_F(ExtensionsTest, CounteractLocalScaleGivesAWorldScaleOfOne) {
  Transform* root = Make("root");
  root->SetLocalScale({0.5f, 1, 1});
  Transform* parent = Make("parent", root);
  parent->SetLocalScale({2, 4, 1});
  Transform* t = Make("t", parent);
  t->SetLocalScale({7, 7, 7});
  // The ancestors multiply to {0.5 * 2, 1 * 4, 1 * 1} = {1, 4, 1}, whose inverse is {1, 0.25, 1}.
  // The old local scale of 7 plays no part, and the result is both returned and set.
  ExpectNear(TransformExtensionMethods::CounteractLocalScale(*t), {1, 0.25f, 1});
  ExpectNear(t->localScale(), {1, 0.25f, 1});
  ExpectNear(t->lossyScale(), {1, 1, 1});

  Transform* alone = Make("alone");
  alone->SetLocalScale({3, 3, 3});
  // Without a parent there is nothing to cancel, so the answer is plain {1, 1, 1}.
  ExpectNear(TransformExtensionMethods::CounteractLocalScale(*alone), {1, 1, 1});
}

TEST_F(ExtensionsTest, ScreenPosProjectsThroughTheMainCamera) {
  Transform* t = Make("t");
  t->SetPosition({2.5f, 0, 0});
  // With no camera yet the call still returns, giving zero and logging one error, so a zero result
  // alone does not prove a position at the corner.
  EXPECT_EQ(TransformExtensionMethods::ScreenPos(*t), engine::Vector2::Zero());
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 1u);

  engine::Device::SetScreenSize(720, 1280);
  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform()->SetPosition({0, 0, -10});
  cam->AddComponent<engine::Camera>();  // orthographic, half height 5: 128 px per unit
  // A height of 1280 px over 10 units gives the 128, so 2.5 units right of the centre is 360 + 320
  // = 680.
  const engine::Vector2 p = TransformExtensionMethods::ScreenPos(*t);
  EXPECT_NEAR(p.x, 360 + 2.5f * 128, 1e-2);
  EXPECT_NEAR(p.y, 640, 1e-2);
  // The rate is the pixel position divided by the screen size: 680 / 720 is about 0.944.
  const engine::Vector2 rate = TransformExtensionMethods::ScreenPosRate(*t);
  EXPECT_NEAR(rate.x, (360 + 320) / 720.0f, 1e-4);
  EXPECT_NEAR(rate.y, 0.5f, 1e-4);
}

TEST_F(ExtensionsTest, FindInAllChildGoesDepthFirstOverActiveObjects) {
  Transform* root = Make("Root");
  Transform* a = Make("Panel", root);
  Transform* hidden = Make("Hidden", root);
  Transform* deep = Make("Button_OK", a);
  Transform* hiddenChild = Make("Button_Cancel", hidden);
  // Shares its name with the button inside Panel but comes after Panel among the children. A
  // breadth-first search would return this one.
  Transform* later = Make("Button_OK", root);
  hidden->gameObject()->SetActive(false);

  // The search begins with the transform it is called on, not with its children.
  EXPECT_EQ(TransformExtensionMethods::FindInAllChild(*root, "Root"), root);
  EXPECT_EQ(TransformExtensionMethods::FindInAllChild(*root, "Button_OK"), deep);  // before `later`
  // Hidden is inactive, so the search passes over it together with the active child below it.
  EXPECT_EQ(TransformExtensionMethods::FindInAllChild(*root, "Button_Cancel"), nullptr);
  EXPECT_EQ(TransformExtensionMethods::FindInAllChild(*root, "Hidden"), nullptr);
  EXPECT_EQ(TransformExtensionMethods::FindInAllChild(*root, "button_ok"), nullptr);
  // The fuzzy form accepts a part of the name but still minds case: _OK fits Button_OK, ok does
  // not.
  EXPECT_EQ(TransformExtensionMethods::FindInAllChildFuzzy(*root, "_OK"), deep);
  EXPECT_EQ(TransformExtensionMethods::FindInAllChildFuzzy(*root, "Cancel"), nullptr);
  EXPECT_EQ(TransformExtensionMethods::FindInAllChildFuzzy(*root, "ok"), nullptr);
  // An inactive transform itself is still matched by name; its children are not searched.
  EXPECT_EQ(TransformExtensionMethods::FindInAllChild(*hidden, "Hidden"), hidden);
  EXPECT_EQ(TransformExtensionMethods::FindInAllChild(*hidden, "Button_Cancel"), nullptr);
  (void)hiddenChild;
  (void)later;
}

TEST_F(ExtensionsTest, FindOrCreateFindsByNameOrPathElseMakesAResetChild) {
  Transform* root = Make("Root");
  // A root that is moved and scaled shows that a new child is reset in local terms: it lands on
  // the root's position with a local scale of 1.
  root->SetPosition({5, 6, 0});
  root->SetLocalScale({2, 2, 2});
  Transform* a = Make("A", root);
  Transform* b = Make("B", a);
  EXPECT_EQ(TransformExtensionMethods::FindOrCreate(*root, "A"), a);
  // A slash leads down the hierarchy, one name per level.
  EXPECT_EQ(TransformExtensionMethods::FindOrCreate(*root, "A/B"), b);

  Transform* made = TransformExtensionMethods::FindOrCreate(*root, "Effects");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->parent(), root);
  EXPECT_EQ(made->gameObject()->name(), "Effects");
  ExpectNear(made->position(), {5, 6, 0});
  ExpectNear(made->localScale(), {1, 1, 1});
  // Asking again finds the child made before, so repeated calls do not pile up duplicates.
  EXPECT_EQ(TransformExtensionMethods::FindOrCreate(*root, "Effects"), made);
}

TEST_F(ExtensionsTest, DestroyAllChildrenRemovesThemAtTheEndOfTheFrame) {
  Transform* root = Make("Root");
  engine::Ref<GameObject> c1(Make("c1", root)->gameObject());
  engine::Ref<GameObject> c2(Make("c2", root)->gameObject());
  // Not a direct child of root: it has to disappear along with c2.
  engine::Ref<GameObject> grandchild(Make("g", c2->transform())->gameObject());
  TransformExtensionMethods::DestroyAllChildren(*root);
  // Destruction waits for the end of the frame, so code that runs later in the same frame can
  // still meet the children.
  EXPECT_TRUE(c1 && c2);  // still answering this frame
  engine_.Frame();
  EXPECT_FALSE(c1 || c2 || grandchild);
  EXPECT_EQ(root->childCount(), 0);
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
}

TEST_F(ExtensionsTest, GetOrAddComponentAddsOnlyWhenMissing) {
  GameObject* go = GameObject::Create("go");
  Host* added = GameObjectExtension::GetOrAddComponent<Host>(*go);
  ASSERT_NE(added, nullptr);
  // The second call must return the component the first one added; the count below rules out a
  // second copy.
  EXPECT_EQ(GameObjectExtension::GetOrAddComponent<Host>(*go), added);
  EXPECT_EQ(go->GetComponents<Host>().size(), 1u);
}

TEST_F(ExtensionsTest, SmallNumberAndListRoutines) {
  int runs = 0;
  PluginExtension::Times(3, [&] { ++runs; });
  // Zero and negative counts run nothing, so the total stays at 3.
  PluginExtension::Times(0, [&] { ++runs; });
  PluginExtension::Times(-2, [&] { ++runs; });
  EXPECT_EQ(runs, 3);

  // The results are random, so many draws are held against the bounds: 10 plus or minus 2, and 50
  // plus or minus a tenth of itself, 45 to 55.
  for (int i = 0; i < 200; ++i) {
    const float d = PluginExtension::Delta(10, 2);
    EXPECT_GE(d, 8);
    EXPECT_LE(d, 12);
    const float p = PluginExtension::DeltaPercent(50, 0.1f);
    EXPECT_GE(p, 45);
    EXPECT_LE(p, 55);
  }
  EXPECT_EQ(PluginExtension::Delta(4, 0), 4);

  std::vector<int> list(20);
  std::iota(list.begin(), list.end(), 0);
  // Two streams with one seed are needed: a single shared stream would have moved on during the
  // first shuffle and could give the second another order.
  engine::RandomStream a(7), b(7);
  std::vector<int> first = list, second = list;
  PluginExtension::ShuffleWith(first, a);
  PluginExtension::ShuffleWith(second, b);
  EXPECT_EQ(first, second);  // one seed, one order
  EXPECT_NE(first, list);
  std::vector<int> shuffled = list;
  PluginExtension::Shuffle(shuffled);
  // Sorting must restore 0 to 19, which shows that no element was lost or doubled.
  std::sort(shuffled.begin(), shuffled.end());
  EXPECT_EQ(shuffled, list);  // a permutation
  std::vector<int> one{42}, none;
  PluginExtension::Shuffle(one);
  PluginExtension::Shuffle(none);
  EXPECT_THAT(one, ElementsAre(42));
}

// Offers the two calls SetColorAlpha needs, color() and SetColor(). The test expects red, green
// and blue to survive the change.
struct FakeImage {
  engine::Color c{0.2f, 0.4f, 0.6f, 1.0f};
  engine::Color color() const { return c; }
  void SetColor(engine::Color value) { c = value; }
};

// Stands in for a navigation agent with just the two distances IsArrive reads.
struct FakeAgent {
  float remaining, stopping;
  float remainingDistance() const { return remaining; }
  float stoppingDistance() const { return stopping; }
};

TEST_F(ExtensionsTest, ColourAlphaAndAgentArrival) {
  FakeImage image;
  PluginExtension::SetColorAlpha(image, 0.25f);
  EXPECT_EQ(image.c, (engine::Color{0.2f, 0.4f, 0.6f, 0.25f}));

  // For a stopping distance of 1, a remaining 1.5 still counts as arrived and 1.51 does not; the
  // limit itself is included.
  EXPECT_TRUE(NavmeshAgentExtension::IsArrive(FakeAgent{1.5f, 1.0f}));
  EXPECT_FALSE(NavmeshAgentExtension::IsArrive(FakeAgent{1.51f, 1.0f}));
  EXPECT_TRUE(NavmeshAgentExtension::IsArrive(FakeAgent{0, 0}));
}

// ---- ForEachAsync

TEST_F(ExtensionsTest, ForEachAsyncWithImmediateContinuationsRunsInOrderThenTheCallbackOnce) {
  std::vector<std::string> seen;
  // When the steps continue at once, the whole loop and its callback are over before this call
  // returns.
  AsyncExt::ForEachAsync(
      std::vector<std::string>{"Native", "Event", "Ads"},
      [&](std::string& item, AsyncExt::Continuation next) {
        seen.push_back(item);
        next();
      },
      [&] { seen.push_back("cb"); });
  EXPECT_THAT(seen, ElementsAre("Native", "Event", "Ads", "cb"));

  seen.clear();
  // An empty list has no step that could continue, so the callback has to come by itself.
  AsyncExt::ForEachAsync(std::vector<int>{}, [&](int&, AsyncExt::Continuation) { seen.push_back("block"); },
                         [&] { seen.push_back("cb"); });
  EXPECT_THAT(seen, ElementsAre("cb"));
}

TEST_F(ExtensionsTest, ForEachAsyncHoldsBackTheRestWhileAStepCompletesOverFrames) {
  Host* host = GameObject::Create("client")->AddComponent<Host>();
  std::vector<std::string> seen;
  const std::vector<std::string> modules{"Native", "Event", "Ads"};
  AsyncExt::ForEachAsync(
      modules,
      [&](const std::string& item, AsyncExt::Continuation next) {
        seen.push_back("init " + item);
        // The closure keeps its own copies of item and next, because the step has returned long
        // before the timer fires.
        if (item == "Event")  // becomes ready half a second later
          Timer::Schedule(host, 0.5f, [&seen, item, next] {
            seen.push_back("ready " + item);
            next();
          });
        else
          next();
      },
      [&] { seen.push_back("cb"); });
  EXPECT_THAT(seen, ElementsAre("init Native", "init Event"));
  // Half a second is 30 frames: nothing happens for 29, then the next one brings the timer, the
  // last item and the callback together.
  engine_.RunFrames(29);
  EXPECT_THAT(seen, ElementsAre("init Native", "init Event"));
  engine_.Frame();
  EXPECT_THAT(seen, ElementsAre("init Native", "init Event", "ready Event", "init Ads", "cb"));
}

TEST_F(ExtensionsTest, ForEachAsyncStopsWhereAStepNeverContinues) {
  std::vector<int> seen;
  bool done = false;
  // The step function holds a copy of this pointer, so its lifetime tells whether the loop still
  // exists.
  auto token = std::make_shared<int>(0);
  std::weak_ptr<int> alive = token;
  AsyncExt::ForEachAsync(
      std::vector<int>{1, 2, 3},
      [&seen, token](int item, AsyncExt::Continuation next) {
        seen.push_back(item);
        // Item 2 lets its continuation go without calling it, so nothing is left that could start
        // item 3.
        if (item != 2) next();
      },
      [&] { done = true; });
  // Gives up the test's own share, so that from here the weak pointer answers for the loop alone.
  token.reset();
  EXPECT_THAT(seen, ElementsAre(1, 2));
  EXPECT_FALSE(done);
  EXPECT_TRUE(alive.expired());  // the abandoned chain let go of everything it held
}

TEST_F(ExtensionsTest, ForEachAsyncContinuationsShareOnePosition) {
  std::vector<int> seen;
  int callbacks = 0;
  // Declared outside the call, so that the continuation stays usable after ForEachAsync has
  // returned.
  AsyncExt::Continuation saved;
  AsyncExt::ForEachAsync(
      std::vector<int>{1, 2, 3, 4},
      [&](int item, AsyncExt::Continuation next) {
        seen.push_back(item);
        if (item == 1) saved = next;  // held, called twice below
      },
      [&] { ++callbacks; });
  EXPECT_THAT(seen, ElementsAre(1));
  saved();  // item 2 (which does not continue)
  saved();  // the same continuation again: the shared position has moved on, so item 3
  EXPECT_THAT(seen, ElementsAre(1, 2, 3));
  saved();
  saved();  // past the end: the callback
  saved();  // and again
  EXPECT_THAT(seen, ElementsAre(1, 2, 3, 4));
  // The callback is not limited to one run: five calls after item 1 give items 2, 3 and 4, then
  // the callback twice.
  EXPECT_EQ(callbacks, 2);
}

}  // namespace
}  // namespace utiltest
