#pragma once
// UIButtonRotation: turns its target by `hover` when the pointer enters and by `pressed` when
// it presses (Euler degrees, after the rest rotation: the target's local rotation at the first
// activation), and back when it is released or leaves. Disabled after its first activation,
// it puts the target's rotation tween at the rest rotation and disables it.

#include "engine/core/object.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector.hpp"
#include "engine/ui/event_data.hpp"
#include "ui/toolkit/tween/ui_tweener.hpp"

namespace VelUI {

class UIButtonRotation : public engine::Behaviour,
                         public engine::ui::IPointerEnterHandler,
                         public engine::ui::IPointerDownHandler,
                         public engine::ui::IPointerClickHandler,
                         public engine::ui::IPointerUpHandler,
                         public engine::ui::IPointerExitHandler {
 public:
  engine::Ref<engine::Transform> tweenTarget;
  engine::Vector3 hover{0.0f, 0.0f, 0.0f};
  engine::Vector3 pressed{0.0f, 0.0f, 0.0f};
  float duration = 0.2f;

  void Start() override { TakeRest(); }
  void OnDisable() override;

  void OnPointerEnter(engine::ui::PointerEventData& data) override;
  void OnPointerDown(engine::ui::PointerEventData& data) override;
  void OnPointerClick(engine::ui::PointerEventData& data) override;
  void OnPointerUp(engine::ui::PointerEventData& data) override;
  void OnPointerExit(engine::ui::PointerEventData& data) override;

 private:
  void TakeRest();
  void TweenTo(engine::Quaternion rotation);
  bool mStarted = false;
  engine::Quaternion mRot;
};

}  // namespace VelUI
