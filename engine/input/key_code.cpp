/*
 * Two stateless lookups: one gives the key code that a gamepad button presses, the other turns a
 * key code into a name for logs.
 */
#include "engine/input/key_code.hpp"

#include <string>

namespace engine {

// Spelled out case by case because the two numberings differ in order and the key codes skip 336
// and 337. With no default, a compiler that checks enum switches can report a button left out; a
// value outside the enum gives None.
KeyCode GamepadButtonKey(GamepadButton button) {
  switch (button) {
    case GamepadButton::A: return KeyCode::JoystickButton0;
    case GamepadButton::B: return KeyCode::JoystickButton1;
    case GamepadButton::X: return KeyCode::JoystickButton2;
    case GamepadButton::Y: return KeyCode::JoystickButton3;
    case GamepadButton::LeftShoulder: return KeyCode::JoystickButton4;
    case GamepadButton::RightShoulder: return KeyCode::JoystickButton5;
    case GamepadButton::LeftStick: return KeyCode::JoystickButton8;
    case GamepadButton::RightStick: return KeyCode::JoystickButton9;
    case GamepadButton::Start: return KeyCode::JoystickButton10;
    case GamepadButton::Back: return KeyCode::JoystickButton11;
    case GamepadButton::Guide: return KeyCode::JoystickButton12;
    case GamepadButton::DpadUp: return KeyCode::UpArrow;
    case GamepadButton::DpadDown: return KeyCode::DownArrow;
    case GamepadButton::DpadLeft: return KeyCode::LeftArrow;
    case GamepadButton::DpadRight: return KeyCode::RightArrow;
  }
  return KeyCode::None;
}

// Accepts any integer. Single named keys are matched first, then the contiguous ranges, whose
// names are computed from the offset to the range's first code.
std::string KeyName(int code) {
  switch (static_cast<KeyCode>(code)) {
    case KeyCode::None: return "None";
    case KeyCode::Backspace: return "Backspace";
    case KeyCode::Tab: return "Tab";
    case KeyCode::LineFeed: return "LineFeed";
    case KeyCode::Return: return "Return";
    case KeyCode::Pause: return "Pause";
    case KeyCode::Escape: return "Escape";
    case KeyCode::Space: return "Space";
    case KeyCode::Delete: return "Delete";
    case KeyCode::UpArrow: return "UpArrow";
    case KeyCode::DownArrow: return "DownArrow";
    case KeyCode::RightArrow: return "RightArrow";
    case KeyCode::LeftArrow: return "LeftArrow";
    case KeyCode::Home: return "Home";
    case KeyCode::End: return "End";
    case KeyCode::RightControl: return "RightControl";
    case KeyCode::LeftControl: return "LeftControl";
    case KeyCode::Menu: return "Menu";
    default: break;
  }
  // Letter codes are the lowercase ASCII values but print as capitals: 97 gives "A".
  if (code >= 'a' && code <= 'z') return std::string(1, static_cast<char>(code - 'a' + 'A'));
  if (code >= '0' && code <= '9') return "Alpha" + std::string(1, static_cast<char>(code));
  if (code >= ToInt(KeyCode::F1) && code <= ToInt(KeyCode::F12)) {
    // The first function key counts as 1, so 286 gives 286 - 282 + 1, "F5".
    return "F" + std::to_string(code - ToInt(KeyCode::F1) + 1);
  }
  if (code >= ToInt(KeyCode::Mouse0) && code <= ToInt(KeyCode::Mouse2)) {
    // Mouse and gamepad buttons count from 0: 325 gives "Mouse2", 331 gives "JoystickButton1".
    return "Mouse" + std::to_string(code - ToInt(KeyCode::Mouse0));
  }
  if (code >= ToInt(KeyCode::JoystickButton0) && code <= ToInt(KeyCode::JoystickButton19)) {
    return "JoystickButton" + std::to_string(code - ToInt(KeyCode::JoystickButton0));
  }
  // Also reached by tracked keys without a name above, such as Insert, which prints "Key(277)".
  return "Key(" + std::to_string(code) + ")";
}

}  // namespace engine
