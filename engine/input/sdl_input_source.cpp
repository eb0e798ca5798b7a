/*
 * Translates SDL events into the engine's input events and queues them until the next poll.
 * Handle() takes one SDL event at a time with the window size, maps its codes through the three
 * lookup functions, and converts positions and axes to the engine's directions; whatever has no
 * counterpart is dropped. Poll() then hands the queue over in arrival order and empties it, so
 * Handle() must have seen a frame's events before Input::Update() runs.
 */
#include "engine/input/sdl_input_source.hpp"

#include <algorithm>

namespace engine {

// An empty result means the engine has no code for the key, and Handle() then drops the event.
std::optional<int> KeyCodeFromSdl(SDL_Keycode key) {
  // Printable keys and the control characters share their ASCII codes.
  if (key > 0 && key < 128) return static_cast<int>(key);
  // Works by offset because both numberings run F1 to F12 without gaps: F3 gives 282 + 2 = 284.
  if (key >= SDLK_F1 && key <= SDLK_F12) return ToInt(KeyCode::F1) + static_cast<int>(key - SDLK_F1);
  switch (key) {
    case SDLK_UP: return ToInt(KeyCode::UpArrow);
    case SDLK_DOWN: return ToInt(KeyCode::DownArrow);
    case SDLK_RIGHT: return ToInt(KeyCode::RightArrow);
    case SDLK_LEFT: return ToInt(KeyCode::LeftArrow);
    case SDLK_INSERT: return ToInt(KeyCode::Insert);
    case SDLK_HOME:
    case SDLK_AC_HOME: return ToInt(KeyCode::Home);
    case SDLK_END: return ToInt(KeyCode::End);
    case SDLK_PAGEUP: return ToInt(KeyCode::PageUp);
    case SDLK_PAGEDOWN: return ToInt(KeyCode::PageDown);
    case SDLK_RSHIFT: return ToInt(KeyCode::RightShift);
    case SDLK_LSHIFT: return ToInt(KeyCode::LeftShift);
    case SDLK_RCTRL: return ToInt(KeyCode::RightControl);
    case SDLK_LCTRL: return ToInt(KeyCode::LeftControl);
    case SDLK_RALT: return ToInt(KeyCode::RightAlt);
    case SDLK_LALT: return ToInt(KeyCode::LeftAlt);
    case SDLK_MENU:
    case SDLK_APPLICATION: return ToInt(KeyCode::Menu);
    case SDLK_PAUSE: return ToInt(KeyCode::Pause);
    // The back key of phones and remotes acts as Escape, so one check covers both.
    case SDLK_AC_BACK: return ToInt(KeyCode::Escape);
    // The only keypad key mapped; the others fall through to the empty result.
    case SDLK_KP_ENTER: return ToInt(KeyCode::Return);
    default: return std::nullopt;
  }
}

// Maps by name, so the order of SDL's buttons need not match the engine's. Extra buttons, such as
// paddles, give an empty result.
std::optional<GamepadButton> GamepadButtonFromSdl(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return GamepadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return GamepadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return GamepadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return GamepadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK: return GamepadButton::Back;
    case SDL_CONTROLLER_BUTTON_GUIDE: return GamepadButton::Guide;
    case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return GamepadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return GamepadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return GamepadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return GamepadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::DpadRight;
    default: return std::nullopt;
  }
}

std::optional<GamepadAxis> GamepadAxisFromSdl(int axis) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: return GamepadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY: return GamepadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX: return GamepadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY: return GamepadAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return GamepadAxis::LeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return GamepadAxis::RightTrigger;
    default: return std::nullopt;
  }
}

