/*
 * Lays out a rectangle relative to its parent's rectangle from anchors, pivot, sizeDelta and
 * anchoredPosition. The setters pass through Change, which stores the value, marks the cached
 * rectangles below as stale, moves the transform and then updates the descendants. Position flows
 * both ways: Place derives the local position from anchoredPosition, and OnLocalPositionChanged
 * does the reverse. Size listeners are told last, once the children are in place.
 */
#include "engine/core/rect_transform.hpp"

#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/engine_state.hpp"

namespace engine {
namespace {

// True means the value was refused and the caller must leave its fields alone; a NaN or infinity
// would otherwise spread to the children's rectangles.
bool Refuse(Vector2 v, const RectTransform& t, const char* what) {
  if (v.IsFinite()) return false;
  Log::Error("RectTransform: " + std::string(what) + " " + v.ToString() + " of " +
             t.gameObject()->ToString() + " is not a number; ignored");
  return true;
}

Vector2 Mul(Vector2 a, Vector2 b) { return Vector2::Scale(a, b); }

// The class is final, so comparing the dynamic type answers what a dynamic_cast would, without
// walking the class hierarchy.
RectTransform* AsRect(Transform* t) {
  return t && typeid(*t) == typeid(RectTransform) ? static_cast<RectTransform*>(t) : nullptr;
}

}  // namespace

RectTransform* RectTransform::Of(const GameObject* object) {
  return object ? AsRect(object->transform()) : nullptr;
}

RectTransform* RectTransform::AddTo(GameObject* object) {
  if (!object || !object->IsAlive() || object->IsDestroying()) {
    Log::Error("RectTransform::AddTo: no live object");
    return nullptr;
  }
  if (RectTransform* existing = Of(object)) return existing;
  auto* rt = static_cast<RectTransform*>(ReplaceTransform(*object, std::make_unique<RectTransform>()));
  // The children it took over measure from its rectangle now, no longer from an empty one.
  rt->MarkRectStale();
  rt->OnLocalPositionChanged();  // anchoredPosition from the position it took over
  // Recorded without Propagate, so taking over the transform does not count as a size change for
  // listeners.
  rt->lastSize_ = rt->rect().Size();
  return rt;
}

Rect RectTransform::ParentRect() const {
  if (const RectTransform* p = AsRect(parent())) return p->rect();
  return {};
}

// The point in the parent's space that anchoredPosition is measured from. With a parent running
// from x = -100 with width 200, anchors 0.5 to 1 and pivot 0.5, the fraction is 0.75 and the point
// is x = 50.
Vector2 RectTransform::AnchorReference() const {
  Rect pr = ParentRect();
  Vector2 fraction{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
                   anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
  return pr.Position() + Mul(pr.Size(), fraction);
}

// The result is in this object's own space, with the pivot at the origin. Parent width 200,
// anchors 0.5 to 1 and sizeDelta -20 give width 80; with pivot 0.5 it runs from -40 to 40.
Rect RectTransform::ComputeRect(Rect parentRect) const {
  Vector2 size = Mul(parentRect.Size(), anchorMax_ - anchorMin_) + sizeDelta_;
  return {-Mul(pivot_, size), size};
}

Rect RectTransform::rect() const {
  if (rectStale_) {
    rect_ = ComputeRect(ParentRect());
    rectStale_ = false;
  }
  return rect_;
}

void RectTransform::MarkRectStale() {
  rectStale_ = true;
  for (Transform* child : children()) {
    // rect() refreshes a parent before its child, so nothing below a stale child is fresh and that
    // branch can be skipped.
    if (RectTransform* rt = AsRect(child); rt && !rt->rectStale_) rt->MarkRectStale();
  }
}

void RectTransform::Place() {
  // While set, OnLocalPositionChanged returns early, so this move does not recompute the
  // anchoredPosition it came from.
  placing_ = true;
  Vector2 p = AnchorReference() + anchoredPosition_;
  SetLocalPosition({p.x, p.y, localPosition().z});
  placing_ = false;
}

void RectTransform::OnLocalPositionChanged() {
  if (placing_) return;
  anchoredPosition_ = Vector2(localPosition()) - AnchorReference();
}

void RectTransform::OnParentChanged(bool worldPositionStays) {
  MarkRectStale();
  // Either the local position is kept and anchoredPosition is derived anew, or anchoredPosition is
  // kept and the object moves to fit the new parent.
  if (worldPositionStays) {
    OnLocalPositionChanged();
  } else {
    Place();
  }
  Propagate();
}

void RectTransform::Propagate() {
  for (Transform* child : children()) {
    if (RectTransform* rt = AsRect(child)) {
      // Rebuilt from this rectangle as it stands now (a listener below may have changed it).
      rt->rect_ = rt->ComputeRect(rect());
      rt->rectStale_ = false;
      rt->Place();
      rt->Propagate();
    }
  }
  Vector2 size = rect().Size();
  if (size == lastSize_) return;
  // Stored before the listeners run, so a listener that triggers another Propagate is not called
  // again for the same size. An inactive object records the size too, without a call.
  lastSize_ = size;
  GameObject* go = gameObject();
  if (!go || !go->activeInHierarchy()) return;
  // Gathered as Refs before any call, because a listener may destroy components; those then read
  // as none and are skipped.
  std::vector<Ref<Component>> listeners;
  for (Component* c : go->GetComponents<Component>()) {
    if (dynamic_cast<RectTransformDimensionsListener*>(c)) listeners.emplace_back(c);
  }
  for (const Ref<Component>& ref : listeners) {
    Component* c = ref.Get();
    if (!c) continue;
    if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->awoken()) continue;
    dynamic_cast<RectTransformDimensionsListener*>(c)->OnRectTransformDimensionsChange();
  }
}

// The order matters: Place and Propagate read the new values, and rectangles must be stale before
// they are read again.
template <typename F>
void RectTransform::Change(F mutate) {
  mutate();
  MarkRectStale();
  Place();
  Propagate();
}

void RectTransform::SetAnchorMin(Vector2 v) {
  if (!Refuse(v, *this, "anchorMin")) Change([&] { anchorMin_ = v; });
}
void RectTransform::SetAnchorMax(Vector2 v) {
  if (!Refuse(v, *this, "anchorMax")) Change([&] { anchorMax_ = v; });
}
void RectTransform::SetPivot(Vector2 v) {
  if (!Refuse(v, *this, "pivot")) Change([&] { pivot_ = v; });
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
  if (!Refuse(v, *this, "anchoredPosition")) Change([&] { anchoredPosition_ = v; });
}
void RectTransform::SetSizeDelta(Vector2 v) {
  if (!Refuse(v, *this, "sizeDelta")) Change([&] { sizeDelta_ = v; });
}

// Distance from the parent's anchorMin point to the lower corner; the stretched part of the size
// cancels out.
Vector2 RectTransform::offsetMin() const { return anchoredPosition_ - Mul(sizeDelta_, pivot_); }
Vector2 RectTransform::offsetMax() const {
  return anchoredPosition_ + Mul(sizeDelta_, Vector2::One() - pivot_);
}

// Moves the lower corner and keeps the upper one. With sizeDelta 100, pivot 0.5 and
// anchoredPosition 0, changing offsetMin from -50 to -30 gives sizeDelta 80 and anchoredPosition
// 10, so offsetMax stays 50.
void RectTransform::SetOffsetMin(Vector2 v) {
  if (Refuse(v, *this, "offsetMin")) return;
  Vector2 shift = v - offsetMin();
  Change([&] {
    sizeDelta_ -= shift;
    anchoredPosition_ += Mul(shift, Vector2::One() - pivot_);
  });
}

void RectTransform::SetOffsetMax(Vector2 v) {
  if (Refuse(v, *this, "offsetMax")) return;
  Vector2 shift = v - offsetMax();
  Change([&] {
    sizeDelta_ += shift;
    anchoredPosition_ += Mul(shift, pivot_);
  });
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
  if (!std::isfinite(size)) {
    Log::Error("RectTransform: size of " + gameObject()->ToString() + " is not a number; ignored");
    return;
  }
  int i = static_cast<int>(axis);
  float parentSize = ParentRect().Size()[i];
  // Solves ComputeRect for sizeDelta: size 150 in a parent of 200 with anchors 0.25 to 0.75 gives
  // 150 - 100 = 50.
  Change([&] { sizeDelta_[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]); });
}

// Callers can rely on the order: (min, min), (min, max), (max, max), (max, min).
std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
  Rect r = rect();
  return {Vector3{r.XMin(), r.YMin(), 0}, Vector3{r.XMin(), r.YMax(), 0},
          Vector3{r.XMax(), r.YMax(), 0}, Vector3{r.XMax(), r.YMin(), 0}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  std::array<Vector3, 4> corners = GetLocalCorners();
  const Matrix4x4& m = localToWorldMatrix();
  for (Vector3& c : corners) c = m.MultiplyPoint(c);
  return corners;
}

std::string RectTransform::ToString() const { return name() + " (RectTransform)"; }

}  // namespace engine
