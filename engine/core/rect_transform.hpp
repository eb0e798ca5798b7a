#pragma once
// RectTransform: the Transform of a UI element, placed by a rectangle relative to its parent's
// rectangle.
//
// The anchors (anchorMin, anchorMax; fractions of the parent's rectangle) mark a region of the
// parent; sizeDelta is how much larger than that region the rectangle is; the pivot (fractions
// of the own rectangle) is the point that sits at anchoredPosition, measured from the anchor
// reference point (the point of the anchor region at the pivot's fractions). So:
//   size          = parent size * (anchorMax - anchorMin) + sizeDelta
//   rect          = (-pivot * size, size)                  in the own space
//   localPosition = parent rect min + parent size * lerp(anchorMin, anchorMax, pivot)
//                   + anchoredPosition                     (x and y; z is kept)
// A parent without a RectTransform counts as an empty rectangle at its origin. When a
// rectangle changes, its RectTransform children keep their anchoredPosition and sizeDelta
// (stretched ones resize), and the components of every object whose rectangle changed size
// that implement RectTransformDimensionsListener are told.

#include <array>

#include "engine/core/game_object.hpp"  // brings in transform.hpp in the order it needs
#include "engine/core/transform.hpp"
#include "engine/math/rect.hpp"

namespace engine {

// Implement on a behaviour to hear when the rectangle of its object changes size.
class RectTransformDimensionsListener {
 public:
  virtual ~RectTransformDimensionsListener() = default;
  virtual void OnRectTransformDimensionsChange() = 0;
};

enum class RectAxis { Horizontal = 0, Vertical = 1 };

class RectTransform final : public Transform {
 public:
  // The object's RectTransform, put in place of its Transform when it has none yet (keeping
  // its pose, parent, children and sibling place). Handles to the old Transform read as none.
  static RectTransform* AddTo(GameObject* object);
  // The object's RectTransform, or none.
  static RectTransform* Of(const GameObject* object);

  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 anchoredPosition() const { return anchoredPosition_; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(Vector2 value);
  void SetAnchorMax(Vector2 value);
  void SetPivot(Vector2 value);
  void SetAnchoredPosition(Vector2 value);
  void SetSizeDelta(Vector2 value);

  // The lower-left and upper-right corners relative to the anchors' corners.
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;
  void SetOffsetMin(Vector2 value);
  void SetOffsetMax(Vector2 value);

  // The rectangle in the own space.
  Rect rect() const;
  // Corners in the own space and in world space: bottom-left, top-left, top-right,
  // bottom-right.
  std::array<Vector3, 4> GetLocalCorners() const;
  std::array<Vector3, 4> GetWorldCorners() const;
  // Sets the size along one axis, keeping the anchors (changes sizeDelta only).
  void SetSizeWithCurrentAnchors(RectAxis axis, float size);

  std::string ToString() const override;

 protected:
  void OnLocalPositionChanged() override;
  void OnParentChanged(bool worldPositionStays) override;

 private:
  Rect ParentRect() const;
  Rect ComputeRect(Rect parentRect) const;
  // Marks the cached rectangle of this transform stale, and those of its RectTransform
  // descendants; stops early at a descendant that is stale already (a stale rectangle has
  // only stale ones below it, since a rectangle is built after its parent's).
  void MarkRectStale();
  Vector2 AnchorReference() const;
  // Puts localPosition where anchoredPosition says, under the current parent rectangle.
  void Place();
  // After this rectangle changed: children follow, listeners hear of a new size.
  void Propagate();
  template <typename F> void Change(F mutate);

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_;
  Vector2 sizeDelta_{100.0f, 100.0f};
  Vector2 lastSize_{100.0f, 100.0f};
  bool placing_ = false;
  // The rectangle as last built; stale after anything it depends on changed (the own anchors,
  // pivot or size, the parent's rectangle, the parent).
  mutable Rect rect_;
  mutable bool rectStale_ = true;
};

}  // namespace engine
