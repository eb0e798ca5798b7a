/*
 * Drives an Animator through a small state graph frame by frame and checks the state, clip and
 * normalized time it reports. The fixture builds Idle, Rage and Hit with their transitions; its
 * tests set a bool or call Play, run headless frames and read the result. Two further tests need
 * no graph: one uses an Animator that was never given a controller, the other samples a flip-book
 * clip directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator.hpp"
#include "engine/core/engine.hpp"

namespace engine {
namespace {

class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() {
    // The times expected below are multiples of this 0.25 s step: four frames play the 1 s Idle
    // loop once, two play the 0.5 s Hit clip.
    engine_.SetHeadlessFrameStep(0.25);
    auto controller = std::make_shared<AnimatorController>();
    controller->AddBool("Rage");
    controller->AddState("Idle", std::make_shared<AnimationClip>("idle", 1.0f, true,
                                                                [this](GameObject&, float t) { idleTimes_.push_back(t); }));
    controller->AddState("Rage", std::make_shared<AnimationClip>("rage", 0.5f, false));
    controller->AddState("Hit", std::make_shared<AnimationClip>("hit", 0.5f, false));
    controller->AddTransition("Idle", "Rage", {{"Rage", true}});
    controller->AddTransition("Rage", "Idle", {{"Rage", false}});
    // With no condition, the exit time of 1.0 alone fires this transition.
    controller->AddTransition("Hit", "Idle", {}, 1.0f);  // back to idle when the hit has played
    GameObject* go = GameObject::Create("plane");
    animator_ = go->AddComponent<Animator>();
    animator_->SetController(controller);
  }

  Engine engine_;
  RecordingLogSink log_;
  Animator* animator_ = nullptr;
  std::vector<float> idleTimes_;
};

TEST_F(AnimatorTest, BoolParametersDriveTheTransitions) {
  EXPECT_TRUE(animator_->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  animator_->SetBool("Rage", true);
  EXPECT_TRUE(animator_->GetBool("Rage"));
  engine_.RunFrames(1);
  EXPECT_TRUE(animator_->GetCurrentAnimatorStateInfo(0).IsName("Rage"));
  EXPECT_EQ(animator_->GetCurrentAnimatorClipInfo(0).at(0).clip->name(), "rage");
  animator_->SetBool(Animator::StringToHash("Rage"), false);
  engine_.RunFrames(1);
  EXPECT_TRUE(animator_->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(AnimatorTest, NormalizedTimeCountsLoopsAndTheClipIsSampledWithinItsLength) {
  engine_.RunFrames(6);  // 1.5 s of a 1 s looping clip
  const AnimatorStateInfo info = animator_->GetCurrentAnimatorStateInfo(0);
  EXPECT_FLOAT_EQ(info.normalizedTime, 1.5f);
  EXPECT_TRUE(info.loop);
  EXPECT_FLOAT_EQ(info.length, 1);
  // The first sample comes after one step, and the one at 1 s wraps to 0, while normalizedTime
  // keeps counting whole loops: 1.5 s / 1 s = 1.5.
  EXPECT_EQ(idleTimes_, (std::vector<float>{0.25f, 0.5f, 0.75f, 0, 0.25f, 0.5f}));
  animator_->SetSpeed(2);
  engine_.RunFrames(1);
  // At speed 2 one frame adds 0.5 s, so 1.5 becomes 2.0.
  EXPECT_FLOAT_EQ(animator_->GetCurrentAnimatorStateInfo(0).normalizedTime, 2.0f);
}

TEST_F(AnimatorTest, PlayByNameAndExitTime) {
  animator_->Play("Hit");
  EXPECT_TRUE(animator_->GetCurrentAnimatorStateInfo(0).IsName("Hit"));
  engine_.RunFrames(1);
  EXPECT_FLOAT_EQ(animator_->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
  // The second frame brings Hit to its exit time, and the change to Idle happens within that same
  // frame.
  engine_.RunFrames(1);
  EXPECT_TRUE(animator_->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  animator_->Play("Idle", 0, 0.5f);
  EXPECT_FLOAT_EQ(animator_->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
}

TEST_F(AnimatorTest, UnknownNamesAreLoggedAndChangeNothing) {
  animator_->SetBool("Missing", true);
  EXPECT_FALSE(animator_->GetBool("Missing"));
  animator_->Play("Nowhere");
  // Rage is a known state, so here it is the layer index 1 that is refused.
  animator_->Play("Rage", 1);
  EXPECT_TRUE(animator_->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  EXPECT_TRUE(animator_->GetCurrentAnimatorClipInfo(1).empty());
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "no bool parameter \"Missing\""));
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "no state \"Nowhere\""));
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "only layer 0"));
}

TEST(AnimatorWithoutControllerTest, WarnsOnceAndReadsEmpty) {
  Engine engine;
  RecordingLogSink log;
  Animator* a = GameObject::Create("x")->AddComponent<Animator>();
  a->SetBool("Rage", true);
  a->Play("Idle");
  EXPECT_FALSE(a->GetBool("Rage"));
  engine.RunFrames(1);
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).nameHash, 0);
  // The set, the Play, the reads and the frame share a single warning.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

TEST(AnimationClipTest, FlipBookClipShowsTheFrameOfItsTime) {
  std::vector<int> frames;
  auto clip = AnimationClip::FlipBook("boom", 4, 0.1f, false, [&](GameObject&, int f) { frames.push_back(f); });
  EXPECT_FLOAT_EQ(clip->length(), 0.4f);
  Engine engine;
  GameObject* go = GameObject::Create("x");
  // The index is the time divided by 0.1, rounded down: 0.15 gives 1 and 0.39 gives 3. The times
  // 0.4 and 3.0 are at or past the end and hold the last index, 3.
  for (float t : {0.0f, 0.15f, 0.39f, 0.4f, 3.0f}) clip->Sample(*go, t);
  EXPECT_EQ(frames, (std::vector<int>{0, 1, 3, 3, 3}));
}

}  // namespace
}  // namespace engine
