#pragma once
// Player input: keys by numeric key code, the pointer (mouse or the primary touch), touches,
// gamepad buttons (pressing the key codes of key_code.hpp) and axes.
//
// Input is read from an InputSource once per frame, by Input::Update() at the start of the
// frame; everything read during the frame sees that state. A press is "down" for the one frame
// in which it happened and "up" for the frame in which it ended; both can fall into one frame.
// Screen positions are pixels with the origin at the bottom left.
//
// The primary touch (the first finger down) drives the pointer: its press is mouse button 0
// and its position the pointer position, so code written for the mouse works on a touch
// screen. The other way round, while no finger touches, a held mouse button 0 reads as touch 0.
//
// Besides key presses, the source hands over the text typed (UTF-8, as the keyboard layout and
// input method made it) and the mouse wheel's movement; both are gathered per frame.

#include <bitset>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/key_code.hpp"
#include "engine/math/vector.hpp"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;  // since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

struct InputEvent {
  enum class Kind {
    KeyDown,            // code: key code
    KeyUp,
    PointerMove,        // position
    PointerDown,        // code: mouse button 0..2, position
    PointerUp,
    TouchBegin,         // code: finger id, position
    TouchMove,
    TouchEnd,
    TouchCancel,
    GamepadButtonDown,  // code: GamepadButton
    GamepadButtonUp,
    GamepadAxisMotion,  // code: GamepadAxis, value
    ReleaseAll,         // the window lost focus: everything held is let go
    TextInput,          // text: what was typed, UTF-8
    Scroll,             // position: the wheel's movement (x right, y up, in wheel steps)
  };
  Kind kind = Kind::KeyDown;
  int code = 0;
  Vector2 position;
  float value = 0.0f;
  std::string text;

  static InputEvent Key(KeyCode key, bool down) {
    return {down ? Kind::KeyDown : Kind::KeyUp, ToInt(key), {}, 0.0f, {}};
  }
  static InputEvent Key(int key, bool down) {
    return {down ? Kind::KeyDown : Kind::KeyUp, key, {}, 0.0f, {}};
  }
  static InputEvent PointerMove(Vector2 position) { return {Kind::PointerMove, 0, position, 0.0f, {}}; }
  static InputEvent Pointer(int button, bool down, Vector2 position) {
    return {down ? Kind::PointerDown : Kind::PointerUp, button, position, 0.0f, {}};
  }
  static InputEvent Finger(Kind kind, int fingerId, Vector2 position) {
    return {kind, fingerId, position, 0.0f, {}};
  }
  static InputEvent Gamepad(GamepadButton button, bool down) {
    return {down ? Kind::GamepadButtonDown : Kind::GamepadButtonUp, static_cast<int>(button), {},
            0.0f, {}};
  }
  static InputEvent Axis(GamepadAxis axis, float value) {
    return {Kind::GamepadAxisMotion, static_cast<int>(axis), {}, value, {}};
  }
  static InputEvent LoseFocus() { return {Kind::ReleaseAll, 0, {}, 0.0f, {}}; }
  static InputEvent Text(std::string utf8) { return {Kind::TextInput, 0, {}, 0.0f, std::move(utf8)}; }
  static InputEvent Scroll(Vector2 delta) { return {Kind::Scroll, 0, delta, 0.0f, {}}; }
};

// Where input comes from: the window's event queue, a test script, or nothing (headless).
class InputSource {
 public:
  virtual ~InputSource() = default;
  // Appends every event since the previous poll, oldest first.
  virtual void Poll(std::vector<InputEvent>& events) = 0;
};

// A source fed by hand: events pushed now are read by the next Input::Update(). A source it
// follows (an automatic pilot) is polled after the pushed events, so a script and a pilot feed
// one input stream.
class ScriptedInputSource final : public InputSource {
 public:
  // Not owned; none stops following. The followed source must outlive its use or be replaced.
  void Follow(InputSource* source) { follow_ = source; }
  InputSource* following() const { return follow_; }
  void Push(const InputEvent& event) { pending_.push_back(event); }
  void PressKey(int key) { Push(InputEvent::Key(key, true)); }
  void ReleaseKey(int key) { Push(InputEvent::Key(key, false)); }
  void PressKey(KeyCode key) { PressKey(ToInt(key)); }
  void ReleaseKey(KeyCode key) { ReleaseKey(ToInt(key)); }
  // Mouse button 0 at a screen position.
  void PointerDown(Vector2 position) { Push(InputEvent::Pointer(0, true, position)); }
  void PointerMove(Vector2 position) { Push(InputEvent::PointerMove(position)); }
  void PointerUp(Vector2 position) { Push(InputEvent::Pointer(0, false, position)); }
  void TypeText(std::string utf8) { Push(InputEvent::Text(std::move(utf8))); }
  void Scroll(Vector2 delta) { Push(InputEvent::Scroll(delta)); }
  void Poll(std::vector<InputEvent>& events) override;

 private:
  std::deque<InputEvent> pending_;
  InputSource* follow_ = nullptr;
};

class Input {
 public:
  // The source read by Update(); not owned, none reads no input. The source must outlive its
  // use or be replaced first. Setting a source also installs Update() in the input phase of
  // the running engine, as Install() does.
  static void SetSource(InputSource* source);
  // Runs Update() at the start of every frame of the running engine (once per engine).
  static void Install();
  static InputSource* Source();
  // Reads the source and advances the frame: last frame's down and up edges end, ended touches
  // are dropped. Called once per frame in the input phase.
  static void Update();
  // Forgets every state and edge (keeps the source).
  static void Reset();

  static bool GetKey(int code);
  static bool GetKeyDown(int code);
  static bool GetKeyUp(int code);
  static bool GetKey(KeyCode code) { return GetKey(ToInt(code)); }
  static bool GetKeyDown(KeyCode code) { return GetKeyDown(ToInt(code)); }
  static bool GetKeyUp(KeyCode code) { return GetKeyUp(ToInt(code)); }
  static bool AnyKey();
  static bool AnyKeyDown();

  // Mouse buttons 0 (primary, also the primary touch), 1 (secondary), 2 (middle).
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector2 MousePosition();

  static int TouchCount();
  // Touch `index` of this frame (0 <= index < TouchCount()); a default touch otherwise.
  static Touch GetTouch(int index);
  static const std::vector<Touch>& Touches();

  // The text typed this frame (UTF-8; empty when none), in the order it was typed. Control
  // characters are left out: Backspace and Return arrive as keys.
  static const std::string& InputString();
  // The mouse wheel's movement this frame, summed: y up (away from the user) is positive, x
  // right; in wheel steps (fractions from precise wheels and touch pads).
  static Vector2 MouseScrollDelta();

  // Named axes: "Horizontal" and "Vertical" (arrow keys, A/D and W/S, the left stick; -1..1),
  // "Mouse X" and "Mouse Y" (pointer movement this frame in tenths of a pixel). An unknown name
  // logs an error and reads 0.
  static float GetAxis(std::string_view name);
  // The raw value of a gamepad axis after the dead zone (0.19 on sticks).
  static float GetGamepadAxis(GamepadAxis axis);
};

}  // namespace engine
