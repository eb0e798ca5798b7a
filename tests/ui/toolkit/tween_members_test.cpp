// The tween members and their targets, the pointer feedback and the typewriter.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/rect_transform.hpp"
#include "engine/render/light.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "tests/engine/audio/test_sounds.hpp"
#include "tests/engine/ui/ui_test_support.hpp"
#include "ui/toolkit/tween/tween_alpha.hpp"
#include "ui/toolkit/tween/tween_canvas_group_alpha.hpp"
#include "ui/toolkit/tween/tween_color.hpp"
#include "ui/toolkit/tween/tween_height.hpp"
#include "ui/toolkit/tween/tween_position.hpp"
#include "ui/toolkit/tween/tween_rotation.hpp"
#include "ui/toolkit/tween/tween_scale.hpp"
#include "ui/toolkit/tween/tween_slider.hpp"
#include "ui/toolkit/tween/tween_text.hpp"
#include "ui/toolkit/tween/tween_transform.hpp"
#include "ui/toolkit/tween/tween_volume.hpp"
#include "ui/toolkit/tween/tween_width.hpp"
#include "ui/toolkit/tween/typewriter.hpp"
#include "ui/toolkit/tween/ui_button_activate.hpp"
#include "ui/toolkit/tween/ui_button_offset.hpp"
#include "ui/toolkit/tween/ui_button_rotation.hpp"
#include "ui/toolkit/tween/ui_button_scale.hpp"

