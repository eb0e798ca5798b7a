/*
 * Folds each frame's input events into one snapshot of keys, pointer, touches, axes, text and
 * scroll, which the static getters then read. Input::Update() ends the previous frame's edges,
 * drains the source into a buffer, applies the events in order, and derives the pointer movement
 * and the touch list last. Keys, mouse buttons, the primary finger, gamepad buttons and the left
 * stick all press key codes through SetHeld(), which records them by layer and raises the edges.
 * One function-local State holds the snapshot without locking, so updates and reads belong on one
 * thread.
 */
#include "engine/input/input.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace engine {
namespace {

// Layers of held keys: a key is held while any layer holds it, so a d-pad and a keyboard
// arrow held together release the arrow only when both are let go.
enum Layer { kKeyboard, kTouchPointer, kGamepadButtons, kStickArrows, kLayerCount };

constexpr float kStickDeadZone = 0.19f;
// Pressing needs more than 0.5 and releasing less than 0.3, so a stick hovering around 0.4 keeps
// its arrow as it is instead of raising an edge at every tremble.
constexpr float kStickPress = 0.5f;
constexpr float kStickRelease = 0.3f;
constexpr int kAxisCount = 6;
constexpr int kMouseButtons = 3;

struct State {
  InputSource* source = nullptr;
  std::array<std::bitset<kKeyCodeLimit>, kLayerCount> held;
  // Edges of the composed key state, gathered during one Update(). A key pressed and released
  // between two polls sits in both sets.
  std::bitset<kKeyCodeLimit> down;
  std::bitset<kKeyCodeLimit> up;
  Vector2 mousePosition;
  Vector2 mouseDelta;
  std::vector<Touch> touches;         // real fingers
  std::vector<Touch> visibleTouches;  // what Touches() reports
  // -1 while no finger drives the pointer, so finger ids must not be negative.
  int primaryFinger = -1;
  std::array<float, kAxisCount> axes{};
  std::string typed;        // this frame's text
  Vector2 scrollDelta;      // this frame's wheel movement
  std::vector<InputEvent> buffer;
};

State& S() {
  static State state;
  return state;
}

// Code 0 is KeyCode::None and is not tracked. The range check must come before any bitset access,
// because test() and set() throw on an index out of range.
bool ValidCode(int code) { return code > 0 && code < kKeyCodeLimit; }

bool Composed(const State& s, int code) {
  for (const auto& layer : s.held) {
    if (layer.test(static_cast<std::size_t>(code))) return true;
  }
  return false;
}

// Raises an edge only when the state over all layers changes. With keyboard Up (273) held,
// pressing d-pad Up sets a second layer but gives no new down; letting go of the keyboard key
// gives no up, and only the d-pad's release does. Setting a bit to the value it already has
// changes nothing.
void SetHeld(State& s, Layer layer, int code, bool held) {
  auto bit = static_cast<std::size_t>(code);
  bool before = Composed(s, code);
  s.held[layer].set(bit, held);
  bool after = Composed(s, code);
  if (!before && after) s.down.set(bit);
  if (before && !after) s.up.set(bit);
}

// Skips finished touches, which stay listed until the next Update(), so a finger id can begin
// again in the frame in which it ended. The pointer is invalid once a touch is added to the
// vector.
Touch* FindTouch(State& s, int fingerId) {
  for (Touch& t : s.touches) {
    if (t.fingerId == fingerId && t.phase != TouchPhase::Ended &&
        t.phase != TouchPhase::Canceled) {
      return &t;
    }
  }
  return nullptr;
}

void StickToArrows(State& s, float value, KeyCode negative, KeyCode positive) {
  auto apply = [&](KeyCode key, float amount) {
    bool held = s.held[kStickArrows].test(static_cast<std::size_t>(ToInt(key)));
    if (!held && amount > kStickPress) SetHeld(s, kStickArrows, ToInt(key), true);
    if (held && amount < kStickRelease) SetHeld(s, kStickArrows, ToInt(key), false);
  };
  apply(positive, value);
  apply(negative, -value);
}

// Goes through SetHeld() so that let-go keys still raise their up edge. Touches are marked rather
// than erased, so readers see the cancellation for a frame. A stick that is still tilted reads 0
// until its next axis event.
void ReleaseAll(State& s) {
  for (int layer = 0; layer < kLayerCount; ++layer) {
    for (int code = 1; code < kKeyCodeLimit; ++code) {
      if (s.held[static_cast<std::size_t>(layer)].test(static_cast<std::size_t>(code))) {
        SetHeld(s, static_cast<Layer>(layer), code, false);
      }
    }
  }
  for (Touch& t : s.touches) {
    if (t.phase != TouchPhase::Ended) t.phase = TouchPhase::Canceled;
  }
  s.primaryFinger = -1;
  s.axes.fill(0.0f);
}

// Appends typed text, leaving out control characters (C0, DEL; C1 as UTF-8 sequences): they
// are keys, not text, and a text field must never take a line break from here.
void AppendTyped(std::string& out, const std::string& utf8) {
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x20 || c == 0x7f) continue;
    // C1 characters are 0xC2 followed by 0x80..0x9F, and both bytes must go or a stray one
    // remains. C2 85 is dropped whole; for C2 A9 the lead byte is kept here and A9 on the next
    // pass.
    if (c == 0xc2 && i + 1 < utf8.size()) {
      const auto next = static_cast<unsigned char>(utf8[i + 1]);
      if (next >= 0x80 && next < 0xa0) {
        ++i;
        continue;
      }
    }
    out.push_back(static_cast<char>(c));
  }
}

