#pragma once
// The unscaled clock of the UI: it runs on while the game is paused by a time scale of 0.

#include "engine/core/time.hpp"

namespace VelUI {

class RealTime {
 public:
  // Seconds of unscaled time since the application started.
  static float time() { return static_cast<float>(engine::Time::unscaledTime()); }
  // The unscaled length of the last frame.
  static float deltaTime() { return engine::Time::unscaledDeltaTime(); }
};

}  // namespace VelUI
