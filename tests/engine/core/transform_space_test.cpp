/*
 * Checks how local poses combine into world poses along a parent chain, and how changes spread
 * down it. Most tests build a small hierarchy with Make, set local or world values and compare the
 * result with numbers that can be worked out by hand. One test instead rebuilds matrices and
 * rotations recursively from local values and demands exact equality with the cached ones after
 * each of a series of changes. Others cover refused input, such as parent cycles and values that
 * are not finite, where the pose must stay as it was. The last one checks that an instantiated
 * template already stands in its place when Awake runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <vector>

#include "engine/core/engine.hpp"
#include "tests/engine/core/core_test_support.hpp"

namespace engine {
namespace {

using testing::CoreTest;

// Compares each axis by itself, so the tolerance is per component and not a distance. A NaN
// component fails, because no comparison with it holds.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << actual.ToString() << " vs " << expected.ToString();
  EXPECT_NEAR(actual.y, expected.y, tolerance) << actual.ToString() << " vs " << expected.ToString();
  EXPECT_NEAR(actual.z, expected.z, tolerance) << actual.ToString() << " vs " << expected.ToString();
}

class TransformSpaceTest : public CoreTest {
 protected:
  Transform* Make(const char* name, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name);
    // Passing false keeps the local pose, so a child made under a moved or turned parent starts
    // with its local values untouched.
    if (parent) go->transform()->SetParent(parent, false);
    return go->transform();
  }
};

TEST_F(TransformSpaceTest, CompositionTable) {
  struct Case {
    const char* what;
    Vector3 parentPosition, parentEuler, parentScale;
    Vector3 childPosition, childEuler;
    Vector3 worldPosition;
    // Expected in the range from 0 up to 360, so a sum of -10 is written as 350.
    float worldZ;  // world Euler z
  };
  // The fifth row shows the order of scale, turn, move: child (1,0,0) is scaled by 2 to (2,0,0),
  // turned by 90 to (0,2,0), then moved by (1,2,0) to (1,4,0). Its angle is 90 - 100 = -10, read
  // as 350.
  const Case cases[] = {
      {"identity parent", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {1, 2, 3}, {0, 0, 10}, {1, 2, 3}, 10},
      {"moved parent", {5, -1, 0}, {0, 0, 0}, {1, 1, 1}, {1, 2, 0}, {0, 0, 0}, {6, 1, 0}, 0},
      {"turned parent", {0, 0, 0}, {0, 0, 90}, {1, 1, 1}, {1, 0, 0}, {0, 0, 30}, {0, 1, 0}, 120},
      {"scaled parent", {0, 0, 0}, {0, 0, 0}, {2, 3, 1}, {1, 1, 0}, {0, 0, 0}, {2, 3, 0}, 0},
      {"turned and scaled", {1, 2, 0}, {0, 0, 90}, {2, 2, 1}, {1, 0, 0}, {0, 0, -100}, {1, 4, 0}, 350},
      {"upside down", {0, 5, 0}, {0, 0, 180}, {1, 1, 1}, {0, 1, 0}, {0, 0, 0}, {0, 4, 0}, 180},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Transform* parent = Make("parent");
    // Parented before any pose is set, so the later changes to the parent have to reach the child.
    Transform* child = Make("child", parent);
    parent->SetLocalPosition(c.parentPosition);
    parent->SetLocalEulerAngles(c.parentEuler);
    parent->SetLocalScale(c.parentScale);
    child->SetLocalPosition(c.childPosition);
    child->SetLocalEulerAngles(c.childEuler);
    ExpectNear(child->position(), c.worldPosition);
    EXPECT_NEAR(child->eulerAngles().z, c.worldZ, 1e-3f);
    ExpectNear(child->InverseTransformPoint(child->TransformPoint({0.3f, -0.7f, 0})), {0.3f, -0.7f, 0});
    // The parent's inverse must lead from the child's world position back to its local one,
    // including through the uneven scale of the fourth row.
    ExpectNear(parent->InverseTransformPoint(child->position()), c.childPosition);
  }
}

TEST_F(TransformSpaceTest, ReparentKeepsOrDropsTheWorldPose) {
  Transform* a = Make("a");
  a->SetPosition({3, 4, 0});
  a->SetEulerAngles({0, 0, 90});
  a->SetLocalScale({2, 2, 1});
  Transform* b = Make("b");
  b->SetPosition({1, 1, 0});
  b->SetEulerAngles({0, 0, 45});

  // Keeping the world pose means new local values: the offset (-2,-3) from a is turned back by 90
  // to (-3,2) and divided by the scale 2, giving (-1.5,1). The angle becomes 45 - 90 = -45, read
  // as 315, and the scale 1/2.
  ASSERT_TRUE(b->SetParent(a, true));
  ExpectNear(b->position(), {1, 1, 0});
  EXPECT_NEAR(b->eulerAngles().z, 45.0f, 1e-3f);
  EXPECT_NEAR(b->localEulerAngles().z, 315.0f, 1e-3f);
  ExpectNear(b->lossyScale(), {1, 1, 1});
  ExpectNear(b->localScale(), {0.5f, 0.5f, 1});
  // Moving the parent carries the child along.
  a->SetPosition({13, 4, 0});
  ExpectNear(b->position(), {11, 1, 0});

  // Back to the root without keeping the pose: the local values become the world values.
  Vector3 local = b->localPosition();
  ASSERT_TRUE(b->SetParent(nullptr, false));
  // With no parent, local and world are the same, so b jumps to (-1.5,1,0) and its angle to 315.
  ExpectNear(b->position(), local);
  EXPECT_NEAR(b->eulerAngles().z, 315.0f, 1e-3f);

  // Under a new parent without keeping the pose, the local pose stays.
  b->SetLocalPosition({1, 0, 0});
  ASSERT_TRUE(b->SetParent(a, false));
  ExpectNear(b->localPosition(), {1, 0, 0});
  // Local (1,0,0) doubles to (2,0,0), turns by 90 to (0,2,0) and is added to a's (13,4,0).
  ExpectNear(b->position(), {13, 6, 0});
}

TEST_F(TransformSpaceTest, AParentCycleIsRefusedAndLeavesThePoseAlone) {
  Transform* a = Make("a");
  Transform* b = Make("b", a);
  a->SetPosition({1, 0, 0});
  b->SetLocalPosition({0, 2, 0});
  // Both kinds of cycle are tried: below its own child, and below itself. A refusal is reported by
  // the return value and in the log.
  EXPECT_FALSE(a->SetParent(b));
  EXPECT_FALSE(a->SetParent(a));
  EXPECT_EQ(a->parent(), nullptr);
  ExpectNear(a->position(), {1, 0, 0});
  ExpectNear(b->position(), {1, 2, 0});
  EXPECT_TRUE(log_.ContainsAny("cycle"));
}

TEST_F(TransformSpaceTest, TranslateAndRotateInOwnOrWorldSpace) {
  Transform* parent = Make("parent");
  parent->SetLocalScale({3, 3, 3});
  Transform* t = Make("t", parent);
  t->SetLocalEulerAngles({0, 0, 90});
  t->Translate(1, 0, 0);  // along its own x, which points up; not scaled
  ExpectNear(t->position(), {0, 1, 0});
  // A world step of 1 stays 1 in the world although the parent scales by 3, so the local position
  // has to change by a third.
  t->Translate({1, 0, 0}, Space::World);
  ExpectNear(t->position(), {1, 1, 0});
  ExpectNear(t->up(), {-1, 0, 0});
  ExpectNear(t->right(), {0, 1, 0});
  t->Rotate(0, 0, 30);
  EXPECT_NEAR(t->eulerAngles().z, 120.0f, 1e-3f);
  // 120 - 150 = -30, read as 330.
  t->Rotate({0, 0, -150}, Space::World);
  EXPECT_NEAR(t->eulerAngles().z, 330.0f, 1e-3f);
  // A bullet turned by 180 moving along its own up axis goes down the screen.
  Transform* bullet = Make("bullet");
  bullet->SetEulerAngles({0, 0, 180});
  bullet->Translate(0, 2, 0);
  ExpectNear(bullet->position(), {0, -2, 0});
  // Directions ignore scale; vectors do not.
  ExpectNear(parent->TransformDirection({1, 0, 0}), {1, 0, 0});
  ExpectNear(parent->TransformVector({1, 0, 0}), {3, 0, 0});
  ExpectNear(parent->InverseTransformVector({3, 0, 0}), {1, 0, 0});
  // Its own up direction, taken back into its own space, must be plain +y whatever its turn.
  ExpectNear(t->InverseTransformDirection(t->up()), {0, 1, 0});
}

TEST_F(TransformSpaceTest, DeepChangesReachGrandchildren) {
  Transform* a = Make("a");
  Transform* b = Make("b", a);
  Transform* c = Make("c", b);
  c->SetLocalPosition({1, 0, 0});
  ExpectNear(c->position(), {1, 0, 0});  // caches filled
  // c itself is not touched here, so its cached pose must be marked stale through b, two levels
  // down.
  a->SetLocalEulerAngles({0, 0, 90});
  ExpectNear(c->position(), {0, 1, 0});
  b->SetLocalPosition({0, 0, 5});
  ExpectNear(c->position(), {0, 1, 5});
  a->SetLocalScale({2, 2, 2});
  // Scaling the root stretches both offsets below it: c's 1 along y becomes 2, and b's 5 along z
  // becomes 10.
  ExpectNear(c->position(), {0, 2, 10});
  ExpectNear(c->lossyScale(), {2, 2, 2});
}

TEST_F(TransformSpaceTest, ValuesThatAreNotNumbersAreRefused) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  Transform* t = Make("t");
  t->SetPosition({1, 2, 3});
  // Each of the six calls from here on has one bad component. The whole call is dropped, with its
  // finite components too, and logs one error, which makes the count of 6 below.
  t->SetPosition({nan, 0, 0});
  t->SetLocalPosition({0, inf, 0});
  t->SetLocalScale({nan, 1, 1});
  t->SetRotation({nan, 0, 0, 1});
  t->SetEulerAngles({0, 0, inf});
  t->Translate(nan, 0, 0);
  ExpectNear(t->position(), {1, 2, 3});
  ExpectNear(t->localScale(), {1, 1, 1});
  EXPECT_EQ(t->rotation(), Quaternion::Identity());
  EXPECT_EQ(log_.Count(LogLevel::Error), 6u);
  // A zero scale is allowed; points below it collapse, and inverse transforms stay finite.
  t->SetLocalScale({0, 0, 0});
  // Only the translation is left when the scale is zero, so any local point lands on the
  // transform's own position.
  ExpectNear(t->TransformPoint({5, 5, 5}), {1, 2, 3});
  EXPECT_TRUE(t->InverseTransformPoint({0, 0, 0}).IsFinite());
}

TEST_F(TransformSpaceTest, MovesOfARootAgreeWithItsMatrixAndReachItsChildren) {
  Transform* root = Make("root");
  Transform* child = Make("child", root);
  child->SetLocalPosition({1, 0, 0});
  root->SetEulerAngles({0, 0, 90});
  for (int i = 0; i < 3; ++i) {
    root->Translate(0, 1, 0);  // along its own up, which points to -x
    // Position and matrix are read after each step, so a move that updated just one of them would
    // show at once.
    ExpectNear(root->TransformPoint({0, 0, 0}), root->position());
    ExpectNear(child->position(), root->TransformPoint({1, 0, 0}));
  }
  ExpectNear(root->position(), {-3, 0, 0});
  // Three steps of 1 along -x put the root at -3; the child's local (1,0,0), turned by 90, adds 1
  // along y.
  ExpectNear(child->position(), {-3, 1, 0});
  root->SetPosition(root->position() + Vector3{1, 0, 0});
  ExpectNear(root->localToWorldMatrix().GetPosition(), {-2, 0, 0});
  EXPECT_EQ(root->rotation(), root->localRotation());
  // A move that overflows is refused as a position that is not a number.
  const float big = std::numeric_limits<float>::max();
  root->SetPosition({big, 0, 0});
  // The largest float itself was accepted, but adding it to itself gives infinity. The root stays
  // where it was and one error is logged.
  root->Translate({big, 0, 0}, Space::World);
  EXPECT_EQ(root->position().x, big);
  EXPECT_EQ(log_.Count(LogLevel::Error), 1u);
}

// The world matrix and rotation worked out from scratch: the parent's times the local pose.
Matrix4x4 FreshMatrix(const Transform* t) {
  // The product must be built in this order, parent on the left and from the root down.
  // Floating-point products grouped another way can differ in the last bits, and the caller
  // compares exactly.
  const Matrix4x4 local = Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
  return t->parent() ? FreshMatrix(t->parent()) * local : local;
}
// Normalizes after each level rather than once at the end, since the rounding of each step is part
// of the result being compared.
Quaternion FreshRotation(const Transform* t) {
  return t->parent() ? (FreshRotation(t->parent()) * t->localRotation()).Normalized() : t->localRotation();
}

// Transforms that only moved keep their cached basis and work out only their translation;
// after every kind of change each one's pose is, to the bit, the one a full rebuild gives.
TEST_F(TransformSpaceTest, CachedPosesAreThoseWorkedOutFromScratch) {
  Transform* a = Make("a");
  Transform* b = Make("b", a);
  Transform* c = Make("c", b);
  Transform* d = Make("d", c);
  // Turns about two axes and an uneven scale give the matrices fractional entries, so that
  // differences in rounding have a chance to show.
  a->SetLocalEulerAngles({0, 0, 30});
  b->SetLocalScale({2, 0.5f, 1});
  c->SetLocalEulerAngles({10, 0, -75});
  d->SetLocalPosition({0.3f, 0.7f, 0});
  Transform* other = Make("other");
  other->SetLocalEulerAngles({0, 0, 90});
  const std::function<void()> steps[] = {
      [&] { d->Translate(0.1f, 0.2f, 0); },
      [&] { c->SetLocalPosition({1.5f, -2, 0}); },
      [&] { a->Translate(3, 0, 0, Space::World); },
      [&] { b->SetLocalEulerAngles({0, 0, 12}); },  // a rotation in the middle reaches c and d
      [&] { d->SetPosition({4, 4, 0}); },
      [&] { a->SetLocalScale({1, 3, 1}); },
      [&] { c->SetParent(other, true); },
      [&] { other->Translate(0, 1, 0); },
      [&] { c->SetParent(a, false); },
      [&] { other->Rotate(0, 0, 15); },  // no longer c's ancestor: changes nothing below a
      [&] { b->SetLocalPosition({-1, 0, 2}); },
  };
  int step = 0;
  // The steps build on one another and must stay in order: c hangs under other from the seventh to
  // the ninth, and the tenth relies on it having left.
  for (const auto& change : steps) {
    change();
    ++step;
    // Read the deepest first on odd steps, the root first on even ones.
    std::vector<Transform*> order{a, b, c, d, other};
    // Step 1 reads other, d, c, b, a. Reading d first forces its stale ancestors to be worked out
    // on demand; reading the root first finds each parent already fresh.
    if (step % 2) std::reverse(order.begin(), order.end());
    for (Transform* t : order) {
      // No tolerance is given in the matrix comparison, so even a last-bit difference in an entry
      // fails.
      const Matrix4x4 fresh = FreshMatrix(t), cached = t->localToWorldMatrix();
      for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k)
          EXPECT_EQ(cached.Get(r, k), fresh.Get(r, k)) << "step " << step << " " << t->name() << " [" << r << "," << k << "]";
      EXPECT_EQ(t->rotation(), FreshRotation(t)) << "step " << step << " " << t->name();
    }
  }
}

// Copies the world pose during Awake, so a test can later tell what the object saw at that moment
// and not just where it ended up.
class PoseAtAwake : public Behaviour {
 public:
  void Awake() override {
    position = transform()->position();
    angle = transform()->eulerAngles().z;
  }
  Vector3 position;
  // Differs from the expected 90, so an Awake that did not run is noticed.
  float angle = -1;
};

TEST_F(TransformSpaceTest, InstantiateAtAPoseBeforeAnyHookRuns) {
  Templates::Register("Test/Placed", [](GameObject& root) {
    root.transform()->SetLocalScale({2, 2, 1});
    root.AddComponent<PoseAtAwake>();
  });
  Transform* parent = Make("parent");
  parent->SetPosition({10, 0, 0});
  // The position and rotation are world values even though a parent is given: under a parent at x
  // = 10, world x = 1 becomes local -9. The scale still comes from the template.
  GameObject* go = Instantiate("Test/Placed", {1, 2, 0}, Quaternion::Euler(0, 0, 90), parent);
  ASSERT_NE(go, nullptr);
  auto* probe = go->GetComponent<PoseAtAwake>();
  ExpectNear(probe->position, {1, 2, 0});
  EXPECT_NEAR(probe->angle, 90.0f, 1e-3f);
  ExpectNear(go->transform()->localPosition(), {-9, 2, 0});
  ExpectNear(go->transform()->localScale(), {2, 2, 1});
  // An unknown template path yields null, so callers have to check the result.
  EXPECT_EQ(Instantiate("Test/Missing", {0, 0, 0}, Quaternion::Identity()), nullptr);
  Templates::Unregister("Test/Placed");
}

}  // namespace
}  // namespace engine