void Apply(State& s, const InputEvent& e) {
  using Kind = InputEvent::Kind;
  switch (e.kind) {
    case Kind::KeyDown:
    case Kind::KeyUp:
      if (!ValidCode(e.code)) {
        Log::Warning("Input: key code " + std::to_string(e.code) + " is out of range; ignored");
        return;
      }
      SetHeld(s, kKeyboard, e.code, e.kind == Kind::KeyDown);
      return;
    case Kind::PointerMove:
    case Kind::PointerDown:
    case Kind::PointerUp: {
      if (!e.position.IsFinite()) {
        Log::Warning("Input: pointer event at a position that is not a number; ignored");
        return;
      }
      if (e.kind != Kind::PointerMove && (e.code < 0 || e.code >= kMouseButtons)) {
        Log::Warning("Input: mouse button " + std::to_string(e.code) + " is unknown; ignored");
        return;
      }
      s.mousePosition = e.position;
      if (e.kind != Kind::PointerMove) {
        SetHeld(s, kKeyboard, ToInt(KeyCode::Mouse0) + e.code, e.kind == Kind::PointerDown);
      }
      return;
    }
    case Kind::TouchBegin:
    case Kind::TouchMove:
    case Kind::TouchEnd:
    case Kind::TouchCancel: {
      if (!e.position.IsFinite()) {
        Log::Warning("Input: touch at a position that is not a number; ignored");
        return;
      }
      Touch* t = FindTouch(s, e.code);
      if (e.kind == Kind::TouchBegin) {
        if (t != nullptr) {
          Log::Warning("Input: finger " + std::to_string(e.code) + " began twice; ignored");
          return;
        }
        s.touches.push_back({e.code, e.position, {}, TouchPhase::Began});
        // Only a finger that begins while none is primary takes the pointer; fingers already down
        // are not promoted when the primary one lifts.
        if (s.primaryFinger < 0) {
          s.primaryFinger = e.code;
          s.mousePosition = e.position;
          SetHeld(s, kTouchPointer, ToInt(KeyCode::Mouse0), true);
        }
        return;
      }
      if (t == nullptr) return;  // a finger that never began (or already ended)
      // Sums the moves of a frame, so 100 to 110 to 125 gives 25. It must run before the position
      // is overwritten.
      t->deltaPosition += e.position - t->position;
      t->position = e.position;
      bool primary = e.code == s.primaryFinger;
      if (primary) s.mousePosition = e.position;
      if (e.kind == Kind::TouchMove) {
        // A finger that moves in its first frame still reads as Began, so the start is not lost.
        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
        return;
      }
      t->phase = e.kind == Kind::TouchEnd ? TouchPhase::Ended : TouchPhase::Canceled;
      if (primary) {
        s.primaryFinger = -1;
        SetHeld(s, kTouchPointer, ToInt(KeyCode::Mouse0), false);
      }
      return;
    }
    case Kind::GamepadButtonDown:
    case Kind::GamepadButtonUp: {
      // Relies on DpadRight being the last enumerator; a button added after it would be rejected
      // here.
      if (e.code < 0 || e.code > static_cast<int>(GamepadButton::DpadRight)) {
        Log::Warning("Input: gamepad button " + std::to_string(e.code) + " is unknown; ignored");
        return;
      }
      KeyCode key = GamepadButtonKey(static_cast<GamepadButton>(e.code));
      SetHeld(s, kGamepadButtons, ToInt(key), e.kind == Kind::GamepadButtonDown);
      return;
    }
    case Kind::GamepadAxisMotion: {
      // NaN has to be stopped here, since its comparisons are all false and the clamp would let it
      // through. Infinities are simply clamped to the range.
      if (e.code < 0 || e.code >= kAxisCount || std::isnan(e.value)) {
        Log::Warning("Input: gamepad axis event " + std::to_string(e.code) + " is invalid; ignored");
        return;
      }
      auto axis = static_cast<GamepadAxis>(e.code);
      bool trigger = axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger;
      float value = std::clamp(e.value, trigger ? 0.0f : -1.0f, 1.0f);
      s.axes[static_cast<std::size_t>(e.code)] = value;
      if (axis == GamepadAxis::LeftX) StickToArrows(s, value, KeyCode::LeftArrow, KeyCode::RightArrow);
      if (axis == GamepadAxis::LeftY) StickToArrows(s, value, KeyCode::DownArrow, KeyCode::UpArrow);
      return;
    }
    case Kind::ReleaseAll:
      ReleaseAll(s);
      return;
    case Kind::TextInput:
      AppendTyped(s.typed, e.text);
      return;
    case Kind::Scroll:
      if (!e.position.IsFinite()) {
        Log::Warning("Input: scroll by an amount that is not a number; ignored");
        return;
      }
      s.scrollDelta += e.position;
      return;
  }
}

