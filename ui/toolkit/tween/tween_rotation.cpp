#include "ui/toolkit/tween/tween_rotation.hpp"

#include "engine/math/mathf.hpp"

namespace VelUI {

engine::Quaternion TweenRotation::value() const { return worldSpace ? transform()->rotation() : transform()->localRotation(); }

void TweenRotation::SetValue(engine::Quaternion rotation) {
  if (worldSpace)
    transform()->SetRotation(rotation);
  else
    transform()->SetLocalRotation(rotation);
}

void TweenRotation::OnUpdate(float factor, bool) {
  using engine::Mathf::Lerp;
  SetValue(engine::Quaternion::Euler(Lerp(from.x, to.x, factor), Lerp(from.y, to.y, factor), Lerp(from.z, to.z, factor)));
}

TweenRotation* TweenRotation::Begin(engine::GameObject* object, float duration, engine::Quaternion rotation, bool isWorldSpace) {
  TweenRotation* comp = UITweener::Begin<TweenRotation>(object, duration);
  if (!comp) return nullptr;
  comp->from = comp->value().EulerAngles();
  comp->to = rotation.EulerAngles();
  comp->worldSpace = isWorldSpace;
  if (!(duration > 0.0f)) {
    comp->Sample(1.0f, true);
    comp->SetEnabled(false);
  }
  return comp;
}

}  // namespace VelUI
