/*
 * Exercises small helpers for layers, timed interpolation, ranges, stopwatches, components and
 * text. Each test gets its own engine and recording log from the fixture, so objects are made in
 * that engine and errors are read back from that log. Error counts add up within one test, which
 * is why the log checks come after a group of bad calls. The stopwatch test swaps a static clock
 * and has to put it back before it ends.
 */
#include <gmock/gmock.h>

#include <climits>
#include <stdexcept>

#include "framework/util/components.hpp"
#include "framework/util/tools.hpp"
#include "tests/framework/util/util_test_support.hpp"

namespace utiltest {
namespace {

using engine::GameObject;
using engine::LogLevel;
using engine::Vector3;
using namespace TevraUtility;

class ToolsTest : public EngineTest {};

TEST_F(ToolsTest, LayerIndexIsTheHighestSetBitOfTheMask) {
  struct Case {
    int mask;
    int index;
  };
  // 0b1010 has bits 1 and 3 set, so the answer is 3. Zero and both negative masks give -1 with one
  // error each, which makes the three errors counted below; bit 31 is the sign bit and yields no
  // index.
  const Case cases[] = {{1 << 8, 8}, {1, 0}, {1 << 30, 30}, {0b1010, 3}, {0, -1}, {INT_MIN, -1}, {-1, -1}};
  for (const Case& c : cases) EXPECT_EQ(LayerUtility::GetLayerIndex(c.mask), c.index) << c.mask;
  EXPECT_EQ(log_.Count(LogLevel::Error), 3u);
  EXPECT_EQ(log_.Entries().back().message, "获取layermask的序号时出错");

  EXPECT_EQ(LayerUtility::GetLayerMaskFromIndex(8), 256);
  // The index wraps at 32: 33 acts as 1 and gives 2, while -1 acts as 31 and gives INT_MIN.
  EXPECT_EQ(LayerUtility::GetLayerMaskFromIndex(33), 2);
  EXPECT_EQ(LayerUtility::GetLayerMaskFromIndex(31), INT_MIN);
  EXPECT_EQ(LayerUtility::GetLayerMaskFromIndex(-1), INT_MIN);
}

TEST_F(ToolsTest, SetLayerByMaskOrIndexOnObjectsAndTheirDescendants) {
  GameObject* root = GameObject::Create("root");
  GameObject* child = GameObject::Create("child", root->transform());
  GameObject* grandchild = GameObject::Create("grandchild", child->transform());
  LayerUtility::SetLayer(*child, 1 << 5);
  EXPECT_EQ(child->layer(), 5);
  EXPECT_EQ(grandchild->layer(), 0);
  LayerUtility::SetLayerRecursion(*root, 1 << 9);
  EXPECT_EQ(root->layer(), 9);
  EXPECT_EQ(grandchild->layer(), 9);
  // Starting at the child leaves the root at 9, so the recursion goes down and not up.
  LayerUtility::SetLayerRecursionByIndex(*child, 3);
  EXPECT_EQ(root->layer(), 9);
  EXPECT_EQ(child->layer(), 3);
  EXPECT_EQ(grandchild->layer(), 3);

  // A mask without an index, or an index outside 0..31: an error and no change.
  LayerUtility::SetLayer(*root, 0);
  LayerUtility::SetLayerRecursion(*root, 0);
  LayerUtility::SetLayerRecursionByIndex(*root, 32);
  EXPECT_EQ(root->layer(), 9);
  EXPECT_EQ(log_.Count(LogLevel::Error), 3u);
}

TEST_F(ToolsTest, UniformLerpStepsByTheFrameAndClamps) {
  engine_.Frame();  // a frame step of 1/60 s
  float timer = 0;
  float value = 0;
  // No frame runs inside the loop, so each call adds the same step to timer: 30 steps of 1/60 make
  // 0.5 s, half the duration, hence 5 out of 10.
  for (int i = 0; i < 30; ++i) value = MathUtility::UniformLerp(0.0f, 10.0f, timer, 1.0f);
  EXPECT_NEAR(timer, 0.5f, 1e-4);
  EXPECT_NEAR(value, 5, 1e-3);
  timer = 2;
  EXPECT_FLOAT_EQ(MathUtility::UniformLerp(0.0f, 10.0f, timer, 1.0f), 10);

  // One step short of the middle, as the call advances the timer before it blends: y is then half
  // of 4.
  timer = 0.5f - 1.0f / 60;
  const Vector3 v = MathUtility::UniformLerp(Vector3{0, 0, 0}, Vector3{2, 4, 6}, timer, 1.0f);
  EXPECT_NEAR(v.y, 2, 1e-3);
  timer = 0.5f - 1.0f / 60;
  const engine::Quaternion q = MathUtility::UniformLerp(engine::Quaternion::Identity(),
                                                        engine::Quaternion::Euler(0, 0, 90), timer, 1.0f);
  EXPECT_NEAR(q.Normalized().EulerAngles().z, 45, 0.5);
  // A plain component blend halfway to 90 degrees would have a squared length of about 0.85, so
  // this catches a missing normalisation.
  EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1, 1e-5);

