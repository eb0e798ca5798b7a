#pragma once
// TweenCanvasGroupAlpha: the alpha of the object's canvas group (its own, else the first among
// its children, else one is added).

#include "engine/core/object.hpp"
#include "engine/ui/canvas_group.hpp"
#include "ui/toolkit/tween/ui_tweener.hpp"

namespace VelUI {

class TweenCanvasGroupAlpha : public UITweener {
 public:
  float from = 1.0f;
  float to = 1.0f;

  float value();
  void SetValue(float alpha);

  void SetStartToCurrentValue() override { from = value(); }
  void SetEndToCurrentValue() override { to = value(); }

  static TweenCanvasGroupAlpha* Begin(engine::GameObject* object, float duration, float alpha);

 protected:
  void OnUpdate(float factor, bool isFinished) override;

 private:
  engine::ui::CanvasGroup* target();
  engine::Ref<engine::ui::CanvasGroup> group_;
};

}  // namespace VelUI
