#pragma once
// The easing curves of the UI tweens: Robert Penner's equations plus a spring. Each maps the
// factor t to a value between start and end; the tweens call them with start 0 and end 1.

namespace VelUI {

enum class EaseType {
  easeInQuad,
  easeOutQuad,
  easeInOutQuad,
  easeInCubic,
  easeOutCubic,
  easeInOutCubic,
  easeInQuart,
  easeOutQuart,
  easeInOutQuart,
  easeInQuint,
  easeOutQuint,
  easeInOutQuint,
  easeInSine,
  easeOutSine,
  easeInOutSine,
  easeInExpo,
  easeOutExpo,
  easeInOutExpo,
  easeInCirc,
  easeOutCirc,
  easeInOutCirc,
  linear,  // 21
  spring,
  easeInBounce,
  easeOutBounce,
  easeInOutBounce,
  easeInBack,
  easeOutBack,
  easeInOutBack,
  easeInElastic,
  easeOutElastic,
  easeInOutElastic,
  punch,  // 32: the same as linear
};

class EaseManager {
 public:
  // The eased value between start and end at t. A type outside the enumeration is linear.
  static float EasingFromType(float start, float end, float t, EaseType type);
};

}  // namespace VelUI
