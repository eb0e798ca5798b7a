/*
 * Checks single tweens from creation to their end: easing, loops, delays, start forms, callbacks,
 * killing, and the shortcuts for transforms and graphics. Most tests build a tween through a chain
 * of setters, run quarter-second frames, then compare the value and the noted events. Handles may
 * outlive their tweens, so several tests use them after a kill, after a destroyed target or after
 * the engine is gone. The last tests cover callbacks that end or replace themselves while they
 * run, and the reuse of nodes and holders.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/tween/shortcuts.hpp"
#include "engine/tween/tween.hpp"
#include "tween_fixture.hpp"

namespace engine {
namespace {

using testing::TweenTest;
using Events = std::vector<std::string>;

TEST_F(TweenTest, MovesWithTheDefaultEaseAndCallsBackInOrder) {
  float x = 0;
  FloatTo(x, 10, 1).OnStart(Note("start")).OnUpdate(Note("update")).OnComplete(Note("complete")).OnKill(
      Note("kill"));
  Frames(2);  // t = 0.5: out-quad gives 0.75
  EXPECT_FLOAT_EQ(x, 7.5f);
  EXPECT_EQ(events_, (Events{"start", "update", "update"}));
  Frames(2);
  EXPECT_FLOAT_EQ(x, 10);
  // The last step still reports its update before complete, and kill comes last, also for a tween
  // that ends by itself.
  EXPECT_EQ(events_, (Events{"start", "update", "update", "update", "update", "complete", "kill"}));
  EXPECT_EQ(Tweens::activeCount(), 0);
}

// A tween made between frames already advances in the next frame. One made during a frame starts
// in that frame but gains no time from it, so x stays 0 until the frame after.
TEST_F(TweenTest, MadeInsideAFrameStartsThereAndCountsFromTheNext) {
  float x = 0;
  engine_.AddSystem(FramePhase::Input, "make", [&] {
    if (Time::frameCount() == 2) FloatTo(x, 1, 0.5f).SetEase(Ease::Linear).OnStart(Note("start"));
  });
  Frames(2);
  EXPECT_EQ(events_, Events{"start"});
  EXPECT_FLOAT_EQ(x, 0);
  Frames(1);
  EXPECT_FLOAT_EQ(x, 0.5f);
  Frames(1);
  EXPECT_FLOAT_EQ(x, 1);
}

TEST_F(TweenTest, LoopsRestartYoyoAndIncremental) {
  struct Case {
    LoopType type;
    int frames;  // of 0.25 s
    float expected;
  };
  // Five frames are 1.25 loops: Restart is a quarter in at 2.5, Yoyo a quarter back at 7.5, and
  // Incremental adds one full loop of 10 to get 12.5. The 8 and 12 frame cases land exactly on the
  // end of a loop.
  const Case cases[] = {
      {LoopType::Restart, 5, 2.5f},     {LoopType::Yoyo, 5, 7.5f},          {LoopType::Incremental, 5, 12.5f},
      {LoopType::Restart, 6, 5.0f},     {LoopType::Yoyo, 6, 5.0f},          {LoopType::Incremental, 6, 15.0f},
      {LoopType::Yoyo, 7, 2.5f},        {LoopType::Yoyo, 8, 0.0f},          {LoopType::Incremental, 12, 30.0f},
  };
  for (const Case& c : cases) {
    float x = 0;
    TweenOf<float> t = FloatTo(x, 10, 1).SetEase(Ease::Linear).SetLoops(3, c.type);
    Frames(c.frames);
    EXPECT_FLOAT_EQ(x, c.expected) << static_cast<int>(c.type) << " after " << c.frames << " frames";
    // The next round has a new x, so a tween still running must not be left holding a reference to
    // this one.
    t.Kill();
  }
}

TEST_F(TweenTest, YoyoMirrorsTheEaseInTime) {
  float x = 0;
  FloatTo(x, 10, 1).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
  Frames(5);  // 1.25 loops: going back, a quarter of the way from the end
  // The way back replays the curve in reverse: time 0.75 squared is 0.5625, so x is 5.625. Easing
  // the return leg afresh would give 9.375.
  EXPECT_FLOAT_EQ(x, 10 * 0.75f * 0.75f);
}

TEST_F(TweenTest, EndlessLoopsKeepGoingAndCannotBeCompleted) {
  float x = 0;
  TweenOf<float> t = FloatTo(x, 1, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental);
  Frames(40);
  // Forty frames are 10 s, or 20 loops of half a second, each adding 1.
  EXPECT_FLOAT_EQ(x, 20);
  // Without a last loop there is no end to jump to, so the call logs a warning and leaves the
  // tween running.
  t.Complete();
  EXPECT_TRUE(t.IsActive());
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "cannot be completed"));
  EXPECT_EQ(t.CompletedLoops(), 20);
}

TEST_F(TweenTest, UnscaledTweenRunsAtTimeScaleZeroWhileAScaledOneStandsStill) {
  float scaled = 0, unscaled = 0;
  FloatTo(scaled, 1, 0.5f).OnComplete(Note("scaled done"));
  FloatTo(unscaled, 1, 0.5f).SetUpdate(true).OnComplete(Note("unscaled done"));
  Time::SetTimeScale(0);
  Frames(3);
  EXPECT_FLOAT_EQ(unscaled, 1);
  EXPECT_FLOAT_EQ(scaled, 0);
  EXPECT_EQ(events_, Events{"unscaled done"});
  Time::SetTimeScale(1);
  // The scaled tween lost no time while it stood still: it needs its full two frames now.
  Frames(2);
  EXPECT_FLOAT_EQ(scaled, 1);
}

TEST_F(TweenTest, DelayWaitsBeforeReadingTheStart) {
  float x = 0;
  FloatTo(x, 10, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear).OnStart(Note("start"));
  Frames(1);
  x = 4;  // moved by someone else during the delay: the tween starts from here
  // The delay ends exactly here, so the start callback runs and 4 is read as the start, but no
  // tween time has passed yet.
  Frames(1);
  EXPECT_EQ(events_, Events{"start"});
  EXPECT_FLOAT_EQ(x, 4);
  Frames(1);
  // Half way from 4 to 10. Had the start been read at creation, this would be 5.
  EXPECT_FLOAT_EQ(x, 7);
  Frames(1);
  EXPECT_FLOAT_EQ(x, 10);
}

TEST_F(TweenTest, RelativeAndFromForms) {
  float a = 2, b = 2, c = 2, d = 2, e = 2;
  // The end is taken as an offset, so a goes from 2 to 5.
  FloatTo(a, 3, 1).SetRelative().SetEase(Ease::Linear);
  // Without a value, From swaps the ends: b jumps to 8 and goes back to the 2 it had.
  FloatTo(b, 8, 1).From().SetEase(Ease::Linear);
  FloatTo(c, 8, 1).From(4.0f).SetEase(Ease::Linear);
  // The flag makes the start an offset from the current value: 2 plus 1 is 3, while the end stays
  // 8.
  FloatTo(d, 8, 1).From(1.0f, true).SetEase(Ease::Linear);
  // The offset counts from the given start, not from the old value 2, so the end is 12.
  FloatTo(e, 8, 1).From(4.0f).SetRelative().SetEase(Ease::Linear);  // from 4 by 8
  // From writes its start at once.
  EXPECT_FLOAT_EQ(b, 8);
  EXPECT_FLOAT_EQ(c, 4);
  EXPECT_FLOAT_EQ(d, 3);
  Frames(2);
  EXPECT_FLOAT_EQ(a, 3.5f);
  EXPECT_FLOAT_EQ(b, 5);
  EXPECT_FLOAT_EQ(c, 6);
  EXPECT_FLOAT_EQ(d, 5.5f);
  EXPECT_FLOAT_EQ(e, 8);
  Frames(2);
  EXPECT_FLOAT_EQ(a, 5);
  EXPECT_FLOAT_EQ(b, 2);
  EXPECT_FLOAT_EQ(c, 8);
  EXPECT_FLOAT_EQ(d, 8);
  EXPECT_FLOAT_EQ(e, 12);
}

TEST_F(TweenTest, ZeroDurationEndsInTheFrameItWasMade) {
  float x = 0;
  TweenOf<float> t = FloatTo(x, 5, 0).OnComplete(Note("complete")).OnKill(Note("kill"));
  Frames(1);
  EXPECT_FLOAT_EQ(x, 5);
  EXPECT_EQ(events_, (Events{"complete", "kill"}));
  // The handle still reports completion after the tween has ended and is no longer active.
  EXPECT_TRUE(t.IsComplete());
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, BadNumbersAreLoggedAndReplaced) {
  float x = 0;
  // Three bad values, three warnings: the negative duration becomes 0, and the NaN delay and
  // unknown ease are replaced too. The tween therefore ends within one frame.
  TweenOf<float> t = FloatTo(x, 5, -1).SetDelay(std::nanf("")).SetEase(static_cast<Ease>(999));
  EXPECT_EQ(t.Duration(), 0);
  EXPECT_EQ(log_.Count(LogLevel::Warning), 3u);
  Frames(1);
  EXPECT_FLOAT_EQ(x, 5);
}

TEST_F(TweenTest, KillStopsWhereItStandsAndTheKillCallbackCanRestoreState) {
  GameObject* go = GameObject::Create("plane");
  Transform* tr = go->transform();
  const Vector3 stored = tr->localScale();
  // The old scale is captured by value, so the callback can put it back after the tween has
  // stopped at 1.5.
  Tween t = tweens::Scale(tr, 2.0f, 1).SetEase(Ease::Linear).OnKill([tr, stored] { tr->SetLocalScale(stored); });
  Frames(2);
  EXPECT_FLOAT_EQ(tr->localScale().x, 1.5f);
  t.Kill();
  EXPECT_EQ(tr->localScale(), stored);
  // Further frames prove that no late step writes over the restored scale.
  Frames(2);
  EXPECT_EQ(tr->localScale(), stored);
  t.Kill();  // again: nothing
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, CompleteAndKillWithCompleteRunEveryCallbackOnTheWay) {
  float x = 0, y = 0;
  TweenOf<float> a = FloatTo(x, 3, 1).SetDelay(5).OnStart(Note("a start")).OnComplete(Note("a complete")).OnKill(
      Note("a kill"));
  TweenOf<float> b = FloatTo(y, 4, 1).OnComplete(Note("b complete")).OnKill(Note("b kill"));
  Frames(1);
  // The tween is still in its 5 s delay, so completing it skips the wait and runs the start
  // callback first.
  a.Complete();
  // With true, the value jumps to the end and complete runs before kill; a plain kill would leave
  // y part of the way.
  b.Kill(true);
  EXPECT_FLOAT_EQ(x, 3);
  EXPECT_FLOAT_EQ(y, 4);
  EXPECT_EQ(events_, (Events{"a start", "a complete", "a kill", "b complete", "b kill"}));
}

TEST_F(TweenTest, CallbacksMayKillAndCompleteTheirOwnTween) {
  float x = 0, y = 0;
  // The handle is declared first because the callback refers to it; it is assigned before a frame
  // can call the callback.
  TweenOf<float> a;
  a = FloatTo(x, 1, 1).OnUpdate([&] { a.Kill(); }).OnKill(Note("a kill"));
  TweenOf<float> b;
  b = FloatTo(y, 1, 1).OnStart([&] { b.Complete(); }).OnComplete(Note("b complete"));
  Frames(1);
  // Neither tween goes on after its callback: a is killed once, and b completes from inside its
  // own start.
  EXPECT_EQ(events_, (Events{"a kill", "b complete"}));
  EXPECT_FLOAT_EQ(y, 1);
  EXPECT_EQ(Tweens::activeCount(), 0);
}

TEST_F(TweenTest, TargetDestroyedEndsQuietly) {
  GameObject* go = GameObject::Create("enemy");
  Tween t = tweens::MoveY(go->transform(), 5, 1).OnComplete(Note("complete")).OnKill(Note("kill"));
  Frames(1);
  // The transform goes with its object, so the tween must stop before it writes to it again. It
  // ends without complete or kill callbacks, since these might use the destroyed object too.
  DestroyImmediate(go);
  Frames(5);
  EXPECT_FALSE(t.IsActive());
  EXPECT_TRUE(events_.empty());
  t.Kill(true);  // nothing left to do
  EXPECT_TRUE(events_.empty());
}

TEST_F(TweenTest, KillByTargetIdAndAllAndClear) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  tweens::MoveX(a->transform(), 1, 1).OnKill(Note("a1"));
  tweens::Scale(a->transform(), 2.0f, 1).OnKill(Note("a2"));
  tweens::MoveX(b->transform(), 1, 1).SetId("b").OnKill(Note("b"));
  float x = 0;
  FloatTo(x, 1, 1).OnKill(Note("x"));
  // The shortcuts register the transform as the target, so both tweens of a are found and the one
  // of b is left alone.
  EXPECT_EQ(Tweens::KillTarget(a->transform()), 2);
  // The second argument completes the tween first, which is why b then stands at 1.
  EXPECT_EQ(Tweens::KillId("b", true), 1);
  EXPECT_FLOAT_EQ(b->transform()->position().x, 1);
  EXPECT_EQ(events_, (Events{"a1", "a2", "b"}));
  FloatTo(x, 1, 1).OnKill(Note("y"));
  // The tweens of x and y remain. They have no transform as target and no id, so the earlier calls
  // passed them by.
  EXPECT_EQ(Tweens::KillAll(), 2);
  FloatTo(x, 1, 1).OnKill(Note("never"));
  // Clear drops tweens without their kill callbacks, so "never" must not appear in the list.
  Tweens::Clear();
  EXPECT_EQ(events_, (Events{"a1", "a2", "b", "x", "y"}));
  EXPECT_EQ(Tweens::activeCount(), 0);
}

TEST_F(TweenTest, ValueTweenHandsEveryStep) {
  std::vector<float> seen;
  Tweens::Value<float>(10, 20, 0.5f, [&](const float& v) { seen.push_back(v); }).SetEase(Ease::Linear);
  Frames(3);
  // The starting value 10 isn't handed out, and the third frame adds nothing because the tween
  // ended at 0.5 s.
  EXPECT_EQ(seen, (std::vector<float>{15, 20}));
}

TEST_F(TweenTest, TransformShortcuts) {
  GameObject* go = GameObject::Create("thing");
  Transform* tr = go->transform();
  tr->SetLocalEulerAngles({0, 0, 180});
  tweens::LocalRotateZ(tr, 720, 1).SetEase(Ease::Linear);  // 720 is 0: the short way is a half turn
  GameObject* spinner = GameObject::Create("spinner");
  // The spin goes on after its first second: 90 degrees per second give 45 after 0.5 s and 225
  // after 2.5 s.
  tweens::SpinZ(spinner->transform(), 90, 1);
  GameObject* mover = GameObject::Create("mover");
  mover->transform()->SetLocalEulerAngles({0, 0, 90});  // its up points to -x
  tweens::MoveAlongUp(mover->transform(), 4, 1).SetEase(Ease::Linear);
  Frames(2);
  // A half turn is equally short both ways, so the check takes the size of the angle and accepts
  // either direction.
  EXPECT_NEAR(std::abs(Mathf::DeltaAngle(tr->localEulerAngles().z, 180)), 90, 1e-3);  // a quarter turn in
  EXPECT_NEAR(spinner->transform()->localEulerAngles().z, 45, 1e-3);
  EXPECT_NEAR(mover->transform()->position().x, -2, 1e-5);
  Frames(2);
  EXPECT_NEAR(std::fmod(tr->localEulerAngles().z + 360, 360), 0, 1e-3);
  Frames(6);  // 2.5 turns of 90 degrees in total
  EXPECT_NEAR(spinner->transform()->localEulerAngles().z, 225, 1e-2);
}

TEST_F(TweenTest, WorldRotationUnderATurnedParentAndRotationShake) {
  GameObject* parent = GameObject::Create("parent");
  parent->transform()->SetLocalEulerAngles({0, 0, 90});
  GameObject* child = GameObject::Create("child", parent->transform());
  // The target is a world angle. Half way the child is at 135 in the world, which is 45 below a
  // parent turned by 90.
  tweens::Rotate(child->transform(), {0, 0, 180}, 1).SetEase(Ease::Linear);  // world 90 -> 180
  GameObject* other = GameObject::Create("other");
  tweens::ShakeRotation(other->transform(), 0.5f, {0, 0, 30}, 20);
  Frames(2);
  EXPECT_NEAR(child->transform()->eulerAngles().z, 135, 1e-3);
  EXPECT_NEAR(child->transform()->localEulerAngles().z, 45, 1e-3);
  const float z = other->transform()->localEulerAngles().z;
  // The angle may be reported as just under 360 instead of negative, so it is measured as a
  // difference from 0.
  EXPECT_LE(std::abs(Mathf::DeltaAngle(0, z)), 30 + 1e-3);
  Frames(2);
  EXPECT_NEAR(child->transform()->eulerAngles().z, 180, 1e-3);
  // The shake lasts 0.5 s and must leave no rest of its offset behind.
  EXPECT_NEAR(std::abs(Mathf::DeltaAngle(0, other->transform()->localEulerAngles().z)), 0, 1e-3);
}

// Stands in for a graphic: the colour shortcuts need only color and SetColor, not a certain base
// class for graphics.
struct FakeGraphic : Component {
  Color color() const { return c; }
  void SetColor(Color v) { c = v; }
  Color c = Color::White();
};
// Has an alpha of its own instead of a colour, so Fade has to work through alpha and SetAlpha
// here, but through the colour in FakeGraphic.
struct FakeGroup : Component {
  float alpha() const { return a; }
  void SetAlpha(float v) { a = v; }
  float fillAmount() const { return f; }
  void SetFillAmount(float v) { f = v; }
  float a = 1, f = 0;
};

TEST_F(TweenTest, ColourAlphaAndFillOfAnyGraphic) {
  GameObject* go = GameObject::Create("ui");
  auto* g = go->AddComponent<FakeGraphic>();
  auto* group = go->AddComponent<FakeGroup>();
  RectTransform* rt = RectTransform::AddTo(go);
  tweens::ColorTo(g, Color::Red(), 1).SetEase(Ease::Linear);
  tweens::Fade(group, 0, 1).SetEase(Ease::Linear);
  tweens::FillAmount(group, 1, 1).SetEase(Ease::Linear);
  tweens::SizeDelta(rt, {200, 50}, 1).SetEase(Ease::Linear);
  Frames(2);
  EXPECT_FLOAT_EQ(g->c.g, 0.5f);
  EXPECT_FLOAT_EQ(group->a, 0.5f);
  EXPECT_FLOAT_EQ(group->f, 0.5f);
  // The size starts at 100 by 100, so half way to 200 by 50 is 150 by 75.
  EXPECT_EQ(rt->sizeDelta(), (Vector2{150, 75}));
  // Both tweens now write the same colour. The fade was made later and decides the alpha, while
  // green must still reach 0 through the colour tween.
  tweens::Fade(g, 0, 0.5f).SetEase(Ease::Linear);  // joins the colour tween: the last write wins
  Frames(2);
  EXPECT_FLOAT_EQ(g->c.a, 0);
  EXPECT_FLOAT_EQ(g->c.g, 0);
}

TEST_F(TweenTest, ShakeStaysWithinItsStrengthAndComesBack) {
  // At 100 frames a second the 0.5 s shake gives 50 samples; the default step would give just two.
  engine_.SetHeadlessFrameStep(1.0 / 100);
  GameObject* go = GameObject::Create("camera");
  go->transform()->SetLocalPosition({1, 2, -10});
  tweens::ShakePosition(go->transform(), 0.5f, {0.1f, 0.2f, 0}, 10);
  float early = 0, late = 0;  // the largest offsets in the first and the last fifth
  for (int i = 0; i < 50; ++i) {
    Frames(1);
    const Vector3 p = go->transform()->localPosition();
    EXPECT_LE(std::abs(p.x - 1), 0.1f + 1e-5f);
    EXPECT_LE(std::abs(p.y - 2), 0.2f + 1e-5f);
    // No strength on z means no movement on z, so a camera keeps its depth.
    EXPECT_FLOAT_EQ(p.z, -10);
    const float off = Vector2::Distance(Vector2(p), Vector2{1, 2});
    if (i < 10) early = std::max(early, off);
    if (i >= 40) late = std::max(late, off);
  }
  EXPECT_GT(early, 0.02f);
  EXPECT_LT(late, early * 0.5f);  // fading out
  Frames(2);
  // The comparison is exact: the end restores the stored position instead of leaving a small
  // remainder.
  EXPECT_EQ(go->transform()->localPosition(), (Vector3{1, 2, -10}));
}

// Uses no fixture, since that would create an engine. To logs an error and returns an empty
// handle, on which the chained setters and Kill do nothing, so callers need no check of their own.
TEST(TweenWithoutEngineTest, LogsAndGivesAnEmptyHandle) {
  RecordingLogSink log;
  float x = 0;
  TweenOf<float> t = Tweens::To<float>([&] { return x; }, [&](const float& v) { x = v; }, 1, 1);
  EXPECT_TRUE(t.empty());
  t.SetEase(Ease::InBack).OnComplete([] {}).Kill();
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(Tweens::KillAll(), 0);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "needs a running engine"));
}

// The float and the handle are declared outside the block, so both outlive the engine and the
// tween.
TEST(TweenLifetimeTest, AnEngineGoingAwayTakesItsTweensAlong) {
  float x = 0;
  TweenOf<float> t;
  {
    Engine engine;
    t = Tweens::To<float>([&] { return x; }, [&](const float& v) { x = v; }, 1, 1);
    // The tween holds a callback that holds a handle to the same tween. This loop must not keep
    // the tween alive or trip the engine's teardown.
    t.OnKill([t] {});  // a callback holding its own tween
    engine.RunFrames(2);
  }
  EXPECT_GT(x, 0);
  t.Kill();  // its engine is gone: nothing happens
  Engine next;
  // A new engine starts with no tweens left over from the one before.
  EXPECT_EQ(Tweens::activeCount(), 0);
}

TEST_F(TweenTest, ATweenKilledFromItsOwnCallbackLeavesItsHandleDeadWhileNewTweensReuseNodes) {
  float x = 0, y = 0;
  Tween first;
  std::vector<Tween> made;
  first = FloatTo(x, 10, 1).SetEase(Ease::Linear).OnUpdate([&] {
    // The node is still being stepped when its tween dies, so it must not be handed to the tween
    // made next until that step is over.
    first.Kill();
    // Made while the killed node is still being stepped, and again and again after.
    made.push_back(FloatTo(y, 1, 0.5f).SetEase(Ease::Linear).OnKill(Note("made ended")));
  }).OnKill(Note("first killed"));
  Frames(1);
  EXPECT_EQ(events_, (Events{"first killed"}));
  EXPECT_FALSE(first.IsActive());
  const float stopped = x;
  for (int round = 0; round < 3; ++round) {
    // Many short tweens make it likely that the dead tween's node is in use again when the old
    // handle is tried.
    for (int i = 0; i < 20; ++i) made.push_back(FloatTo(y, 1, 0.25f));
    first.Kill();  // the dead handle reaches none of the new tweens
    first.Complete();
    Frames(1);
  }
  EXPECT_FLOAT_EQ(x, stopped);
  // Each callback ran once: "made ended" came from the tween running out, not from a call on the
  // old handle.
  EXPECT_EQ(events_, (Events{"first killed", "made ended"}));
  EXPECT_FLOAT_EQ(y, 1);
  EXPECT_EQ(Tweens::activeCount(), 0);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

using testing::TweenTest;
using Events = std::vector<std::string>;

// Callbacks are held in pooled holders: one that replaces itself runs to its end with what it
// captured, an empty std::function clears its slot, and what callbacks hold is let go once
// the tween ends, with the holders reused by the next tweens.
TEST_F(TweenTest, CallbacksReplacingOrClearingThemselvesKeepTheirCapturesAndLetThemGo) {
  float x = 0;
  // The use count serves as a probe: it falls back to 1 once no callback holds a copy.
  auto token = std::make_shared<int>(7);
  TweenOf<float> a;
  a = FloatTo(x, 1, 0.5f).OnUpdate([&, token] {
    // Replacing itself destroys the slot's holder, not the running callable.
    a.OnUpdate(Note("replacement"));
    // Reads the captured token after the slot was given a new callback, which works only if the
    // running callable outlives its replacement.
    events_.push_back("first saw " + std::to_string(*token));
  });
  // The empty function takes the place of the first callback, so "never" isn't noted; a null
  // pointer is accepted for an empty slot as well.
  FloatTo(x, 1, 0.5f).OnComplete(Note("never")).OnComplete(std::function<void()>()).OnKill(nullptr);
  Frames(1);
  EXPECT_EQ(events_, (Events{"first saw 7"}));
  Frames(3);
  // The replacement takes effect from the next step, and the tween has just one step left.
  EXPECT_EQ(events_, (Events{"first saw 7", "replacement"}));
  EXPECT_EQ(token.use_count(), 1);  // the first callback went with its replacement
  for (int round = 0; round < 3; ++round) {
    auto held = std::make_shared<int>(round);
    FloatTo(x, 2, 0.25f).OnComplete([held, this] { events_.push_back("done " + std::to_string(*held)); });
    Frames(2);
    // The callback let go of its capture when the tween ended, although its holder may stay in the
    // pool for the next round.
    EXPECT_EQ(held.use_count(), 1);
  }
  EXPECT_EQ(events_.back(), "done 2");
  EXPECT_EQ(Tweens::activeCount(), 0);
}

}  // namespace
}  // namespace engine
