#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math/animation_curve.hpp"

namespace engine {
namespace {

TEST(AnimationCurveTest, HermiteUsesTheOutSlopeOfTheEarlierKeyAndTheInSlopeOfTheLater) {
  // Unit segment: h10 * m0 + h01 + h11 * m1 at s = 0.5 is 0.125 * 2 + 0.5 + 0.125 = 0.875.
  AnimationCurve unit{Keyframe(0, 0, 99, 2), Keyframe(1, 1, -1, 99)};
  EXPECT_FLOAT_EQ(unit.Evaluate(0.5f), 0.875f);
  // A segment two long scales the slopes by its length.
  AnimationCurve wide{Keyframe(0, 0, 0, 1), Keyframe(2, 4, 3, 0)};
  EXPECT_FLOAT_EQ(wide.Evaluate(0.5f), 0.625f);
  EXPECT_FLOAT_EQ(wide.Evaluate(0.0f), 0.0f);
  EXPECT_FLOAT_EQ(wide.Evaluate(2.0f), 4.0f);
  // Flat slopes give the smooth step.
  AnimationCurve flat{Keyframe(0, 0), Keyframe(1, 1)};
  EXPECT_FLOAT_EQ(flat.Evaluate(0.25f), 0.15625f);
}

TEST(AnimationCurveTest, HoldsTheEndValuesOutsideTheKeys) {
  AnimationCurve c{Keyframe(1, 5, 3, 3), Keyframe(2, -1, 3, 3)};
  EXPECT_FLOAT_EQ(c.Evaluate(-100.0f), 5.0f);
  EXPECT_FLOAT_EQ(c.Evaluate(0.999f), 5.0f);
  EXPECT_FLOAT_EQ(c.Evaluate(2.001f), -1.0f);
  EXPECT_FLOAT_EQ(c.Evaluate(std::numeric_limits<float>::infinity()), -1.0f);
  EXPECT_TRUE(std::isnan(c.Evaluate(std::numeric_limits<float>::quiet_NaN())));
  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(3.0f), 0.0f);
  EXPECT_FLOAT_EQ(AnimationCurve{Keyframe(4, 7)}.Evaluate(0.0f), 7.0f);
}

TEST(AnimationCurveTest, DefaultCurveIsTheIdentityOnZeroToOne) {
  AnimationCurve c = AnimationCurve::Default();
  for (float t : {0.0f, 0.1f, 0.37f, 0.5f, 0.9f, 1.0f}) EXPECT_NEAR(c.Evaluate(t), t, 1e-6f);
  EXPECT_FLOAT_EQ(c.Evaluate(-0.5f), 0.0f);
  EXPECT_FLOAT_EQ(c.Evaluate(1.5f), 1.0f);
  AnimationCurve line = AnimationCurve::Linear(0, 10, 4, 2);
  EXPECT_FLOAT_EQ(line.Evaluate(1.0f), 8.0f);
}

TEST(AnimationCurveTest, SmoothThroughThreeKeys) {
  // The pickup flight: keys at 0, 0.2 and 0.4, flat at the ends, smoothed in the middle.
  AnimationCurve c = AnimationCurve::SmoothThrough({{0.0f, 0.0f}, {0.2f, 1.0f}, {0.4f, 4.0f}});
  ASSERT_EQ(c.Length(), 3);
  EXPECT_EQ(c[0].outTangent, 0.0f);
  EXPECT_EQ(c[2].inTangent, 0.0f);
  // The middle slope is the mean of the two chords: (5 + 15) / 2.
  EXPECT_FLOAT_EQ(c[1].inTangent, 10.0f);
  EXPECT_FLOAT_EQ(c[1].outTangent, 10.0f);
  EXPECT_FLOAT_EQ(c.Evaluate(0.2f), 1.0f);
  EXPECT_FLOAT_EQ(c.Evaluate(0.4f), 4.0f);
  // Between the first two keys: 0.5 * 1 + (-0.125) * 0.2 * 10 = 0.25.
  EXPECT_NEAR(c.Evaluate(0.1f), 0.25f, 1e-6f);
  // Weighted towards one side.
  AnimationCurve w = c;
  w.SmoothTangents(1, 1.0f);
  EXPECT_FLOAT_EQ(w[1].outTangent, 5.0f);
  w.SmoothTangents(1, -1.0f);
  EXPECT_FLOAT_EQ(w[1].outTangent, 15.0f);
}

TEST(AnimationCurveTest, KeysStaySortedAndDistinct) {
  AnimationCurve c{Keyframe(2, 2), Keyframe(0, 0), Keyframe(2, 9),
                   Keyframe(std::numeric_limits<float>::quiet_NaN(), 1)};
  ASSERT_EQ(c.Length(), 2);
  EXPECT_EQ(c[0].time, 0.0f);
  EXPECT_EQ(c[1].value, 2.0f);  // the first of the keys at time 2
  EXPECT_EQ(c.AddKey(1, 1), 1);
  EXPECT_EQ(c.AddKey(1, 5), -1);
  EXPECT_EQ(c.AddKey(std::numeric_limits<float>::infinity(), 5), -1);
  EXPECT_EQ(c.MoveKey(1, Keyframe(3, 3)), 2);
  EXPECT_EQ(c.MoveKey(0, Keyframe(2, 3)), -1);
  EXPECT_EQ(c.MoveKey(7, Keyframe(9, 3)), -1);
  EXPECT_TRUE(c.RemoveKey(0));
  EXPECT_FALSE(c.RemoveKey(5));
  c.SmoothTangents(-1, 0.0f);  // ignored
  EXPECT_EQ(c.Length(), 2);
  // Infinite slopes make a step.
  AnimationCurve step{Keyframe(0, 1, 0, std::numeric_limits<float>::infinity()), Keyframe(1, 3)};
  EXPECT_FLOAT_EQ(step.Evaluate(0.9f), 1.0f);
}

}  // namespace
}  // namespace engine
