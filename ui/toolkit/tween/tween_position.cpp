#include "ui/toolkit/tween/tween_position.hpp"

namespace VelUI {

engine::RectTransform* TweenPosition::rect() {
  // Looked up again only when the object's transform was replaced (by a layout rectangle).
  engine::Transform* own = transform();
  if (!cached_ || seen_.Get() != own) {
    auto* rt = dynamic_cast<engine::RectTransform*>(own);
    if (!cached_ && !rt) notUGUI = true;
    cached_ = true;
    seen_ = own;
    rect_ = rt;
  }
  return rect_.Get();
}

void TweenPosition::Awake() { rect(); }

engine::Vector3 TweenPosition::value() {
  engine::RectTransform* rt = rect();
  if (worldSpace) return transform()->position();
  if (notUGUI || !rt) return transform()->localPosition();
  return V2toV3(rt->anchoredPosition());
}

void TweenPosition::SetValue(engine::Vector3 position) {
  engine::RectTransform* rt = rect();
  if (worldSpace)
    transform()->SetPosition(position);
  else if (notUGUI || !rt)
    transform()->SetLocalPosition(position);
  else
    rt->SetAnchoredPosition(V3toV2(position));
}

void TweenPosition::OnUpdate(float factor, bool) { SetValue(from * (1.0f - factor) + to * factor); }

TweenPosition* TweenPosition::Begin(engine::GameObject* object, float duration, engine::Vector3 position, bool isWorldSpace) {
  TweenPosition* comp = UITweener::Begin<TweenPosition>(object, duration);
  if (!comp) return nullptr;
  comp->from = comp->value();
  comp->to = position;
  comp->worldSpace = isWorldSpace;
  if (!(duration > 0.0f)) {
    comp->Sample(1.0f, true);
    comp->SetEnabled(false);
  }
  return comp;
}

}  // namespace VelUI
