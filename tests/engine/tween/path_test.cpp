/*
 * Checks tweens that move a value along a path of points, straight or curved. The start value
 * counts as the first point, and the fixture's frame step decides how far along the path each
 * check falls. Positions are compared after a number of frames, and warnings are read from the
 * recorded log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/tween/shortcuts.hpp"
#include "engine/tween/tween.hpp"
#include "tween_fixture.hpp"

namespace engine {
namespace {

class PathTest : public testing::TweenTest {
 protected:
  PathTest() : TweenTest(0.25) {}
  Transform* Thing(Vector3 at) {
    GameObject* go = GameObject::Create("thing");
    go->transform()->SetPosition(at);
    return go->transform();
  }
};

TEST_F(PathTest, LinearPathMovesAtAnEvenSpeedThroughItsPoints) {
  Transform* t = Thing({0, 0, 0});
  tweens::PathMove(t, {{1, 0, 0}, {1, 3, 0}}, 1).SetEase(Ease::Linear);  // 4 units long
  // Speed is even over the length, not per segment: a quarter of 4 units is 1, which just reaches
  // the first point.
  Frames(1);
  EXPECT_TRUE(Vector3::ApproxEqual(t->position(), {1, 0, 0}));
  Frames(1);
  EXPECT_TRUE(Vector3::ApproxEqual(t->position(), {1, 1, 0}));
  Frames(2);
  EXPECT_EQ(t->position(), (Vector3{1, 3, 0}));
}

TEST_F(PathTest, CatmullRomPassesThroughEveryPointAndKeepsZInTopDownMode) {
  // Small steps sample the curve densely enough to show how near it comes to each point.
  engine_.SetHeadlessFrameStep(1.0 / 1000);
  Transform* t = Thing({0, 0, 5});
  const std::vector<Vector3> points = {{2, 1, 9}, {0, 3, -4}, {-2, 1, 0}, {0, 0, 1}};
  tweens::PathMove(t, points, 1, PathType::CatmullRom, PathMode::TopDown2D, 20).SetEase(Ease::Linear);
  std::vector<float> nearest(points.size(), 1e9f);
  for (int i = 0; i < 1000; ++i) {
    Frames(1);
    const Vector3 p = t->position();
    // The points carry other z values, but top-down mode moves x and y only and keeps the starting
    // 5.
    ASSERT_FLOAT_EQ(p.z, 5);
    for (std::size_t k = 0; k < points.size(); ++k)
      nearest[k] = std::min(nearest[k], Vector2::Distance(Vector2(p), Vector2(points[k])));
  }
  for (std::size_t k = 0; k < points.size(); ++k) EXPECT_LT(nearest[k], 0.02f) << "point " << k;
  EXPECT_TRUE(Vector3::ApproxEqual(t->position(), {0, 0, 5}));
}

TEST_F(PathTest, IncrementalLoopsCarryOnFromTheEnd) {
  Transform* t = Thing({0, 0, 0});
  tweens::PathMove(t, {{1, 0, 0}, {1, 1, 0}}, 1).SetEase(Ease::Linear).SetLoops(2, LoopType::Incremental);
  Frames(6);  // half way into the second loop: (1, 1) + (1, 0)
  EXPECT_TRUE(Vector3::ApproxEqual(t->position(), {2, 1, 0}));
}

TEST_F(PathTest, APathWithoutPointsHoldsTheValue) {
  Transform* t = Thing({1, 2, 3});
  Tween tween = tweens::PathMove(t, {}, 0.5f).OnComplete(Note("complete"));
  // The warning comes when the tween is made; it still runs its time and completes.
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "a path needs at least one point"));
  Frames(3);
  EXPECT_EQ(t->position(), (Vector3{1, 2, 3}));
  EXPECT_EQ(events_, std::vector<std::string>{"complete"});
}

TEST_F(PathTest, TwoComponentValues) {
  Vector2 v{0, 0};
  Tweens::Path<Vector2>([&] { return v; }, [&](const Vector2& x) { v = x; }, {{0, 2}, {2, 2}}, 1, PathType::Linear,
                        PathMode::Full3D, 0)
      .SetEase(Ease::Linear);
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "resolution"));
  // Three quarters of 4 units is 3: two up, then one to the right.
  Frames(3);
  EXPECT_TRUE(Vector2::ApproxEqual(v, {1, 2}));
}

}  // namespace
}  // namespace engine
