#include "ui/toolkit/tween/tween_scale.hpp"

namespace VelUI {

void TweenScale::OnUpdate(float factor, bool) { SetValue(from * (1.0f - factor) + to * factor); }

TweenScale* TweenScale::Begin(engine::GameObject* object, float duration, engine::Vector3 scale) {
  TweenScale* comp = UITweener::Begin<TweenScale>(object, duration);
  if (!comp) return nullptr;
  comp->from = comp->value();
  comp->to = scale;
  if (!(duration > 0.0f)) {
    comp->Sample(1.0f, true);
    comp->SetEnabled(false);
  }
  return comp;
}

}  // namespace VelUI
