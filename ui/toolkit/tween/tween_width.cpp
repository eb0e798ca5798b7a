#include "ui/toolkit/tween/tween_width.hpp"

#include "ui/toolkit/tween/tween_size.hpp"

namespace VelUI {

engine::RectTransform* TweenWidth::target() const { return dynamic_cast<engine::RectTransform*>(transform()); }

int TweenWidth::value() {
  const engine::RectTransform* rt = target();
  return rt ? tween_detail::TruncateSaturated(rt->sizeDelta().x) : 0;
}

void TweenWidth::SetValue(int width) {
  engine::RectTransform* rt = target();
  if (!rt) return;
  engine::Vector2 size = rt->sizeDelta();
  size.x = static_cast<float>(width);
  rt->SetSizeDelta(size);
}

void TweenWidth::OnUpdate(float factor, bool) { SetValue(tween_detail::RoundToIntSaturated(tween_detail::Mix(from, to, factor))); }

TweenWidth* TweenWidth::Begin(engine::RectTransform* rectangle, float duration, int width) {
  if (!rectangle) return nullptr;
  TweenWidth* comp = UITweener::Begin<TweenWidth>(rectangle->gameObject(), duration);
  comp->from = comp->value();
  comp->to = width;
  if (!(duration > 0.0f)) {
    comp->Sample(1.0f, true);
    comp->SetEnabled(false);
  }
  return comp;
}

}  // namespace VelUI
