#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/rect_transform.hpp"
#include "tests/engine/core/core_test_support.hpp"

namespace engine {
namespace {

using testing::CoreTest;

void ExpectNear(Vector3 a, Vector3 e) {
  EXPECT_NEAR(a.x, e.x, 1e-3f) << a.ToString() << " vs " << e.ToString();
  EXPECT_NEAR(a.y, e.y, 1e-3f) << a.ToString() << " vs " << e.ToString();
  EXPECT_NEAR(a.z, e.z, 1e-3f) << a.ToString() << " vs " << e.ToString();
}

class SizeWatcher : public Behaviour, public RectTransformDimensionsListener {
 public:
  void OnRectTransformDimensionsChange() override { ++calls; }
  int calls = 0;
};

class RectTransformTest : public CoreTest {
 protected:
  RectTransform* MakeRect(const char* name, RectTransform* parent = nullptr) {
    GameObject* go = GameObject::Create(name);
    RectTransform* rt = RectTransform::AddTo(go);
    if (parent) rt->SetParent(parent, false);
    return rt;
  }
  // A 1080 x 1920 canvas-like root centred on the origin.
  RectTransform* Screen() {
    RectTransform* root = MakeRect("screen");
    root->SetSizeDelta({1080, 1920});
    return root;
  }
};

TEST_F(RectTransformTest, TakesOverTheTransformInPlace) {
  GameObject* parent = GameObject::Create("parent");
  GameObject* first = GameObject::Create("first");
  GameObject* go = GameObject::Create("go");
  GameObject* child = GameObject::Create("child");
  first->transform()->SetParent(parent->transform(), false);
  go->transform()->SetParent(parent->transform(), false);
  child->transform()->SetParent(go->transform(), false);
  go->transform()->SetLocalPosition({7, 8, 9});
  Ref<Transform> old(go->transform());

  RectTransform* rt = RectTransform::AddTo(go);
  ASSERT_NE(rt, nullptr);
  EXPECT_FALSE(old);
  EXPECT_EQ(go->transform(), rt);
  EXPECT_EQ(go->GetComponent<RectTransform>(), rt);
  EXPECT_EQ(RectTransform::AddTo(go), rt);
  EXPECT_EQ(rt->parent(), parent->transform());
  EXPECT_EQ(rt->GetSiblingIndex(), 1);
  EXPECT_EQ(child->transform()->parent(), rt);
  ExpectNear(rt->localPosition(), {7, 8, 9});
  // A parent without a rectangle is an empty one at its origin.
  EXPECT_EQ(rt->anchoredPosition(), Vector2(7, 8));
  EXPECT_EQ(rt->rect(), Rect(-50, -50, 100, 100));
  EXPECT_EQ(RectTransform::Of(parent), nullptr);
}

TEST_F(RectTransformTest, StretchedChildFillsItsParentAndFollowsItsSize) {
  RectTransform* screen = Screen();
  RectTransform* group = MakeRect("group", screen);
  group->SetAnchorMin({0, 0});
  group->SetAnchorMax({1, 1});
  group->SetSizeDelta({0, 0});
  group->SetAnchoredPosition({0, 0});
  auto* watcher = group->gameObject()->AddComponent<SizeWatcher>();
  EXPECT_EQ(group->rect(), Rect(-540, -960, 1080, 1920));
  auto corners = group->GetWorldCorners();
  ExpectNear(corners[0], {-540, -960, 0});
  ExpectNear(corners[1], {-540, 960, 0});
  ExpectNear(corners[2], {540, 960, 0});
  ExpectNear(corners[3], {540, -960, 0});

  RectTransform* badge = MakeRect("badge", screen);
  badge->SetAnchoredPosition({10, 20});
  screen->SetSizeDelta({1440, 1920});
  EXPECT_EQ(group->rect().Size(), Vector2(1440, 1920));
  EXPECT_EQ(watcher->calls, 1);
  // A centred child keeps its place and size relative to the anchors.
  EXPECT_EQ(badge->anchoredPosition(), Vector2(10, 20));
  EXPECT_EQ(badge->rect().Size(), Vector2(100, 100));
  // No notice when nothing changes size.
  screen->SetSizeDelta({1440, 1920});
  screen->SetAnchoredPosition({5, 5});
  EXPECT_EQ(watcher->calls, 1);
}

TEST_F(RectTransformTest, AnchorsPivotAndOffsets) {
  RectTransform* screen = Screen();
  RectTransform* corner = MakeRect("corner", screen);
  corner->SetAnchorMin({0, 1});
  corner->SetAnchorMax({0, 1});
  corner->SetPivot({0, 1});
  corner->SetAnchoredPosition({10, -20});
  corner->SetSizeDelta({200, 50});
  // Its top-left corner sits 10 right and 20 below the screen's top-left corner.
  ExpectNear(corner->GetWorldCorners()[1], {-530, 940, 0});
  ExpectNear(corner->localPosition(), {-530, 940, 0});

  RectTransform* bar = MakeRect("bar", screen);
  bar->SetAnchorMin({0, 1});
  bar->SetAnchorMax({1, 1});
  bar->SetPivot({0.5f, 1});
  bar->SetSizeWithCurrentAnchors(RectAxis::Vertical, 31);
  bar->SetSizeWithCurrentAnchors(RectAxis::Horizontal, 500);
  EXPECT_EQ(bar->sizeDelta(), Vector2(-580, 31));
  EXPECT_EQ(bar->rect().Size(), Vector2(500, 31));

  RectTransform* inset = MakeRect("inset", screen);
  inset->SetAnchorMin({0, 0});
  inset->SetAnchorMax({1, 1});
  inset->SetOffsetMin({10, 10});
  inset->SetOffsetMax({-20, -10});
  EXPECT_EQ(inset->rect().Size(), Vector2(1050, 1900));
  EXPECT_EQ(inset->offsetMin(), Vector2(10, 10));
  EXPECT_EQ(inset->offsetMax(), Vector2(-20, -10));
  ExpectNear(inset->GetWorldCorners()[0], {-530, -950, 0});
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
  RectTransform* screen = Screen();
  screen->SetLocalScale({0.5f, 0.5f, 1});
  RectTransform* item = MakeRect("item", screen);
  item->SetLocalPosition({30, 40, 0});
  EXPECT_EQ(item->anchoredPosition(), Vector2(30, 40));
  item->SetPosition({0, 0, 0});
  EXPECT_EQ(item->anchoredPosition(), Vector2(0, 0));
  // The midpoint of the world corners is the rectangle's centre in world space.
  item->SetAnchoredPosition({100, 0});
  auto c = item->GetWorldCorners();
  ExpectNear((c[0] + c[2]) * 0.5f, {50, 0, 0});
  // Re-parenting without keeping the world pose keeps the layout values.
  RectTransform* other = MakeRect("other");
  other->SetSizeDelta({200, 200});
  item->SetAnchorMin({0, 0});
  item->SetAnchorMax({1, 1});
  item->SetSizeDelta({0, 0});
  item->SetAnchoredPosition({0, 0});
  item->SetParent(other, false);
  EXPECT_EQ(item->rect().Size(), Vector2(200, 200));
  ExpectNear(item->localPosition(), {0, 0, 0});
}

}  // namespace
}  // namespace engine
