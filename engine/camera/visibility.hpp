#pragma once
// Visibility: once per frame (the engine's render phase) every visibility target on an active
// object is tested against every enabled camera on an active object whose culling mask holds
// the object's layer. The behaviours of the target's object hear OnBecameVisible when it comes
// into some camera's view and OnBecameInvisible when it has left every camera's view, on those
// transitions only: a target that was never seen never reports leaving. A target switched off
// while seen counts as leaving the view; that is reported in the next visibility pass (to the
// woken behaviours of its object, even while the object is inactive).
//
// VisibilityTarget is the seam for anything with world bounds (renderers derive from it);
// VisibilityBounds is the stand-in for an object without a renderer: a box in its own space,
// or the bounds of its colliders.

#include <vector>

#include "engine/core/component.hpp"
#include "engine/math/rect.hpp"

namespace engine {

class VisibilityTarget : public Behaviour {
 public:
  ~VisibilityTarget() override;
  // Seen by some camera as of the last visibility pass.
  bool isVisible() const { return visible_; }
  // The world box to test; false when there is nothing to see.
  virtual bool WorldBounds(Bounds& out) const = 0;

 protected:
  VisibilityTarget() = default;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class VisibilitySystem;
  bool visible_ = false;
  int index_ = -1;
};

class VisibilityBounds final : public VisibilityTarget {
 public:
  // A box in the object's own space (turned and scaled with it); a size that is not positive
  // and finite on both axes is refused with a log line.
  void SetLocalBox(Vector2 center, Vector2 size);
  // Back to the default: the bounds of the object's enabled colliders.
  void UseColliderBounds() { hasBox_ = false; }
  bool WorldBounds(Bounds& out) const override;

 private:
  bool hasBox_ = false;
  Vector2 center_;
  Vector2 size_;
};

// Runs the visibility pass; installed in the engine's render phase by the first target.
class VisibilitySystem {
 public:
  static void Update();
  static std::size_t targetCount();
};

}  // namespace engine
