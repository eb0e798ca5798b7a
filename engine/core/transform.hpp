#pragma once
// Transform: every GameObject has exactly one. It holds the hierarchy (the parent, the ordered
// children, sibling order, lookups by name or path, the root) and the object's place in space:
// a local position, rotation and scale relative to the parent, and the world pose they compose
// to (world = parent's local-to-world matrix * translate * rotate * scale).
//
// Rotations are quaternions; Euler angles are degrees in the math module's convention (z, then
// x, then y; read back in [0, 360)). World units have x to the right and y up the screen.
// Setters refuse values that are not numbers (a log line, the old value kept).

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/math/matrix.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector.hpp"

namespace engine {

// The frame a translation or rotation is given in.
enum class Space { World, Self };

class Transform : public Component {
 public:
  Transform() = default;
  ~Transform() override;

  // ---- Hierarchy ----
  Transform* parent() const { return parent_; }
  // Moves this transform under `parent` (nullptr: to the root of its scene), as the last child.
  // Refused with a log line (returns false) when it would make a cycle, or when either object
  // is being destroyed. With `worldPositionStays` the world position, rotation and (as far as a
  // scale can hold it) scale stay as they were and the local values change; without it the
  // local values stay and the object moves with its new parent.
  bool SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root() const;
  int childCount() const { return static_cast<int>(children_.size()); }
  // nullptr (and a log line) when the index is out of range.
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // A direct child by name, or a path of names below this transform: "a/b/c".
  Transform* Find(std::string_view nameOrPath) const;
  bool IsChildOf(const Transform* ancestor) const;  // true for itself too

  // ---- Space: local (relative to the parent) ----
  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 position);
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion rotation);
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 scale);
  Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vector3 degrees);

  // ---- Space: world ----
  Vector3 position() const;
  void SetPosition(Vector3 position);
  Quaternion rotation() const;
  void SetRotation(Quaternion rotation);
  Vector3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetEulerAngles(Vector3 degrees);
  void SetPositionAndRotation(Vector3 position, Quaternion rotation);
  // The world scale as far as a scale can describe it (exact without rotated, non-uniformly
  // scaled ancestors).
  Vector3 lossyScale() const;

  // The object's own axes in world space (unit length).
  Vector3 right() const { return rotation() * Vector3::Right(); }
  Vector3 up() const { return rotation() * Vector3::Up(); }
  Vector3 forward() const { return rotation() * Vector3::Forward(); }

  const Matrix4x4& localToWorldMatrix() const {
    if (dirty_) [[unlikely]]
      RebuildMatrix();
    return localToWorld_;
  }
  const Matrix4x4& worldToLocalMatrix() const;
  // Asks for the cached world pose to be brought into the cache ahead of use (a walk over
  // many transforms); changes nothing.
  void PrefetchWorldPose() const {
    __builtin_prefetch(&localToWorld_);
    __builtin_prefetch(reinterpret_cast<const char*>(&localToWorld_) + sizeof(localToWorld_) - 1);
    __builtin_prefetch(&dirty_);
  }

  // Moves by `translation`, given in the object's own axes (Self: turned by the rotation, not
  // scaled) or in world axes.
  void Translate(Vector3 translation, Space relativeTo = Space::Self) {
    // Roots in single numbers: the vector stays in registers on the way in.
    if (!parent_) [[likely]]
      TranslateRoot(translation.x, translation.y, translation.z, relativeTo == Space::Self);
    else
      TranslateChild(translation, relativeTo);
  }
  void Translate(float x, float y, float z, Space relativeTo = Space::Self) {
    Translate(Vector3{x, y, z}, relativeTo);
  }
  // Turns by Euler angles about the object's own axes (Self) or the world axes.
  void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
  void Rotate(float x, float y, float z, Space relativeTo = Space::Self) {
    Rotate(Vector3{x, y, z}, relativeTo);
  }

  // Local point -> world point (position, rotation and scale apply) and back.
  Vector3 TransformPoint(Vector3 point) const;
  Vector3 InverseTransformPoint(Vector3 point) const;
  // Local direction -> world direction (rotation only) and back.
  Vector3 TransformDirection(Vector3 direction) const;
  Vector3 InverseTransformDirection(Vector3 direction) const;
  // Local vector -> world vector (rotation and scale, no position) and back.
  Vector3 TransformVector(Vector3 vector) const;
  Vector3 InverseTransformVector(Vector3 vector) const;

  std::string ToString() const override;

 protected:
  // Called after the local position changed by any route (setters, moves, re-parenting).
  virtual void OnLocalPositionChanged() {}
  // Called at the end of a successful SetParent.
  virtual void OnParentChanged(bool worldPositionStays) { (void)worldPositionStays; }
  // Swaps an object's Transform for `replacement` (which takes over the pose, the parent and
  // the children); used to give an object a RectTransform.
  static Transform* ReplaceTransform(GameObject& object, std::unique_ptr<Transform> replacement);

 private:
  friend class Engine;
  friend class GameObject;
  void DetachFromParent();

  // Marks the cached world pose of this transform and its descendants stale; Invalidate stops
  // early where it is stale already.
  void Invalidate() {
    if (!dirty_) MarkStale();  // else its descendants are stale already
  }
  void MarkStale();
  // The world rotation or scale of this transform may have changed (its own rotation or
  // scale, or its parent): marks it and its descendants stale, basis and all.
  void MarkBasisStale();
  void ApplyWorldPose(Vector3 position, Quaternion rotation, Vector3 scale);
  void TranslateRoot(float x, float y, float z, bool self);
  void TranslateChild(Vector3 translation, Space relativeTo);
  // Brings the cached world pose up to date (only while dirty_).
  void RebuildMatrix() const;

  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;

  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_{1.0f, 1.0f, 1.0f};
  // Cached world pose; stale while dirty_ (then every descendant is stale too).
  mutable Matrix4x4 localToWorld_;
  mutable Quaternion worldRotation_;
  mutable bool dirty_ = true;
  // The world rotation or scale may have changed since the matrix was last built (its own
  // rotation or scale, its parent, or an ancestor's rotation or scale); set on a transform, it
  // is set on all its descendants too. A transform that only moved, under ancestors that only
  // moved, keeps the matrix's basis and has its translation worked out again.
  mutable bool basisDirty_ = true;
  // Cached inverse of localToWorld_, rebuilt with it on demand.
  mutable Matrix4x4 worldToLocal_;
  mutable bool inverseDirty_ = true;
};

}  // namespace engine

// The object completes the component lookups declared above.
#include "engine/core/game_object.hpp"
