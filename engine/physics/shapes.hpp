#pragma once
// World-space collision shapes and their overlap tests: circles and convex polygons (a box is
// a four-sided polygon; any simple polygon is split into triangles once, when its points are
// set). Used by the 2D physics world; independent of objects and components.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/vector.hpp"

namespace engine::physics {

struct Aabb {
  Vector2 min;
  Vector2 max;

  bool Overlaps(const Aabb& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
  }
};

// A convex polygon of 3 to 8 vertices, counter-clockwise.
struct ConvexPart {
  std::uint8_t count = 0;
  Vector2 v[8];
};

struct WorldShape {
  enum class Kind { None, Circle, Convex };
  Kind kind = Kind::None;
  Vector2 center;                // circle
  float radius = 0.0f;           // circle
  std::vector<ConvexPart> parts;  // convex pieces
  Aabb bounds;

  void SetCircle(Vector2 c, float r) {
    kind = Kind::Circle;
    center = c;
    radius = r;
    parts.clear();
    bounds = {{c.x - r, c.y - r}, {c.x + r, c.y + r}};
  }
  // Clears the parts; add them with AddPart, then call FinishParts.
  void BeginParts();
  void AddPart(const Vector2* points, int count);
  void FinishParts();
};

// True when the shapes touch or overlap.
bool Overlap(const WorldShape& a, const WorldShape& b);
bool OverlapPoint(const WorldShape& shape, Vector2 point);

// Splits a simple polygon (either winding) into counter-clockwise triangles by ear clipping.
// Fails with a reason for fewer than three points, points that are not numbers, a polygon
// without area, or one whose edges cross.
struct Triangulation {
  std::vector<ConvexPart> triangles;
  std::string error;  // empty on success
};
Triangulation Triangulate(const std::vector<Vector2>& points);

}  // namespace engine::physics
