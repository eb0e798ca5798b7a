/*
 * Computes rectangle overlaps and keeps three-dimensional boxes in centre and half-extent form.
 * Both forms of Encapsulate go through SetMinMax, which rebuilds the centre and extents together.
 */
#include "engine/math/rect.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

Rect Rect::Intersection(const Rect& a, const Rect& b) {
  // Without this test, disjoint inputs would give MinMaxRect a maximum below its minimum, hence a
  // negative size.
  if (!a.Overlaps(b)) return {};
  return MinMaxRect(std::max(a.XMin(), b.XMin()), std::max(a.YMin(), b.YMin()),
                    std::min(a.XMax(), b.XMax()), std::min(a.YMax(), b.YMax()));
}

std::string Rect::ToString() const {
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, "(x:%.2f, y:%.2f, width:%.2f, height:%.2f)",
                static_cast<double>(x), static_cast<double>(y), static_cast<double>(width),
                static_cast<double>(height));
  return buffer;
}

Bounds::Bounds(Vector3 center_, Vector3 size)
    : center(center_),
      extents(std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f, std::fabs(size.z) * 0.5f) {}

void Bounds::SetMinMax(Vector3 min, Vector3 max) {
  // Sorting each axis lets callers pass any two opposite corners and keeps extents non-negative.
  Vector3 lo = Vector3::Min(min, max), hi = Vector3::Max(min, max);
  extents = (hi - lo) * 0.5f;
  center = lo + extents;
}

void Bounds::Encapsulate(Vector3 point) {
  SetMinMax(Vector3::Min(Min(), point), Vector3::Max(Max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
  SetMinMax(Vector3::Min(Min(), other.Min()), Vector3::Max(Max(), other.Max()));
}

void Bounds::Expand(float amount) {
  float half = amount * 0.5f;
  // A negative amount shrinks the box, stopping at zero: extents 1 with amount -4 give 0, not -1.
  extents = Vector3::Max(extents + Vector3{half, half, half}, Vector3::Zero());
}

}  // namespace engine
