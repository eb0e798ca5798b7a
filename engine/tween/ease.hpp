#pragma once
// Easing curves: the standard set (linear, sine, quad, cubic, quart, quint, expo, circ, back,
// elastic and bounce, each as in, out and in-out). An ease maps the linear progress t of a
// tween (0 at its start, 1 at its end) to the eased progress; every curve gives exactly 0 at
// t = 0 and exactly 1 at t = 1. Back overshoots with s = 1.70158 (in-out: s × 1.525); elastic
// swings with period 0.3 (in-out: 0.45) and no extra amplitude; bounce is the classic
// four-arc curve (7.5625, 2.75).
//
// The default ease of every tween is Ease::OutQuad (kDefaultEase); sequences and shakes play
// Linear unless told otherwise.

#include <string_view>

namespace engine {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// The eased progress for linear progress t; t outside 0..1 is limited to 0..1.
float EvaluateEase(Ease ease, float t);
double EvaluateEase(Ease ease, double t);

// "Linear", "InSine", ... ("Unknown" for a value outside the enumeration).
std::string_view ToString(Ease ease);

}  // namespace engine
