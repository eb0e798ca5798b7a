/*
 * Feeds scripted keyboard, gamepad, mouse, touch and text events into the input state and checks
 * what can be read from it in each frame. Events wait in the source until Input::Update() takes
 * them, so a test queues, updates and then asks. Edges, typed text and wheel movement last for one
 * update, while held keys stay until they are released. The input state is static and shared by
 * all tests, so it is reset around each one that feeds it. The last test lets the engine's frame
 * do the update in place of a direct call.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"

namespace engine {
namespace {

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Input::Reset();
    Input::SetSource(&source_);
  }
  void TearDown() override {
    // Detached before the fixture and its source are destroyed, since the static input state
    // outlives both.
    Input::SetSource(nullptr);
    Input::Reset();
  }
  ScriptedInputSource source_;
};

// Pins the numeric key codes, because the tests below and other callers may pass plain integers
// such as 275 in place of the enum.
TEST(KeyCodeTest, NumberingAndGamepadMapping) {
  struct Case {
    KeyCode key;
    int code;
  };
  const Case keys[] = {
      {KeyCode::Return, 13},       {KeyCode::LineFeed, 10},     {KeyCode::Escape, 27},
      {KeyCode::Pause, 19},        {KeyCode::UpArrow, 273},     {KeyCode::DownArrow, 274},
      {KeyCode::RightArrow, 275},  {KeyCode::LeftArrow, 276},   {KeyCode::Home, 278},
      {KeyCode::RightControl, 305}, {KeyCode::Menu, 319},       {KeyCode::Mouse0, 323},
      {KeyCode::JoystickButton0, 330}, {KeyCode::JoystickButton1, 331},
      {KeyCode::JoystickButton11, 341}, {KeyCode::A, 'a'},      {KeyCode::Alpha0, '0'},
  };
  for (const Case& c : keys) EXPECT_EQ(ToInt(c.key), c.code) << KeyName(c.code);

  struct Pad {
    GamepadButton button;
    int code;
  };
  // Face and shoulder buttons, sticks and menu buttons map to joystick key codes, but the d-pad
  // maps to the arrow keys. Code that reads arrows therefore gets the d-pad as well.
  const Pad pads[] = {
      {GamepadButton::A, 330},          {GamepadButton::B, 331},
      {GamepadButton::X, 332},          {GamepadButton::Y, 333},
      {GamepadButton::LeftShoulder, 334}, {GamepadButton::RightShoulder, 335},
      {GamepadButton::LeftStick, 338},  {GamepadButton::RightStick, 339},
      {GamepadButton::Start, 340},      {GamepadButton::Back, 341},
      {GamepadButton::Guide, 342},      {GamepadButton::DpadUp, 273},
      {GamepadButton::DpadDown, 274},   {GamepadButton::DpadLeft, 276},
      {GamepadButton::DpadRight, 275},
  };
  for (const Pad& p : pads) EXPECT_EQ(ToInt(GamepadButtonKey(p.button)), p.code);
  EXPECT_EQ(KeyName(341), "JoystickButton11");
  // A code without a name still gives readable text with its number.
  EXPECT_EQ(KeyName(400), "Key(400)");
}

TEST_F(InputTest, KeyEdgesLastOneFrame) {
  source_.PressKey(KeyCode::RightArrow);
  Input::Update();
  EXPECT_TRUE(Input::GetKeyDown(275));
  EXPECT_TRUE(Input::GetKey(275));
  EXPECT_FALSE(Input::GetKeyUp(275));
  // An update with no new events clears the edge but keeps the key held.
  Input::Update();
  EXPECT_FALSE(Input::GetKeyDown(275));
  EXPECT_TRUE(Input::GetKey(KeyCode::RightArrow));
  source_.ReleaseKey(275);
  Input::Update();
  EXPECT_TRUE(Input::GetKeyUp(275));
  EXPECT_FALSE(Input::GetKey(275));
  Input::Update();
  EXPECT_FALSE(Input::GetKeyUp(275));
  // A tap inside one frame is both down and up in that frame.
  source_.PressKey(KeyCode::Return);
  source_.ReleaseKey(KeyCode::Return);
  Input::Update();
  // The final state alone would hide a quick tap, so both edges are kept even though the key is no
  // longer held.
  EXPECT_TRUE(Input::GetKeyDown(13));
  EXPECT_TRUE(Input::GetKeyUp(13));
  EXPECT_FALSE(Input::GetKey(13));
}

TEST_F(InputTest, GamepadButtonsPressTheirKeysAndShareArrowsWithTheKeyboard) {
  source_.Push(InputEvent::Gamepad(GamepadButton::Back, true));
  source_.Push(InputEvent::Gamepad(GamepadButton::DpadUp, true));
  Input::Update();
  EXPECT_TRUE(Input::GetKeyDown(341));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::UpArrow));
  // The keyboard arrow joins in: no second down edge, and the arrow stays held until both let go.
  source_.PressKey(KeyCode::UpArrow);
  // The pad lets go while the keyboard still holds the same arrow. The up edge has to wait for the
  // last holder, or the key would seem released under the player's finger.
  source_.Push(InputEvent::Gamepad(GamepadButton::DpadUp, false));
  Input::Update();
  EXPECT_FALSE(Input::GetKeyDown(273));
  EXPECT_FALSE(Input::GetKeyUp(273));
  EXPECT_TRUE(Input::GetKey(273));
  source_.ReleaseKey(KeyCode::UpArrow);
  Input::Update();
  EXPECT_TRUE(Input::GetKeyUp(273));
}

TEST_F(InputTest, SticksGiveAxesAndArrowsWithHysteresis) {
  source_.Push(InputEvent::Axis(GamepadAxis::LeftX, 0.1f));
  Input::Update();
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);  // inside the dead zone
  source_.Push(InputEvent::Axis(GamepadAxis::LeftX, 0.6f));
  Input::Update();
  // The value comes through as it was sent, not stretched to make up for the dead zone.
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.6f);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::RightArrow));
  source_.Push(InputEvent::Axis(GamepadAxis::LeftX, 0.4f));
  Input::Update();
  EXPECT_TRUE(Input::GetKey(KeyCode::RightArrow));  // still above the release point
  source_.Push(InputEvent::Axis(GamepadAxis::LeftX, 0.2f));
  Input::Update();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::RightArrow));
  // Out-of-range values are clamped to -1..1, and negative y counts as down.
  source_.Push(InputEvent::Axis(GamepadAxis::LeftY, -3.0f));
  Input::Update();
  EXPECT_FLOAT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftY), -1.0f);
  EXPECT_TRUE(Input::GetKey(KeyCode::DownArrow));
  source_.PressKey(KeyCode::A);
  Input::Update();
  // With the stick last set to 0.2, the key gives the full -1 and not a sum such as -0.8.
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), -1.0f);
}

TEST_F(InputTest, PrimaryTouchDrivesThePointer) {
  // Touches are read by index in the order they began, so index 0 is finger 7 and index 1 is
  // finger 8. The first finger is the one that steers the pointer.
  source_.Push(InputEvent::Finger(InputEvent::Kind::TouchBegin, 7, {100, 200}));
  source_.Push(InputEvent::Finger(InputEvent::Kind::TouchBegin, 8, {300, 400}));
  Input::Update();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::MousePosition(), Vector2(100, 200));
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  // Finger 8's move is queued first on purpose: which finger steers must not depend on the order
  // of events.
  source_.Push(InputEvent::Finger(InputEvent::Kind::TouchMove, 8, {310, 400}));
  source_.Push(InputEvent::Finger(InputEvent::Kind::TouchMove, 7, {120, 210}));
  Input::Update();
  EXPECT_EQ(Input::MousePosition(), Vector2(120, 210));  // the second finger does not steer
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // Measured from the previous frame: (120-100, 210-200).
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(20, 10));
  source_.Push(InputEvent::Finger(InputEvent::Kind::TouchEnd, 7, {120, 210}));
  Input::Update();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  // A lifted finger stays listed for one more frame so that its end can be seen; the next update
  // removes it and the count drops to 1.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
  Input::Update();
  EXPECT_EQ(Input::TouchCount(), 1);
}

TEST_F(InputTest, MouseReadsAsTouchZeroWhileNoFingerIsDown) {
  source_.PointerDown({10, 20});
  Input::Update();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  source_.PointerMove({15, 20});
  Input::Update();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // 5 units of movement read as 0.5, so the mouse axis is scaled by 0.1.
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.5f);
  source_.PointerUp({15, 20});
  Input::Update();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Input::Update();
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, FocusLossReleasesEverything) {
  source_.PressKey(KeyCode::Escape);
  source_.PointerDown({1, 1});
  Input::Update();
  // No release events follow. The loss of focus itself must produce the up edges, otherwise keys
  // let go in another window would stay held.
  source_.Push(InputEvent::LoseFocus());
  Input::Update();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::AnyKey());
}

TEST_F(InputTest, TypedTextAndWheelMovementAreGatheredPerFrame) {
  source_.TypeText("h\xc3\xa9");
  source_.Scroll({0, 1});
  source_.PressKey(KeyCode::Backspace);
  // Text on both sides of a key press is joined in order. The key does not split it or delete from
  // it.
  source_.TypeText("llo \xe4\xb8\xad");
  source_.Scroll({0.5f, -3});
  Input::Update();
  EXPECT_EQ(Input::InputString(), "h\xc3\xa9llo \xe4\xb8\xad");
  // Wheel steps within a frame add up by axis: 0 + 0.5 and 1 - 3.
  EXPECT_EQ(Input::MouseScrollDelta(), Vector2(0.5f, -2));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Backspace));  // keys stay keys
  Input::Update();
  EXPECT_EQ(Input::InputString(), "");
  EXPECT_EQ(Input::MouseScrollDelta(), Vector2(0, 0));
}

TEST_F(InputTest, ControlCharactersNeverArriveAsText) {
  struct Case {
    std::string typed;
    std::string text;
  };
  // The zero-byte case passes its length, 3, because a string built from the bare literal would
  // end at that byte. Filtering works on whole characters, as the last case shows: its two
  // sequences share a lead byte, yet one is dropped and one kept.
  const Case cases[] = {
      {"a\nb\r\tc", "abc"},
      {std::string("x\0y", 3), "xy"},
      {"\x7f\x1b", ""},
      {"\xc2\x85next\xc2\xa0", "next\xc2\xa0"},  // a C1 line break goes, a no-break space stays
  };
  for (const Case& c : cases) {
    source_.TypeText(c.typed);
    Input::Update();
    EXPECT_EQ(Input::InputString(), c.text) << c.typed;
  }
}

TEST_F(InputTest, BadEventsAreIgnoredWithALogLine) {
  // Created before the events are queued and read, so that it catches the warnings they cause.
  RecordingLogSink log;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  source_.PressKey(-4);
  source_.PressKey(100000);
  source_.PointerDown({nan, 3});
  source_.Push(InputEvent::Pointer(9, true, {1, 1}));
  source_.Push(InputEvent::Finger(InputEvent::Kind::TouchBegin, 1, {nan, nan}));
  source_.Push(InputEvent::Axis(GamepadAxis::LeftX, nan));
  // Built field by field to carry a button number outside the enum.
  source_.Push({InputEvent::Kind::GamepadButtonDown, 99, {}, 0.0f, {}});
  source_.Push(InputEvent::Finger(InputEvent::Kind::TouchEnd, 5, {1, 1}));  // never began
  source_.Scroll({0, nan});
  // A good event after a bad one still counts, and the bad one must leave no NaN in the sum: the
  // result is exactly (0,2).
  source_.Scroll({0, 2});
  Input::Update();
  EXPECT_FALSE(Input::AnyKey());
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_TRUE(Input::MousePosition().IsFinite());
  EXPECT_EQ(Input::MouseScrollDelta(), Vector2(0, 2));
  // Nine of the queued events are bad but eight warnings come, so not each of them gets its own
  // line.
  EXPECT_EQ(log.Count(LogLevel::Warning), 8u);
  // Queries are as forgiving as events: a key code out of range reads as not pressed, an unknown
  // axis as 0 with an error logged, and a missing touch as one with finger id 0.
  EXPECT_FALSE(Input::GetKey(-1));
  EXPECT_FALSE(Input::GetKeyDown(99999));
  EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Input: axis \"Jump\" is not set up"));
  EXPECT_EQ(Input::GetTouch(3).fingerId, 0);
}

TEST(InputEngineTest, ASourceIsReadAtTheStartOfEveryFrame) {
  for (int run = 0; run < 2; ++run) {  // a second engine gets the input step again
    Engine engine;
    ScriptedInputSource source;
    Input::Reset();
    Input::SetSource(&source);
    source.PressKey(KeyCode::Escape);
    // Nothing here calls Input::Update(). The down edge is visible after the first frame and gone
    // after the second, so each frame does one update.
    engine.Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    engine.Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    source.ReleaseKey(KeyCode::Escape);
    engine.Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    // The source is a local that dies at the end of this pass, so it has to be detached first.
    Input::SetSource(nullptr);
    Input::Reset();
  }
}

}  // namespace
}  // namespace engine
