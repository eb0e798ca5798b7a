#pragma once
// UIButtonScale: scales its target when the pointer enters (to `hover`) and presses (to
// `pressed`), and back to the rest scale when it is released or leaves. The scales are
// absolute, not factors of the rest scale, which is taken at the first activation: (1, 1, 1)
// with originOne, else the target's local scale. Disabled after that, it puts the target's
// scale tween at the rest scale and disables it.

#include "engine/math/vector.hpp"
#include "ui/toolkit/tween/tween_scale.hpp"
#include "ui/toolkit/tween/ui_button_tween.hpp"

namespace VelUI {

class UIButtonScale : public UIButtonTween<TweenScale, engine::Vector3> {
 public:
  engine::Vector3 hover{1.0f, 1.0f, 1.0f};
  engine::Vector3 pressed{0.95f, 0.95f, 0.95f};
  bool originOne = false;

  UIButtonScale() : UIButtonTween(0.1f) {}

 protected:
  engine::Vector3 ReadRest(const engine::Transform& target) const override {
    return originOne ? engine::Vector3{1.0f, 1.0f, 1.0f} : target.localScale();
  }
  engine::Vector3 Hovered() const override { return hover; }
  engine::Vector3 Pressed() const override { return pressed; }
};

}  // namespace VelUI
