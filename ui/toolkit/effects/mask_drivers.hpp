#pragma once
// Test scene drivers of the hole masks: each frame they put the hole on a square around the
// pointer (or, for QuadMaskTest with followMouse off, around a world point). Test scenes only.

#include "engine/core/engine.hpp"
#include "engine/math/vector.hpp"

namespace Game {

class QuadMaskTest : public engine::Behaviour {
 public:
  float radius = 50;  // side of the square, in pixels
  bool followMouse = true;
  engine::Vector3 worldPos;
  engine::Vector2 worldSize{100, 100};

 protected:
  void Update() override;
};

class DarkHoleTest : public engine::Behaviour {
 public:
  float radius = 50;

 protected:
  void Update() override;
};

}  // namespace Game
