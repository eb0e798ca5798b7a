#pragma once
// Components that only test scenes use: a free-flying camera, mouse look, a steady mover and
// a view of a UI graphic's stencil settings.

#include "engine/core/engine.hpp"
#include "engine/math/vector.hpp"
#include "engine/render/material.hpp"

// Moves its transform in its own space by the horizontal (x) and vertical (forward, z) input
// axes times speed (boostSpeed while left shift is held) per second of scaled time.
class CameraFly : public engine::Behaviour {
 public:
  float speed = 10;
  float boostSpeed = 20;

 protected:
  void Update() override;
};

// Turns its transform with the mouse: yaw from "Mouse X", pitch from "Mouse Y", each times its
// sensitivity; pitch kept within minimumY..maximumY, yaw within minimumX..maximumX. Freezes
// the rotation of its physics body when it has one.
class MouseLook : public engine::Behaviour {
 public:
  float sensitivityX = 5;
  float sensitivityY = 5;
  float minimumX = -360;
  float maximumX = 360;
  float minimumY = -60;
  float maximumY = 60;

 protected:
  void Start() override;
  void Update() override;

 private:
  float rotationX_ = 0;
  float rotationY_ = 0;
};

// Moves its transform by speed per second (its own axes, scaled time).
class Move : public engine::Behaviour {
 public:
  engine::Vector3 speed{0, 0, 10};

 protected:
  void Update() override;
};

// Each frame copies the stencil settings of the material of the UI graphic on its object into
// its fields, for the inspector (an object without a graphic leaves them as they are).
class DebugStencilInfo : public engine::Behaviour {
 public:
  int stencilRef = 0;
  engine::CompareFunction stencilComp = engine::CompareFunction::Always;
  engine::StencilOp stencilOp = engine::StencilOp::Keep;
  int stencilReadMask = 255;
  int stencilWriteMask = 255;

 protected:
  void Update() override;
};
