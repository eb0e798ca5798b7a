#pragma once
// LightCurves: after each enabling, drives the intensity of the light on its object along
// `LightCurve` stretched over `GraphScaleX` seconds of game time and scaled by `GraphScaleY`;
// afterwards the intensity stays until the next enabling. A curve without keys, a length not
// above 0, or no light changes nothing.

#include "engine/core/engine.hpp"
#include "engine/math/animation_curve.hpp"
#include "engine/render/light.hpp"

class LightCurves : public engine::Behaviour {
 public:
  engine::AnimationCurve LightCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
  float GraphScaleX = 1.0f;  // seconds the curve lasts
  float GraphScaleY = 1.0f;  // intensity factor

  double startTime() const { return startTime_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  double startTime_ = 0.0;
  engine::Ref<engine::Light> lightSource_;
};
