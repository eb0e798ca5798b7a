#pragma once
// UIButtonRotation: turns its target by `hover` when the pointer enters and by `pressed` when
// it presses (Euler degrees, after the rest rotation: the target's local rotation at the first
// activation), and back when it is released or leaves. Disabled after its first activation,
// it puts the target's rotation tween at the rest rotation and disables it.

#include "engine/math/quaternion.hpp"
#include "engine/math/vector.hpp"
#include "ui/toolkit/tween/tween_rotation.hpp"
#include "ui/toolkit/tween/ui_button_tween.hpp"

namespace VelUI {

class UIButtonRotation : public UIButtonTween<TweenRotation, engine::Quaternion> {
 public:
  engine::Vector3 hover{0.0f, 0.0f, 0.0f};
  engine::Vector3 pressed{0.0f, 0.0f, 0.0f};

  UIButtonRotation() : UIButtonTween(0.2f) {}

 protected:
  engine::Quaternion ReadRest(const engine::Transform& target) const override { return target.localRotation(); }
  engine::Quaternion Hovered() const override { return rest() * engine::Quaternion::Euler(hover); }
  engine::Quaternion Pressed() const override { return rest() * engine::Quaternion::Euler(pressed); }
};

}  // namespace VelUI
