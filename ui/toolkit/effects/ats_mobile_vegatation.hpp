#pragma once
// AtsMobileVegatation: feeds a waving wind to the vegetation shaders through the global shader
// colours "_Wind" and "_GrassWind". When it starts both are `Wind`; every frame, with t the
// real seconds since the application started, "_Wind" is Wind's x, y and z times
// sin(t x WindFrequency) and "_GrassWind" the same with GrassWindFrequency; the fourth
// component is never scaled. Real time keeps the wind waving while the game is paused.

#include "engine/core/engine.hpp"
#include "engine/math/color.hpp"
#include "engine/math/vector.hpp"

namespace Game {

class AtsMobileVegatation : public engine::Behaviour {
 public:
  // Not read by the component.
  engine::Color VertexLitTranslucencyColor{0.73f, 0.85f, 0.4f, 1.0f};
  float ShadowStrength = 0.8f;

  engine::Vector4 Wind{0.85f, 0.075f, 0.4f, 0.5f};
  float WindFrequency = 0.75f;
  float GrassWindFrequency = 1.5f;

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace Game
