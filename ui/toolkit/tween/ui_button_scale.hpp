#pragma once
// UIButtonScale: scales its target when the pointer enters (to `hover`) and presses (to
// `pressed`), and back to the rest scale when it is released or leaves. The scales are
// absolute, not factors of the rest scale, which is taken at the first activation: (1, 1, 1)
// with originOne, else the target's local scale. Disabled after that, it puts the target's
// scale tween at the rest scale and disables it.

#include "engine/core/object.hpp"
#include "engine/math/vector.hpp"
#include "engine/ui/event_data.hpp"
#include "ui/toolkit/tween/ui_tweener.hpp"

namespace VelUI {

class UIButtonScale : public engine::Behaviour,
                      public engine::ui::IPointerEnterHandler,
                      public engine::ui::IPointerDownHandler,
                      public engine::ui::IPointerClickHandler,
                      public engine::ui::IPointerUpHandler,
                      public engine::ui::IPointerExitHandler {
 public:
  // The own object's transform when none.
  engine::Ref<engine::Transform> tweenTarget;
  engine::Vector3 hover{1.0f, 1.0f, 1.0f};
  engine::Vector3 pressed{0.95f, 0.95f, 0.95f};
  float duration = 0.1f;
  bool originOne = false;

  void Start() override { TakeRest(); }
  void OnDisable() override;

  void OnPointerEnter(engine::ui::PointerEventData& data) override;
  void OnPointerDown(engine::ui::PointerEventData& data) override;
  void OnPointerClick(engine::ui::PointerEventData& data) override;
  void OnPointerUp(engine::ui::PointerEventData& data) override;
  void OnPointerExit(engine::ui::PointerEventData& data) override;

 private:
  void TakeRest();
  void TweenTo(engine::Vector3 scale);
  bool mStarted = false;
  engine::Vector3 mScale;
};

}  // namespace VelUI