namespace {

// With a fixed step each frame advances time by a known amount, so tests can count frames instead
// of measuring time.
engine::EngineConfig StepConfig(double step) {
  engine::EngineConfig config;
  config.frameStep = step;
  return config;
}

using engine::Color;
using engine::GameObject;
using engine::LogLevel;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using namespace VelUI;

// The members are public because the case lambdas reach `log_` through a TweenMembersTest
// reference, which a derived test class may not do with protected members.
class TweenMembersTest : public ::testing::Test {
 public:
  engine::Engine engine_;
  engine::RecordingLogSink log_;
};

TEST_F(TweenMembersTest, EachMemberWritesItsTarget) {
  // One row of the table: the name labels failures, and the function gets the fixture passed in
  // because the lambdas capture nothing.
  struct Case {
    const char* name;
    std::function<void(TweenMembersTest&)> run;
  };
  const std::vector<Case> cases = {
      {"height rounds halves to even and keeps the width",
       [](TweenMembersTest&) {
         GameObject* go = GameObject::Create("Box");
         engine::RectTransform* rt = engine::RectTransform::AddTo(go);
         rt->SetSizeDelta({40, 100});
         auto* h = go->AddComponent<TweenHeight>();
         h->from = 100;
         h->to = 101;
         // 100.5 lies halfway and goes to the even 100; the next sample, 101.5, goes to 102.
         // Rounding halves up would give 101 here.
         h->Sample(0.5f, false);
         EXPECT_EQ(rt->sizeDelta(), Vector2(40, 100));
         h->from = 101;
         h->to = 102;
         h->Sample(0.5f, false);
         EXPECT_EQ(rt->sizeDelta(), Vector2(40, 102));
         auto* w = go->AddComponent<TweenWidth>();
         w->from = 0;
         w->to = 10;
         w->Sample(0.25f, false);  // 2.5 -> 2
         // Each of the two tweens writes its own axis and reads the other back, so the height of
         // 102 survives the width tween.
         EXPECT_EQ(rt->sizeDelta(), Vector2(2, 102));
         // Beyond the int range: saturated both ways.
         TweenHeight::Begin(rt, 0.0f, std::numeric_limits<int>::max());
         // As a float the largest int becomes 2147483648, one above the int range, so reading it
         // back has to clamp.
         EXPECT_EQ(h->value(), std::numeric_limits<int>::max());
         // Writes the rectangle behind the tweens' backs: `value()` must read the target, not the
         // last sample. Reading truncates where sampling rounds.
         rt->SetSizeDelta({-1e20f, 5.9f});
         EXPECT_EQ(w->value(), std::numeric_limits<int>::min());
         EXPECT_EQ(h->value(), 5);  // truncated
       }},
      {"slider shows the fraction and keeps the value",
       [](TweenMembersTest&) {
         GameObject* go = GameObject::Create("Bar");
         auto* slider = go->AddComponent<engine::ui::Slider>();
         auto* t = go->AddComponent<TweenSlider>();
         t->from = 0.5f;
         t->to = 1.5f;
         // The end value 1.5 shows as 0.5 on the bar, while the tween itself still reports 1.5,
         // whole part included.
         t->Sample(1.0f, true);
         EXPECT_FLOAT_EQ(slider->value(), 0.5f);
         EXPECT_FLOAT_EQ(t->value(), 1.5f);
         t->to = 1.0f;
         t->Sample(1.0f, true);
         EXPECT_FLOAT_EQ(slider->value(), 1.0f);  // full without a carry
         // With a carry, a value that lands on a whole number wraps to an empty bar instead of
         // showing a full one.
         t->NeedCarry = true;
         t->Sample(1.0f, true);
         EXPECT_FLOAT_EQ(slider->value(), 0.0f);
       }},
      {"text shows the rounded number in its shortest form",
       [](TweenMembersTest&) {
         GameObject* go = GameObject::Create("Label");
         auto* label = go->AddComponent<engine::ui::Text>();
         auto* t = go->AddComponent<TweenText>();
         t->from = 0;
         t->to = 1000;
         t->Sample(0.5f, false);
         EXPECT_EQ(label->text(), "500");
         t->SetValue(2.5f);
         EXPECT_EQ(label->text(), "2");
         t->digits = 2;
         // 0.125 is exact in binary and so a true tie at two digits; it goes to the even 0.12.
         t->SetValue(0.125f);
         EXPECT_EQ(label->text(), "0.12");
         t->SetValue(3.5f);
         // Two digits are an upper limit: no trailing zero is added.
         EXPECT_EQ(label->text(), "3.5");
         // Digits are limited to 0..15.
         EXPECT_EQ(TweenText::Format(1.75f, -4), "2");
         // Printed as a double with 15 decimals, 0.3f would read 0.300000011920929. The shortest
         // text that still names the same float is 0.3.
         EXPECT_EQ(TweenText::Format(0.3f, 99), "0.3");
       }},
      {"alpha switches its graphic off at 0 and on above it",
       [](TweenMembersTest&) {
         GameObject* go = GameObject::Create("Icon");
         auto* image = go->AddComponent<engine::ui::Image>();
         image->SetColor({0.2f, 0.4f, 0.6f, 1.0f});
         auto* t = go->AddComponent<TweenAlpha>();
         t->from = 1;
         t->to = 0;
         t->Sample(1.0f, true);
         EXPECT_EQ(image->color().a, 0.0f);
         EXPECT_FALSE(image->enabled());
         // The graphic is disabled at this point, so the tween must still find it to switch it
         // back on. The colour channels stay as they were.
         t->Sample(0.5f, false);
         EXPECT_EQ(image->color(), Color(0.2f, 0.4f, 0.6f, 0.5f));
         EXPECT_TRUE(image->enabled());
       }},
      {"alpha of a child graphic and of a canvas group that is added",
       [](TweenMembersTest&) {
         GameObject* parent = GameObject::Create("Panel");
         auto* image = GameObject::Create("Child", parent->transform())->AddComponent<engine::ui::Image>();
         // The panel has no graphic of its own, so the tween has to look among its children.
         TweenAlpha::Begin(parent, 0.0f, 0.25f);
         EXPECT_EQ(image->color().a, 0.25f);
         // The panel has no canvas group yet; Begin adds one before writing the alpha.
         TweenCanvasGroupAlpha::Begin(parent, 0.0f, 0.5f);
         ASSERT_NE(parent->GetComponent<engine::ui::CanvasGroup>(), nullptr);
         EXPECT_EQ(parent->GetComponent<engine::ui::CanvasGroup>()->alpha(), 0.5f);
       }},
      {"colour goes to the graphic and the light, which goes off at black",
       [](TweenMembersTest&) {
         GameObject* go = GameObject::Create("Lamp");
         auto* image = go->AddComponent<engine::ui::Image>();
         auto* light = go->AddComponent<engine::Light>();
         auto* t = go->AddComponent<TweenColor>();
         t->from = Color::White();
         t->to = Color::Black();
         t->Sample(0.5f, false);
         EXPECT_EQ(image->color(), Color(0.5f, 0.5f, 0.5f, 1.0f));
         EXPECT_EQ(light->color(), Color(0.5f, 0.5f, 0.5f, 1.0f));
         EXPECT_TRUE(light->enabled());
         // Black switches the light off, while the image only takes the colour and stays enabled.
         t->Sample(1.0f, true);
         EXPECT_EQ(image->color(), Color::Black());
         EXPECT_FALSE(light->enabled());
       }},
      {"position writes the anchored position of a layout rectangle",
       [](TweenMembersTest&) {
         GameObject* parent = GameObject::Create("Canvas");
         engine::RectTransform::AddTo(parent)->SetSizeDelta({200, 100});
         GameObject* go = GameObject::Create("Button", parent->transform());
         engine::RectTransform* rt = engine::RectTransform::AddTo(go);
         rt->SetAnchorMin({0, 0});
         rt->SetAnchorMax({0, 0});
         auto* t = go->AddComponent<TweenPosition>();
         // The flag is settled when the component is added, from whether the object has a layout
         // rectangle, so the rectangle must be there first.
         EXPECT_FALSE(t->notUGUI);
         t->from = {0, 0, 5};
         t->to = {10, 20, 5};
         t->Sample(0.5f, false);
         EXPECT_EQ(rt->anchoredPosition(), Vector2(5, 10));
         // The anchored position has two axes, so z reads 0 although both ends say 5.
         EXPECT_EQ(t->value(), Vector3(5, 10, 0));
         auto* plain = GameObject::Create("Plain")->AddComponent<TweenPosition>();
         EXPECT_TRUE(plain->notUGUI);
         plain->from = {0, 0, 0};
         plain->to = {2, 4, 6};
         plain->Sample(0.5f, false);
         EXPECT_EQ(plain->transform()->localPosition(), Vector3(1, 2, 3));
       }},
      {"transform without `to` writes nothing; with it moves and re-parents",
       [](TweenMembersTest&) {
         GameObject* go = GameObject::Create("Card");
         go->transform()->SetPosition({1, 1, 0});
         auto* t = go->AddComponent<TweenTransform>();
         // Without a `to` even the final sample leaves the object where it is.
         t->Sample(1.0f, true);
         EXPECT_EQ(go->transform()->position(), Vector3(1, 1, 0));
         GameObject* slot = GameObject::Create("Slot");
         slot->transform()->SetPosition({5, 9, 0});
         slot->transform()->SetLocalScale({2, 2, 2});
         t->to = slot->transform();
         t->parentWhenFinished = true;
         // With no start given, the object's own state is the start: halfway from (1, 1, 0) to (5,
         // 9, 0) is (3, 5, 0), and scale 1 to 2 gives 1.5.
         t->Sample(0.5f, false);
         EXPECT_EQ(go->transform()->position(), Vector3(3, 5, 0));
         EXPECT_EQ(go->transform()->localScale(), Vector3(1.5f, 1.5f, 1.5f));
         EXPECT_EQ(go->transform()->parent(), nullptr);
         // Only the finishing sample changes the parent. The object must keep its world position
         // while doing so, although the slot is scaled by 2.
         t->Sample(1.0f, true);
         EXPECT_EQ(go->transform()->parent(), slot->transform());
         EXPECT_EQ(go->transform()->position(), Vector3(5, 9, 0));
       }},
      {"volume without a source logs and disables itself",
       [](TweenMembersTest& self) {
         auto* t = GameObject::Create("Mute")->AddComponent<TweenVolume>();
         t->Sample(1.0f, true);
         EXPECT_TRUE(self.log_.Contains(LogLevel::Warning, "TweenVolume needs an AudioSource to work with"));
         EXPECT_FALSE(t->enabled());
         GameObject* go = GameObject::Create("Music");
         auto* source = go->AddComponent<engine::AudioSource>();
         auto* v = go->AddComponent<TweenVolume>();
         v->from = 1.0f;
         v->to = 0.0f;
         v->Sample(0.5f, false);
         EXPECT_FLOAT_EQ(source->volume(), 0.5f);
         EXPECT_TRUE(source->enabled());
         // A volume of 0 switches the source off, in the same way as alpha 0 does with a graphic.
         v->Sample(1.0f, true);
         EXPECT_FALSE(source->enabled());
       }},
      {"slider and label tweens without their targets log and write nothing",
       [](TweenMembersTest& self) {
         GameObject* go = GameObject::Create("Nothing");
         go->AddComponent<TweenSlider>()->Sample(1.0f, true);
         go->AddComponent<TweenText>()->Sample(1.0f, true);
         // The whole list is compared, so each tween may log exactly one error, in the order of
         // the calls.
         EXPECT_EQ(self.log_.Messages(LogLevel::Error), (std::vector<std::string>{"Slider null", "Text null"}));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one engine and one log; clearing it here means a case sees only its own
    // messages.
    log_.Clear();
    c.run(*this);
  }
}

// A duration of 0 or less writes the end value within the call and hands back a disabled tween, so
// no frame has to run before the checks.
TEST_F(TweenMembersTest, EveryBeginWithDurationZeroJumpsToItsEnd) {
  GameObject* go = GameObject::Create("All");
  engine::RectTransform* rt = engine::RectTransform::AddTo(go);
  auto* image = go->AddComponent<engine::ui::Image>();
  auto* slider = go->AddComponent<engine::ui::Slider>();
  auto* source = go->AddComponent<engine::AudioSource>();
  GameObject* labelObject = GameObject::Create("Label");
  auto* label = labelObject->AddComponent<engine::ui::Text>();
  GameObject* slot = GameObject::Create("Slot");
  slot->transform()->SetPosition({7, 8, 0});

  // Elements of a braced list are evaluated from left to right, and the order matters: the colour
  // tween writes alpha 1 over the 0.25 set before it.
  std::vector<UITweener*> begun = {
      TweenAlpha::Begin(go, 0.0f, 0.25f),
      TweenCanvasGroupAlpha::Begin(go, 0.0f, 0.5f),
      TweenColor::Begin(go, 0.0f, Color(1, 0, 0, 1)),
      TweenHeight::Begin(rt, 0.0f, 42),
      TweenWidth::Begin(rt, -1.0f, 43),
      TweenPosition::Begin(go, 0.0f, {1, 2, 3}, true),
      TweenRotation::Begin(go, 0.0f, Quaternion::Euler(0, 0, 90)),
      TweenScale::Begin(go, 0.0f, {2, 3, 4}),
      TweenSlider::Begin(slider, 0.0f, 0.0f, 0.0f, 0.75f),
      TweenText::Begin(label, 0.0f, 0.0f, 0.0f, 7.0f),
      TweenVolume::Begin(go, 0.0f, 0.3f),
  };
  for (UITweener* t : begun) {
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->enabled()) << t->ToString();
  }
  EXPECT_EQ(image->color(), Color(1, 0, 0, 1));  // the colour came after the alpha
  EXPECT_EQ(go->GetComponent<engine::ui::CanvasGroup>()->alpha(), 0.5f);
  // Width and height were begun separately, the width with a negative duration, which counts as no
  // duration.
  EXPECT_EQ(rt->sizeDelta(), Vector2(43, 42));
  EXPECT_EQ(go->transform()->position(), Vector3(1, 2, 3));
  EXPECT_TRUE(Quaternion::SameRotation(go->transform()->localRotation(), Quaternion::Euler(0, 0, 90)));
  EXPECT_EQ(go->transform()->localScale(), Vector3(2, 3, 4));
  EXPECT_FLOAT_EQ(slider->value(), 0.75f);
  EXPECT_EQ(label->text(), "7");
  EXPECT_FLOAT_EQ(source->volume(), 0.3f);

  GameObject* card = GameObject::Create("Card");
  EXPECT_FALSE(TweenTransform::Begin(card, 0.0f, slot->transform())->enabled());
  EXPECT_EQ(card->transform()->position(), Vector3(7, 8, 0));

  // A running Begin starts from the current value.
  TweenScale* s = TweenScale::Begin(go, 1.0f, {4, 4, 4});
  EXPECT_TRUE(s->enabled());
  // The start is the scale that the zero-duration Begin above left behind, not the component's
  // default.
  EXPECT_EQ(s->from, Vector3(2, 3, 4));
}

// Pointer feedback through the event system, at the 1/60 s frame step.
class ButtonFeedbackTest : public engine::ui::testing::UiTest {
 protected:
  // The event system and the canvas have to exist before a button can receive pointer events;
  // scripted input then replaces the real pointer.
  void SetUp() override {
    UiTest::SetUp();
    GameObject::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();
    UseScriptedInput();
    canvas_ = MakeCanvas("Canvas");
  }
  // The image gives the pointer a graphic to hit. Around (100, 100) the button covers x 60 to 140
  // and y 80 to 120, so (300, 300) is well outside it.
  engine::RectTransform* Button(const char* name, Vector2 centre) {
    engine::RectTransform* rt = MakeRect(name, canvas_->transform(), centre, {80, 40});
    rt->gameObject()->AddComponent<engine::ui::Image>();
    return rt;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  engine::ui::Canvas* canvas_ = nullptr;
};

TEST_F(ButtonFeedbackTest, ScaleFollowsThePointerAndRestsAtItsOwnScale) {
  engine::RectTransform* rt = Button("Ok", {100, 100});
  // A rest scale of 2 shows that the hover and press scales are absolute: they end at 1 and 0.95,
  // not at multiples of the rest.
  rt->SetLocalScale({2, 2, 2});
  auto* feedback = rt->gameObject()->AddComponent<UIButtonScale>();
  Frame();  // takes the rest scale

  input_.PointerMove({100, 100});
  // 0.1 s is six frames of 1/60 s; the two extra leave room for the event to arrive and the tween
  // to start.
  Frames(8);  // 0.1 s from the enter
  EXPECT_EQ(rt->localScale(), Vector3(1, 1, 1));
  input_.PointerDown({100, 100});
  Frames(8);
  EXPECT_EQ(rt->localScale(), Vector3(0.95f, 0.95f, 0.95f));
  input_.PointerUp({100, 100});
  Frames(8);
  // The pointer is still over the button, yet a release goes back to the rest scale and not to the
  // hover scale.
  EXPECT_EQ(rt->localScale(), Vector3(2, 2, 2));

  // Disabled mid-way: the scale tween is put at the rest and stops.
  input_.PointerMove({300, 300});
  Frames(8);
  input_.PointerMove({100, 100});
  // Two frames are too few for a tween of 0.1 s, so it is still running when the component is
  // disabled.
  Frames(2);
  auto* tween = rt->gameObject()->GetComponent<TweenScale>();
  ASSERT_TRUE(tween->enabled());
  feedback->SetEnabled(false);
  // No frame runs in between, so disabling itself has to restore the scale.
  EXPECT_EQ(rt->localScale(), Vector3(2, 2, 2));
  EXPECT_FALSE(tween->enabled());
}

TEST_F(ButtonFeedbackTest, OffsetAndRotationMoveFromTheRestAndActivateSwitchesOnClick) {
  engine::RectTransform* rt = Button("Go", {100, 100});  // anchored at the canvas's corner
  rt->gameObject()->AddComponent<UIButtonOffset>();
  rt->SetLocalRotation(Quaternion::Euler(0, 0, 10));
  auto* turn = rt->gameObject()->AddComponent<UIButtonRotation>();
  // The angle is added to the rest rotation: 10 degrees plus 30 gives the 40 expected while the
  // button is held.
  turn->pressed = {0, 0, 30};
  GameObject* panel = GameObject::Create("Panel");
  panel->SetActive(false);
  auto* activate = rt->gameObject()->AddComponent<UIButtonActivate>();
  activate->target = panel;
  // Runs before any input, so the position (100, 100) and the rotation of 10 degrees are in place
  // as the rest before the pointer arrives.
  Frame();

  input_.PointerMove({100, 100});
  input_.PointerDown({100, 100});
  Frames(14);  // 0.2 s
  // The offset while pressed is (2, -2) from the rest position.
  EXPECT_EQ(rt->anchoredPosition(), Vector2(102, 98));
  EXPECT_TRUE(Quaternion::SameRotation(rt->localRotation(), Quaternion::Euler(0, 0, 40)));
  input_.PointerUp({100, 100});
  Frames(14);
  EXPECT_EQ(rt->anchoredPosition(), Vector2(100, 100));
  EXPECT_TRUE(Quaternion::SameRotation(rt->localRotation(), Quaternion::Euler(0, 0, 10)));
  // Press and release on the same button make a click, and the click switches the panel on.
  EXPECT_TRUE(panel->activeSelf());
}

// The typewriter at a 1/64 s step.
class TypewriterTest : public ::testing::Test {
 protected:
  // The time scale is global; a test that leaves it at 0 would stop time for the tests after it.
  void TearDown() override { engine::Time::SetTimeScale(1.0f); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_.Frame();
  }
  engine::ui::Text* Label(const char* text) {
    auto* label = GameObject::Create("Label")->AddComponent<engine::ui::Text>();
    label->SetText(text);
    return label;
  }
  // 1/64 has an exact binary value, so eight steps add up to exactly 0.125 and each character
  // appears on a predictable frame.
  engine::Engine engine_{StepConfig(1.0 / 64.0)};
  engine::RecordingLogSink log_;
};

TEST_F(TypewriterTest, RevealsOneCharacterPerDelayAndEndsAFrameAfterPassingTheLength) {
  engine::ui::Text* label = Label("Hello");
  auto* writer = label->gameObject()->AddComponent<Typewriter>();
  writer->delayBetweenSymbols = 0.125f;  // 8 frames a character
  // The text is hidden as soon as the component is added, before any frame. The delay set after
  // that still applies to the first character.
  EXPECT_EQ(label->maxVisibleCharacters(), 0);
  Frames(15);
  EXPECT_EQ(label->maxVisibleCharacters(), 1);
  Frames(1);
  EXPECT_EQ(label->maxVisibleCharacters(), 2);
  Frames(32);  // 48 frames: 6, past the length
  // The count runs one past the five characters first. Only the next frame notices, sets it to the
  // real length and ends the routine.
  EXPECT_EQ(label->maxVisibleCharacters(), 6);
  EXPECT_EQ(writer->RunningRoutineCount(), 1);
  Frames(1);
  EXPECT_EQ(label->maxVisibleCharacters(), 5);
  EXPECT_EQ(writer->RunningRoutineCount(), 0);

  // Enabling again starts over; scaled time stands still at a time scale of 0.
  writer->SetEnabled(false);
  writer->SetEnabled(true);
  // Enabling hides the text again within the call, without waiting for a frame.
  EXPECT_EQ(label->maxVisibleCharacters(), 0);
  Frames(8);
  EXPECT_EQ(label->maxVisibleCharacters(), 1);
  engine::Time::SetTimeScale(0.0f);
  Frames(64);
  EXPECT_EQ(label->maxVisibleCharacters(), 1);
  writer->SetEnabled(false);
  EXPECT_EQ(writer->RunningRoutineCount(), 0);
}

TEST_F(TypewriterTest, EachNewCharacterPlaysAClipFromTheCosmeticStream) {
  engine::ui::Text* label = Label("Typed");
  GameObject* go = label->gameObject();
  auto* source = go->AddComponent<engine::AudioSource>();
  auto* writer = go->AddComponent<Typewriter>();
  writer->delayBetweenSymbols = 0.125f;
  writer->audioSourceForTypeEffect = source;
  for (const char* name : {"key1", "key2"})
    writer->typeSoundEffects.push_back(engine::AudioClip::FromBytes(audiotest::MakeWav(8000), name));  // 1 s
  // These are copies of the stream states before typing, to be compared with the states after it.
  const engine::RandomStream gameplay = engine::Random::Gameplay();
  const engine::RandomStream cosmetic = engine::Random::Cosmetic();
  // Seven frames are about 0.109 s, just short of the delay of 0.125 s.
  Frames(7);
  EXPECT_FALSE(source->isPlaying());
  Frames(1);  // the first character
  EXPECT_TRUE(source->isPlaying());
  engine::RandomStream gameplayAfter = engine::Random::Gameplay();
  engine::RandomStream cosmeticAfter = engine::Random::Cosmetic();
  // Drawing advances a stream, so the comparison draws from further copies. An equal next number
  // means the stream was not used: choosing a clip may move the cosmetic stream but never the
  // gameplay one.
  engine::RandomStream g = gameplay, c = cosmetic;
  EXPECT_EQ(gameplayAfter.NextU64(), g.NextU64());
  EXPECT_NE(cosmeticAfter.NextU64(), c.NextU64());
}

TEST_F(TypewriterTest, TheDefaultDelayTypesAboutTenCharactersASecond) {
  engine::ui::Text* label = Label("A line that is longer than ten characters");
  label->gameObject()->AddComponent<Typewriter>();
  Frames(64);
  EXPECT_NEAR(label->maxVisibleCharacters(), 10, 1);
  // The error may not grow with time, so leftover time must carry over. At about 0.1 s a
  // character, waiting seven whole frames for each would give only 18 here.
  Frames(64);
  EXPECT_NEAR(label->maxVisibleCharacters(), 20, 1);
}

TEST_F(TypewriterTest, DelaysThatDoNotRunShowTheWholeText) {
  // Not above 0: everything at once, one warning, and the reveal ends.
  for (float delay : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
    log_.Clear();
    // In UTF-8 this text has six bytes but five characters, so the expected 5 shows that
    // characters are counted.
    engine::ui::Text* label = Label("Héllo");
    auto* writer = label->gameObject()->AddComponent<Typewriter>();
    // NaN fails every comparison, so a plain test for "0 or less" would let it through; the delay
    // has to be accepted only when it is above 0.
    writer->delayBetweenSymbols = delay;
    Frames(1);
    EXPECT_EQ(label->maxVisibleCharacters(), 5) << delay;
    EXPECT_EQ(writer->RunningRoutineCount(), 0) << delay;
    EXPECT_EQ(log_.Count(LogLevel::Warning), 1u) << delay;
  }
  // A tiny delay: the count is capped one past the length and the reveal ends a frame later.
  engine::ui::Text* label = Label("Hi");
  auto* writer = label->gameObject()->AddComponent<Typewriter>();
  writer->delayBetweenSymbols = 1e-30f;
  // One frame is worth about 1.6e28 characters at this delay, far beyond an int, so the count has
  // to be limited before it is converted.
  Frames(1);
  EXPECT_EQ(label->maxVisibleCharacters(), 3);
  Frames(1);
  EXPECT_EQ(label->maxVisibleCharacters(), 2);
  EXPECT_EQ(writer->RunningRoutineCount(), 0);
}

}  // namespace
