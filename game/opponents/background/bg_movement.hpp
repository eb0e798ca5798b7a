#pragma once
// The battle's scrolling layers.
//
// BGMoveMent: the layer's position is its start position moved down by
// repeat(t × speed, tileSizeZ), t the scaled game time since start-up, repeat(x, L) =
// x − floor(x / L) × L: it moves down at `speed` units per second and jumps back up by tileSizeZ
// each time it has moved that far. It stands still while the level run is Over (and while the
// time scale is 0).
//
// CloudMoveMent: while the level run waits to start (Wait, or no run at all) it repeats like
// BGMoveMent with its own speed and length; from then on it moves down by speed × the frame's
// time in its own frame, and once its y is at most −100 its parent object is deactivated.
//
// CloudMove: every physics step a layer at x ≤ −_width is put at x = 2 × _width (y and z kept),
// then it moves left by speed × the step's time in its own frame.

#include "engine/core/engine.hpp"
#include "engine/math/vector.hpp"

namespace Game {

// x − floor(x / length) × length, in single precision.
float RepeatFloat(float x, float length);

class BGMoveMent : public engine::Behaviour {
 public:
  float speed = 3.0f;
  float tileSizeZ = 10.2f;
  engine::Vector3 startPos;

 protected:
  void Awake() override;
  void Update() override;
};

class CloudMoveMent : public engine::Behaviour {
 public:
  float speed = 10.0f;
  float tileSizeZ = 7.77f;
  engine::Vector3 startPos;

 protected:
  void Awake() override;
  void Update() override;
};

class CloudMove : public engine::Behaviour {
 public:
  float speed = 1.0f;
  float _width = 7.38f;

 protected:
  void FixedUpdate() override;
};

}  // namespace Game
