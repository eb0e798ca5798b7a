// The animated decorations: chain lightning, flip-books, fades, blinking, light curves, cloud
// spawning, texture scrolling, turning, the slider colour ramp and the wind.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/render/light.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/material.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "ui/toolkit/effects/alpha_loop.hpp"
#include "ui/toolkit/effects/ats_mobile_vegatation.hpp"
#include "ui/toolkit/effects/generate_random_cloud.hpp"
#include "ui/toolkit/effects/light_animation.hpp"
#include "ui/toolkit/effects/light_curves.hpp"
#include "ui/toolkit/effects/rotator.hpp"
#include "ui/toolkit/effects/slider_colors.hpp"
#include "ui/toolkit/effects/sprite_frame_anim.hpp"
#include "ui/toolkit/effects/uv_chain_lightning.hpp"
#include "ui/toolkit/effects/uv_move.hpp"
#include "ui/toolkit/effects/visible_loop.hpp"

namespace {

using engine::Color;
using engine::Vector3;

// Stand for unusable input in the tables below. A NaN compares false with everything, itself
// included, so a plain range check written the wrong way round lets it through.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// GoogleTest builds a new fixture for each test, so each one gets its own engine and log. Objects
// made by a helper need no clean-up in the test body.
class DecorationsTest : public ::testing::Test {
 protected:
  // The time scale is set through a static call and the tests that pause the game end with it at
  // 0. Resetting it here also covers a test that leaves early on a failed ASSERT.
  void TearDown() override { engine::Time::SetTimeScale(1.0f); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_.Frame();
  }

  // Makes a bare object that serves only as a position, for the ends of a lightning line.
  static engine::Transform* Point(const char* name, Vector3 at) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetPosition(at);
    return go->transform();
  }

  // Adds the line renderer before the lightning component, which draws through it. The last two
  // parameters of a line, start and target, stay unset: each test assigns what it needs before
  // running a frame.
  UVChainLightning* Lightning(Vector3 at = {}) {
    engine::GameObject* go = engine::GameObject::Create("Lightning");
    go->transform()->SetPosition(at);
    go->AddComponent<engine::LineRenderer>();
    return go->AddComponent<UVChainLightning>();
  }

  // Gives every sprite a texture of its own, so that no two are the same object and Shown can tell
  // them apart by identity.
  static std::vector<std::shared_ptr<engine::Sprite>> Sprites(int n) {
    std::vector<std::shared_ptr<engine::Sprite>> out;
    for (int i = 0; i < n; ++i) {
      auto texture = std::make_shared<engine::Texture2D>(4, 4);
      out.push_back(engine::Sprite::Create(texture));
    }
    return out;
  }

  // The index of the shown sprite among `frames`, -1 for none of them.
  static int Shown(const SpriteFrameAnim& anim, const engine::SpriteRenderer& renderer) {
    // Compares sprite identity, not pixels. The frames hold no null, so a renderer whose sprite
    // was cleared gives -1.
    for (std::size_t i = 0; i < anim.sprite_frames.size(); ++i)
      if (anim.sprite_frames[i] == renderer.sprite()) return static_cast<int>(i);
    return -1;
  }

  // Declared before the log sink, so it is constructed first and destroyed last; the sink exists
  // only while the engine does. Keep this order.
  engine::Engine engine_;
  engine::RecordingLogSink log_;
};

// ---- Chain lightning ----

