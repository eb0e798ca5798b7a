#pragma once
// UIButtonOffset: moves its target by `hover` when the pointer enters and by `pressed` when it
// presses, from the rest position taken at the first activation, and back when it is released
// or leaves. The position tween writes, and the rest is, the anchored position of a target
// with a layout rectangle, else its local position. Disabled after its first activation, it puts the target's
// position tween at the rest position and disables it.

#include "engine/math/vector.hpp"
#include "ui/toolkit/tween/tween_position.hpp"
#include "ui/toolkit/tween/ui_button_tween.hpp"

namespace VelUI {

class UIButtonOffset : public UIButtonTween<TweenPosition, engine::Vector3> {
 public:
  engine::Vector3 hover{0.0f, 0.0f, 0.0f};
  engine::Vector3 pressed{2.0f, -2.0f, 0.0f};

  UIButtonOffset() : UIButtonTween(0.2f) {}

 protected:
  engine::Vector3 ReadRest(const engine::Transform& target) const override;
  engine::Vector3 Hovered() const override { return rest() + hover; }
  engine::Vector3 Pressed() const override { return rest() + pressed; }
};

}  // namespace VelUI
