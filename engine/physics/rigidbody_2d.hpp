#pragma once
// A 2D rigid body: moves its object every fixed step by its velocity. Dynamic bodies also
// fall with gravity (times gravityScale) and turn by their angular velocity unless their
// rotation is frozen; kinematic bodies move only by the velocities they are given; static
// bodies do not move. Colliders on the body's object and its children move with it and report
// it as their attached body. Bodies do not push each other apart: contacts are reported, not
// resolved.

#include "engine/core/component.hpp"
#include "engine/math/vector.hpp"

namespace engine {

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

class Rigidbody2D final : public Behaviour {
 public:
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType() const { return bodyType_; }
  void SetBodyType(RigidbodyType2D type) { bodyType_ = type; }
  bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
  void SetIsKinematic(bool kinematic) {
    bodyType_ = kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic;
  }

  // World units per second; a velocity that is not a number is refused with a log line.
  Vector2 velocity() const { return velocity_; }
  void SetVelocity(Vector2 velocity);
  // Degrees per second, counter-clockwise.
  float angularVelocity() const { return angularVelocity_; }
  void SetAngularVelocity(float degreesPerSecond);
  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  bool freezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool freeze);

  // The body's world position (x, y) and z rotation in degrees.
  Vector2 position() const;
  float rotation() const;

  // Called by the physics world once per fixed step.
  void Integrate(float dt, Vector2 gravity);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
  Vector2 velocity_;
  float angularVelocity_ = 0.0f;
  float gravityScale_ = 1.0f;
  bool freezeRotation_ = false;
  int worldIndex_ = -1;
  void* receivers_ = nullptr;  // the physics world's list of the object's receivers
  friend class PhysicsWorld2D;
};

// What a collision callback is told: the other collider and body, and the own ones.
class Collision2D {
 public:
  Collision2D(Collider2D* collider, Collider2D* otherCollider);
  // The other side of the contact.
  Collider2D* collider() const { return collider_; }
  Rigidbody2D* rigidbody() const;
  GameObject* gameObject() const;
  Transform* transform() const;
  // This side.
  Collider2D* otherCollider() const { return otherCollider_; }
  Rigidbody2D* otherRigidbody() const;
  // The other body's velocity relative to this one's (zero without bodies).
  Vector2 relativeVelocity() const;

 private:
  Collider2D* collider_;
  Collider2D* otherCollider_;
};

}  // namespace engine
