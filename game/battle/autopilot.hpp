#pragma once
// AutoPilot: an input source that plays the battle like a player, for headless runs. Each
// frame, as the input module polls it, it reads the battle (the plane, the enemies on the
// board, the enemy bullets near the plane, the pickups) and moves the pointer in screen pixels.
//
// It presses once the plane takes input, where the press keeps the plane in place and lands on
// no button (a press the plane did not take is lifted and made again), and holds it for the
// rest of the battle, steering with drags (lifting a finger would slow the battle under the
// pause mask). It lifts only to tap: a tutorial step that holds the battle still (the tap
// answers it), and the skill button when the board is crowded, a charge is ready and nothing
// is about to hit.
//
// Steering looks ahead: every frame it lists what can hurt the plane (enemy and boss bullets
// with their velocities, laser beams and the columns a laser warning marks, the bodies of the
// enemies and the boss with the motion seen since the last frame), then tries goals: staying
// put, sixteen directions at three reaches, a few spots across the board, the spot it wants to
// be at and the goal it chose last. For each it moves the plane there at its speed and the
// hazards on their courses over the next kLookAhead seconds and scores how close each hazard
// comes, sooner counting more. The least danger wins; then open space (where the hazards will
// not gather over the next second and a half, off the walls and the bottom of the board, where
// a plane is cornered), then nearness to the wanted spot (under the nearest enemy, else at the
// nearest pickup, else the middle, at the cruising height), and the goal it held last.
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
  static constexpr int kSkillCrowd = 6;
  static constexpr int kSkillPeriodFrames = 600;
  // How far ahead the pilot looks, and in how many steps.
  static constexpr float kLookAhead = 0.8f;
  static constexpr int kLookSteps = 32;
  // The clearance it keeps between the plane's hit circle and a hazard's outline.
  static constexpr float kMargin = 0.04f;
  // Closer than this (beyond the margin) a hazard still weighs, less the farther it is.
  static constexpr float kComfort = 0.4f;
  // What keeping the last goal is worth against a new one, in the cost of a unit of distance.
  static constexpr float kHold = 0.5f;

  void Poll(std::vector<engine::InputEvent>& events) override;

  bool pressed() const { return pressed_; }
  int taps() const { return taps_; }
  // Where the pilot wants the plane, in world units, after the last poll.
  engine::Vector3 goal() const { return goal_; }

  // A box on the board: from loX to hiX, from loY to hiY.
  struct Box {
    float loX, hiX, loY, hiY;
  };

 private:
  struct Step {
    enum class Kind { Down, Up, Move } kind;
    engine::Vector2 at;
  };
  // Something that hurts on contact: its outline as a box (centre and half size), its velocity
  // in world units a second, and how much a contact costs.
  struct Hazard {
    engine::Vector2 centre;
    engine::Vector2 half;
    engine::Vector2 velocity;
    float weight;
    // Worked out once a frame (GatherHazards): the box the hazard sweeps over the look-ahead,
    // and where it stands at the crowd's three later times with the box outside of which none
    // of them crowds a spot.
    float sweptLoX, sweptHiX, sweptLoY, sweptHiY;
    float speed;  // the length of its velocity
    // For the courses, once a frame (ChooseGoal): the clearance from the plane now, which every
    // course starts with, the most the gap closes in a look step with the hazard alone and with
    // the plane moving too, and look steps per unit of gap for each (a little under).
    float clearNow, hazardStep, closing, stepsPerGap, stepsPerGapAtRest;
    engine::Vector2 later[3];
    float crowdLoX, crowdHiX, crowdLoY, crowdHiY;
  };
  // Where an object was seen last frame, by its instance id (sorted by id).
  struct Seen {
    std::int64_t id;
    engine::Vector2 at;
  };
  void Tap(engine::Vector2 at);
  // The velocity of `id` now at `at`, from where it was last seen (`fallback` when unseen);
  // records it for the next frame.
  engine::Vector2 Track(std::int64_t id, engine::Vector2 at, engine::Vector2 fallback);
  // Lists the hazards; `course` holds every course a goal can take (widened by what weighs),
  // `spots` every goal. What can reach neither weighs nothing and need not be listed.
  void GatherHazards(const Box& course, const Box& spots);
  // The spot the pilot wants the plane at, hazards aside.
  engine::Vector3 Wanted(engine::Vector3 plane) const;
  // The danger of heading from `from` to `to` at `speed` over the look-ahead; the count stops
  // early once it passes `enough`.
  float Danger(engine::Vector2 from, engine::Vector2 to, float speed, float radius, float enough) const;
  // How crowded with hazards the board is around `at`, a little later; the count stops early
  // once it passes `enough`.
  float Crowd(engine::Vector2 at, float enough) const;
  engine::Vector3 ChooseGoal(engine::Vector3 plane);

  std::deque<Step> script_;
  std::vector<Hazard> hazards_;
  // The hazards, in the same order, that some goal's course (`courseHazards_`) or some goal's
  // crowd (`spotHazards_`) can reach this frame; the others weigh nothing for any goal.
  // `hazards_` may leave out bullets that plainly reach neither.
  std::vector<Hazard> courseHazards_, spotHazards_;
  std::vector<Seen> seen_, seenNext_;
  float danger_ = 0.0f;  // the danger of the goal chosen last
  bool steering_ = false;  // goal_ holds a goal chosen earlier
  bool pressed_ = false;
  engine::Vector2 pointer_;
  engine::Vector3 goal_;
  std::int64_t frame_ = 0;
  std::int64_t lastSkillTap_ = -kSkillPeriodFrames;
  int taps_ = 0;
};

}  // namespace Game
