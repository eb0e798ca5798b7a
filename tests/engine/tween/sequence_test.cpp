/*
 * Checks sequences, which place tweens, callbacks and gaps on one timeline and play it as a single
 * tween. Append adds at the end, Join beside the last tween, Insert at a given time, and
 * PrependInterval shifts what is already there. Once nested, a tween is driven and ended by its
 * sequence, not through its own handle. The tests advance the fixture's quarter-second frames and
 * compare values, or the order of noted events, with the expected timeline.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/shortcuts.hpp"
#include "engine/tween/tween.hpp"
#include "tween_fixture.hpp"

namespace engine {
namespace {

using testing::TweenTest;
using Events = std::vector<std::string>;

class SequenceTest : public TweenTest {
 protected:
  // Notes `what` with the scaled time of the frame it happens in.
  std::function<void()> At(std::string what) {
    // Four times the scaled time is a whole number at quarter-second frames, so 0.5 s is noted as
    // "@2" without rounding trouble.
    return [this, what] { events_.push_back(what + "@" + std::to_string(static_cast<int>(Time::time() * 4))); };
  }
};

TEST_F(SequenceTest, CallbacksInOrderWithAnInterval) {
  float a = 0, b = 0, c = 0;
  Sequence s = Tweens::NewSequence();
  // The timeline is a from 0 to 0.5, the callback at 1.0 after the gap, and b from 1.0 to 1.5.
  // Inserting c from 0.25 to 0.5 doesn't lengthen it.
  s.Append(FloatTo(a, 1, 0.5f).OnStart(At("a start")).OnComplete(At("a done")))
      .AppendInterval(0.5f)
      .AppendCallback(At("callback"))
      .Append(FloatTo(b, 1, 0.5f).OnStart(At("b start")).OnComplete(At("b done")))
      .Insert(0.25f, FloatTo(c, 1, 0.25f).OnComplete(At("c done")))
      .OnStart(At("seq start"))
      .OnComplete(At("seq done"))
      .OnKill(At("seq kill"));
  EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
  Frames(8);
  // Times in quarter seconds.
  EXPECT_EQ(events_, (Events{"seq start@1", "a start@1", "a done@2", "c done@2", "callback@4", "b start@4",
                             "b done@6", "seq done@6", "seq kill@6"}));
  EXPECT_FLOAT_EQ(a, 1);
  EXPECT_FLOAT_EQ(b, 1);
  EXPECT_FLOAT_EQ(c, 1);
}

TEST_F(SequenceTest, JoinPrependAndOwnDelays) {
  float a = 0, b = 0, c = 0;
  Sequence s = Tweens::NewSequence();
  // Before the shift, a and b start at 0, and b ends at 1. Then c waits from 1 to 1.25 and runs to
  // 1.75. The interval in front moves all of it by 0.5, giving 2.25.
  s.Append(FloatTo(a, 1, 0.5f).SetEase(Ease::Linear))
      .Join(FloatTo(b, 1, 1).SetEase(Ease::Linear))
      .Append(FloatTo(c, 1, 0.5f).SetEase(Ease::Linear).SetDelay(0.25f))
      .PrependInterval(0.5f);
  EXPECT_FLOAT_EQ(s.Duration(), 2.25f);
  Frames(3);  // 0.75 s: a and b a quarter in
  EXPECT_FLOAT_EQ(a, 0.5f);
  EXPECT_FLOAT_EQ(b, 0.25f);
  Frames(4);  // 1.75 s
  EXPECT_FLOAT_EQ(b, 1);
  // Its delay has just run out at 1.75 s, so c is still at its start.
  EXPECT_FLOAT_EQ(c, 0);
  Frames(1);
  EXPECT_FLOAT_EQ(c, 0.5f);
}

TEST_F(SequenceTest, RestartLoopsPlayEveryItemAgain) {
  float a = 0;
  Sequence s = Tweens::NewSequence();
  s.Append(FloatTo(a, 1, 0.5f).SetEase(Ease::Linear).OnComplete(Note("a done")))
      .AppendCallback(Note("callback"))
      .SetLoops(3);
  Frames(3);
  EXPECT_FLOAT_EQ(a, 0.5f);  // back at the start, a quarter into the second loop
  Frames(3);
  // Nested callbacks fire again in each loop, not just in the last one.
  EXPECT_EQ(events_, (Events{"a done", "callback", "a done", "callback", "a done", "callback"}));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, YoyoPlaysTheTimelineBackwards) {
  float a = 0, b = 0;
  Sequence s = Tweens::NewSequence();
  s.Append(FloatTo(a, 1, 0.5f).SetEase(Ease::Linear)).Append(FloatTo(b, 1, 0.5f).SetEase(Ease::Linear));
  s.SetLoops(2, LoopType::Yoyo);
  // One pass lasts 1 s, so 1.25 s mirrors to 0.75 on the timeline, where b is half done and a is
  // finished.
  Frames(5);  // 1.25 s: a quarter back into the second half
  EXPECT_FLOAT_EQ(b, 0.5f);
  EXPECT_FLOAT_EQ(a, 1);
  Frames(2);
  EXPECT_FLOAT_EQ(b, 0);
  EXPECT_FLOAT_EQ(a, 0.5f);
  Frames(1);
  EXPECT_FLOAT_EQ(a, 0);
}

TEST_F(SequenceTest, KillingTheSequenceTellsItsTweens) {
  float a = 0, b = 0;
  Sequence s = Tweens::NewSequence();
  TweenOf<float> ta = FloatTo(a, 1, 1).OnKill(Note("a kill"));
  s.Append(ta).Append(FloatTo(b, 1, 1).OnKill(Note("b kill"))).OnKill(Note("seq kill"));
  Frames(1);
  ta.Kill();  // nested: only through the sequence
  EXPECT_TRUE(ta.IsActive());
  s.Kill();
  // Kill callbacks run for the nested tweens in their order, and for the sequence last.
  EXPECT_EQ(events_, (Events{"a kill", "b kill", "seq kill"}));
  EXPECT_FALSE(ta.IsActive());
}

TEST_F(SequenceTest, CompleteRunsTheRestAndFromTweensStartWhereTheySay) {
  GameObject* go = GameObject::Create("card");
  Transform* tr = go->transform();
  Sequence s = Tweens::NewSequence();
  s.Append(tweens::Scale(tr, 1.0f, 0.5f).From(Vector3{0, 0, 0}))
      .Append(tweens::LocalMoveX(tr, 3, 0.5f))
      .AppendCallback(Note("callback"));
  // From writes its start when it is called, before the sequence has played a frame.
  EXPECT_EQ(tr->localScale(), Vector3::Zero());
  // No frame has run, so completing has to start and finish both tweens and fire the callback
  // itself.
  s.Complete();
  EXPECT_EQ(tr->localScale(), Vector3::One());
  EXPECT_FLOAT_EQ(tr->localPosition().x, 3);
  EXPECT_EQ(events_, Events{"callback"});
}

TEST_F(SequenceTest, UnscaledSequenceCarriesItsTweens) {
  float a = 0;
  Sequence s = Tweens::NewSequence();
  // The unscaled setting on the sequence also covers its nested tweens, which would otherwise
  // stand still at time scale 0.
  s.SetUpdate(true).Append(FloatTo(a, 1, 0.5f));
  Time::SetTimeScale(0);
  Frames(2);
  EXPECT_FLOAT_EQ(a, 1);
}

TEST_F(SequenceTest, RefusedAdditionsAreLogged) {
  float a = 0;
  Sequence s = Tweens::NewSequence();
  TweenOf<float> t = FloatTo(a, 1, 0.5f);
  s.Append(t);
  Sequence other = Tweens::NewSequence();
  other.Append(t);                         // already in a sequence
  s.Append(s);                              // itself
  s.Append(FloatTo(a, 1, 1).SetLoops(-1));  // endless: plays once
  other.Append(s).Append(Tween());          // s is fine; an empty handle is not
  s.AppendInterval(1);                      // nested now: refused
  // The timeline is s alone: 0.5 for t plus 1 for the endless tween played once. The refused
  // additions add no time.
  EXPECT_FLOAT_EQ(other.Duration(), 1.5f);
  EXPECT_GE(log_.Count(LogLevel::Warning), 4u);
  Frames(1);
  // A running timeline is fixed: the tween is refused and the duration stays as it was.
  other.Append(FloatTo(a, 2, 1));  // started
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "once the sequence has started"));
  EXPECT_FLOAT_EQ(other.Duration(), 1.5f);
}

TEST_F(SequenceTest, EmptySequenceCompletesAtOnce) {
  // A timeline of zero length still runs its callback, ahead of its own completion.
  Tweens::NewSequence().AppendCallback(Note("callback")).OnComplete(Note("done"));
  Frames(1);
  EXPECT_EQ(events_, (Events{"callback", "done"}));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(SequenceTest, ClearEndsSequencesAndTheirTweensWithoutCallbacks) {
  float a = 0;
  TweenOf<float> inner = FloatTo(a, 1, 1).OnKill(Note("inner kill"));
  Sequence s = Tweens::NewSequence();
  // Clearing here ends the sequence while it is being stepped, so the step must cope with its own
  // tween going away. Clear skips the kill callbacks that Kill would run.
  s.Append(inner).OnKill(Note("seq kill")).OnUpdate([] { Tweens::Clear(); });  // from inside a step
  Frames(2);
  EXPECT_FALSE(s.IsActive());
  EXPECT_FALSE(inner.IsActive());
  EXPECT_TRUE(events_.empty());
  EXPECT_EQ(Tweens::activeCount(), 0);
}

}  // namespace
}  // namespace engine