TEST_F(DecorationsTest, LightningSplitsFromStartToTargetEveryFrame) {
  engine::Transform* from = Point("From", {-5, 0, 0});
  engine::Transform* to = Point("To", {5, 2, 0});
  UVChainLightning* lightning = Lightning({0, -3, 0});
  lightning->start = from;
  lightning->target = to;
  lightning->yOffset = 1;
  // A copy of the gameplay stream taken before the frame. If the effect drew from that stream, the
  // real one would be ahead of the copy and the next numbers would differ.
  engine::RandomStream gameplay = engine::Random::Gameplay();
  engine_.Frame();
  EXPECT_EQ(engine::Random::Gameplay().NextU64(), gameplay.NextU64()) << "cosmetic draws only";

  auto* line = lightning->GetComponent<engine::LineRenderer>();
  const std::vector<Vector3> first = line->positions();
  // Each level halves the displacement and doubles the segments as long as the displacement is not
  // below the detail. Four levels give 2^4 = 16 segments, hence 17 points.
  ASSERT_EQ(first.size(), 17u) << "15, 7.5, 3.75 and 1.875 split; 0.9375 does not";
  EXPECT_EQ(first, lightning->linePositions());
  // yOffset of 1 lifts both ends: (-5, 0, 0) becomes (-5, 1, 0) and (5, 2, 0) becomes (5, 3, 0).
  // The ends themselves are never displaced, so they can be compared exactly.
  EXPECT_EQ(first.front(), (Vector3{-5, 1, 0}));
  EXPECT_EQ(first.back(), (Vector3{5, 3, 0}));
  // The first split's midpoint moves at most half the displacement on each axis.
  EXPECT_LE(std::fabs(first[8].x - 0.0f), 7.5f);
  // Point 8 is the middle one of 17. Without displacement it would lie at (0, 2, 0), halfway
  // between the lifted ends; the first split may shift it by half of 15, which is 7.5.
  EXPECT_LE(std::fabs(first[8].y - 2.0f), 7.5f);
  EXPECT_LE(std::fabs(first[8].z), 7.5f);
  EXPECT_NE(first[8], (Vector3{0, 2, 0}));

  engine_.Frame();
  EXPECT_EQ(line->positionCount(), 17);
  EXPECT_NE(line->positions(), first) << "a new line every frame";

  // A destroyed end object gives way to the component's own position (without the offset).
  engine::Destroy(to->gameObject());
  // Two frames, because removal comes at the end of a frame: the second one surely draws without
  // the target.
  Frames(2);
  EXPECT_EQ(line->positions().back(), (Vector3{0, -3, 0}));

  lightning->Destroy();
  EXPECT_TRUE(lightning->IsAlive()) << "at the end of the frame";
  // The Ref tests false once the component is gone, so the check after the frame does not have to
  // touch the raw pointer, which may no longer be valid by then.
  engine::Ref<UVChainLightning> ref(lightning);
  engine_.Frame();
  EXPECT_FALSE(ref);
}

TEST_F(DecorationsTest, LightningDrawsStraightWhenItCannotSplit) {
  // A detail that is not above 0, or a non-finite value, gives the plain two-point line instead of
  // endless splitting. With detail 1 and displacement 1 the first split is allowed and the next
  // value, 0.5, is too small: 3 points. 1e30 would take about 100 halvings to fall below 1, so the
  // depth limit has to end it, at 2^12 + 1 = 4097 points.
  struct Case {
    float detail, displacement;
    std::size_t points;
  } cases[] = {
      {1, 0.5f, 2},  // below the detail
      {1, 1, 3},     // at the detail: one split
      {0, 15, 2},    {-1, 15, 2}, {kNaN, 15, 2}, {1, kNaN, 2}, {1, kInf, 2},
      {1, 1e30f, (1u << UVChainLightning::kMaxDepth) + 1},  // 12 levels at most
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "detail " << c.detail << " displacement " << c.displacement);
    // No start is assigned, so the line must begin at the component's own position, (1, 1, 0).
    // Each case builds a new object, and the earlier ones go on drawing beside it.
    UVChainLightning* lightning = Lightning({1, 1, 0});
    lightning->target = Point("To", {4, 5, 0});
    lightning->detail = c.detail;
    lightning->displacement = c.displacement;
    engine_.Frame();
    const auto& p = lightning->GetComponent<engine::LineRenderer>()->positions();
    // An ASSERT, since front() and back() below need a line that is not empty.
    ASSERT_EQ(p.size(), c.points);
    EXPECT_EQ(p.front(), (Vector3{1, 1, 0}));
    EXPECT_EQ(p.back(), (Vector3{4, 5, 0}));
  }
}

// ---- Sprite frame animation ----

TEST_F(DecorationsTest, FrameAnimationLoopsWithAPauseOnTheFirstFrame) {
  engine_.SetHeadlessFrameStep(1.0 / 20.0);
  engine::GameObject* go = engine::GameObject::Create("Anim");
  auto* renderer = go->AddComponent<engine::SpriteRenderer>();
  auto* anim = go->AddComponent<SpriteFrameAnim>();
  anim->sprite_frames = Sprites(4);
  // The pause before a repeat, in seconds: 20 frames at this step.
  anim->ColdTime = 1;
  anim->is_loop = true;
  anim->play_onload = true;

  // At 1/20 s a frame: each sprite for two frames (the first cycle's first one for one, since
  // the time counts before it is shown); the wrap shows sprite 0 at once and holds it for the
  // 1 s pause (20 frames), then for its own 0.1 s, and the cycle runs on.
  std::vector<int> expected = {0, 1, 1, 2, 2, 3, 3};
  // 22 frames on sprite 0: 20 for the pause and 2 for its ordinary 0.1 s. The wrap itself falls in
  // frame 8, at 8 x 0.05 = 0.4 s, the length of four sprites.
  expected.insert(expected.end(), 22, 0);
  // The final 0 is the second wrap, which shows that the cycle repeats with a full first sprite
  // and not just once.
  expected.insert(expected.end(), {1, 1, 2, 2, 3, 3, 0});
  std::vector<int> shown;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    engine_.Frame();
    shown.push_back(Shown(*anim, *renderer));
  }
  EXPECT_EQ(shown, expected);
  EXPECT_TRUE(anim->is_playing);

  anim->stop_anim();
  Frames(5);
  EXPECT_EQ(Shown(*anim, *renderer), 0) << "stopped: the sprite stays";
}

