/*
 * Turns float colours into bytes through ToByte, blends byte colours by way of floats, and prints
 * colours as text.
 */
#include "engine/math/color.hpp"

#include <cmath>
#include <cstdio>

namespace engine {
namespace {

std::uint8_t ToByte(float channel) {
  if (!(channel > 0.0f)) return 0;  // also NaN
  if (channel >= 1.0f) return 255;
  // The checks above keep the product between 0 and 255, so the cast cannot wrap; 0.5 becomes
  // 127.5 and rounds to 128.
  return static_cast<std::uint8_t>(std::lround(channel * 255.0f));
}

}  // namespace

Color32::Color32(Color c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

Color32 Color32::Lerp(Color32 x, Color32 y, float t) {
  return Color32(Color::Lerp(Color(x), Color(y), t));
}

std::string Color::ToString() const {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "RGBA(%.3f, %.3f, %.3f, %.3f)", static_cast<double>(r),
                static_cast<double>(g), static_cast<double>(b), static_cast<double>(a));
  return buffer;
}

}  // namespace engine
