/*
 * Drives the controls through a scripted pointer, keyboard and wheel, and checks the state they
 * end up in. The fixture builds an event system and one canvas, and each test puts its controls on
 * that canvas at pixel positions. Input goes into the scripted source first and takes effect when
 * a frame runs, so the expectations come after a Frame call, while values set through a control's
 * own methods can be read back at once. The scroll fixture extends the first one with a view of
 * 100 by 100 units over content 300 units high. Listeners append what they hear to local vectors,
 * so that the number and order of notifications can be compared too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "ui_test_support.hpp"

namespace engine::ui {
namespace {

using testing::UiTest;

// Holds what the tests for the single controls share. The scene is built through engine calls, so
// the two pointers refer to components owned by their game objects and are not deleted here.
class ControlsTest : public UiTest {
 protected:
  // The base set-up has to come first, since the input source, the event system and the canvas are
  // all made on top of it.
  void SetUp() override {
    UiTest::SetUp();
    UseScriptedInput();
    es_ = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    canvas_ = MakeCanvas("Canvas");
  }
  Image* MakeImage(const std::string& name, Transform* parent, Vector2 centre, Vector2 size) {
    return MakeRect(name, parent, centre, size)->gameObject()->AddComponent<Image>();
  }
  // Press and release are both queued before one frame runs, so the event system must handle the
  // two in order within that frame. On return the click has been delivered and its effects can be
  // checked.
  void Click(Vector2 p) {
    input_.PointerDown(p);
    input_.PointerUp(p);
    Frame();
  }
  EventSystem* es_ = nullptr;
  Canvas* canvas_ = nullptr;
};

// The button is added while its object has no graphic yet, so a target looked up once at that
// moment would stay null. The image that arrives afterwards must still be found.
TEST_F(ControlsTest, AButtonTintsTheGraphicOnItsObjectWhateverTheOrderTheyWereAdded) {
  RectTransform* rt = MakeRect("Button", canvas_->transform(), {50, 50}, {40, 40});
  auto* button = rt->gameObject()->AddComponent<Button>();
  auto* image = rt->gameObject()->AddComponent<Image>();
  EXPECT_EQ(button->targetGraphic(), image);
  button->SetInteractable(false);
  EXPECT_EQ(image->tint(), Color::White());  // it fades over a tenth of a second
  // Ten frames are enough to carry the fade to its end, after which the tint must equal the
  // disabled colour exactly.
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(image->tint(), button->colors().disabledColor);
}

TEST_F(ControlsTest, TogglesFlipOnClickAndAGroupKeepsOneOn) {
  auto* group = canvas_->gameObject()->AddComponent<ToggleGroup>();
  Toggle* toggles[2];
  Image* checks[2];
  for (int i = 0; i < 2; ++i) {
    Image* bg = MakeImage("T" + std::to_string(i), canvas_->transform(), {50.0f + 100 * i, 50}, {40, 40});
    checks[i] = MakeImage("Check", bg->transform(), {20, 20}, {20, 20});
    // The check mark lies over the centre of the box, where the clicks land. Without this it would
    // be the graphic hit there instead of the background that carries the toggle.
    checks[i]->SetRaycastTarget(false);
    toggles[i] = bg->gameObject()->AddComponent<Toggle>();
    toggles[i]->SetGraphic(checks[i]);
    // With no fade the check mark's alpha jumps to 0 or 1, which lets the test read the final tint
    // right after the click's single frame.
    toggles[i]->SetToggleTransition(ToggleTransition::None);
    // The starting state is set before the toggle joins the group: toggle 0 is on and toggle 1 is
    // off, so the group begins with exactly one on. The listeners are added later and hear nothing
    // of this set-up.
    toggles[i]->SetIsOnWithoutNotify(i == 0);
    toggles[i]->SetGroup(group);
  }
  std::vector<std::string> heard;
  toggles[0]->onValueChanged().AddListener([&](bool on) { heard.push_back(on ? "0 on" : "0 off"); });
  toggles[1]->onValueChanged().AddListener([&](bool on) { heard.push_back(on ? "1 on" : "1 off"); });

  // The boxes are centred at x = 50 and x = 150, so this hits toggle 1.
  Click({150, 50});
  EXPECT_FALSE(toggles[0]->isOn());
  EXPECT_TRUE(toggles[1]->isOn());
  // One click gives two notifications, and the order matters: the toggle that loses its place
  // reports before the one that was clicked.
  EXPECT_EQ(heard, (std::vector<std::string>{"0 off", "1 on"}));
  EXPECT_EQ(checks[0]->tint().a, 0.0f);
  EXPECT_EQ(checks[1]->tint().a, 1.0f);

  // The last one on stays on unless the group allows switching off.
  Click({150, 50});
  EXPECT_TRUE(toggles[1]->isOn());
  group->SetAllowSwitchOff(true);
  // The same click as before now has the opposite result, because the group no longer insists on a
  // toggle being on.
  Click({150, 50});
  EXPECT_FALSE(toggles[1]->isOn());
  EXPECT_FALSE(group->AnyTogglesOn());
}

// The slider is 200 wide around x = 200, so its track runs from x = 100 to x = 300. Pointer
// positions map to values along that stretch, and the fill's right anchor shows the value as a
// fraction of the range.
TEST_F(ControlsTest, SliderLimitsItsValueAndFollowsThePointer) {
  Image* bg = MakeImage("Slider", canvas_->transform(), {200, 100}, {200, 20});
  RectTransform* fillArea = MakeRect("Fill Area", bg->transform(), {100, 10}, {200, 20});
  RectTransform* fill = MakeRect("Fill", fillArea, {0, 0}, {0, 0});
  fill->SetAnchoredPosition({0, 0});
  fill->SetPivot({0, 0});
  auto* slider = bg->gameObject()->AddComponent<Slider>();
  slider->SetFillRect(fill);
  slider->SetMinValue(0);
  slider->SetMaxValue(10);
  // The range is set before the listener is added, so the vector holds just the changes made by
  // the calls below.
  std::vector<float> heard;
  slider->onValueChanged().AddListener([&](float v) { heard.push_back(v); });

  // Values beyond the range are pulled to the nearer end, and the listener hears the limited
  // value: 25 is reported as 10 and -3 as 0.
  slider->SetValue(25);
  EXPECT_FLOAT_EQ(slider->value(), 10.0f);
  slider->SetValue(-3);
  EXPECT_FLOAT_EQ(slider->value(), 0.0f);
  // Switching to whole numbers while the value is 0 changes nothing and so adds no entry. After
  // that 4.6 is rounded to 5, which is half of the range and puts the fill's anchor at 0.5.
  slider->SetWholeNumbers(true);
  slider->SetValue(4.6f);
  EXPECT_FLOAT_EQ(slider->value(), 5.0f);
  EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.5f);
  EXPECT_EQ(heard, (std::vector<float>{10, 0, 5}));

  // Press at three quarters of the track, then drag to the left end.
  input_.PointerDown({250, 100});
  Frame();
  EXPECT_FLOAT_EQ(slider->value(), 8.0f);  // 7.5 rounded
  // x = 50 lies left of the track's start at 100. The drag goes on outside the slider, and the
  // value stops at the minimum.
  input_.PointerMove({50, 100});
  Frame();
  EXPECT_FLOAT_EQ(slider->value(), 0.0f);
  input_.PointerUp({50, 100});
  Frame();

  // A filled image as the fill shows the value as its fill amount.
  Image* fillImage = fill->gameObject()->AddComponent<Image>();
  fillImage->SetType(ImageType::Filled);
  // 3 out of 10 gives 0.3. The image was added after the fill rectangle had been assigned, so the
  // slider has to notice it on a later change of value.
  slider->SetValue(3);
  EXPECT_FLOAT_EQ(fillImage->fillAmount(), 0.3f);
}

// Follows one editing session from focus to submit, then sets text from code under different
// content types. The label and the placeholder cover the same area as the background and take no
// pointer hits, so a click at the centre reaches the object with the field.
TEST_F(ControlsTest, InputFieldTakesTypedTextWithinItsRules) {
  Image* bg = MakeImage("Input", canvas_->transform(), {200, 100}, {200, 30});
  Text* label = MakeRect("Text", bg->transform(), {100, 15}, {200, 30})->gameObject()->AddComponent<Text>();
  Text* hint = MakeRect("Placeholder", bg->transform(), {100, 15}, {200, 30})->gameObject()->AddComponent<Text>();
  label->SetRaycastTarget(false);
  hint->SetRaycastTarget(false);
  auto* field = bg->gameObject()->AddComponent<InputField>();
  field->SetTextComponent(label);
  field->SetPlaceholder(hint);
  field->SetCharacterLimit(5);
  std::vector<std::string> ended;
  field->onEndEdit().AddListener([&](const std::string& s) { ended.push_back(s); });
  EXPECT_TRUE(hint->enabled());

  // The caret starts at the label's left edge, which is x = 100 on the screen.
  Image* caret = MakeImage("Caret", label->transform(), {0, 15}, {2, 24});
  caret->SetRaycastTarget(false);
  field->SetCaret(caret);
  // A field without focus hides its caret as soon as it is given one.
  EXPECT_FALSE(caret->enabled());

  // The click runs a frame of its own, so the field has focus before text is queued for it.
  Click({200, 100});
  EXPECT_TRUE(field->isFocused());
  es_->QueueTextInput("héllo wörld");
  Frame();
  EXPECT_EQ(field->text(), "héllo");  // five characters, not five bytes
  // The caret shows after the last character.
  EXPECT_TRUE(caret->enabled());
  // The field's left edge is at x = 100, so a caret beyond 110 must have moved along with the
  // text. The exact position depends on glyph widths and is left open.
  EXPECT_GT(caret->transform()->position().x, 110.0f);
  EXPECT_EQ(label->text(), "héllo");
  EXPECT_FALSE(hint->enabled());
  // Backspace removes one character from the end. The key is released again before Return is
  // pressed, so that the next frame does not see it held.
  input_.PressKey(KeyCode::Backspace);
  Frame();
  input_.ReleaseKey(KeyCode::Backspace);
  EXPECT_EQ(field->text(), "héll");
  input_.PressKey(KeyCode::Return);
  Frame();
  EXPECT_FALSE(field->isFocused());
  EXPECT_FALSE(caret->enabled());
  // Submitting reports the edited text once, and it also clears the selection in the event system,
  // not just the field's own focus.
  EXPECT_EQ(ended, (std::vector<std::string>{"héll"}));
  EXPECT_EQ(es_->currentSelectedGameObject(), nullptr);

  // Content rules: numbers only; passwords show stars; markup is shown as typed.
  field->SetContentType(ContentType::IntegerNumber);
  // Text set from code passes through the same filter as typed text: the letter is dropped, while
  // the leading minus and the digits stay.
  field->SetText("-12a3");
  EXPECT_EQ(field->text(), "-123");
  field->SetContentType(ContentType::Password);
  // The label shows one star for each character here, so the display differs from the text the
  // field holds.
  field->SetText("ab");
  EXPECT_EQ(label->text(), "**");
  field->SetContentType(ContentType::Standard);
  field->SetText("<b>x");
  EXPECT_FALSE(label->supportRichText());
}

// Here text comes from the scripted input source, the way a window would deliver it, instead of
// being queued on the event system by hand. The two fields lie 200 units apart, so a click focuses
// one of them.
TEST_F(ControlsTest, TextTypedInTheWindowGoesToTheFocusedFieldOnly) {
  Image* bg = MakeImage("Input", canvas_->transform(), {200, 100}, {200, 30});
  auto* field = bg->gameObject()->AddComponent<InputField>();
  Image* other = MakeImage("Other", canvas_->transform(), {200, 300}, {200, 30});
  auto* second = other->gameObject()->AddComponent<InputField>();

  input_.TypeText("lost");  // nothing is selected: nobody's typing
  Frame();
  // Text typed while nothing is selected is thrown away by the frame. If it stayed queued, the
  // first field to gain focus would receive it.
  EXPECT_EQ(es_->TakeTextInput(), "");
  Click({200, 100});
  // The text on both sides of the break is joined to "abcd". The break does not end the edit
  // either, since the text of the next frame still lands in the same field.
  input_.TypeText("ab\ncd");  // the line break is a key, never text
  Frame();
  input_.TypeText("\xe4\xb8\xad");
  Frame();
  EXPECT_EQ(field->text(), "abcd\xe4\xb8\xad");
  // Moving the focus sends later text to the second field and leaves what the first one holds
  // untouched.
  Click({200, 300});
  input_.TypeText("x");
  Frame();
  EXPECT_EQ(field->text(), "abcd\xe4\xb8\xad");
  EXPECT_EQ(second->text(), "x");
}

// Adds a vertical scroll view to the canvas. The view covers 150 to 250 on both axes, and 300
// units of content leave 200 hidden, so the content's anchored y runs from 0 at the top to 200 at
// the bottom.
class ScrollTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    view_ = MakeImage("Scroll View", canvas_->transform(), {200, 200}, {100, 100});
    content_ = MakeRect("Content", view_->transform(), {50, 100}, {100, 300});
    // Anchors and pivot all sit at the top left, so the anchored position reads directly as the
    // scroll offset: positive y moves the content up and negative x moves it left.
    content_->SetAnchorMin({0, 1});
    content_->SetAnchorMax({0, 1});
    content_->SetPivot({0, 1});
    content_->SetAnchoredPosition({0, 0});  // top edges together
    scroll_ = view_->gameObject()->AddComponent<ScrollRect>();
    scroll_->SetContent(content_);
    scroll_->SetHorizontal(false);
  }
  // Moves in four equal steps with a frame after each, since a drag has to cross a threshold
  // before it starts and then follows the pointer frame by frame. The step on which it starts does
  // not move the content, so three quarters of the distance is scrolled when the first step
  // crosses the threshold.
  void Drag(Vector2 from, Vector2 to) {
    input_.PointerDown(from);
    Frame();
    const Vector2 step = (to - from) * 0.25f;
    for (int i = 1; i <= 4; ++i) {
      input_.PointerMove(from + step * static_cast<float>(i));
      Frame();
    }
    input_.PointerUp(to);
    Frame();
  }
  Image* view_ = nullptr;
  RectTransform* content_ = nullptr;
  ScrollRect* scroll_ = nullptr;
};

TEST_F(ScrollTest, DraggingMovesTheContentAndClampedStopsAtTheEdge) {
  EXPECT_FLOAT_EQ(scroll_->verticalNormalizedPosition(), 1.0f);  // at the top
  scroll_->SetMovementType(MovementType::Clamped);
  // Without inertia the content rests where the release leaves it, which makes the distance exact.
  scroll_->SetInertia(false);
  std::vector<Vector2> heard;
  scroll_->onValueChanged().AddListener([&](Vector2 p) { heard.push_back(p); });
  Drag({200, 160}, {200, 240});  // pull the content up by 80 of its 200 hidden units
  // The drag begins at the first step past the threshold (20 units in), so it moves 60.
  EXPECT_NEAR(content_->anchoredPosition().y, 60.0f, 0.5f);
  EXPECT_FALSE(heard.empty());
  EXPECT_NEAR(scroll_->verticalNormalizedPosition(), 1.0f - 60.0f / 200.0f, 1e-3f);

  // Each drag covers 90 units and scrolls 67.5 of them. From 60, three of them would reach 262.5,
  // so the limit of 200 is really met.
  for (int i = 0; i < 3; ++i) Drag({200, 160}, {200, 250});
  EXPECT_NEAR(content_->anchoredPosition().y, 200.0f, 1e-3f);  // no further than the bottom
  EXPECT_NEAR(scroll_->verticalNormalizedPosition(), 0.0f, 1e-4f);

  // The normalized position counts from the bottom, so 0.5 leaves half of the 200 hidden units
  // above the view.
  scroll_->SetVerticalNormalizedPosition(0.5f);
  EXPECT_NEAR(content_->anchoredPosition().y, 100.0f, 1e-3f);
  EXPECT_FLOAT_EQ(content_->anchoredPosition().x, 0.0f);  // horizontal scrolling is off
}

TEST_F(ScrollTest, ElasticContentSpringsBackAfterBeingPulledPastTheTop) {
  scroll_->SetInertia(false);
  Drag({200, 240}, {200, 200});  // pull down past the top: rubber band
  const float pulled = content_->anchoredPosition().y;
  EXPECT_LT(pulled, 0.0f);
  EXPECT_GT(pulled, -30.0f);  // less than the 30 the finger moved
  // The pull back is spread over frames after the release, so the test lets 120 of them pass and
  // accepts half a unit of remaining distance.
  for (int i = 0; i < 120; ++i) Frame();
  EXPECT_NEAR(content_->anchoredPosition().y, 0.0f, 0.5f);
}

TEST_F(ScrollTest, InertiaKeepsTheContentMovingAfterRelease) {
  // With no limits at the edges, neither clamping nor springing back can disturb the movement
  // measured after the release.
  scroll_->SetMovementType(MovementType::Unrestricted);
  Drag({200, 160}, {200, 200});
  const float released = content_->anchoredPosition().y;
  EXPECT_GT(scroll_->velocity().y, 0.0f);
  Frame();
  Frame();
  EXPECT_GT(content_->anchoredPosition().y, released);
  // Stopping drops the remaining velocity, so a further frame leaves the content exactly where it
  // was.
  scroll_->StopMovement();
  const float stopped = content_->anchoredPosition().y;
  Frame();
  EXPECT_FLOAT_EQ(content_->anchoredPosition().y, stopped);
}

TEST_F(ScrollTest, TheWheelScrollsTheViewUnderThePointerAndStopsAtItsEdges) {
  // A row inside the content takes the pointer; the wheel goes up to the view that scrolls.
  MakeImage("Row", content_, {50, -50}, {100, 100});
  scroll_->SetInertia(false);
  std::vector<Vector2> heard;
  scroll_->onValueChanged().AddListener([&](Vector2 p) { heard.push_back(p); });
  input_.PointerMove({200, 200});
  input_.Scroll({0, -2});  // towards the user: what lies below comes into view
  Frame();
  // Two notches move 40 units, so one notch is 20 at the default sensitivity.
  EXPECT_FLOAT_EQ(content_->anchoredPosition().y, 40.0f);
  EXPECT_FALSE(heard.empty());
  input_.Scroll({0, 1});
  Frame();
  EXPECT_FLOAT_EQ(content_->anchoredPosition().y, 20.0f);
  // From 20, five notches up would lead to -80, and the offset stops at 0.
  input_.Scroll({0, 5});  // no rubber band from the wheel
  Frame();
  EXPECT_FLOAT_EQ(content_->anchoredPosition().y, 0.0f);
  input_.Scroll({0, -50});
  Frame();
  EXPECT_FLOAT_EQ(content_->anchoredPosition().y, 200.0f);
  // A second frame without wheel input shows that the content rests at the edge and that the last
  // scroll is not applied again.
  Frame();
  EXPECT_FLOAT_EQ(content_->anchoredPosition().y, 200.0f);

  input_.PointerMove({400, 400});  // away from the view: the wheel moves nothing
  input_.Scroll({0, 3});
  Frame();
  EXPECT_FLOAT_EQ(content_->anchoredPosition().y, 200.0f);
}

TEST_F(ScrollTest, AViewOnOneAxisTakesTheWheelsLargerMovement) {
  // The content is now 300 wide and 100 high, so 200 units are hidden sideways and none
  // vertically.
  content_->SetSizeDelta({300, 100});
  scroll_->SetHorizontal(true);
  scroll_->SetVertical(false);
  scroll_->SetScrollSensitivity(10);
  input_.PointerMove({200, 200});
  input_.Scroll({0, -3});  // a plain wheel turned down moves along to the right
  Frame();
  EXPECT_FLOAT_EQ(content_->anchoredPosition().x, -30.0f);
  // The wheel reports both axes, and the larger one counts: 2 notches at 10 units move the content
  // from -30 to -50. The 0.5 is not added, which would have given another result.
  input_.Scroll({2, 0.5f});  // tilted right
  Frame();
  EXPECT_FLOAT_EQ(content_->anchoredPosition().x, -50.0f);
  EXPECT_FLOAT_EQ(content_->anchoredPosition().y, 0.0f);
}

}  // namespace
}  // namespace engine::ui
