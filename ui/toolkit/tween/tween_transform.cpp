#include "ui/toolkit/tween/tween_transform.hpp"

namespace VelUI {

void TweenTransform::OnUpdate(float factor, bool isFinished) {
  engine::Transform* end = to.Get();
  if (!end) return;
  engine::Transform* self = transform();
  if (!recorded_) {
    recorded_ = true;
    mPos = self->position();
    mRot = self->rotation();
    mScale = self->localScale();
  }
  if (engine::Transform* start = from.Get()) {
    self->SetPosition(start->position() * (1.0f - factor) + end->position() * factor);
    self->SetLocalScale(start->localScale() * (1.0f - factor) + end->localScale() * factor);
    self->SetRotation(engine::Quaternion::Slerp(start->rotation(), end->rotation(), factor));
  } else {
    self->SetPosition(mPos * (1.0f - factor) + end->position() * factor);
    self->SetLocalScale(mScale * (1.0f - factor) + end->localScale() * factor);
    self->SetRotation(engine::Quaternion::Slerp(mRot, end->rotation(), factor));
  }
  if (parentWhenFinished && isFinished) self->SetParent(end, true);
}

TweenTransform* TweenTransform::Begin(engine::GameObject* object, float duration, engine::Transform* to) {
  return Begin(object, duration, nullptr, to);
}

TweenTransform* TweenTransform::Begin(engine::GameObject* object, float duration, engine::Transform* from, engine::Transform* to) {
  TweenTransform* comp = UITweener::Begin<TweenTransform>(object, duration);
  if (!comp) return nullptr;
  comp->from = from;
  comp->to = to;
  if (!(duration > 0.0f)) {
    comp->Sample(1.0f, true);
    comp->SetEnabled(false);
  }
  return comp;
}

}  // namespace VelUI
