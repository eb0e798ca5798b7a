#pragma once
// Lights: a colour and an intensity that lighting effects read. The game draws with unlit
// materials, so a light changes nothing on screen; components that animate a light's
// intensity (flashes, glows) keep their state here.

#include "engine/core/component.hpp"
#include "engine/math/color.hpp"

namespace engine {

enum class LightType { Directional, Point, Spot };

class Light final : public Behaviour {
 public:
  LightType type() const { return type_; }
  void SetType(LightType type) { type_ = type; }
  Color color() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  // Not below 0 (a negative value is taken as 0).
  float intensity() const { return intensity_; }
  void SetIntensity(float intensity) { intensity_ = intensity > 0.0f ? intensity : 0.0f; }
  float range() const { return range_; }
  void SetRange(float range) { range_ = range > 0.0f ? range : 0.0f; }

 private:
  LightType type_ = LightType::Point;
  Color color_ = Color::White();
  float intensity_ = 1.0f;
  float range_ = 10.0f;
};

}  // namespace engine
