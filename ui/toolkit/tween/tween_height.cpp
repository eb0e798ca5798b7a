#include "ui/toolkit/tween/tween_height.hpp"

#include "ui/toolkit/tween/tween_size.hpp"

namespace VelUI {

engine::RectTransform* TweenHeight::target() const { return dynamic_cast<engine::RectTransform*>(transform()); }

int TweenHeight::value() {
  const engine::RectTransform* rt = target();
  return rt ? tween_detail::TruncateSaturated(rt->sizeDelta().y) : 0;
}

void TweenHeight::SetValue(int height) {
  engine::RectTransform* rt = target();
  if (!rt) return;
  engine::Vector2 size = rt->sizeDelta();
  size.y = static_cast<float>(height);
  rt->SetSizeDelta(size);
}

void TweenHeight::OnUpdate(float factor, bool) { SetValue(tween_detail::RoundToIntSaturated(tween_detail::Mix(from, to, factor))); }

TweenHeight* TweenHeight::Begin(engine::RectTransform* rectangle, float duration, int height) {
  if (!rectangle) return nullptr;
  TweenHeight* comp = UITweener::Begin<TweenHeight>(rectangle->gameObject(), duration);
  comp->from = comp->value();
  comp->to = height;
  if (!(duration > 0.0f)) {
    comp->Sample(1.0f, true);
    comp->SetEnabled(false);
  }
  return comp;
}

}  // namespace VelUI
