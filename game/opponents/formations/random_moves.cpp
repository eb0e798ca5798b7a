/*
 * Moves objects a little each frame toward a randomly drawn target and draws a new one on arrival
 * or after a set time. Both movers start in a state that makes their first Update draw a target
 * instead of moving.
 */
#include "game/opponents/formations/random_moves.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Game {

void UIRandomMove::Start() {
  originPos = startPos = destination = transform()->localPosition();
}

engine::Vector3 UIRandomMove::RandomDestination() const {
  const int degrees = engine::Random::Range(0, 360);
  const float a = static_cast<float>(degrees) * std::numbers::pi_v<float> / 180.0f;
  return {originPos.x + Radius * std::sin(a), originPos.y + Radius * std::cos(a), originPos.z};
}

void UIRandomMove::Update() {
  const engine::Vector3 here = transform()->localPosition();
  // Start sets destination to the current position, so with a positive offset this holds on the
  // first frame.
  if ((here - destination).Magnitude() < offset) {
    startPos = here;
    destination = RandomDestination();
    distance = (destination - startPos).Magnitude();
    Timer = 0.0f;
    return;
  }
  Timer += engine::Time::deltaTime();
  const float span = Speed > 0.0f ? distance / Speed : 0.0f;
  // A distance of 1 at Speed 0.5 takes 2 s. A zero span gives t = 1, a jump straight to the
  // destination, and avoids dividing by zero.
  const float t = span > 0.0f ? std::clamp(Timer / span, 0.0f, 1.0f) : 1.0f;
  transform()->SetLocalPosition(startPos + (destination - startPos) * t);
}

void ItemRandomMove::Update() {
  if (Timer >= MoveTime) {
    const float x = std::clamp(destination.x + engine::Random::Range(-0.2f, 0.2f), -4.0f, 4.0f);
    destination = {x, -8.0f, 0.0f};
    Timer = 0.0f;
    return;
  }
  Timer += engine::Time::deltaTime();
  const engine::Vector3 at = transform()->position();
  const engine::Vector3 to = destination - at;
  const float d = to.Magnitude();
  const float step = 2.0f * engine::Time::deltaTime();
  // The last step lands exactly on the target instead of overshooting it.
  transform()->SetPosition(d <= step || d == 0.0f ? destination : at + to * (step / d));
}

}  // namespace Game
