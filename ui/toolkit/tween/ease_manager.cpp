/*
 * Computes eased values from closed formulas: a switch picks the curve, which scales the distance
 * from start to end and adds start. The bounce, spring, elastic and linear cases share the helpers
 * above it, and the in-out curves join two half-curves at t = 0.5. Linear and spring clamp t to
 * 0..1, while the other formulas use it as given. No state is kept between calls.
 */
#include "ui/toolkit/tween/ease_manager.hpp"

#include <cmath>
#include <numbers>

namespace VelUI {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBackOvershoot = 1.70158f;
// Elastic curves: a period of 0.3 with a quarter-period phase shift, amplitude c.
constexpr float kPeriod = 0.3f;
constexpr float kShift = kPeriod / 4.0f;

float Clamp01(float t) { return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t); }

float Linear(float start, float end, float t) {
  t = Clamp01(t);
  return start + (end - start) * t;
}

// Joins four parabolas of equal steepness. Since 7.5625 is 2.75 squared, the first reaches c at t
// = 1/2.75. Each later one shifts t to its own low point and adds an offset so that it meets c
// again: at t = 2/2.75 the shifted t is 0.5/2.75, which gives 0.25 + 0.75 = 1.
float OutBounce(float start, float end, float t) {
  const float c = end - start;
  if (t < 1.0f / 2.75f) return c * (7.5625f * t * t) + start;
  if (t < 2.0f / 2.75f) {
    t -= 1.5f / 2.75f;
    return c * (7.5625f * t * t + 0.75f) + start;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return c * (7.5625f * t * t + 0.9375f) + start;
  }
  t -= 2.625f / 2.75f;
  return c * (7.5625f * t * t + 0.984375f) + start;
}

float Spring(float start, float end, float t) {
  // Without the clamp, t above 1 would give std::pow a negative base with a fractional exponent,
  // which is NaN. At t = 1 the power is 0, so the wave vanishes and the result is end.
  t = Clamp01(t);
  const float s = std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1.0f - t, 2.2f);
  return start + (end - start) * ((s + t) * (1.0f + 1.2f * (1.0f - t)));
}

// At v = 0 the angle is -0.075 * 2 pi / 0.3 = -pi/2, so the wave is -1. That makes the elastic
// formulas meet start or end there.
float ElasticWave(float v) { return std::sin((v - kShift) * (2.0f * kPi) / kPeriod); }

}  // namespace

