#pragma once
// Waits of game time kept as stamps, for the guns and bullets of enemies and bosses: a wait of d
// seconds begun in one frame ends in the first later frame whose game time has moved d on (with
// the engine's own slack on waits), as the engine's waits do. A pooled bullet or a gun's run
// keeps only stamps, so nothing of an old life reaches the next one.

#include <cstdint>

#include "engine/core/engine.hpp"

namespace Game {

// The engine's own slack on waits of game time.
inline constexpr double kFireTimeSlack = 1e-9;

// Whether a wait of `seconds` begun at game time `since` in frame `sinceFrame` has ended.
inline bool FireDue(double since, std::int64_t sinceFrame, double seconds) {
  return engine::Time::frameCount() > sinceFrame && engine::Time::time() - since + kFireTimeSlack >= seconds;
}

// A wait's start: game time and frame.
struct FireStamp {
  double at = 0.0;
  std::int64_t frame = 0;

  void Set() {
    at = engine::Time::time();
    frame = engine::Time::frameCount();
  }
  bool Due(double seconds) const { return FireDue(at, frame, seconds); }
};

}  // namespace Game
