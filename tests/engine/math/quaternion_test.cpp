#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/matrix.hpp"
#include "engine/math/quaternion.hpp"

namespace engine {
namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << actual.ToString();
  EXPECT_NEAR(actual.y, expected.y, tolerance) << actual.ToString();
  EXPECT_NEAR(actual.z, expected.z, tolerance) << actual.ToString();
}

TEST(QuaternionTest, EulerTurnsZThenXThenY) {
  const Vector3 v{0.3f, -1.2f, 2.5f};
  for (Vector3 e : {Vector3{30, 40, 50}, Vector3{-75, 120, 10}, Vector3{89, -45, 200}}) {
    Vector3 stepwise = Quaternion::Euler(0, e.y, 0) *
                       (Quaternion::Euler(e.x, 0, 0) * (Quaternion::Euler(0, 0, e.z) * v));
    ExpectNear(Quaternion::Euler(e) * v, stepwise);
  }
}

TEST(QuaternionTest, AxisDirections) {
  // A positive z turn is counter-clockwise on screen: right becomes up.
  ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::Right(), Vector3::Up());
  ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::Forward(), Vector3::Down());
  ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), Vector3::Right());
  // An object turned by 180 about z has its up axis pointing down the screen.
  ExpectNear(Quaternion::Euler(0, 0, 180) * Vector3::Up(), Vector3::Down());
}

struct EulerCase {
  Vector3 in;
  Vector3 expected;  // as read back, in [0, 360)
};

TEST(QuaternionTest, EulerAnglesReadBackInRange) {
  const EulerCase cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{0, 0, -90}, {0, 0, 270}},
      {{0, 0, 360}, {0, 0, 0}},
      {{0, 0, 720}, {0, 0, 0}},
      {{0, 0, 180}, {0, 0, 180}},
      {{0, 0, -180}, {0, 0, 180}},
      {{0, 0, 359.5f}, {0, 0, 359.5f}},
      {{0, 0, -0.5f}, {0, 0, 359.5f}},
      {{10, 20, 30}, {10, 20, 30}},
      {{-30, 0, 0}, {330, 0, 0}},
      {{0, 270, 45}, {0, 270, 45}},
      {{89, 0, 0}, {89, 0, 0}},
      // x beyond 90 reads back as the same rotation with x in [0, 90] or [270, 360).
      {{180, 0, 0}, {0, 180, 180}},
      {{100, 0, 0}, {80, 180, 180}},
  };
  for (const EulerCase& c : cases) {
    Vector3 e = Quaternion::Euler(c.in).EulerAngles();
    SCOPED_TRACE(c.in.ToString());
    ExpectNear(e, c.expected, 2e-3f);
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(e[i], 0.0f);
      EXPECT_LT(e[i], 360.0f);
    }
  }
}

TEST(QuaternionTest, EulerRoundTripsKeepTheRotationAtTheEdges) {
  // Straight up and straight down (x = +-90) fold y and z together; the rotation survives.
  const Vector3 cases[] = {{90, 0, 0},   {90, 30, 0},     {90, 0, 30},   {-90, 45, 10},
                           {270, 10, 5}, {89.999f, 10, 5}, {0, 0, 1e-4f}, {0, 0, -1e-4f},
                           {45, 180, 180}, {-179.9f, 359.9f, -0.1f}};
  for (Vector3 in : cases) {
    SCOPED_TRACE(in.ToString());
    Quaternion q = Quaternion::Euler(in);
    Vector3 e = q.EulerAngles();
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(e[i], 0.0f);
      EXPECT_LT(e[i], 360.0f);
    }
    EXPECT_TRUE(Quaternion::SameRotation(Quaternion::Euler(e), q, 0.05f)) << e.ToString();
  }
  // At the pole the whole turn goes to y.
  Vector3 pole = Quaternion::Euler(90, 30, 20).EulerAngles();
  EXPECT_NEAR(pole.z, 0.0f, 1e-3f);
  EXPECT_NEAR(pole.x, 90.0f, 0.05f);
}

TEST(QuaternionTest, SlerpTakesTheShortArc) {
  Quaternion a = Quaternion::Euler(0, 0, 350);
  Quaternion b = Quaternion::Euler(0, 0, 10);
  EXPECT_NEAR(Quaternion::Slerp(a, b, 0.5f).EulerAngles().z, 0.0f, 1e-3f);
  Quaternion q = Quaternion::Slerp(Quaternion::Identity(), Quaternion::Euler(0, 0, 90), 0.25f);
  EXPECT_NEAR(q.EulerAngles().z, 22.5f, 1e-3f);
  // t is limited to 0..1.
  EXPECT_TRUE(Quaternion::SameRotation(Quaternion::Slerp(a, b, 2.0f), b));
  EXPECT_TRUE(Quaternion::SameRotation(Quaternion::Slerp(a, b, -1.0f), a));
  EXPECT_NEAR(Quaternion::Angle(a, b), 20.0f, 1e-2f);
  Quaternion step = Quaternion::RotateTowards(Quaternion::Identity(), Quaternion::Euler(0, 0, 90), 30);
  EXPECT_NEAR(step.EulerAngles().z, 30.0f, 1e-2f);
}