TEST_F(DecorationsTest, FrameAnimationPlaysOnceAndRefusesWhatCannotPlay) {
  engine_.SetHeadlessFrameStep(1.0 / 20.0);
  engine::GameObject* go = engine::GameObject::Create("Anim");
  auto* renderer = go->AddComponent<engine::SpriteRenderer>();
  auto* anim = go->AddComponent<SpriteFrameAnim>();
  anim->sprite_frames = Sprites(3);
  // One frame passes first, so that the component has started before it is told to play.
  engine_.Frame();
  anim->play_once();
  EXPECT_TRUE(anim->is_playing);
  // 0.5 s, well beyond the 3 x 0.1 s that the animation lasts.
  Frames(10);
  EXPECT_FALSE(anim->is_playing);
  EXPECT_EQ(Shown(*anim, *renderer), 2) << "ends on the third frame";
  EXPECT_EQ(anim->played_time, 0.0f);

  // Fewer than two frames never play, silently.
  renderer->SetSprite(nullptr);
  anim->sprite_frames = Sprites(1);
  anim->play_loop();
  EXPECT_FALSE(anim->is_playing);
  Frames(2);
  EXPECT_EQ(renderer->sprite(), nullptr);
  EXPECT_EQ(log_.Count(engine::LogLevel::Warning), 0u);

  // A duration not above 0 would divide by zero: it never plays, with a warning.
  anim->sprite_frames = Sprites(3);
  for (float bad : {0.0f, -0.1f, kNaN, kInf}) {
    // Cleared for each value, so that the count of one warning belongs to this value alone.
    log_.Clear();
    anim->duration = bad;
    anim->play_loop();
    EXPECT_FALSE(anim->is_playing) << bad;
    EXPECT_EQ(log_.Count(engine::LogLevel::Warning), 1u) << bad;
  }
  // Set to 0 while playing: stops at the next frame.
  anim->duration = 0.1f;
  // Starts with a valid duration and spoils it afterwards. This reaches the check made on every
  // frame, which the refusal in play_loop cannot cover.
  anim->play_loop();
  anim->duration = 0.0f;
  engine_.Frame();
  EXPECT_FALSE(anim->is_playing);

  // A duration so small that one frame covers millions of cycles wraps in one step.
  anim->duration = 1e-30f;
  // Without a pause a cycle is only 3 x 1e-30 s, and one frame is 0.05 s. Taking off one cycle at
  // a time would never end, because in float 0.05 minus 3e-30 is 0.05 again.
  anim->ColdTime = 0;
  anim->play_loop();
  engine_.Frame();
  EXPECT_TRUE(anim->is_playing);
  EXPECT_GE(Shown(*anim, *renderer), 0);
  // After the wrap the time left over must lie within one cycle of three sprites.
  EXPECT_LT(anim->played_time, anim->duration * 3);
}

// ---- Slider colour ramp ----

class SliderColorsTest : public DecorationsTest {
 protected:
  // A slider with a child image, its colours set before the ramp starts.
  SliderColors* Ramp(std::vector<Color> colors, bool withSlider = true) {
    engine::GameObject* go = engine::GameObject::Create("Slider");
    go->AddComponent<engine::ui::Canvas>();
    // Without a slider the member keeps its former value, so slider_ may still point to the slider
    // of an earlier call.
    if (withSlider) slider_ = go->AddComponent<engine::ui::Slider>();
    // Every call replaces image_; colour checks after a second Ramp look at the newest image only.
    image_ = engine::GameObject::Create("Fill", go->transform())->AddComponent<engine::ui::Image>();
    // A colour that none of the ramps contains, so that a ramp that should leave the image alone
    // can be told from one that painted it.
    image_->SetColor({0.1f, 0.2f, 0.3f, 1});
    auto* ramp = go->AddComponent<SliderColors>();
    ramp->colors = std::move(colors);
    // Runs the component's start, which already applies the slider's current value. The colours
    // therefore have to be assigned before this frame.
    engine_.Frame();
    return ramp;
  }

  // Allows for rounding in the interpolation, which may not hit the expected float exactly.
  static void ExpectColor(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-6f);
    EXPECT_NEAR(actual.g, expected.g, 1e-6f);
    EXPECT_NEAR(actual.b, expected.b, 1e-6f);
    EXPECT_NEAR(actual.a, expected.a, 1e-6f);
  }

  engine::ui::Slider* slider_ = nullptr;
  engine::ui::Image* image_ = nullptr;
};

