#pragma once
// Rotator: turns its object about the vertical axis. Each frame its own clock `time` grows by
// the frame's game time and the rotation becomes a pure turn about y by the current yaw plus
// curve(time) x speed degrees (any tilt about x and z is reset). A frame in which game time
// stands still (a time scale of 0) leaves the rotation as it is.

#include "engine/core/engine.hpp"
#include "engine/math/animation_curve.hpp"

class Rotator : public engine::Behaviour {
 public:
  engine::AnimationCurve curve;
  float speed = 1.0f;
  float time = 0.0f;

 protected:
  void Update() override;
};