// Real touches hide the mouse. Without any, a mouse button 0 press becomes finger 0: Began on the
// press, then Moved or Stationary, and Ended on the release. Needs this frame's edges and
// mouseDelta, so it runs last in Update().
void BuildVisibleTouches(State& s) {
  if (!s.touches.empty()) {
    s.visibleTouches = s.touches;
    return;
  }
  s.visibleTouches.clear();
  auto mouse0 = static_cast<std::size_t>(ToInt(KeyCode::Mouse0));
  bool held = s.held[kKeyboard].test(mouse0);
  bool pressed = s.down.test(mouse0);
  bool released = s.up.test(mouse0);
  if (!held && !released) return;
  TouchPhase phase = pressed    ? TouchPhase::Began
                     : !held    ? TouchPhase::Ended
                     : (s.mouseDelta.SqrMagnitude() > 0.0f ? TouchPhase::Moved
                                                           : TouchPhase::Stationary);
  // Movement before the press is no drag, so the first frame reports a zero delta.
  s.visibleTouches.push_back({0, s.mousePosition, pressed ? Vector2{} : s.mouseDelta, phase});
}

bool IsHeldBy(const State& s, Layer layer, KeyCode key) {
  return s.held[layer].test(static_cast<std::size_t>(ToInt(key)));
}

// Leaves out the arrows pressed by the stick. Otherwise a stick at 0.6, which holds an arrow,
// would read as a full 1 in GetAxis() instead of 0.6. Opposite keys cancel to 0.
float KeyAxis(const State& s, KeyCode negative, KeyCode negative2, KeyCode positive,
              KeyCode positive2) {
  auto held = [&](KeyCode k) {
    return IsHeldBy(s, kKeyboard, k) || IsHeldBy(s, kGamepadButtons, k);
  };
  float value = 0.0f;
  if (held(positive) || held(positive2)) value += 1.0f;
  if (held(negative) || held(negative2)) value -= 1.0f;
  return value;
}

// Lives inside the system registered with an engine; when that engine is gone, the next one
// gets the system again.
struct InstallGuard {
  ~InstallGuard() { Installed() = false; }
  static bool& Installed() {
    static bool installed = false;
    return installed;
  }
};

}  // namespace

void Input::Install() {
  if (InstallGuard::Installed()) return;
  Engine* engine = Engine::Current();
  if (!engine) {
    Log::Warning("Input: no engine runs; input is read only when Input::Update() is called");
    return;
  }
  // Copies of the lambda share one guard, so the flag is cleared only when the last copy goes, not
  // when a temporary one does.
  auto guard = std::make_shared<InstallGuard>();
  InstallGuard::Installed() = engine->AddSystem(FramePhase::Input, "Input", [guard] { Input::Update(); });
}

void ScriptedInputSource::Poll(std::vector<InputEvent>& events) {
  events.insert(events.end(), pending_.begin(), pending_.end());
  pending_.clear();
  // The queue is already empty here, so events pushed during this call wait for the next poll.
  if (follow_) follow_->Poll(events);
}

// Without a running engine the source is only stored, and Install() or Update() must be called
// later. Passing null leaves the installed system running.
void Input::SetSource(InputSource* source) {
  S().source = source;
  if (source != nullptr && Engine::Current() != nullptr) Install();
}
InputSource* Input::Source() { return S().source; }