TEST_F(SliderColorsTest, ColoursFollowTheRampOfTheSliderValue) {
  const Color red = Color::Red(), yellow = Color::Yellow(), green = Color::Green();
  SliderColors* ramp = Ramp({red, yellow, green});
  ExpectColor(image_->color(), red);  // the value at start, 0
  // Three colours make two stretches of 0.5 each, so 0.25 is halfway from red to yellow. Slightly
  // above the range, 1.2 still gives the last colour; 1.5 and beyond, negative and non-finite
  // values fall back to the first.
  struct Case {
    float value;
    Color color;
  } cases[] = {
      {0.25f, Color::Lerp(red, yellow, 0.5f)}, {0.5f, yellow}, {1.0f, green}, {1.2f, green},
      {1.5f, red}, {40.0f, red}, {-0.5f, red}, {kNaN, red}, {kInf, red}, {0.0f, red},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // Black is not among the expected colours, so a call that changes nothing fails the check,
    // even where two successive cases expect the same colour.
    image_->SetColor(Color::Black());
    // Calls the handler directly, because the slider keeps its own value within 0..1 and could not
    // deliver 1.2, 40 or NaN.
    ramp->OnValueChanged(c.value);
    ExpectColor(image_->color(), c.color);
  }
  // Through the slider's own event (its range keeps values within 0..1).
  slider_->SetValue(0.75f);
  ExpectColor(image_->color(), Color::Lerp(yellow, green, 0.5f));
}

TEST_F(SliderColorsTest, OneColourAlwaysAndNoColourNever) {
  const Color blue = Color::Blue();
  SliderColors* single = Ramp({blue});
  // Values beyond both ends are included: with a single colour there is no second one to blend
  // with, and the result must not depend on the value.
  for (float v : {0.0f, 0.3f, 1.0f, 2.0f, -1.0f}) {
    image_->SetColor(Color::Black());
    single->OnValueChanged(v);
    ExpectColor(image_->color(), blue);
  }

  SliderColors* none = Ramp({});
  // Three calls, after the frame in Ramp has run the start, and yet the log may hold one warning
  // in total: the complaint must not repeat with every movement of the slider.
  for (float v : {0.0f, 0.5f, 1.0f}) none->OnValueChanged(v);
  ExpectColor(image_->color(), {0.1f, 0.2f, 0.3f, 1});
  EXPECT_EQ(log_.Count(engine::LogLevel::Warning), 1u) << "one log line";

  // Here the missing slider is an error, reported at the start, and the image keeps the colour it
  // had.
  Ramp({blue}, /*withSlider=*/false);
  EXPECT_EQ(log_.Messages(engine::LogLevel::Error), std::vector<std::string>{"Slider null"});
  ExpectColor(image_->color(), {0.1f, 0.2f, 0.3f, 1});
}

// ---- Fades, blinking, lights, clouds, scrolling ----

TEST_F(DecorationsTest, AlphaLoopFadesToTheEndAndBackForEver) {
  engine_.SetHeadlessFrameStep(0.25);
  engine::GameObject* sprite = engine::GameObject::Create("Sprite");
  auto* renderer = sprite->AddComponent<engine::SpriteRenderer>();
  renderer->SetColor({1, 0.5f, 0.25f, 1});
  sprite->AddComponent<AlphaLoop>();
  engine::GameObject* image = engine::GameObject::Create("Image");
  image->AddComponent<engine::ui::Canvas>();
  auto* graphic = image->AddComponent<engine::ui::Image>();
  graphic->SetColor({0, 1, 0, 0.5f});
  // Overrides the end of the fade for the image alone. The sprite above keeps the default, which
  // takes it to alpha 0.
  image->AddComponent<AlphaLoop>()->end = 1;
  auto* bare = engine::GameObject::Create("Bare")->AddComponent<AlphaLoop>();

  // The tween starts in the first frame and counts from the next: 1 s is four frames later;
  // the default ease (out-quad) is at 0.75 halfway.
  engine_.Frame();
  EXPECT_TRUE(bare->tween().empty()) << "nothing to fade";
  Frames(2);
  // At 0.75 of the way the sprite is at 1 - 0.75 = 0.25, and the image at 0.5 + 0.5 x 0.75 =
  // 0.875.
  EXPECT_NEAR(renderer->color().a, 0.25f, 1e-5f);
  EXPECT_NEAR(graphic->color().a, 0.875f, 1e-5f);
  Frames(2);
  EXPECT_NEAR(renderer->color().a, 0.0f, 1e-5f);
  EXPECT_NEAR(graphic->color().a, 1.0f, 1e-5f);
  Frames(4);
  EXPECT_NEAR(renderer->color().a, 1.0f, 1e-5f) << "and back";
  EXPECT_NEAR(graphic->color().a, 0.5f, 1e-5f);
  Frames(4);
  EXPECT_NEAR(renderer->color().a, 0.0f, 1e-5f) << "again";
  // The fade may write alpha only. The other channels must come through the repeated cycles
  // exactly as they were set.
  EXPECT_EQ(renderer->color().r, 1.0f);
  EXPECT_EQ(renderer->color().g, 0.5f);
  EXPECT_EQ(renderer->color().b, 0.25f);
}

