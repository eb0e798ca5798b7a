#pragma once
// Helpers shared by the members that write whole sizes.

#include <cmath>
#include <limits>

namespace VelUI::tween_detail {

// The nearest int (halves to even), saturating at the int range; not a number gives 0.
inline int RoundToIntSaturated(float v) {
  if (std::isnan(v)) return 0;
  const float r = std::nearbyint(v);
  if (r >= 2147483648.0f) return std::numeric_limits<int>::max();
  if (r <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(r);
}

// The whole part (towards 0), saturating at the int range; not a number gives 0.
inline int TruncateSaturated(float v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483648.0f) return std::numeric_limits<int>::max();
  if (v <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

// (1 - f) * from + f * to, in single precision.
inline float Mix(int from, int to, float f) { return static_cast<float>(from) * (1.0f - f) + static_cast<float>(to) * f; }

}  // namespace VelUI::tween_detail
