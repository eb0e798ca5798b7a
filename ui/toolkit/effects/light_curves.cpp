/*
 * Derives the curve position from a stamp taken in OnEnable, so no frame times are summed.
 */
#include "ui/toolkit/effects/light_curves.hpp"

void LightCurves::Awake() { lightSource_ = GetComponent<engine::Light>(); }

void LightCurves::OnEnable() { startTime_ = engine::Time::time(); }

void LightCurves::Update() {
  engine::Light* light = lightSource_.Get();
  // The negated comparison also rejects a NaN length and keeps the division below away from zero.
  if (!light || LightCurve.Length() == 0 || !(GraphScaleX > 0.0f)) return;
  const float t = static_cast<float>(engine::Time::time() - startTime_);
  if (t <= GraphScaleX) light->SetIntensity(LightCurve.Evaluate(static_cast<float>(t / GraphScaleX)) * GraphScaleY);
}