TEST_F(DecorationsTest, VisibleLoopBlinksItsTargetInRealTime) {
  engine_.SetHeadlessFrameStep(0.5);
  engine::GameObject* target = engine::GameObject::Create("Target");
  auto* loop = engine::GameObject::Create("Loop")->AddComponent<VisibleLoop>();
  loop->targetObj = target;
  // With game time at a standstill only waits on real time can run out, so any blinking below
  // proves which clock is used.
  engine::Time::SetTimeScale(0.0f);

  // Started in frame 1: hidden 3 s later (frame 7), shown 5 s after that (frame 17).
  std::vector<int> hiddenFrames;
  // At 0.5 s a frame, 3 s shown is 6 frames and 5 s hidden is 10. The second hiding runs from
  // frame 23 to 32, and the loop ends just before the target returns in frame 33.
  for (int frame = 1; frame <= 32; ++frame) {
    engine_.Frame();
    if (!target->activeSelf()) hiddenFrames.push_back(frame);
  }
  std::vector<int> expected;
  for (int f = 7; f < 17; ++f) expected.push_back(f);
  for (int f = 23; f < 33; ++f) expected.push_back(f);
  EXPECT_EQ(hiddenFrames, expected);

  auto* idle = engine::GameObject::Create("Idle")->AddComponent<VisibleLoop>();
  // The component needs a frame to start before its routine count means anything.
  engine_.Frame();
  EXPECT_EQ(idle->RunningRoutineCount(), 0) << "no target, no routine";
}

TEST_F(DecorationsTest, LightAnimationRunsTheCurveThenLoopsOrSwitchesOff) {
  engine_.SetHeadlessFrameStep(0.25);
  struct Case {
    bool loop, disable;
    float intensityAfter;
    bool enabledAfter;
  } cases[] = {{true, false, 0.5f, true}, {false, true, 2.0f, false}, {false, false, 2.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "loop " << c.loop << " disable " << c.disable);
    engine::GameObject* go = engine::GameObject::Create("Light");
    auto* light = go->AddComponent<engine::Light>();
    auto* anim = go->AddComponent<LightAnimation>();
    // Rises by 0.5 per frame of 0.25 s. All these values are exact in binary, which is why the
    // intensities can be compared without a tolerance.
    anim->lightIntenseCurve = engine::AnimationCurve::Linear(0, 0, 1, 2);
    anim->m_DefaultIntensity = 0.5f;
    anim->m_LoopAnimation = c.loop;
    anim->disableOnAnimEnd = c.disable;
    std::vector<float> seen;
    for (int i = 0; i < 5; ++i) {
      engine_.Frame();
      seen.push_back(light->intensity());
    }
    // The first value is 0, so the curve is read before the time is moved on; the last key is
    // reached in the fifth frame.
    EXPECT_EQ(seen, (std::vector<float>{0, 0.5f, 1, 1.5f, 2}));
    engine_.Frame();  // past the last key
    // When looping, the default intensity of 0.5 shows for this one frame before the curve begins
    // again. Otherwise the last value, 2, stays, and only disableOnAnimEnd turns the light off.
    EXPECT_EQ(light->intensity(), c.intensityAfter);
    EXPECT_EQ(light->enabled(), c.enabledAfter);
    if (c.loop) {
      engine_.Frame();
      EXPECT_EQ(light->intensity(), 0.0f) << "from the start again";
    }
  }

  // A curve without keys, or no light: nothing changes.
  engine::GameObject* go = engine::GameObject::Create("Keyless");
  auto* light = go->AddComponent<engine::Light>();
  light->SetIntensity(3);
  go->AddComponent<LightAnimation>();
  // There is no light on this object; the frames below must simply get past it.
  engine::GameObject::Create("Dark")->AddComponent<LightAnimation>()->lightIntenseCurve =
      engine::AnimationCurve::Linear(0, 0, 1, 1);
  Frames(3);
  EXPECT_EQ(light->intensity(), 3.0f);
}

