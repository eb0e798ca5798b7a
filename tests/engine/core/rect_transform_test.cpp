/*
 * Exercises rectangle layout: a size is the parent's size times the anchor span plus the size
 * delta, and the rectangle is placed by the pivot. Tests build small trees with MakeRect, change
 * anchors, sizes, pivots or parents, then compare the results with hand-worked numbers or with
 * Fresh, which recomputes a rectangle up to the root. Because a change high in the tree must show
 * in the levels below, several tests read the leaves after editing an ancestor. Listener
 * components check when size notices are sent and what happens if one edits the layout.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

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
  // Without further calls the new rectangle is 100 x 100 about a centred pivot. Passing false to
  // SetParent keeps the local layout values instead of the world pose, so a rectangle under a
  // scaled or moved parent still starts from those defaults.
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
  // Held across AddTo to show that the plain transform is really replaced: the reference turns
  // empty, while parent, sibling index, children and local position carry over to the new one.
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
  // Width grows from 1080 to 1440. The stretched group follows and gets one notice, while badge,
  // whose two anchors coincide, has an anchor span of 0 and so takes nothing from the parent's
  // size.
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
  // The horizontal anchors span the full 1080, so a width of 500 needs a delta of 500 - 1080 =
  // -580. The vertical anchors coincide, so there the delta is the height itself.
  EXPECT_EQ(bar->sizeDelta(), Vector2(-580, 31));
  EXPECT_EQ(bar->rect().Size(), Vector2(500, 31));

  RectTransform* inset = MakeRect("inset", screen);
  inset->SetAnchorMin({0, 0});
  inset->SetAnchorMax({1, 1});
  inset->SetOffsetMin({10, 10});
  inset->SetOffsetMax({-20, -10});
  // The offsets are measured from the matching anchor corners: 1080 - 10 - 20 = 1050 wide and 1920
  // - 10 - 10 = 1900 high.
  EXPECT_EQ(inset->rect().Size(), Vector2(1050, 1900));
  EXPECT_EQ(inset->offsetMin(), Vector2(10, 10));
  EXPECT_EQ(inset->offsetMax(), Vector2(-20, -10));
  ExpectNear(inset->GetWorldCorners()[0], {-530, -950, 0});
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
  RectTransform* screen = Screen();
  // Half scale makes world and local units differ, so a mix-up of the two would show: an anchored
  // x of 100 below must land at world x 50.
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
  // The full-span anchors and zero delta survive the move, so the item takes its size from the new
  // 200 x 200 parent.
  item->SetParent(other, false);
  EXPECT_EQ(item->rect().Size(), Vector2(200, 200));
  ExpectNear(item->localPosition(), {0, 0, 0});
}

// The rectangle rebuilt from scratch up to the root: what rect() must always agree with.
Rect Fresh(const RectTransform* t) {
  Rect parent;
  if (const Transform* p = t->parent(); p) {
    if (const RectTransform* pr = RectTransform::Of(p->gameObject())) parent = Fresh(pr);
  }
  // With inset (10, 20) under a 1080 x 1920 parent this gives 1070 x 1900. The result is relative
  // to the pivot, so a centred pivot makes it start at (-535, -950).
  Vector2 size = Vector2::Scale(parent.Size(), t->anchorMax() - t->anchorMin()) + t->sizeDelta();
  return {-Vector2::Scale(t->pivot(), size), size};
}

// The inset is the total taken off each dimension, not the margin per side: with a centred pivot,
// (10, 20) leaves 5 at left and right and 10 at top and bottom.
void Stretch(RectTransform* t, Vector2 inset) {
  t->SetAnchorMin({0, 0});
  t->SetAnchorMax({1, 1});
  t->SetSizeDelta(-inset);
}

TEST_F(RectTransformTest, DeepChainFollowsEveryChangeAbove) {
  RectTransform* screen = Screen();
  std::vector<RectTransform*> chain{screen};
  for (int i = 0; i < 8; ++i) {
    chain.push_back(MakeRect("link", chain.back()));
    Stretch(chain.back(), {10, 20});
  }
  RectTransform* leaf = chain.back();
  EXPECT_EQ(leaf->rect().Size(), Vector2(1000, 1760));
  ExpectNear(leaf->GetWorldCorners()[2], {500, 880, 0});

  // The root changes size: every level reads the new one.
  screen->SetSizeDelta({800, 600});
  EXPECT_EQ(leaf->rect().Size(), Vector2(720, 440));
  for (RectTransform* t : chain) EXPECT_EQ(t->rect(), Fresh(t));

  // A middle link changes its anchors twice before anything reads a rectangle.
  RectTransform* middle = chain[4];
  // After the second call the minimum lies above the maximum, giving a negative span for a moment.
  // Only the final pair, 0.5 to 1 on both axes, may count, so a size worked out midway must not be
  // kept.
  middle->SetAnchorMax({0.5f, 0.5f});
  middle->SetAnchorMin({1, 1});
  middle->SetAnchorMax({1, 1});
  middle->SetAnchorMin({0.5f, 0.5f});
  // middle's parent is 770 x 540: the upper right quarter of it, less the inset.
  EXPECT_EQ(middle->rect().Size(), Vector2(375, 250));
  EXPECT_EQ(leaf->rect().Size(), Vector2(335, 170));
  for (RectTransform* t : chain) EXPECT_EQ(t->rect(), Fresh(t));
  middle->SetPivot({0, 0});
  EXPECT_EQ(middle->rect(), Rect(0, 0, 375, 250));
  // Its lower left corner sits on the parent's centre, the leaf 4 insets further in.
  ExpectNear(leaf->GetWorldCorners()[0], {20, 40, 0});
}

TEST_F(RectTransformTest, ReparentingRemeasuresTheMovedSubtree) {
  RectTransform* small = MakeRect("small");
  small->SetSizeDelta({200, 100});
  RectTransform* large = MakeRect("large");
  large->SetSizeDelta({400, 300});
  RectTransform* panel = MakeRect("panel", small);
  Stretch(panel, {0, 0});
  RectTransform* row = MakeRect("row", panel);
  Stretch(row, {20, 20});
  EXPECT_EQ(row->rect().Size(), Vector2(180, 80));

  // Both modes must give the same sizes, since keeping the world pose may alter the position but
  // not the anchors or size delta that the size comes from.
  for (bool keepWorld : {false, true}) {
    SCOPED_TRACE(keepWorld);
    panel->SetParent(large, keepWorld);
    EXPECT_EQ(panel->rect().Size(), Vector2(400, 300));
    EXPECT_EQ(row->rect().Size(), Vector2(380, 280));
    panel->SetParent(small, keepWorld);
    EXPECT_EQ(row->rect().Size(), Vector2(180, 80));
  }
  // Under an object without a rectangle the parent counts as empty.
  GameObject* plain = GameObject::Create("plain");
  panel->SetParent(plain->transform(), false);
  EXPECT_EQ(panel->rect().Size(), Vector2(0, 0));
  // Sizes are not clamped at 0: with an empty parent the row is left with its delta of -20.
  EXPECT_EQ(row->rect().Size(), Vector2(-20, -20));
  // ... until that object takes a rectangle itself.
  RectTransform* plainRect = RectTransform::AddTo(plain);
  EXPECT_EQ(panel->rect().Size(), Vector2(100, 100));
  EXPECT_EQ(row->rect().Size(), Vector2(80, 80));
  plainRect->SetSizeDelta({60, 40});
  EXPECT_EQ(row->rect().Size(), Vector2(40, 20));
  // Moving the leaf alone.
  row->SetParent(large, false);
  EXPECT_EQ(row->rect().Size(), Vector2(380, 280));
}

// Grows its parent the first time its own size changes.
class ParentGrower : public Behaviour, public RectTransformDimensionsListener {
 public:
  void OnRectTransformDimensionsChange() override {
    if (grown) return;
    // The flag is set before the resize because growing the parent changes this object's own size
    // again, which calls for another notice.
    grown = true;
    RectTransform::Of(gameObject()->transform()->parent()->gameObject())->SetSizeDelta({500, 500});
  }
  bool grown = false;
};

TEST_F(RectTransformTest, ListenerResizingTheParentMidwayReachesLaterSiblings) {
  RectTransform* screen = Screen();
  RectTransform* first = MakeRect("first", screen);
  Stretch(first, {0, 0});
  RectTransform* second = MakeRect("second", screen);
  Stretch(second, {10, 10});
  auto* grower = first->gameObject()->AddComponent<ParentGrower>();
  // The notice to first raises the parent from 300 to 500 while this call is still under way. The
  // later sibling must end at 500 - 10 = 490, not at the 290 of the outer change.
  screen->SetSizeDelta({300, 300});
  EXPECT_TRUE(grower->grown);
  EXPECT_EQ(first->rect().Size(), Vector2(500, 500));
  EXPECT_EQ(second->rect().Size(), Vector2(490, 490));
  EXPECT_EQ(second->rect(), Fresh(second));
}

TEST_F(RectTransformTest, RandomEditsNeverLeaveAStaleRectangle) {
  // The fixed seed replays the same edits in each run, so a failing step number can be looked up
  // again. Plain modulo keeps the draws independent of the library's distribution classes.
  std::mt19937 rng(1234);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  auto fraction = [&] { return static_cast<float>(pick(5)) * 0.25f; };
  std::vector<RectTransform*> nodes{Screen()};
  for (int i = 0; i < 14; ++i) nodes.push_back(MakeRect("node", nodes[static_cast<std::size_t>(pick(i + 1))]));
  GameObject* plain = GameObject::Create("plain");
  for (int step = 0; step < 400; ++step) {
    RectTransform* t = nodes[static_cast<std::size_t>(pick(static_cast<int>(nodes.size())))];
    switch (pick(7)) {
      case 0: t->SetAnchorMin({fraction(), fraction()}); break;
      case 1: t->SetAnchorMax({fraction(), fraction()}); break;
      case 2: t->SetPivot({fraction(), fraction()}); break;
      case 3: t->SetSizeDelta({static_cast<float>(pick(300)), static_cast<float>(pick(300))}); break;
      case 4: t->SetAnchoredPosition({static_cast<float>(pick(50)), 0}); break;
      case 5: {
        RectTransform* p = nodes[static_cast<std::size_t>(pick(static_cast<int>(nodes.size())))];
        // A node must not move below its own descendant, as that would close a loop and Fresh
        // would never reach a root.
        if (!p->IsChildOf(t)) t->SetParent(p, pick(2) == 0);
        break;
      }
      default: t->SetParent(plain->transform(), false); break;
    }
    // Read only some of them, so that both fresh and long-kept rectangles are checked.
    if (pick(3) == 0) continue;
    for (RectTransform* n : nodes) ASSERT_EQ(n->rect(), Fresh(n)) << "step " << step;
  }
}

}  // namespace
}  // namespace engine