void SdlInputSource::Handle(const SDL_Event& e, int width, int height) {
  const float h = static_cast<float>(height);
  // SDL's y runs down from the top and the engine's up from the bottom: in a window 720 high, y
  // 700 becomes 20.
  auto screen = [h](float x, float y) { return Vector2{x, h - y}; };
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (e.key.repeat != 0) return;  // held keys repeat in SDL; the engine reports one press
      if (auto code = KeyCodeFromSdl(e.key.keysym.sym)) pending_.push_back(InputEvent::Key(*code, e.type == SDL_KEYDOWN));
      return;
    case SDL_MOUSEMOTION:
      // SDL also makes mouse events out of touches. The finger events already drive the pointer in
      // Input, so taking these too would report one press through two layers.
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;
      pending_.push_back(InputEvent::PointerMove(screen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))));
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return;
      // SDL numbers the middle button 2 and the right one 3, while the engine has right as 1 and
      // middle as 2, so the number can't just be shifted.
      int button = e.button.button == SDL_BUTTON_LEFT    ? 0
                   : e.button.button == SDL_BUTTON_RIGHT ? 1
                   : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                          : -1;
      // Side buttons end here, before Input would log a warning for each of their events.
      if (button < 0) return;
      pending_.push_back(InputEvent::Pointer(button, e.type == SDL_MOUSEBUTTONDOWN,
                                             screen(static_cast<float>(e.button.x), static_cast<float>(e.button.y))));
      return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      auto kind = e.type == SDL_FINGERDOWN   ? InputEvent::Kind::TouchBegin
                  : e.type == SDL_FINGERUP ? InputEvent::Kind::TouchEnd
                                           : InputEvent::Kind::TouchMove;
      // Finger ids are 64-bit in SDL; the engine keeps them small and stable per finger.
      int id = static_cast<int>(e.tfinger.fingerId & 0x7fffffff);
      // Finger coordinates are fractions of the window and are scaled first: at 1280 by 720, (0.5,
      // 0.25) becomes (640, 180) and then (640, 540) after the flip. The mask on the id clears the
      // sign bit, which keeps it apart from the -1 that Input uses for no finger.
      pending_.push_back(InputEvent::Finger(kind, id, screen(e.tfinger.x * static_cast<float>(width), e.tfinger.y * h)));
      return;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (auto button = GamepadButtonFromSdl(e.cbutton.button)) {
        pending_.push_back(InputEvent::Gamepad(*button, e.type == SDL_CONTROLLERBUTTONDOWN));
      }
      return;
    case SDL_CONTROLLERAXISMOTION:
      if (auto axis = GamepadAxisFromSdl(e.caxis.axis)) {
        // SDL's axis values run from -32768 to 32767, so the lowest one divides to slightly below
        // -1 and is raised to -1.
        float value = std::max(-1.0f, static_cast<float>(e.caxis.value) / 32767.0f);
        // SDL's sticks point down for positive y; the engine's up is positive.
        if (*axis == GamepadAxis::LeftY || *axis == GamepadAxis::RightY) value = -value;
        pending_.push_back(InputEvent::Axis(*axis, value));
      }
      return;
    case SDL_WINDOWEVENT:
      // Key releases that happen while another window has the focus don't arrive here; without
      // this event those keys would stay held.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) pending_.push_back(InputEvent::LoseFocus());
      return;
    case SDL_TEXTINPUT: {
      // The text is NUL-terminated inside a fixed buffer; a missing terminator ends at the buffer.
      const char* text = e.text.text;
      std::size_t length = 0;
      while (length < sizeof(e.text.text) && text[length] != '\0') ++length;
      // Built with the measured length, so the string never reads past SDL's buffer.
      if (length > 0) pending_.push_back(InputEvent::Text(std::string(text, length)));
      return;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
#if SDL_VERSION_ATLEAST(2, 0, 18)
      // The precise fields carry the fractions of a step that touch pads and fine wheels report;
      // the integer fields hold whole steps only.
      Vector2 delta{e.wheel.preciseX, e.wheel.preciseY};
#else
      Vector2 delta{static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)};
#endif
      // "Natural" scrolling reports the wheel turned the other way; the engine wants the turn.
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) delta = delta * -1.0f;
      if (delta.x != 0.0f || delta.y != 0.0f) pending_.push_back(InputEvent::Scroll(delta));
      return;
    }
    default:
      return;
  }
}

void SdlInputSource::StartTextInput() {
  // SDL's text input belongs to its video subsystem, so without video, as in a headless run, the
  // call is skipped.
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_StartTextInput();
}

// Appends rather than replaces, because a ScriptedInputSource that follows this source has already
// put its own events in the list. Clearing the queue makes sure each event is delivered once.
void SdlInputSource::Poll(std::vector<InputEvent>& events) {
  events.insert(events.end(), pending_.begin(), pending_.end());
  pending_.clear();
}

}  // namespace engine
