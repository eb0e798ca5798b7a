#pragma once
// The input source of the SDL window: the window's event loop hands every SDL event to Handle,
// and Input::Update reads what was gathered. Keys map onto the engine's key codes (the Android
// back key and Escape both give Escape), mouse buttons 1, 3 and 2 give buttons 0, 1 and 2,
// fingers give touches (SDL's mouse events made from touches are dropped, the touches drive the
// pointer already), game controllers give gamepad buttons and axes, and a lost window focus
// lets go of everything. Screen positions are turned to the engine's bottom-left origin. Typed
// text (SDL's text input events, once StartTextInput ran) and the mouse wheel pass on as they are.

#include <optional>
#include <vector>

#include <SDL.h>

#include "engine/input/input.hpp"

namespace engine {

// The engine key code of an SDL key; none for keys the engine does not know.
std::optional<int> KeyCodeFromSdl(SDL_Keycode key);
std::optional<GamepadButton> GamepadButtonFromSdl(int controllerButton);
std::optional<GamepadAxis> GamepadAxisFromSdl(int controllerAxis);

class SdlInputSource final : public InputSource {
 public:
  // windowWidth and windowHeight: the window's size in pixels, for the y flip and for touches
  // (which SDL gives in fractions of the window).
  void Handle(const SDL_Event& event, int windowWidth, int windowHeight);
  // Asks SDL for text input events (the window calls it once its video is up; without video it
  // does nothing).
  void StartTextInput();
  void Poll(std::vector<InputEvent>& events) override;

 private:
  std::vector<InputEvent> pending_;
};

}  // namespace engine
