#pragma once
// TweenAlpha: the alpha of the object's own graphic, else of the first one among its children.

#include "engine/core/object.hpp"
#include "engine/ui/graphic.hpp"
#include "ui/toolkit/tween/ui_tweener.hpp"

namespace VelUI {

class TweenAlpha : public UITweener {
 public:
  float from = 1.0f;
  float to = 1.0f;
  // An alpha of 0 or below disables the graphic; one above 0 enables it again.
  bool AutoDisableByAlpha = true;

  // The graphic's alpha (1 without one); writing keeps its red, green and blue.
  float value();
  void SetValue(float alpha);

  void SetStartToCurrentValue() override { from = value(); }
  void SetEndToCurrentValue() override { to = value(); }

  static TweenAlpha* Begin(engine::GameObject* object, float duration, float alpha);

 protected:
  void OnUpdate(float factor, bool isFinished) override;

 private:
  engine::ui::Graphic* target();
  engine::Ref<engine::ui::Graphic> graphic_;
  bool cached_ = false;
};

}  // namespace VelUI
