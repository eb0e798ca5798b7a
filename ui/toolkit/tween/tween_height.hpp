#pragma once
// TweenHeight: the height of the object's layout rectangle (the vertical component of its size;
// the horizontal one is kept), in whole units rounded to the nearest (halves to even) and
// saturating at the int range. An object without a layout rectangle is left alone.

#include "engine/core/object.hpp"
#include "engine/core/rect_transform.hpp"
#include "ui/toolkit/tween/ui_tweener.hpp"

namespace VelUI {

class TweenHeight : public UITweener {
 public:
  int from = 100;
  int to = 100;

  // The current height, truncated (0 without a layout rectangle).
  int value();
  void SetValue(int height);

  void SetStartToCurrentValue() override { from = value(); }
  void SetEndToCurrentValue() override { to = value(); }
  void SetCurrentValueToStart() { SetValue(from); }
  void SetCurrentValueToEnd() { SetValue(to); }

  static TweenHeight* Begin(engine::RectTransform* rectangle, float duration, int height);

 protected:
  void OnUpdate(float factor, bool isFinished) override;

 private:
  engine::RectTransform* target() const;
};

}  // namespace VelUI
