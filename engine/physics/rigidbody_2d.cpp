/*
 * Keeps a body's motion state behind setters that turn away non-finite numbers with a log line,
 * and moves the object's transform by that state in Integrate. Position and rotation are read back
 * from the transform, so there is no second copy to keep in step. Enabling adds the body to the
 * physics world and disabling removes it. The collision half answers its queries from two collider
 * pointers that it does not own.
 */
#include "engine/physics/rigidbody_2d.hpp"

#include <cmath>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/physics_world.hpp"

namespace engine {

Rigidbody2D::~Rigidbody2D() {
  if (receivers_) PhysicsWorld2D::Get().ReleaseReceivers(receivers_);
}

void Rigidbody2D::SetVelocity(Vector2 velocity) {
  if (!velocity.IsFinite()) {
    Log::Error("Rigidbody2D: velocity " + velocity.ToString() + " of " + ToString() +
               " is not a number; ignored");
    return;
  }
  velocity_ = velocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (!std::isfinite(degreesPerSecond)) {
    Log::Error("Rigidbody2D: angular velocity of " + ToString() + " is not a number; ignored");
    return;
  }
  angularVelocity_ = degreesPerSecond;
}

void Rigidbody2D::SetGravityScale(float scale) {
  if (!std::isfinite(scale)) {
    Log::Error("Rigidbody2D: gravity scale of " + ToString() + " is not a number; ignored");
    return;
  }
  gravityScale_ = scale;
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
  freezeRotation_ = freeze;
  if (freeze) angularVelocity_ = 0.0f;
}

Vector2 Rigidbody2D::position() const { return Vector2(transform()->position()); }

float Rigidbody2D::rotation() const { return transform()->eulerAngles().z; }

void Rigidbody2D::Integrate(float dt, Vector2 gravity) {
  if (bodyType_ == RigidbodyType2D::Static) return;
  // Velocity changes before the move, so the move already uses this step's speed: at rest with
  // gravity -10, scale 1 and dt 0.1, y velocity becomes -1 and the body drops 0.1.
  if (bodyType_ == RigidbodyType2D::Dynamic) velocity_ += gravity * (gravityScale_ * dt);
  Transform* t = transform();
  if (velocity_.x != 0.0f || velocity_.y != 0.0f) {
    t->SetPosition(t->position() + Vector3(velocity_ * dt));
  }
  // Freezing holds back dynamic bodies only. SetFreezeRotation zeroes the speed once, but
  // SetAngularVelocity can set it again later, so the flag has to be tested here too.
  bool turns = !(bodyType_ == RigidbodyType2D::Dynamic && freezeRotation_);
  if (turns && angularVelocity_ != 0.0f) {
    t->SetRotation(Quaternion::Euler(0.0f, 0.0f, angularVelocity_ * dt) * t->rotation());
  }
}

void Rigidbody2D::OnEnable() { PhysicsWorld2D::Get().AddBody(this); }

void Rigidbody2D::OnDisable() { PhysicsWorld2D::Get().RemoveBody(this); }

Collision2D::Collision2D(Collider2D* collider, Collider2D* otherCollider)
    : collider_(collider), otherCollider_(otherCollider) {}

Rigidbody2D* Collision2D::rigidbody() const { return collider_->attachedRigidbody(); }
GameObject* Collision2D::gameObject() const { return collider_->gameObject(); }
Transform* Collision2D::transform() const { return collider_->transform(); }
Rigidbody2D* Collision2D::otherRigidbody() const { return otherCollider_->attachedRigidbody(); }

// Reads the velocities at the time of the call; a side without a body counts as still. With the
// other body at (3, 0) and this one at (1, 0) the result is (2, 0).
Vector2 Collision2D::relativeVelocity() const {
  Vector2 mine = otherRigidbody() ? otherRigidbody()->velocity() : Vector2{};
  Vector2 theirs = rigidbody() ? rigidbody()->velocity() : Vector2{};
  return theirs - mine;
}

}  // namespace engine
