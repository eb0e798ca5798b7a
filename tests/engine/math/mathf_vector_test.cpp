#include <gtest/gtest.h>

#include "engine/math/mathf.hpp"
#include "engine/math/vector.hpp"

namespace engine {
namespace {

TEST(MathfTest, ClampLerpAndInverseLerp) {
  EXPECT_EQ(Mathf::Clamp(5.0f, 0.0f, 2.0f), 2.0f);
  EXPECT_EQ(Mathf::Clamp(-3, 0, 2), 0);
  EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, 1.5f), 4.0f);
  EXPECT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
  EXPECT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
  EXPECT_EQ(Mathf::InverseLerp(2.0f, 2.0f, 3.0f), 0.0f);
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.0001f));
  EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
}

TEST(MathfTest, RepeatPingPongAndAngles) {
  EXPECT_FLOAT_EQ(Mathf::Repeat(7.5f, 3.0f), 1.5f);
  EXPECT_FLOAT_EQ(Mathf::Repeat(-0.5f, 3.0f), 2.5f);
  EXPECT_FLOAT_EQ(Mathf::PingPong(3.5f, 2.0f), 0.5f);
  EXPECT_FLOAT_EQ(Mathf::PingPong(1.5f, 2.0f), 1.5f);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10.0f, 350.0f), -20.0f);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0.0f, 180.0f), 180.0f);
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 20.0f, 15.0f), 365.0f);
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 355.0f, 15.0f), 355.0f);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
}

TEST(VectorTest, MoveTowardsNeverOvershoots) {
  Vector3 from{0, 0, 0}, to{3, 4, 0};
  EXPECT_EQ(Vector3::MoveTowards(from, to, 1.0f), Vector3(0.6f, 0.8f, 0));
  EXPECT_EQ(Vector3::MoveTowards(from, to, 5.0f), to);
  EXPECT_EQ(Vector3::MoveTowards(from, to, 50.0f), to);
  EXPECT_EQ(Vector3::MoveTowards(to, to, 1.0f), to);
  EXPECT_EQ(Vector2::MoveTowards({0, 0}, {0, 2}, 0.5f), Vector2(0, 0.5f));
}

TEST(VectorTest, NormalizeAnglesAndConversions) {
  EXPECT_EQ(Vector3(0, 0, 0).Normalized(), Vector3::Zero());
  EXPECT_TRUE(Vector3::ApproxEqual(Vector3(0, 3, 4).Normalized(), {0, 0.6f, 0.8f}));
  EXPECT_FLOAT_EQ(Vector2::Angle({1, 0}, {0, 1}), 90.0f);
  EXPECT_FLOAT_EQ(Vector2::SignedAngle({1, 0}, {0, -1}), -90.0f);
  EXPECT_FLOAT_EQ(Vector3::Angle({1, 0, 0}, {0, 0, 0}), 0.0f);
  EXPECT_EQ(Vector3::Cross(Vector3::Right(), Vector3::Up()), Vector3::Forward());
  Vector2 flat = Vector3(1, 2, 3);
  EXPECT_EQ(flat, Vector2(1, 2));
  Vector3 lifted = Vector2(1, 2);
  EXPECT_EQ(lifted, Vector3(1, 2, 0));
  EXPECT_EQ(Vector2::ClampMagnitude({3, 4}, 1.0f), Vector2(0.6f, 0.8f));
  EXPECT_EQ(Vector3(1, 2, 3).ToString(), "(1.00, 2.00, 3.00)");
  EXPECT_FALSE(Vector3(0, std::numeric_limits<float>::quiet_NaN(), 0).IsFinite());
}

}  // namespace
}  // namespace engine
