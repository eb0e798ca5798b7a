/*
 * Reads the current yaw back from the transform each frame, so yaw set elsewhere is built upon.
 */
#include "ui/toolkit/effects/rotator.hpp"

void Rotator::Update() {
  const float dt = engine::Time::deltaTime();
  if (dt == 0.0f) return;
  time += dt;
  engine::Transform* t = transform();
  const float yaw = t->eulerAngles().y + curve.Evaluate(time) * speed;
  t->SetRotation(engine::Quaternion::Euler(0.0f, yaw, 0.0f));
}