TEST(QuaternionTest, InverseAndComposition) {
  Quaternion q = Quaternion::Euler(20, 70, -30);
  Vector3 v{1, 2, 3};
  ExpectNear(Quaternion::Inverse(q) * (q * v), v);
  ExpectNear((q * Quaternion::Inverse(q)) * v, v);
  ExpectNear(Quaternion::AngleAxis(90, {0, 0, 2}) * Vector3::Right(), Vector3::Up());
  EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::Zero()), Quaternion::Identity());
  ExpectNear(Quaternion::FromToRotation(Vector3::Up(), Vector3::Left()) * Vector3::Up(),
             Vector3::Left());
  ExpectNear(Quaternion::FromToRotation(Vector3::Up(), Vector3::Down()) * Vector3::Up(),
             Vector3::Down());
  // A degenerate quaternion normalises to the identity instead of NaN.
  EXPECT_EQ(Quaternion(0, 0, 0, 0).Normalized(), Quaternion::Identity());
}

TEST(MatrixTest, TrsAndInverse) {
  Matrix4x4 m = Matrix4x4::TRS({1, 2, 0}, Quaternion::Euler(0, 0, 90), {2, 3, 1});
  // Scale, then rotate, then translate.
  ExpectNear(m.MultiplyPoint({1, 0, 0}), {1, 4, 0});
  ExpectNear(m.MultiplyVector({1, 0, 0}), {0, 2, 0});
  ExpectNear(m.Inverse().MultiplyPoint({1, 4, 0}), {1, 0, 0});
  Matrix4x4 singular = Matrix4x4::Scale({0, 1, 1});
  EXPECT_FALSE(singular.IsInvertible());
  ExpectNear(singular.Inverse().MultiplyPoint({5, 6, 7}), {5, 6, 7});
}

// The box of a rectangle's moved corners from the extremes equals, to the bit, the box of the
// corners moved one by one; a corner that is not finite refuses it.
TEST(MatrixTest, CornerBoundsAreThoseOfTheMovedCorners) {
  const float big = 3e38f;
  struct Case {
    Vector3 position, degrees, scale;
    float x0, x1, y0, y1;
  };
  const Case cases[] = {
      {{0.1f, -7.3f, 2.0f}, {0, 0, 33.3f}, {1, 1, 1}, -0.17f, 0.23f, -0.3f, 0.31f},
      {{1e4f, 3.7f, -0.5f}, {20, -70, 191}, {0.3f, -2.5f, 1.7f}, 0.4f, -0.6f, 0.01f, -0.02f},
      {{-3.3f, 0, 0}, {0, 0, 180}, {1, 1, 1}, 0.0f, 0.0f, -1.0f, 1.0f},
      {{0, 0, 0}, {45, 45, 45}, {1e-3f, 1e3f, 7}, 1e6f, -3e5f, 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    const Matrix4x4 m = Matrix4x4::TRS(c.position, Quaternion::Euler(c.degrees), c.scale);
    Vector3 lo = m.MultiplyPoint({c.x0, c.y0, 0}), hi = lo;
    for (Vector3 corner : {Vector3{c.x0, c.y1, 0}, Vector3{c.x1, c.y0, 0}, Vector3{c.x1, c.y1, 0}}) {
      lo = Vector3::Min(lo, m.MultiplyPoint(corner));
      hi = Vector3::Max(hi, m.MultiplyPoint(corner));
    }
    Vector3 least, most;
    ASSERT_TRUE(m.CornerBounds(c.x0, c.x1, c.y0, c.y1, least, most)) << c.degrees.ToString();
    EXPECT_EQ(least, lo) << least.ToString() << " vs " << lo.ToString();
    EXPECT_EQ(most, hi) << most.ToString() << " vs " << hi.ToString();
  }
  Vector3 least, most;
  EXPECT_FALSE(Matrix4x4::TRS({big, 0, 0}, Quaternion::Identity(), {big, 1, 1}).CornerBounds(-1, 1, -1, 1, least, most));
  EXPECT_FALSE(Matrix4x4::Identity().CornerBounds(-big, big, 0, std::nanf(""), least, most));
}

}  // namespace
}  // namespace engine
