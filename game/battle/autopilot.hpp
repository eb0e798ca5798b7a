#pragma once
// AutoPilot: an input source that plays the battle like a player, for headless runs. Each
// frame, as the input module polls it, it reads the battle (the plane, the enemies on the
// board, the enemy bullets near the plane, the pickups) and moves the pointer in screen pixels.
//
// It presses on the plane once the plane takes input and holds the press for the rest of the
// battle, steering with drags (lifting a finger would slow the battle under the pause mask).
// It lifts only to tap: a tutorial step that holds the battle still (the tap answers it), and
// the skill button when the board is crowded and a charge is ready. Steering: away from the
// nearest enemy bullet that comes down within reach, else under the nearest enemy, else towards
// the nearest pickup, else back to the middle, always at the plane's cruising height.
//
// It is deterministic: it draws no random number and decides only from what it reads, so one
// seed gives one battle.

#include <cstdint>
#include <deque>
#include <vector>

#include "engine/input/input.hpp"
#include "engine/math/vector.hpp"

namespace Game {

class AutoPilot final : public engine::InputSource {
 public:
  static constexpr float kCruiseY = -3.0f;
  static constexpr float kThreatRadius = 1.6f;
  static constexpr int kSkillCrowd = 6;
  static constexpr int kSkillPeriodFrames = 600;

  void Poll(std::vector<engine::InputEvent>& events) override;

  bool pressed() const { return pressed_; }
  int taps() const { return taps_; }
  // Where the pilot wants the plane, in world units, after the last poll.
  engine::Vector3 goal() const { return goal_; }

 private:
  struct Step {
    enum class Kind { Down, Up, Move } kind;
    engine::Vector2 at;
  };
  void Tap(engine::Vector2 at);
  engine::Vector3 ChooseGoal(engine::Vector3 plane) const;

  std::deque<Step> script_;
  bool pressed_ = false;
  engine::Vector2 pointer_;
  engine::Vector3 goal_;
  std::int64_t frame_ = 0;
  std::int64_t lastSkillTap_ = -kSkillPeriodFrames;
  int taps_ = 0;
};

}  // namespace Game