TEST_F(DecorationsTest, LightCurvesPlayOnceAfterEachEnabling) {
  engine_.SetHeadlessFrameStep(0.25);
  engine::GameObject* go = engine::GameObject::Create("Light");
  auto* light = go->AddComponent<engine::Light>();
  auto* curves = go->AddComponent<LightCurves>();  // enabled now, at time 0
  // GraphScaleX stretches the curve to 2 s and GraphScaleY multiplies its value, so halfway along,
  // at 0.5, the intensity is 1.5.
  curves->GraphScaleX = 2;
  curves->GraphScaleY = 3;
  Frames(4);  // t = 1: halfway along the ease
  EXPECT_NEAR(light->intensity(), 1.5f, 1e-6f);
  Frames(4);  // t = 2: the end
  EXPECT_NEAR(light->intensity(), 3.0f, 1e-6f);
  // A value the curve does not produce. Were the component still writing after its end, 7 would be
  // overwritten at once.
  light->SetIntensity(7);
  Frames(3);
  EXPECT_EQ(light->intensity(), 7.0f) << "afterwards the intensity stays";

  // Switching off and on within the same frame is enough to restart: the start time becomes the
  // current time, so four frames later the curve is halfway again.
  curves->SetEnabled(false);
  curves->SetEnabled(true);
  EXPECT_EQ(curves->startTime(), engine::Time::time());
  Frames(4);
  EXPECT_NEAR(light->intensity(), 1.5f, 1e-6f) << "anew after the enabling";

  auto* keyless = engine::GameObject::Create("Keyless");
  auto* other = keyless->AddComponent<engine::Light>();
  other->SetIntensity(4);
  keyless->AddComponent<LightCurves>()->LightCurve = engine::AnimationCurve();
  Frames(2);
  EXPECT_EQ(other->intensity(), 4.0f);
}

TEST_F(DecorationsTest, CloudsSpawnAfterTwoSecondsAndThenEveryTen) {
  engine_.SetHeadlessFrameStep(0.25);
  std::vector<engine::Ref<engine::GameObject>> clouds;
  // The callback runs on the root of each instance built, so the list has one entry per cloud. It
  // holds the local list by reference, and so the template must be unregistered before this test
  // returns.
  engine::Templates::Register("Test/Effects/Cloud", [&](engine::GameObject& root) { clouds.emplace_back(&root); });
  auto* spawner = engine::GameObject::Create("Sky")->AddComponent<GenerateRandomCloud>();
  spawner->cloudObj = "Test/Effects/Cloud";

  // Started in frame 1 (at 0.25 s): spawns in the frames at 2.25 s (9) and 12.25 s (49).
  Frames(8);
  EXPECT_TRUE(clouds.empty());
  engine_.Frame();
  ASSERT_EQ(clouds.size(), 1u);
  EXPECT_EQ(clouds[0]->transform()->position(), (Vector3{0, 8, 0}));
  EXPECT_EQ(clouds[0]->transform()->rotation(), engine::Quaternion::Identity());
  // Up to frame 48, the last one before the second spawn at 2.25 + 10 = 12.25 s.
  Frames(39);
  EXPECT_EQ(clouds.size(), 1u);
  engine_.Frame();
  EXPECT_EQ(clouds.size(), 2u);

  spawner->gameObject()->SetActive(false);
  // 10 s, a whole spawn interval, so a timer that kept running on the inactive object would be
  // noticed.
  Frames(40);
  EXPECT_EQ(clouds.size(), 2u) << "none while inactive";
  engine::Templates::Unregister("Test/Effects/Cloud");

  // Without a template: one log line, no spawn.
  spawner->gameObject()->SetActive(true);
  // 20 s covers the first wait of 2 s and another interval of 10 s, and still only one error may
  // be logged.
  Frames(80);
  EXPECT_EQ(clouds.size(), 2u);
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 1u);
}

TEST_F(DecorationsTest, UVMoveScrollsTheSharedOrTheOwnMaterial) {
  engine_.SetHeadlessFrameStep(0.25);
  auto shared = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Transparent"));
  // Speed and SharedMaterial are set before the object's first frame, so the choice of material is
  // in place when the component starts.
  auto make = [&](bool sharedMaterial) {
    engine::GameObject* go = engine::GameObject::Create("Scroll");
    auto* renderer = go->AddComponent<engine::SpriteRenderer>();
    renderer->SetSharedMaterial(shared);
    auto* move = go->AddComponent<UVMove>();
    move->Speed = {1, -2};
    move->SharedMaterial = sharedMaterial;
    return renderer;
  };
  make(true);
  // Has no mover of its own. It sees the scrolled offset only because it uses the same material
  // object.
  engine::SpriteRenderer* bystander = engine::GameObject::Create("Bystander")->AddComponent<engine::SpriteRenderer>();
  bystander->SetSharedMaterial(shared);
  Frames(2);
  // Two frames of 0.25 s at speed (1, -2) give (0.5, -1).
  EXPECT_EQ(shared->GetTextureOffset("_MainTex"), (engine::Vector2{0.5f, -1.0f}));
  EXPECT_EQ(bystander->sharedMaterial()->mainTextureOffset(), (engine::Vector2{0.5f, -1.0f}));

  engine::SpriteRenderer* own = make(false);
  Frames(1);
  // The shared material was already at (0.5, -1), but the own one reads (0.25, -0.5): the offset
  // follows this component's own scrolling from zero and does not add to what the shared material
  // had.
  EXPECT_EQ(own->sharedMaterial()->GetTextureOffset("_MainTex"), (engine::Vector2{0.25f, -0.5f}));
  EXPECT_NE(own->sharedMaterial(), shared);
  EXPECT_EQ(shared->GetTextureOffset("_MainTex"), (engine::Vector2{0.75f, -1.5f})) << "only the first scrolls it";

  // A renderer without a shared material: the engine's default material stays still.
  auto* plain = engine::GameObject::Create("Plain")->AddComponent<engine::SpriteRenderer>();
  // The default material serves all sprites without one of their own, so scrolling it would move
  // unrelated sprites too.
  plain->gameObject()->AddComponent<UVMove>()->Speed = {1, 1};
  Frames(2);
  EXPECT_EQ(engine::Material::DefaultSprite()->mainTextureOffset(), (engine::Vector2{0, 0}));
}