void Input::Update() {
  State& s = S();
  s.down.reset();
  s.up.reset();
  // Dropped one update after they ended, so that the final phase could be read for a frame.
  std::erase_if(s.touches, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (Touch& t : s.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  // Taken before the events, so mouseDelta is the net movement: 100 to 140 to 120 gives 20.
  Vector2 frameStart = s.mousePosition;
  s.typed.clear();
  s.scrollDelta = {};
  s.buffer.clear();
  // With no source, held keys stay held; only the edges and per-frame values are cleared.
  if (s.source != nullptr) s.source->Poll(s.buffer);
  for (const InputEvent& e : s.buffer) Apply(s, e);
  s.mouseDelta = s.mousePosition - frameStart;
  BuildVisibleTouches(s);
}

// Held keys vanish without an up edge, unlike with a ReleaseAll event. The install flag lives
// outside State and is kept.
void Input::Reset() {
  State& s = S();
  InputSource* source = s.source;
  s = State{};
  s.source = source;
}

bool Input::GetKey(int code) { return ValidCode(code) && Composed(S(), code); }
bool Input::GetKeyDown(int code) {
  return ValidCode(code) && S().down.test(static_cast<std::size_t>(code));
}
bool Input::GetKeyUp(int code) {
  return ValidCode(code) && S().up.test(static_cast<std::size_t>(code));
}

bool Input::AnyKey() {
  for (const auto& layer : S().held) {
    if (layer.any()) return true;
  }
  return false;
}
bool Input::AnyKeyDown() { return S().down.any(); }

// The button check keeps other keys out: button 7 would otherwise reach 330, the first gamepad
// button.
bool Input::GetMouseButton(int button) {
  return button >= 0 && button < kMouseButtons && GetKey(ToInt(KeyCode::Mouse0) + button);
}
bool Input::GetMouseButtonDown(int button) {
  return button >= 0 && button < kMouseButtons && GetKeyDown(ToInt(KeyCode::Mouse0) + button);
}
bool Input::GetMouseButtonUp(int button) {
  return button >= 0 && button < kMouseButtons && GetKeyUp(ToInt(KeyCode::Mouse0) + button);
}
Vector2 Input::MousePosition() { return S().mousePosition; }

int Input::TouchCount() { return static_cast<int>(S().visibleTouches.size()); }
Touch Input::GetTouch(int index) {
  const auto& touches = S().visibleTouches;
  // The default touch has phase Began, so a caller must check TouchCount() rather than the phase.
  if (index < 0 || index >= static_cast<int>(touches.size())) return {};
  return touches[static_cast<std::size_t>(index)];
}
// The reference shows new contents after the next Update(); copy the list to keep it.
const std::vector<Touch>& Input::Touches() { return S().visibleTouches; }
const std::string& Input::InputString() { return S().typed; }
Vector2 Input::MouseScrollDelta() { return S().scrollDelta; }

float Input::GetGamepadAxis(GamepadAxis axis) {
  auto i = static_cast<std::size_t>(axis);
  if (i >= S().axes.size()) return 0.0f;
  float v = S().axes[i];
  bool stick = axis != GamepadAxis::LeftTrigger && axis != GamepadAxis::RightTrigger;
  // The dead zone cuts without rescaling: 0.18 reads 0, 0.20 stays 0.20. Triggers pass unchanged.
  return stick && std::fabs(v) < kStickDeadZone ? 0.0f : v;
}

// The stronger of keys and stick wins and a tie goes to the keys: keys -1 with stick 0.6 gives -1,
// keys 0 with stick 0.6 gives 0.6. The mouse axes are not limited to -1..1; 25 pixels read 2.5.
float Input::GetAxis(std::string_view name) {
  const State& s = S();
  auto combine = [](float keys, float stick) {
    return std::fabs(stick) > std::fabs(keys) ? stick : keys;
  };
  if (name == "Horizontal") {
    return combine(KeyAxis(s, KeyCode::LeftArrow, KeyCode::A, KeyCode::RightArrow, KeyCode::D),
                   GetGamepadAxis(GamepadAxis::LeftX));
  }
  if (name == "Vertical") {
    return combine(KeyAxis(s, KeyCode::DownArrow, KeyCode::S, KeyCode::UpArrow, KeyCode::W),
                   GetGamepadAxis(GamepadAxis::LeftY));
  }
  if (name == "Mouse X") return s.mouseDelta.x * 0.1f;
  if (name == "Mouse Y") return s.mouseDelta.y * 0.1f;
  Log::Error("Input: axis \"" + std::string(name) + "\" is not set up");
  return 0.0f;
}

}  // namespace engine
