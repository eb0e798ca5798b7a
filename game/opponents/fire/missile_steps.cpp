/*
 * Runs a missile's slide and its drift, wait and dive phases side by side on separate stamps, so
 * neither holds up the other.
 */
#include "game/opponents/fire/missile_steps.hpp"

#include <cmath>

namespace Game {

void MissileSteps::Start(engine::Transform& t, float targetPosX, float delay, bool& isWait, float& delayTime) {
  slideX_ = targetPosX;
  sliding_ = true;
  SlideOnce(t);
  isWait = false;
  delayTime = delay * 0.5f;
  phase_ = Phase::Drifting;
  phaseAt_.Set();
}

void MissileSteps::SlideOnce(engine::Transform& t) {
  engine::Vector3 local = t.localPosition();
  if (std::fabs(local.x - slideX_) <= 0.01f) {
    sliding_ = false;
    return;
  }
  // Each step closes 15% of the gap: from 0 towards 2.5, x becomes 0.375, then about 0.694.
  local.x = local.x + (slideX_ - local.x) * 0.15f;
  local.z = 0.0f;
  t.SetLocalPosition(local);
  slideAt_.Set();
}

bool MissileSteps::Step(engine::Transform& t, bool& isWait, float delayTime) {
  if (sliding_ && slideAt_.Due(0.02)) SlideOnce(t);
  if (phase_ == Phase::Drifting && phaseAt_.Due(1.0)) {
    isWait = true;
    phase_ = Phase::Waiting;
    phaseAt_.Set();
  }
  // Tested right after the stop, so a delayTime of 0 stops and dives in one call.
  if (phase_ == Phase::Waiting && (delayTime <= 0.0f || phaseAt_.Due(delayTime))) {
    isWait = false;
    phase_ = Phase::Done;
    return true;
  }
  return false;
}

void MissileSteps::Stop() {
  sliding_ = false;
  phase_ = Phase::Idle;
}

}  // namespace Game