  timer = 0;  // no duration: there at once, never a NaN
  EXPECT_FLOAT_EQ(MathUtility::UniformLerp(3.0f, 7.0f, timer, 0.0f), 7);
}

TEST_F(ToolsTest, MoveTowardsAngleTakesTheShortWayPerComponent) {
  // From 350 to 10 the short way is up through 360, so x goes to 355 and not down to 345.
  const Vector3 r = MathUtility::MoveTowardsAngle({350, 0, 0}, {10, 90, -30}, 5);
  EXPECT_NEAR(r.x, 355, 1e-3);
  EXPECT_NEAR(r.y, 5, 1e-3);
  EXPECT_NEAR(r.z, -5, 1e-3);
  // Only 2 degrees remain, less than the step of 5, so the result stops on the target.
  const Vector3 near = MathUtility::MoveTowardsAngle({0, 0, 0}, {2, 0, 0}, 5);
  EXPECT_NEAR(near.x, 2, 1e-3);
}

TEST_F(ToolsTest, RangeFloatIncludesItsMinimumOnly) {
  const RangeFloat range(1, 2);
  EXPECT_TRUE(range.InsideRange(1));
  EXPECT_TRUE(range.InsideRange(1.999f));
  EXPECT_FALSE(range.InsideRange(2));
  EXPECT_FALSE(range.InsideRange(0.5f));
  for (int i = 0; i < 100; ++i) {
    const float v = range.Random();
    EXPECT_GE(v, 1);
    // A draw of exactly 2 is accepted here although InsideRange refuses it.
    EXPECT_LE(v, 2);
  }
}

TEST_F(ToolsTest, StopWatchLogsWholeMillisecondsAndRefusesMisuse) {
  auto now = std::chrono::steady_clock::time_point{};
  // The clock reads now by reference, so the test moves time by changing the variable and needs no
  // sleeping.
  StopWatchUtil::SetClock([&] { return now; });
  StopWatchUtil::Start("load");
  EXPECT_THROW(StopWatchUtil::Start("load"), std::invalid_argument);
  // This is 1234.9 ms; the expected 1234 shows that the fraction is cut off, not rounded.
  now += std::chrono::microseconds(1234900);
  StopWatchUtil::Stop("load");
  EXPECT_EQ(log_.Entries().back().message, "load : 1234");
  EXPECT_THROW(StopWatchUtil::Stop("load"), std::out_of_range);
  StopWatchUtil::Start("load");  // free again
  // The installed clock refers to a local variable, so it must be removed before this test
  // returns.
  StopWatchUtil::SetClock({});
}

TEST_F(ToolsTest, SmallObjectAndTextHelpers) {
  GameObject* go = GameObject::Create("go");
  auto* added = SUGUITools::AddMissingComponent<AutoDestroy>(*go);
  EXPECT_EQ(SUGUITools::AddMissingComponent<AutoDestroy>(*go), added);

  EXPECT_EQ(SUGUITools::GetFuncName(nullptr, "OnClick"), "<null>");
  EXPECT_EQ(SUGUITools::GetFuncName(added, "OnClick"), "TevraUtility::AutoDestroy/OnClick");
  EXPECT_EQ(SUGUITools::GetFuncName(added, ""), "TevraUtility::AutoDestroy");
  EXPECT_EQ(SUGUITools::RemoveSpaceInString(" a b  c\t"), "abc\t");
  SUGUITools::SetDirty(added);
  SUGUITools::RegisterUndo(added, "rename");

  const RenameAttr plain("Speed");
  EXPECT_EQ(plain.color, (engine::Color{1, 1, 1, 1}));
  const RenameAttr red("Life", engine::Color{1, 0, 0, 1});
  EXPECT_EQ(red.showName, "Life");
  EXPECT_EQ(WatchAttr({"a", "b"}).ws.size(), 2u);
}

}  // namespace
}  // namespace utiltest
