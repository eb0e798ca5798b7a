#include "ui/toolkit/tween/ui_button_rotation.hpp"

#include "ui/toolkit/tween/tween_rotation.hpp"

namespace VelUI {

void UIButtonRotation::TakeRest() {
  if (mStarted) return;
  mStarted = true;
  if (!tweenTarget) tweenTarget = transform();
  mRot = tweenTarget->localRotation();
}

void UIButtonRotation::OnDisable() {
  if (!mStarted) return;
  engine::Transform* target = tweenTarget.Get();
  if (!target) return;
  if (TweenRotation* tween = target->GetComponent<TweenRotation>()) {
    tween->SetValue(mRot);
    tween->SetEnabled(false);
  }
}

void UIButtonRotation::TweenTo(engine::Quaternion rotation) {
  TakeRest();
  engine::Transform* target = tweenTarget.Get();
  if (!target) return;
  if (TweenRotation* tween = TweenRotation::Begin(target->gameObject(), duration, rotation, false))
    tween->easeType = EaseType::linear;
}

void UIButtonRotation::OnPointerEnter(engine::ui::PointerEventData&) { TweenTo(mRot * engine::Quaternion::Euler(hover)); }
void UIButtonRotation::OnPointerDown(engine::ui::PointerEventData&) { TweenTo(mRot * engine::Quaternion::Euler(pressed)); }
void UIButtonRotation::OnPointerClick(engine::ui::PointerEventData&) {}
void UIButtonRotation::OnPointerUp(engine::ui::PointerEventData&) { TweenTo(mRot); }
void UIButtonRotation::OnPointerExit(engine::ui::PointerEventData&) { TweenTo(mRot); }

}  // namespace VelUI
