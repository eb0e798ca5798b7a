#pragma once
// LightAnimation: drives the intensity of the light on its object along a curve in game time;
// past the curve's last key it starts again from `m_DefaultIntensity` when looping, else
// switches the light off when `disableOnAnimEnd`. A curve without keys, or no light, changes
// nothing.

#include "engine/core/engine.hpp"
#include "engine/math/animation_curve.hpp"

class LightAnimation : public engine::Behaviour {
 public:
  engine::AnimationCurve lightIntenseCurve;
  float m_DefaultIntensity = 1.0f;
  bool disableOnAnimEnd = false;
  bool m_LoopAnimation = false;
  float lightIntenseAnimTime = 0.0f;  // seconds into the curve

 protected:
  void Update() override;
};
