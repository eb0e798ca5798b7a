#pragma once
// UIButtonTween: what the button feedbacks share. The rest value is taken from the target (the
// own object's transform when none) at the first activation (Start, or an earlier pointer
// event); the pointer's enter tweens the target linearly over `duration` to the hover value,
// its press to the pressed value, its release and its leaving back to the rest. Disabled after
// the first activation, it puts the target's tween of that kind at the rest and disables it.
// A feedback names its tween, how it reads the rest and what hover and pressed mean.

#include "engine/core/object.hpp"
#include "engine/ui/event_data.hpp"
#include "ui/toolkit/tween/ui_tweener.hpp"

namespace VelUI {

template <typename Tween, typename Value>
class UIButtonTween : public engine::Behaviour,
                      public engine::ui::IPointerEnterHandler,
                      public engine::ui::IPointerDownHandler,
                      public engine::ui::IPointerClickHandler,
                      public engine::ui::IPointerUpHandler,
                      public engine::ui::IPointerExitHandler {
 public:
  engine::Ref<engine::Transform> tweenTarget;
  float duration;

  void Start() override { TakeRest(); }
  void OnDisable() override {
    if (!mStarted) return;
    engine::Transform* target = tweenTarget.Get();
    if (!target) return;
    if (Tween* tween = target->GetComponent<Tween>()) {
      tween->SetValue(mRest);
      tween->SetEnabled(false);
    }
  }

  void OnPointerEnter(engine::ui::PointerEventData&) override { TweenTo(Hovered()); }
  void OnPointerDown(engine::ui::PointerEventData&) override { TweenTo(Pressed()); }
  void OnPointerClick(engine::ui::PointerEventData&) override {}
  void OnPointerUp(engine::ui::PointerEventData&) override { TweenTo(mRest); }
  void OnPointerExit(engine::ui::PointerEventData&) override { TweenTo(mRest); }

 protected:
  explicit UIButtonTween(float duration) : duration(duration) {}
  // The target's value at rest.
  virtual Value ReadRest(const engine::Transform& target) const = 0;
  // The values to tween to on the pointer's enter and press (read before the rest is taken).
  virtual Value Hovered() const = 0;
  virtual Value Pressed() const = 0;
  const Value& rest() const { return mRest; }

 private:
  void TakeRest() {
    if (mStarted) return;
    mStarted = true;
    if (!tweenTarget) tweenTarget = transform();
    mRest = ReadRest(*tweenTarget);
  }
  void TweenTo(Value value) {
    TakeRest();
    engine::Transform* target = tweenTarget.Get();
    if (!target) return;
    if (Tween* tween = Tween::Begin(target->gameObject(), duration, value)) tween->easeType = EaseType::linear;
  }

  bool mStarted = false;
  Value mRest{};
};

}  // namespace VelUI
