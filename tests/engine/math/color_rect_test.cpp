#include <gtest/gtest.h>

#include <limits>

#include "engine/math/color.hpp"
#include "engine/math/rect.hpp"

namespace engine {
namespace {

TEST(ColorTest, ByteConversionClampsAndRounds) {
  EXPECT_EQ(Color32(Color(1.0f, 0.5f, 0.0f, 1.0f)), Color32(255, 128, 0, 255));
  EXPECT_EQ(Color32(Color(2.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), 0.2f)),
            Color32(255, 0, 0, 51));
  Color back(Color32(255, 0, 51, 255));
  EXPECT_FLOAT_EQ(back.b, 0.2f);
  EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1.0f));
  EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 3.0f), Color::White());
  EXPECT_EQ(Color::Red() * Color(0.5f, 1, 1, 0.5f), Color(0.5f, 0, 0, 0.5f));
  EXPECT_EQ(Color::White().WithAlpha(0.25f).a, 0.25f);
}

TEST(RectTest, EdgesContainmentAndIntersection) {
  Rect r(10, 20, 30, 40);
  EXPECT_EQ(r.XMax(), 40.0f);
  EXPECT_EQ(r.Center(), Vector2(25, 40));
  EXPECT_TRUE(r.Contains({10, 20}));
  EXPECT_FALSE(r.Contains({40, 30}));
  EXPECT_TRUE(r.Overlaps(Rect(39, 59, 5, 5)));
  EXPECT_FALSE(r.Overlaps(Rect(40, 20, 5, 5)));
  EXPECT_EQ(Rect::Intersection(r, Rect(0, 0, 20, 30)), Rect(10, 20, 10, 10));
  EXPECT_EQ(Rect::Intersection(r, Rect(100, 100, 1, 1)), Rect());
  Rect flipped(10, 10, -5, -5);
  EXPECT_EQ(flipped.XMin(), 5.0f);
  EXPECT_EQ(r.ToString(), "(x:10.00, y:20.00, width:30.00, height:40.00)");
}

TEST(BoundsTest, EncapsulateIntersectExpand) {
  Bounds b({0, 0, 0}, {2, 4, 0});
  EXPECT_EQ(b.Min(), Vector3(-1, -2, 0));
  EXPECT_TRUE(b.Contains({1, 2, 0}));
  EXPECT_FALSE(b.Contains({1.01f, 0, 0}));
  b.Encapsulate(Vector3{3, 0, 0});
  EXPECT_EQ(b.Max(), Vector3(3, 2, 0));
  EXPECT_EQ(b.center, Vector3(1, 0, 0));
  EXPECT_TRUE(b.Intersects(Bounds({3.5f, 0, 0}, {1, 1, 0})));
  EXPECT_FALSE(b.Intersects(Bounds({5, 0, 0}, {1, 1, 0})));
  b.Expand(-100);
  EXPECT_EQ(b.extents, Vector3::Zero());
  EXPECT_EQ(Bounds({0, 0, 0}, {-2, 2, 2}).extents, Vector3(1, 1, 1));
}

}  // namespace
}  // namespace engine
