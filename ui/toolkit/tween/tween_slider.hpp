#pragma once
// TweenSlider: a value that the object's own slider shows without its whole part: above 1
// (at 1 and above with NeedCarry, so a full bar shows empty) the slider shows v - floor(v).
// The slider is looked up at every write; without one "Slider null" is logged.

#include "engine/core/object.hpp"
#include "engine/ui/slider.hpp"
#include "ui/toolkit/tween/ui_tweener.hpp"

namespace VelUI {

class TweenSlider : public UITweener {
 public:
  float from = 0.0f;
  float to = 0.0f;
  bool NeedCarry = false;

  // The tween's value (not the slider's, which drops the whole part).
  float value() const { return mValue; }
  void SetValue(float v);

  void SetStartToCurrentValue() override { from = value(); }
  void SetEndToCurrentValue() override { to = value(); }

  // Also sets the delay.
  static TweenSlider* Begin(engine::ui::Slider* slider, float duration, float delay, float from, float to);

 protected:
  void OnUpdate(float factor, bool isFinished) override;

 private:
  float mValue = 0.0f;
};

}  // namespace VelUI