TEST_F(DecorationsTest, RotatorTurnsAboutTheVerticalAxisOnly) {
  engine_.SetHeadlessFrameStep(0.25);
  engine::GameObject* go = engine::GameObject::Create("Turn");
  go->transform()->SetRotation(engine::Quaternion::Euler(10, 30, 20));
  auto* rotator = go->AddComponent<Rotator>();
  // The curve gives the turn per frame as its value times speed, without the frame step: 0.25 x 40
  // = 10 degrees, then 0.5 x 40 = 20. The time is moved on before the curve is read.
  rotator->curve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  rotator->speed = 40;
  engine_.Frame();  // time 0.25: + 10 degrees, the tilt gone
  Vector3 e = go->transform()->eulerAngles();
  EXPECT_NEAR(e.x, 0, 1e-3f);
  EXPECT_NEAR(e.z, 0, 1e-3f);
  const float afterFirst = e.y;
  engine_.Frame();  // time 0.5: + 20 more
  EXPECT_NEAR(go->transform()->eulerAngles().y, afterFirst + 20, 1e-3f);
  EXPECT_EQ(rotator->time, 0.5f);
}

TEST_F(DecorationsTest, DecorationsWithoutWhatTheyDriveDoNothing) {
  engine::GameObject* go = engine::GameObject::Create("Bare");
  // Every component here lacks the renderer, light or slider it works on. Each must get through
  // its start and its frames without it.
  auto* lightning = go->AddComponent<UVChainLightning>();
  lightning->target = Point("To", {3, 0, 0});
  auto* anim = go->AddComponent<SpriteFrameAnim>();
  anim->sprite_frames = Sprites(3);
  anim->play_onload = true;
  go->AddComponent<UVMove>()->Speed = {1, 1};
  go->AddComponent<LightCurves>();
  go->AddComponent<LightAnimation>()->lightIntenseCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  go->AddComponent<AlphaLoop>();
  go->AddComponent<SliderColors>();
  Frames(5);
  EXPECT_TRUE(lightning->linePositions().empty());
  // Although play_onload is set, the animation's clock must not run when there is nothing to show
  // it on.
  EXPECT_EQ(anim->played_time, 0.0f);
  // The missing slider is the one absence that is reported; comparing the whole list shows that
  // the others stay silent.
  EXPECT_EQ(log_.Messages(engine::LogLevel::Error), std::vector<std::string>{"Slider null"});
  EXPECT_EQ(log_.Count(engine::LogLevel::Warning), 0u);
}

// ---- Paused game ----

