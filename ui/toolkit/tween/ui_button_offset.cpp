#include "ui/toolkit/tween/ui_button_offset.hpp"

#include "ui/toolkit/tween/tween_position.hpp"

namespace VelUI {

void UIButtonOffset::TakeRest() {
  if (mStarted) return;
  mStarted = true;
  if (!tweenTarget) tweenTarget = transform();
  // The rest in the space the position tween writes: the anchored position of a layout
  // rectangle (its local position would put the target off by its anchors' offset), else the
  // local position.
  if (const auto* rt = dynamic_cast<const engine::RectTransform*>(tweenTarget.Get()))
    mPos = TweenPosition::V2toV3(rt->anchoredPosition());
  else
    mPos = tweenTarget->localPosition();
}

void UIButtonOffset::OnDisable() {
  if (!mStarted) return;
  engine::Transform* target = tweenTarget.Get();
  if (!target) return;
  if (TweenPosition* tween = target->GetComponent<TweenPosition>()) {
    tween->SetValue(mPos);
    tween->SetEnabled(false);
  }
}

void UIButtonOffset::TweenTo(engine::Vector3 position) {
  TakeRest();
  engine::Transform* target = tweenTarget.Get();
  if (!target) return;
  if (TweenPosition* tween = TweenPosition::Begin(target->gameObject(), duration, position, false))
    tween->easeType = EaseType::linear;
}

void UIButtonOffset::OnPointerEnter(engine::ui::PointerEventData&) { TweenTo(mPos + hover); }
void UIButtonOffset::OnPointerDown(engine::ui::PointerEventData&) { TweenTo(mPos + pressed); }
void UIButtonOffset::OnPointerClick(engine::ui::PointerEventData&) {}
void UIButtonOffset::OnPointerUp(engine::ui::PointerEventData&) { TweenTo(mPos); }
void UIButtonOffset::OnPointerExit(engine::ui::PointerEventData&) { TweenTo(mPos); }

}  // namespace VelUI