float EaseManager::EasingFromType(float start, float end, float t, EaseType type) {
  const float c = end - start;
  const float u = 2.0f * t;  // the in-out forms run each half on u
  switch (type) {
    case EaseType::easeInQuad: return c * t * t + start;
    case EaseType::easeOutQuad: return -c * t * (t - 2.0f) + start;
    case EaseType::easeInOutQuad:
      if (u < 1.0f) return c / 2.0f * u * u + start;
      // At u = 1 the bracket is -1, giving c/2, where the first half stops; at u = 2 it is -2,
      // giving c.
      return -c / 2.0f * ((u - 1.0f) * (u - 3.0f) - 1.0f) + start;
    case EaseType::easeInCubic: return c * t * t * t + start;
    case EaseType::easeOutCubic: {
      const float v = t - 1.0f;
      return c * (v * v * v + 1.0f) + start;
    }
    case EaseType::easeInOutCubic: {
      if (u < 1.0f) return c / 2.0f * u * u * u + start;
      // Over the second half v runs from -1 to 0, so the bracket below grows from 1 to 2 and the
      // value from c/2 to c.
      const float v = u - 2.0f;
      return c / 2.0f * (v * v * v + 2.0f) + start;
    }
    case EaseType::easeInQuart: return c * t * t * t * t + start;
    case EaseType::easeOutQuart: {
      const float v = t - 1.0f;
      // An even power loses the sign of v, so the curve is negated here, unlike the cubic and
      // quintic forms.
      return -c * (v * v * v * v - 1.0f) + start;
    }
    case EaseType::easeInOutQuart: {
      if (u < 1.0f) return c / 2.0f * u * u * u * u + start;
      const float v = u - 2.0f;
      return -c / 2.0f * (v * v * v * v - 2.0f) + start;
    }
    case EaseType::easeInQuint: return c * t * t * t * t * t + start;
    case EaseType::easeOutQuint: {
      const float v = t - 1.0f;
      return c * (v * v * v * v * v + 1.0f) + start;
    }
    case EaseType::easeInOutQuint: {
      if (u < 1.0f) return c / 2.0f * u * u * u * u * u + start;
      const float v = u - 2.0f;
      return c / 2.0f * (v * v * v * v * v + 2.0f) + start;
    }
    case EaseType::easeInSine: return -c * std::cos(t * (kPi / 2.0f)) + c + start;
    case EaseType::easeOutSine: return c * std::sin(t * (kPi / 2.0f)) + start;
    case EaseType::easeInOutSine: return -c / 2.0f * (std::cos(kPi * t) - 1.0f) + start;
    // At t = 0 the power is 2^-10, so the curve begins about 0.001c from start; it meets end at t
    // = 1.
    case EaseType::easeInExpo: return c * std::pow(2.0f, 10.0f * (t - 1.0f)) + start;
    case EaseType::easeOutExpo: return c * (-std::pow(2.0f, -10.0f * t) + 1.0f) + start;
    case EaseType::easeInOutExpo:
      if (u < 1.0f) return c / 2.0f * std::pow(2.0f, 10.0f * (u - 1.0f)) + start;
      return c / 2.0f * (-std::pow(2.0f, -10.0f * (u - 1.0f)) + 2.0f) + start;
    // The circular curves need t within 0..1: here t above 1 makes the root's argument negative
    // and the result NaN.
    case EaseType::easeInCirc: return -c * (std::sqrt(1.0f - t * t) - 1.0f) + start;
    case EaseType::easeOutCirc: {
      const float v = t - 1.0f;
      return c * std::sqrt(1.0f - v * v) + start;
    }
    case EaseType::easeInOutCirc: {
      if (u < 1.0f) return -c / 2.0f * (std::sqrt(1.0f - u * u) - 1.0f) + start;
      const float v = u - 2.0f;
      return c / 2.0f * (std::sqrt(1.0f - v * v) + 1.0f) + start;
    }
    case EaseType::linear: return Linear(start, end, t);
    case EaseType::spring: return Spring(start, end, t);
    // Plays the out-bounce backwards and measures it down from c. At t = 0 OutBounce gives c, so
    // the result is start.
    case EaseType::easeInBounce: return c - OutBounce(0.0f, c, 1.0f - t) + start;
    case EaseType::easeOutBounce: return OutBounce(start, end, t);
    case EaseType::easeInOutBounce:
      if (t < 0.5f) return (c - OutBounce(0.0f, c, 1.0f - 2.0f * t)) * 0.5f + start;
      return OutBounce(0.0f, c, 2.0f * t - 1.0f) * 0.5f + c * 0.5f + start;
    case EaseType::easeInBack: {
      const float s = kBackOvershoot;
      // Dips about 0.1c below start near t = 0.42 before rising; at t = 1 the bracket is 1, so the
      // value is end.
      return c * t * t * ((s + 1.0f) * t - s) + start;
    }
    case EaseType::easeOutBack: {
      const float s = kBackOvershoot;
      const float v = t - 1.0f;
      return c * (v * v * ((s + 1.0f) * v + s) + 1.0f) + start;
    }
    case EaseType::easeInOutBack: {
      const float s = kBackOvershoot * 1.525f;
      if (u < 1.0f) return c / 2.0f * (u * u * ((s + 1.0f) * u - s)) + start;
      const float v = u - 2.0f;
      return c / 2.0f * (v * v * ((s + 1.0f) * v + s) + 2.0f) + start;
    }
    case EaseType::easeInElastic:
      if (t == 0.0f) return start;
      if (t == 1.0f) return start + c;
      return -(c * std::pow(2.0f, 10.0f * (t - 1.0f)) * ElasticWave(t - 1.0f)) + start;
    case EaseType::easeOutElastic:
      if (t == 0.0f) return start;
      // The formula would give about 1.0005c at t = 1, because the wave is 0.5 there and the decay
      // 2^-10, so the end value is returned directly.
      if (t == 1.0f) return start + c;
      return c * std::pow(2.0f, -10.0f * t) * ElasticWave(t) + c + start;
    case EaseType::easeInOutElastic: {
      if (t == 0.0f) return start;
      if (u == 2.0f) return start + c;
      const float v = u - 1.0f;
      if (u < 1.0f) return -0.5f * (c * std::pow(2.0f, 10.0f * v) * ElasticWave(v)) + start;
      return c * std::pow(2.0f, -10.0f * v) * ElasticWave(v) * 0.5f + c + start;
    }
    case EaseType::punch: return Linear(start, end, t);
  }
  return Linear(start, end, t);
}

}  // namespace VelUI