TEST_F(DecorationsTest, AtTimeScaleZeroGameTimeEffectsStandStillAndRealTimeOnesGoOn) {
  engine_.SetHeadlessFrameStep(0.25);
  using Probe = std::function<std::vector<float>()>;
  // make builds an effect and returns a probe that reads its visible state as numbers; moves tells
  // whether that state may change at time scale 0. Probes hold plain pointers, which stay good
  // because this test destroys nothing.
  struct Case {
    const char* name;
    std::function<Probe()> make;
    bool moves;
  };
  const Case cases[] = {
      {"lightning",
       [this] {
         UVChainLightning* l = Lightning();
         l->target = Point("To", {3, 0, 0});
         auto* line = l->GetComponent<engine::LineRenderer>();
         return Probe([line] {
           std::vector<float> out;
           for (const Vector3& p : line->positions()) out.insert(out.end(), {p.x, p.y, p.z});
           return out;
         });
       },
       false},
      {"frames",
       [] {
         engine::GameObject* go = engine::GameObject::Create("Anim");
         auto* renderer = go->AddComponent<engine::SpriteRenderer>();
         auto* anim = go->AddComponent<SpriteFrameAnim>();
         anim->sprite_frames = Sprites(4);
         // As long as one frame, so the sprite changes on every running frame. The played time is
         // probed as well, to catch a clock that runs while the picture stays.
         anim->duration = 0.25f;
         anim->is_loop = anim->play_onload = true;
         return Probe([anim, renderer] { return std::vector<float>{float(Shown(*anim, *renderer)), anim->played_time}; });
       },
       false},
      {"uv scroll",
       [] {
         engine::GameObject* go = engine::GameObject::Create("Scroll");
         auto* renderer = go->AddComponent<engine::SpriteRenderer>();
         renderer->SetSharedMaterial(std::make_shared<engine::Material>(engine::ShaderEffect::Default));
         go->AddComponent<UVMove>()->Speed = {1, 1};
         return Probe([renderer] {
           const engine::Vector2 o = renderer->sharedMaterial()->mainTextureOffset();
           return std::vector<float>{o.x, o.y};
         });
       },
       false},
      {"rotation",
       [] {
         engine::GameObject* go = engine::GameObject::Create("Turn");
         auto* rotator = go->AddComponent<Rotator>();
         // 100 x 7 = 700 degrees per frame, which after wrapping is a visible step of 340. Because
         // the turn is not scaled by the frame step, a zero step alone would not stop it; the
         // constant curve brings that out.
         rotator->curve = engine::AnimationCurve::Constant(0, 100, 1);
         rotator->speed = 7;
         return Probe([go] { return std::vector<float>{go->transform()->eulerAngles().y}; });
       },
       false},
      {"light curves",
       [] {
         engine::GameObject* go = engine::GameObject::Create("Light");
         auto* light = go->AddComponent<engine::Light>();
         // Stretched so that the light is still on its way after the 7 running frames, 1.75 s. At
         // the end of its curve it would stand still with or without the pause.
         go->AddComponent<LightCurves>()->GraphScaleX = 10;
         return Probe([light] { return std::vector<float>{light->intensity()}; });
       },
       false},
      {"blinking",
       [] {
         engine::GameObject* target = engine::GameObject::Create("Target");
         auto* loop = engine::GameObject::Create("Loop")->AddComponent<VisibleLoop>();
         loop->targetObj = target;
         // Two frames per state, short enough for a change to fall within both the 4 running and
         // the 6 paused frames.
         loop->visibleTime = 0.5f;
         loop->hideTime = 0.5f;
         return Probe([target] { return std::vector<float>{target->activeSelf() ? 1.0f : 0.0f}; });
       },
       true},
      {"wind",
       [] {
         engine::GameObject::Create("Grass")->AddComponent<Game::AtsMobileVegatation>();
         // The wind is written to global shader colours, so the probe needs no object.
         return Probe([] {
           const Color w = engine::Shader::GetGlobalColor("_Wind");
           const Color g = engine::Shader::GetGlobalColor("_GrassWind");
           return std::vector<float>{w.r, w.g, w.b, w.a, g.r, g.g, g.b, g.a};
         });
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case left the game paused.
    engine::Time::SetTimeScale(1.0f);
    Probe probe = c.make();
    Frames(3);
    const std::vector<float> running = probe();
    bool moved = false;
    for (int i = 0; i < 4; ++i) {
      engine_.Frame();
      // Looks at every frame and not only the last, since a blinking target can be back in its
      // first state by then.
      moved = moved || probe() != running;
    }
    EXPECT_TRUE(moved) << "moves while the game runs";
    engine::Time::SetTimeScale(0.0f);
    // One paused frame before the snapshot, so that only changes made during the pause itself are
    // counted.
    engine_.Frame();
    const std::vector<float> paused = probe();
    bool changed = false;
    for (int i = 0; i < 6; ++i) {
      engine_.Frame();
      changed = changed || probe() != paused;
    }
    // Checked in both directions: game-time effects must hold still, and real-time ones must
    // really go on.
    EXPECT_EQ(changed, c.moves);
  }
}

TEST_F(DecorationsTest, WindWavesFromRealTimeAndKeepsItsFourthComponent) {
  auto* grass = engine::GameObject::Create("Grass")->AddComponent<Game::AtsMobileVegatation>();
  // The fourth component is not a direction to be waved: it has to arrive in both colours
  // unchanged, as 0.5.
  grass->Wind = {1, 2, 3, 0.5f};
  grass->WindFrequency = 0.5f;
  grass->GrassWindFrequency = 2.0f;
  Frames(30);
  // Read after the last frame, this has to be the time the component used in that frame. It is
  // narrowed to float before the multiplication, so that the expected sines are computed from the
  // same rounded value.
  const auto t = static_cast<float>(engine::Time::realtimeSinceStartup());
  const float s1 = std::sin(t * 0.5f), s2 = std::sin(t * 2.0f);
  const Color w = engine::Shader::GetGlobalColor("_Wind");
  const Color g = engine::Shader::GetGlobalColor("_GrassWind");
  EXPECT_EQ(w, (Color{s1, 2 * s1, 3 * s1, 0.5f}));
  // Both colours come from the same Wind vector; they differ only in the frequency of the sine.
  EXPECT_EQ(g, (Color{s2, 2 * s2, 3 * s2, 0.5f}));
}

}  // namespace
