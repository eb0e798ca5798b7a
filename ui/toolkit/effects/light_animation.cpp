/*
 * Samples the curve before advancing the clock, so a clock at 0 shows the curve's value at time 0.
 */
#include "ui/toolkit/effects/light_animation.hpp"

#include "engine/render/light.hpp"

void LightAnimation::Update() {
  auto* light = GetComponent<engine::Light>();
  if (!light || lightIntenseCurve.Length() == 0) return;
  const float last = lightIntenseCurve[lightIntenseCurve.Length() - 1].time;
  // With a last key at 1.0, a clock of 0.98 plus a 0.05 s frame gives 1.03, which ends the pass
  // without another sample.
  if (lightIntenseAnimTime <= last) {
    light->SetIntensity(lightIntenseCurve.Evaluate(lightIntenseAnimTime));
    lightIntenseAnimTime += engine::Time::deltaTime();
  } else if (m_LoopAnimation) {
    light->SetIntensity(m_DefaultIntensity);
    lightIntenseAnimTime = 0.0f;
  } else if (disableOnAnimEnd) {
    light->SetEnabled(false);
  }
}
