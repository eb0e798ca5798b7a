#pragma once
// TweenText: a number that the object's own label shows rounded to `digits` decimals (halves
// to even) in its shortest form ("500", "2", "0.25"). The label is looked up at every write;
// without one "Text null" is logged.

#include <string>

#include "engine/core/object.hpp"
#include "engine/ui/text.hpp"
#include "ui/toolkit/tween/ui_tweener.hpp"

namespace VelUI {

class TweenText : public UITweener {
 public:
  float from = 0.0f;
  float to = 0.0f;
  // Decimals shown, limited to 0..15.
  int digits = 0;

  float value() const { return mValue; }
  void SetValue(float v);

  void SetStartToCurrentValue() override { from = value(); }
  void SetEndToCurrentValue() override { to = value(); }

  // The text shown for v with `digits` decimals.
  static std::string Format(float v, int digits);

  // Also sets the delay.
  static TweenText* Begin(engine::ui::Text* label, float duration, float delay, float from, float to);

 protected:
  void OnUpdate(float factor, bool isFinished) override;

 private:
  float mValue = 0.0f;
};

}  // namespace VelUI
