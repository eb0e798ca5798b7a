// The tween engine: clocks, styles, finish lists, eases and Begin, on a probe member that
// records what it is given. The engine's frame step is 1/8 s unless a test says otherwise, so
// the factors below are exact.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "engine/core/engine.hpp"
#include "ui/toolkit/tween/ease_manager.hpp"
#include "ui/toolkit/tween/tween_scale.hpp"
#include "ui/toolkit/tween/ui_tweener.hpp"

namespace {

// Lets the fixture hand the engine its frame step in a member initialiser, where the configuration
// is needed as one expression.
engine::EngineConfig StepConfig(double step) {
  engine::EngineConfig config;
  config.frameStep = step;
  return config;
}

using VelUI::EaseManager;
using VelUI::EaseType;
using VelUI::EventDelegate;
using VelUI::UITweener;
using Direction = VelUI::AnimationOrTween::Direction;

// Records the eased value it is given, not the raw factor. last starts at -1, which no sample in
// these tests produces, so a probe that was never sampled differs from one sampled at 0.
class ProbeTween : public UITweener {
 public:
  int samples = 0;
  int finishes = 0;
  float last = -1.0f;

 protected:
  void OnUpdate(float factor, bool isFinished) override {
    ++samples;
    last = factor;
    if (isFinished) ++finishes;
  }
};

// A component whose finish callback is named by its method.
class Listener : public engine::Behaviour {
 public:
  // Makes Done known by name, which is what lets EventDelegate(gone, "Done") find the method.
  static void ExposeMembers(VelUI::Exposer<Listener>& e) { e.Name("Test.Listener").Method("Done", &Listener::Done); }
  void Done() { ++calls; }
  int calls = 0;
};

// A power of two, so adding it up does not round: eight steps give exactly 1, and the tests can
// tell reaching the end from passing it.
constexpr float kStep = 0.125f;

class UITweenerTest : public ::testing::Test {
 protected:
  // The time scale is set through a static call, so a test that stops the clock must not leave it
  // stopped for the next one.
  void TearDown() override { engine::Time::SetTimeScale(1.0f); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_.Frame();
  }
  // Each call makes a new object. With the default duration of one second, a step moves the factor
  // by 1/8.
  ProbeTween* Make(const char* name = "Tween") { return engine::GameObject::Create(name)->AddComponent<ProbeTween>(); }

