/*
 * Small independent components that do their work once per frame in Update. CameraFly and Move
 * shift their transform by a speed times the frame's step, MouseLook turns it, and
 * DebugStencilInfo only reads a material. MouseLook carries its angles in its own fields from
 * frame to frame, starting in Start.
 */
#include "framework/util/test_scaffolds.hpp"

#include "engine/input/input.hpp"
#include "engine/math/mathf.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "engine/ui/graphic.hpp"

void CameraFly::Update() {
  const float s = engine::Input::GetKey(engine::KeyCode::LeftShift) ? boostSpeed : speed;
  const engine::Vector3 move{engine::Input::GetAxis("Horizontal"), 0, engine::Input::GetAxis("Vertical")};
  transform()->Translate(move * (s * engine::Time::deltaTime()), engine::Space::Self);
}

void MouseLook::Start() {
  if (auto* body = GetComponent<engine::Rigidbody2D>()) body->SetFreezeRotation(true);
  // Takes over the yaw the object already has, so the first Update turns on from there.
  rotationX_ = transform()->localEulerAngles().y;
}

void MouseLook::Update() {
  // The sum itself is clamped, so movement past a limit is not stored up and turning back takes
  // effect at once.
  rotationX_ = engine::Mathf::Clamp(rotationX_ + engine::Input::GetAxis("Mouse X") * sensitivityX, minimumX, maximumX);
  rotationY_ = engine::Mathf::Clamp(rotationY_ + engine::Input::GetAxis("Mouse Y") * sensitivityY, minimumY, maximumY);
  transform()->SetLocalEulerAngles({-rotationY_, rotationX_, 0});
}

void Move::Update() { transform()->Translate(speed * engine::Time::deltaTime(), engine::Space::Self); }

void DebugStencilInfo::Update() {
  const auto* graphic = GetComponent<engine::ui::Graphic>();
  if (!graphic || !graphic->material()) return;
  const engine::StencilSettings& stencil = graphic->material()->stencil();
  stencilRef = stencil.reference;
  stencilComp = stencil.comparison;
  stencilOp = stencil.operation;
  stencilReadMask = stencil.readMask;
  stencilWriteMask = stencil.writeMask;
}
