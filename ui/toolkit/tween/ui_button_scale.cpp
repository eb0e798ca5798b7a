#include "ui/toolkit/tween/ui_button_scale.hpp"

#include "ui/toolkit/tween/tween_scale.hpp"

namespace VelUI {

void UIButtonScale::TakeRest() {
  if (mStarted) return;
  mStarted = true;
  if (!tweenTarget) tweenTarget = transform();
  mScale = originOne ? engine::Vector3{1.0f, 1.0f, 1.0f} : tweenTarget->localScale();
}

void UIButtonScale::OnDisable() {
  if (!mStarted) return;
  engine::Transform* target = tweenTarget.Get();
  if (!target) return;
  if (TweenScale* tween = target->GetComponent<TweenScale>()) {
    tween->SetValue(mScale);
    tween->SetEnabled(false);
  }
}

void UIButtonScale::TweenTo(engine::Vector3 scale) {
  TakeRest();
  engine::Transform* target = tweenTarget.Get();
  if (!target) return;
  if (TweenScale* tween = TweenScale::Begin(target->gameObject(), duration, scale)) tween->easeType = EaseType::linear;
}

void UIButtonScale::OnPointerEnter(engine::ui::PointerEventData&) { TweenTo(hover); }
void UIButtonScale::OnPointerDown(engine::ui::PointerEventData&) { TweenTo(pressed); }
void UIButtonScale::OnPointerClick(engine::ui::PointerEventData&) {}
void UIButtonScale::OnPointerUp(engine::ui::PointerEventData&) { TweenTo(mScale); }
void UIButtonScale::OnPointerExit(engine::ui::PointerEventData&) { TweenTo(mScale); }

}  // namespace VelUI