  engine::Engine engine_{StepConfig(kStep)};
  engine::RecordingLogSink log_;
};

TEST_F(UITweenerTest, CountsRealTimeByDefaultAndStepsTwiceInItsFirstFrame) {
  // Stops scaled time only. A tween that still moves is therefore counting real time.
  engine::Time::SetTimeScale(0.0f);
  ProbeTween* tween = Make();
  ProbeTween* scaled = Make("Scaled");
  scaled->ignoreTimeScale = false;
  int ends = 0;
  tween->SetOnFinished([&] { ++ends; });

  Frames(1);  // the first-activation step and the update
  EXPECT_FLOAT_EQ(tween->tweenFactor(), 2 * kStep);
  Frames(6);  // 7 frames, 8 steps: exactly 1, not yet past it
  EXPECT_FLOAT_EQ(tween->tweenFactor(), 1.0f);
  EXPECT_TRUE(tween->enabled());
  EXPECT_EQ(tween->finishes, 0);
  // The ninth step would bring the factor to 1.125. Passing 1 is what ends the tween, and the
  // sample is limited to 1.
  Frames(1);  // one second of real time: ended
  EXPECT_EQ(tween->finishes, 1);
  EXPECT_FLOAT_EQ(tween->last, 1.0f);
  EXPECT_FALSE(tween->enabled());
  EXPECT_EQ(ends, 1);

  // The scaled clock stood still all along.
  Frames(8);
  EXPECT_EQ(scaled->tweenFactor(), 0.0f);
  EXPECT_TRUE(scaled->enabled());
  EXPECT_EQ(scaled->finishes, 0);
}

TEST_F(UITweenerTest, PlayAfterAFinishReplaysWithTheDelayAndRunsTheCallbacksAgain) {
  ProbeTween* tween = Make();
  int ends = 0;
  tween->SetOnFinished([&] { ++ends; });
  Frames(8);
  ASSERT_EQ(ends, 1);

  // Forward again from 1: the step inside the call leaves 0..1 and ends at once.
  tween->PlayForward();
  EXPECT_EQ(ends, 2);
  EXPECT_FALSE(tween->enabled());

  // Reset and play with a delay of 2 s: nothing is sampled for 2 s of clock time.
  tween->delay = 2.0f;
  tween->ResetToBeginning();
  EXPECT_EQ(tween->last, 0.0f);
  // Taken after the reset, because ResetToBeginning samples once itself, at 0.
  const int sampled = tween->samples;
  tween->Play(true);  // at 1 s: starts moving at 3 s
  Frames(15);         // up to 2.875 s
  EXPECT_EQ(tween->samples, sampled);
  Frames(1);  // 3 s
  // One sample with one step of 1/8: the two seconds of waiting are not added to the movement.
  EXPECT_EQ(tween->samples, sampled + 1);
  EXPECT_FLOAT_EQ(tween->last, kStep);

  // A delay that is not a number, or below 0, acts as 0.
  for (float delay : {std::numeric_limits<float>::quiet_NaN(), -5.0f}) {
    ProbeTween* other = Make("Other");
    other->delay = delay;
    Frames(1);
    EXPECT_FLOAT_EQ(other->tweenFactor(), 2 * kStep) << delay;
  }
}

TEST_F(UITweenerTest, DisablingForgetsTheStartSoTheDelayRunsAgain) {
  ProbeTween* tween = Make();
  tween->delay = 0.5f;
  // The start is taken in the first frame, at 0.125 s, so the delay of 0.5 s ends at 0.625 s,
  // which is frame five. Frames five and six step once each; the extra step of the first frame
  // falls inside the delay and moves nothing.
  Frames(6);  // moves from 0.625 s: two steps
  EXPECT_FLOAT_EQ(tween->tweenFactor(), 2 * kStep);
  tween->SetEnabled(false);
  tween->SetEnabled(true);
  // Four frames reach 1.25 s, short of 0.875 + 0.5 = 1.375 s, so the factor stands still. It is
  // also unchanged by the disabling: only the start time is forgotten.
  Frames(4);  // the start is taken again at 0.875 s, plus the delay
  EXPECT_FLOAT_EQ(tween->tweenFactor(), 2 * kStep);
  Frames(1);  // 1.375 s
  EXPECT_FLOAT_EQ(tween->tweenFactor(), 3 * kStep);
}

TEST_F(UITweenerTest, PlayReverseFromTheEndRunsBackToZeroThenFinishes) {
  ProbeTween* tween = Make();
  Frames(8);
  int ends = 0;
  // Set after the forward run has ended, so ends counts the reverse run alone.
  tween->SetOnFinished([&] { ++ends; });
  tween->PlayReverse();
  EXPECT_EQ(tween->direction(), Direction::Reverse);
  // PlayReverse takes a step inside the call, so the factor is already 0.875 before a frame runs.
  EXPECT_FLOAT_EQ(tween->tweenFactor(), 1.0f - kStep);
  // Seven more steps bring it to exactly 0. As at the upper end, reaching the limit does not
  // finish the tween; the next step, below 0, does.
  Frames(7);
  EXPECT_EQ(tween->tweenFactor(), 0.0f);
  EXPECT_EQ(ends, 0);
  Frames(1);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(tween->last, 0.0f);
  EXPECT_FALSE(tween->enabled());
  // Reset in reverse starts from 1.
  tween->ResetToBeginning();
  EXPECT_EQ(tween->tweenFactor(), 1.0f);
}

TEST_F(UITweenerTest, LoopAndPingPongWrapTheFactor) {
  engine_.SetHeadlessFrameStep(0.3);
  ProbeTween* ping = Make("Ping");
  ProbeTween* loop = Make("Loop");
  ProbeTween* back = Make("Back");
  ping->style = UITweener::Style::PingPong;
  loop->style = UITweener::Style::Loop;
  back->style = UITweener::Style::Loop;
  // Gets the double step of the first frame out of the way, so that the next frame adds 0.3 just
  // once to the factors set below.
  Frames(1);
  ping->SetTweenFactor(0.9f);
  loop->SetTweenFactor(0.9f);
  Frames(1);
  // 0.9 + 0.3 = 1.2 passes the end by 0.2. PingPong turns back from 1 by that much, to 0.8, while
  // Loop drops the whole part and goes on from 0.2.
  EXPECT_NEAR(ping->tweenFactor(), 0.8f, 1e-6f);
  EXPECT_EQ(ping->direction(), Direction::Reverse);
  EXPECT_NEAR(loop->tweenFactor(), 0.2f, 1e-6f);
  EXPECT_EQ(loop->direction(), Direction::Forward);

  // PingPong below 0 turns forward again: 0.8 - 3 x 0.3 = -0.1 -> 0.1.
  Frames(3);
  EXPECT_NEAR(ping->tweenFactor(), 0.1f, 1e-5f);
  EXPECT_EQ(ping->direction(), Direction::Forward);

  // A loop in reverse is not wrapped: it stays at 0 and runs on.
  back->SetTweenFactor(0.1f);
  back->PlayReverse();
  Frames(3);
  // The step inside PlayReverse already takes the factor from 0.1 to -0.2. Samples are limited to
  // 0, but a looping tween does not finish, so it stays enabled.
  EXPECT_EQ(back->last, 0.0f);
  EXPECT_TRUE(back->enabled());
  EXPECT_EQ(back->finishes, 0);
}

TEST_F(UITweenerTest, ToggleReversesAboveZeroAndPlaysForwardAtZero) {
  ProbeTween* tween = Make();
  // Played back from 0, the tween ends at its first step below 0 and rests there, which sets up
  // the case where Toggle has nothing to reverse.
  tween->PlayReverse();
  Frames(2);
  ASSERT_EQ(tween->tweenFactor(), 0.0f);
  tween->Toggle();
  EXPECT_EQ(tween->direction(), Direction::Forward);
  EXPECT_TRUE(tween->enabled());
  Frames(2);
  ASSERT_GT(tween->tweenFactor(), 0.0f);
  tween->Toggle();
  EXPECT_EQ(tween->direction(), Direction::Reverse);
  // No frame runs between the two calls and the factor is still above 0, so this one turns the
  // direction round again and does not depend on the rule for 0.
  tween->Toggle();
  EXPECT_EQ(tween->direction(), Direction::Forward);
}

TEST_F(UITweenerTest, DurationsThatDoNotRunEndAtTheFirstStep) {
  for (float duration : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    ProbeTween* tween = Make();
    tween->duration = duration;
    // Such durations give a fixed rate of 1000 per second. One step of 1/8 s is then 125, far past
    // 1, so the tween ends in its first step and is sampled at 1 once.
    EXPECT_EQ(tween->amountPerDelta(), 1000.0f) << duration;
    Frames(1);
    EXPECT_EQ(tween->finishes, 1) << duration;
    EXPECT_EQ(tween->last, 1.0f) << duration;
    EXPECT_FALSE(tween->enabled()) << duration;
  }
  // A changed duration keeps the direction.
  ProbeTween* tween = Make();
  tween->PlayReverse();
  tween->duration = 0.5f;
  // The rate is worked out again from the new duration, 1 / 0.5 = 2, and keeps the minus sign of
  // the reverse run.
  EXPECT_EQ(tween->amountPerDelta(), -2.0f);
}

TEST_F(UITweenerTest, FinishListsKeepPlainEntriesAndDropOneShotsThatRan) {
  ProbeTween* tween = Make();
  int plain = 0, once = 0, added = 0;
  tween->SetOnFinished([&] { ++plain; });
  // The last argument marks the entry as a one-shot, to be dropped after it has run.
  EventDelegate::Add(&tween->onFinished, EventDelegate::Callback([&] { ++once; }), true);
  // The plain callback replaces the list in its second run; the old plain entry survives.
  EventDelegate::Callback adder([&] { ++added; });
  EventDelegate::Callback replacer([&, tween] {
    // The plain callback stands earlier in the list, so in the second finish plain is already 2
    // when this runs. In the third it is 3, and the list is left alone.
    if (plain == 2) tween->SetOnFinished(adder);
  });
  tween->AddOnFinished(replacer);

  tween->PlayForward();
  Frames(8);
  EXPECT_EQ(plain, 1);
  EXPECT_EQ(once, 1);
  // The plain callback and the replacer remain; the one-shot has run and is gone.
  EXPECT_EQ(tween->onFinished.size(), 2u);

  tween->PlayForward();  // ends at once from 1
  EXPECT_EQ(plain, 2);
  EXPECT_EQ(once, 1);
  // The new callback comes first, followed by the plain callback and the replacer from the list
  // that was running. The new one does not run in the finish that added it; added reaches 1 in the
  // next.
  ASSERT_EQ(tween->onFinished.size(), 3u);
  EXPECT_TRUE(tween->onFinished[0]->Equals(adder));

  tween->PlayForward();
  EXPECT_EQ(plain, 3);
  EXPECT_EQ(added, 1);
}

// While one tween runs its callbacks, current() names it. A second tween that ends in that time is
// still sampled and disabled, but sees current() taken and leaves its own list untouched.
TEST_F(UITweenerTest, ATweenThatEndsInsideAnothersCallbacksRunsNoneOfItsOwn) {
  ProbeTween* outer = Make("Outer");
  ProbeTween* inner = Make("Inner");
  inner->duration = 0.0f;
  int innerEnds = 0;
  const UITweener* seen = nullptr;
  inner->SetOnFinished([&] { ++innerEnds; });
  outer->SetOnFinished([&] {
    seen = UITweener::current();
    inner->PlayForward();
  });
  // With no duration the tween ends inside PlayForward, so the whole nesting happens in one call,
  // without a frame.
  outer->duration = 0.0f;
  outer->PlayForward();
  EXPECT_EQ(seen, outer);
  EXPECT_EQ(inner->finishes, 1);  // sampled at its end and disabled
  EXPECT_FALSE(inner->enabled());
  EXPECT_EQ(innerEnds, 0);
  // The entry was passed over, not used up, so it can still run at a later finish.
  EXPECT_EQ(inner->onFinished.size(), 1u);
  EXPECT_EQ(UITweener::current(), nullptr);
  // On its own it runs them.
  inner->PlayForward();
  EXPECT_EQ(innerEnds, 1);
}

TEST_F(UITweenerTest, AThrowingCallbackLeavesCurrentClearAndTheListWhole) {
  ProbeTween* tween = Make();
  tween->duration = 0.0f;
  int after = 0;
  tween->SetOnFinished([] { throw std::runtime_error("boom"); });
  tween->AddOnFinished([&] { ++after; });
  // No frame is involved, so the exception comes straight out of PlayForward. The second callback
  // does not run, yet both entries are back in the list afterwards.
  EXPECT_THROW(tween->PlayForward(), std::runtime_error);
  EXPECT_EQ(UITweener::current(), nullptr);
  EXPECT_EQ(tween->onFinished.size(), 2u);
  EXPECT_EQ(after, 0);

  // Inside a frame the engine logs the failure; the next tween still runs its callbacks.
  tween->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(UITweener::current(), nullptr);
  EXPECT_GE(log_.Count(engine::LogLevel::Exception), 1u);
  ProbeTween* next = Make("Next");
  next->duration = 0.0f;
  int ends = 0;
  next->SetOnFinished([&] { ++ends; });
  Frames(1);
  // Had current() stayed set after the exception, this tween would count as nested and its
  // callback would be skipped.
  EXPECT_EQ(ends, 1);
}

TEST_F(UITweenerTest, ACallbackWhoseComponentIsGoneIsSkipped) {
  ProbeTween* tween = Make();
  tween->duration = 0.0f;
  auto* gone = engine::GameObject::Create("Gone")->AddComponent<Listener>();
  auto* kept = engine::GameObject::Create("Kept")->AddComponent<Listener>();
  tween->AddOnFinished(EventDelegate(gone, "Done"));
  tween->AddOnFinished(EventDelegate(kept, "Done"));
  // The entry stays in the list with its target gone. The call must pass over it and still reach
  // the second entry.
  engine::DestroyImmediate(gone->gameObject());
  tween->PlayForward();
  EXPECT_EQ(kept->calls, 1);
  // Removing an entry by its delegate.
  tween->RemoveOnFinished(EventDelegate(kept, "Done"));
  tween->PlayForward();
  EXPECT_EQ(kept->calls, 1);
}

// The easing functions are static and need no engine, so this test does without the fixture.
TEST(EaseManagerTest, EveryCurveAtQuarterPoints) {
  struct Row {
    EaseType type;
    // In the order of ts below. Not every curve meets 0 and 1 at its ends: easeInExpo starts at
    // 2^-10 = 0.0009765625, and easeOutExpo stops that much short of 1.
    std::array<double, 5> at;
  };
  // Values of the curves at 0, 0.25, 0.5, 0.75 and 1, computed in double precision.
  const std::vector<Row> rows = {
      {EaseType::easeInQuad, {0, 0.0625, 0.25, 0.5625, 1}},
      {EaseType::easeOutQuad, {0, 0.4375, 0.75, 0.9375, 1}},
      {EaseType::easeInOutQuad, {0, 0.125, 0.5, 0.875, 1}},
      {EaseType::easeInCubic, {0, 0.015625, 0.125, 0.421875, 1}},
      {EaseType::easeOutCubic, {0, 0.578125, 0.875, 0.984375, 1}},
      {EaseType::easeInOutCubic, {0, 0.0625, 0.5, 0.9375, 1}},
      {EaseType::easeInQuart, {0, 0.00390625, 0.0625, 0.31640625, 1}},
      {EaseType::easeOutQuart, {0, 0.68359375, 0.9375, 0.99609375, 1}},
      {EaseType::easeInOutQuart, {0, 0.03125, 0.5, 0.96875, 1}},
      {EaseType::easeInQuint, {0, 0.0009765625, 0.03125, 0.237304688, 1}},
      {EaseType::easeOutQuint, {0, 0.762695312, 0.96875, 0.999023438, 1}},
      {EaseType::easeInOutQuint, {0, 0.015625, 0.5, 0.984375, 1}},
      {EaseType::easeInSine, {0, 0.0761204675, 0.292893219, 0.617316568, 1}},
      {EaseType::easeOutSine, {0, 0.382683432, 0.707106781, 0.923879533, 1}},
      {EaseType::easeInOutSine, {-0, 0.146446609, 0.5, 0.853553391, 1}},
      {EaseType::easeInExpo, {0.0009765625, 0.00552427173, 0.03125, 0.176776695, 1}},
      {EaseType::easeOutExpo, {0, 0.823223305, 0.96875, 0.994475728, 0.999023438}},
      {EaseType::easeInOutExpo, {0.00048828125, 0.015625, 0.5, 0.984375, 0.999511719}},
      {EaseType::easeInCirc, {-0, 0.0317541634, 0.133974596, 0.338562172, 1}},
      {EaseType::easeOutCirc, {0, 0.661437828, 0.866025404, 0.968245837, 1}},
      {EaseType::easeInOutCirc, {-0, 0.0669872981, 0.5, 0.933012702, 1}},
      {EaseType::linear, {0, 0.25, 0.5, 0.75, 1}},
      {EaseType::spring, {0, 0.663336709, 1.0510158, 0.986345141, 1}},
      {EaseType::easeInBounce, {0, 0.02734375, 0.234375, 0.52734375, 1}},
      {EaseType::easeOutBounce, {0, 0.47265625, 0.765625, 0.97265625, 1}},
      {EaseType::easeInOutBounce, {0, 0.1171875, 0.5, 0.8828125, 1}},
      {EaseType::easeInBack, {-0, -0.0641365625, -0.0876975, 0.182590312, 1}},
      {EaseType::easeOutBack, {2.22044605e-16, 0.817409688, 1.0876975, 1.06413656, 1}},
      {EaseType::easeInOutBack, {-0, -0.0996818437, 0.5, 1.09968184, 1}},
      {EaseType::easeInElastic, {0, -0.00552427173, -0.015625, 0.0883883476, 1}},
      {EaseType::easeOutElastic, {0, 0.911611652, 1.015625, 1.00552427, 1}},
      {EaseType::easeInOutElastic, {0, -0.0078125, 0.5, 1.0078125, 1}},
      {EaseType::punch, {0, 0.25, 0.5, 0.75, 1}},
  };
  // Catches a row lost from the table. The values run from 0 to 32, which is why 33 serves as a
  // value outside the enumeration further down.
  ASSERT_EQ(rows.size(), 33u);
  const float ts[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
  for (const Row& row : rows)
    for (int i = 0; i < 5; ++i)
      EXPECT_NEAR(EaseManager::EasingFromType(0, 1, ts[i], row.type), row.at[i], 2e-6)
          << static_cast<int>(row.type) << " at " << ts[i];

  // Compared exactly, unlike the table, because 0.5 and the 0.765625 below can be held in a float
  // without rounding.
  EXPECT_EQ(EaseManager::EasingFromType(0, 1, 0.5f, EaseType::punch), 0.5f);
  EXPECT_EQ(EaseManager::EasingFromType(0, 1, 0.5f, EaseType::easeOutBounce), 0.765625f);
  EXPECT_NEAR(EaseManager::EasingFromType(0, 1, 0.5f, EaseType::spring), 1.05102f, 1e-5);
  EXPECT_NEAR(EaseManager::EasingFromType(0, 1, 0.25f, EaseType::easeInOutElastic), -0.0078125f, 1e-6);
  // Start and end other than 0 and 1, and linear limits t.
  EXPECT_FLOAT_EQ(EaseManager::EasingFromType(10, 20, 0.5f, EaseType::easeInQuad), 12.5f);
  // Without the limit, 1.5 would give 10 + 10 * 1.5 = 25.
  EXPECT_EQ(EaseManager::EasingFromType(10, 20, 1.5f, EaseType::linear), 20.0f);
  // A value outside the enumeration is linear.
  for (int bad : {-1, 33, 1000}) EXPECT_EQ(EaseManager::EasingFromType(0, 1, 0.25f, static_cast<EaseType>(bad)), 0.25f) << bad;
}

TEST_F(UITweenerTest, TheDefaultCurveCutsAnUndershootAndNoCurvePassesItOn) {
  ProbeTween* tween = Make();
  tween->easeType = EaseType::easeInBack;
  tween->Sample(0.25f, false);
  // The curve gives about -0.064 here, but the default animation curve is applied after the easing
  // and does not go below 0.
  EXPECT_EQ(tween->last, 0.0f);
  tween->Sample(0.75f, false);
  EXPECT_NEAR(tween->last, 0.182590312f, 1e-5f);
  // With no curve set, the eased value goes to OnUpdate as it is, undershoot included.
  tween->animationCurve.reset();
  tween->Sample(0.25f, false);
  EXPECT_NEAR(tween->last, -0.0641365625f, 1e-6f);
  // The factor itself is limited before the easing.
  tween->easeType = EaseType::linear;
  tween->Sample(3.0f, true);
  EXPECT_EQ(tween->last, 1.0f);
}

TEST_F(UITweenerTest, BeginReusesOnlyGroupZeroAndResetsTheRun) {
  engine::GameObject* go = engine::GameObject::Create("Scaled");
  auto* grouped = go->AddComponent<VelUI::TweenScale>();
  // Takes this component out of Begin's reach, so Begin has to add a second one to the same
  // object.
  grouped->tweenGroup = 1;
  VelUI::TweenScale* begun = UITweener::Begin<VelUI::TweenScale>(go, 0.5f);
  EXPECT_NE(begun, grouped);
  EXPECT_EQ(go->GetComponents<VelUI::TweenScale>().size(), 2u);
  // A second Begin takes the group-0 one again and starts it over.
  begun->style = UITweener::Style::PingPong;
  begun->animationCurve.reset();
  begun->easeType = EaseType::easeInQuad;
  begun->PlayReverse();
  EXPECT_EQ(UITweener::Begin<VelUI::TweenScale>(go, 0.25f), begun);
  EXPECT_EQ(go->GetComponents<VelUI::TweenScale>().size(), 2u);
  EXPECT_EQ(begun->style, UITweener::Style::Once);
  EXPECT_TRUE(begun->animationCurve.has_value());
  EXPECT_EQ(begun->easeType, EaseType::easeInQuad);  // kept
  // 1 / 0.25 = 4, and positive: the second Begin also turned the reversed tween forward again.
  EXPECT_EQ(begun->amountPerDelta(), 4.0f);
  EXPECT_EQ(begun->tweenFactor(), 0.0f);
  EXPECT_TRUE(begun->enabled());
}

}  // namespace
