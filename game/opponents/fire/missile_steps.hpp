#pragma once
// The slide, wait and dive of a missile (EnemyBullet_3, BossBullet_3), run on stamps by the
// frame's step of its bullet. Start(x, d): the slide starts (every 0.02 s, unless the bullet's
// local x is within 0.01 of x, local x becomes lerp(local x, x, 0.15), local y kept, z 0), the
// bullet moves (isWait false) and delayTime = d × 0.5; 1 s later it stops (isWait true), and a
// further delayTime seconds later it dives: Step reports that frame and the bullet sets its
// speed to −8 and moves again. The bullet's own fields isWait and delayTime are the state the
// bullet shows; the steps keep the rest.

#include <cstdint>

#include "engine/core/engine.hpp"
#include "game/opponents/fire/fire_timing.hpp"

namespace Game {

class MissileSteps {
 public:
  static constexpr float kDiveSpeed = -8.0f;

  // MoveBullet(targetPosX, delay) of the bullet on `t`.
  void Start(engine::Transform& t, float targetPosX, float delay, bool& isWait, float& delayTime);
  // The frame's step, after the bullet has moved; true in the frame the dive starts (isWait is
  // then false and the bullet sets its speed to kDiveSpeed).
  bool Step(engine::Transform& t, bool& isWait, float delayTime);
  // Nothing more runs (the bullet's life has ended).
  void Stop();

 private:
  enum class Phase { Idle, Drifting, Waiting, Done };
  void SlideOnce(engine::Transform& t);
  bool sliding_ = false;
  float slideX_ = 0.0f;
  FireStamp slideAt_;
  Phase phase_ = Phase::Idle;
  FireStamp phaseAt_;
};

}  // namespace Game
