#pragma once
// The engine's key numbering. Keyboard keys below 128 are their ASCII codes; the named keys,
// mouse buttons and gamepad buttons follow the numbering the game's key tables are written in
// (arrows 273 to 276, Home 278, Right Control 305, Menu 319, gamepad buttons from 330).

#include <string>

namespace engine {

enum class KeyCode : int {
  None = 0,
  Backspace = 8,
  Tab = 9,
  // Sent as the OK key by some remote controls.
  LineFeed = 10,
  Clear = 12,
  Return = 13,
  Pause = 19,
  Escape = 27,
  Space = 32,
  Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Delete = 127,
  UpArrow = 273,
  DownArrow = 274,
  RightArrow = 275,
  LeftArrow = 276,
  Insert = 277,
  Home = 278,
  End = 279,
  PageUp = 280,
  PageDown = 281,
  F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  RightShift = 303,
  LeftShift = 304,
  RightControl = 305,
  LeftControl = 306,
  RightAlt = 307,
  LeftAlt = 308,
  Menu = 319,
  Mouse0 = 323, Mouse1, Mouse2,
  JoystickButton0 = 330, JoystickButton1, JoystickButton2, JoystickButton3, JoystickButton4,
  JoystickButton5, JoystickButton6, JoystickButton7, JoystickButton8, JoystickButton9,
  JoystickButton10, JoystickButton11, JoystickButton12, JoystickButton13, JoystickButton14,
  JoystickButton15, JoystickButton16, JoystickButton17, JoystickButton18, JoystickButton19,
};

// Highest key code the engine tracks (exclusive).
inline constexpr int kKeyCodeLimit = 512;

constexpr int ToInt(KeyCode code) { return static_cast<int>(code); }

// Buttons of a standard gamepad (the layout of an Xbox-style controller).
enum class GamepadButton {
  A, B, X, Y,
  LeftShoulder, RightShoulder,
  Back,          // also "Select" or "View"
  Start,         // also "Menu"
  Guide,
  LeftStick, RightStick,
  DpadUp, DpadDown, DpadLeft, DpadRight,
};

// The key code a gamepad button presses. Face and shoulder buttons are the numbered gamepad
// keys: A 330 (OK), B 331 (back), X 332, Y 333, shoulders 334 and 335, stick clicks 338 and
// 339, Start 340, Back 341 (back), Guide 342. The d-pad presses the arrow keys, as a TV
// remote's does.
KeyCode GamepadButtonKey(GamepadButton button);

// Analog inputs of a gamepad; sticks run -1..1 (up and right positive), triggers 0..1.
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };

// A short English name for logs ("UpArrow", "JoystickButton1", "Key(400)").
std::string KeyName(int code);

}  // namespace engine
