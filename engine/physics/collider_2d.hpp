#pragma once
// 2D colliders: circle, box and polygon shapes on a game object, with an offset, a trigger
// flag and the enabled flag of every behaviour. A collider takes part in the physics step
// while it is enabled and its object is active in the hierarchy.
//
// Contacts: every fixed step the physics world finds the pairs of colliders that touch and
// whose layers collide (see Physics2D), and tells the behaviours of both objects (and of the
// objects of their attached bodies) with OnTriggerEnter2D / Stay / Exit when either collider
// is a trigger, else OnCollisionEnter2D / Stay / Exit. Colliders on one object or on one body
// never touch each other. No rigid body is needed for contacts.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/math/rect.hpp"
#include "engine/math/vector.hpp"
#include "engine/physics/shapes.hpp"

namespace engine {

class Matrix4x4;
class Rigidbody2D;

class Collider2D : public Behaviour {
 public:
  ~Collider2D() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger) { isTrigger_ = trigger; }
  // Shift of the shape in the object's own space.
  Vector2 offset() const { return offset_; }
  void SetOffset(Vector2 offset);

  // The body this collider moves with: the nearest enabled Rigidbody2D on its object or an
  // ancestor; none for a collider without a body.
  Rigidbody2D* attachedRigidbody() const;

  // The shape's world bounds as of now (z is the object's world z, with no depth).
  Bounds bounds() const;
  // True when the world point lies inside the shape.
  bool OverlapPoint(Vector2 point) const;
  // False while the shape is degenerate (no area, no points, a size that is not a number).
  virtual bool HasValidShape() const = 0;

  // Called by the physics world. Builds the world shape; false when it is empty or not finite.
  bool BuildWorldShape(physics::WorldShape& out) const;

 protected:
  Collider2D() = default;
  explicit Collider2D(bool circle) : circle_(circle) {}
  void OnEnable() override;
  void OnDisable() override;
  // The shape in world space for this object's local-to-world matrix.
  virtual void BuildShape(const Matrix4x4& localToWorld, physics::WorldShape& out) const = 0;

 private:
  friend class PhysicsWorld2D;

  bool isTrigger_ = false;
  const bool circle_ = false;  // a CircleCollider2D: the physics step builds its shape inline
  Vector2 offset_;
  // Kept by the physics world.
  int worldIndex_ = -1;
  int liveContacts_ = 0;
  bool loggedBadPose_ = false;
  // How many colliders have loggedBadPose_ set: while none has, a good pose needs no look at it.
  static inline int badPoses_ = 0;
  void SetLoggedBadPose(bool logged) {
    if (logged == loggedBadPose_) return;
    loggedBadPose_ = logged;
    badPoses_ += logged ? 1 : -1;
  }
  bool loggedBadLayer_ = false;
  void* receivers_ = nullptr;  // the physics world's list of the object's receivers
  // The object's components version at which it had no behaviour taking contact callbacks.
  std::uint64_t noReceiversAt_ = ~std::uint64_t{0};
};

class CircleCollider2D final : public Collider2D {
 public:
  CircleCollider2D() : Collider2D(true) {}
  float radius() const { return radius_; }
  // A radius that is not a positive number is refused with a log line.
  void SetRadius(float radius);
  bool HasValidShape() const override { return true; }

 protected:
  void BuildShape(const Matrix4x4& localToWorld, physics::WorldShape& out) const override;

 private:
  float radius_ = 0.5f;
};

class BoxCollider2D final : public Collider2D {
 public:
  Vector2 size() const { return size_; }
  // A size whose sides are not both positive numbers is refused with a log line.
  void SetSize(Vector2 size);
  bool HasValidShape() const override { return true; }

 protected:
  void BuildShape(const Matrix4x4& localToWorld, physics::WorldShape& out) const override;

 private:
  Vector2 size_{1.0f, 1.0f};
};

class PolygonCollider2D final : public Collider2D {
 public:
  PolygonCollider2D();
  // The outline in the object's own space, either winding; it may be concave but its edges
  // must not cross. A degenerate outline is refused with a log line and the old one kept.
  bool SetPoints(std::vector<Vector2> points);
  const std::vector<Vector2>& points() const { return points_; }
  bool HasValidShape() const override { return !triangles_.empty(); }

 protected:
  void BuildShape(const Matrix4x4& localToWorld, physics::WorldShape& out) const override;

 private:
  std::vector<Vector2> points_;
  std::vector<physics::ConvexPart> triangles_;  // local space
  bool convex_ = false;                          // one part holds the whole outline
};

}  // namespace engine
