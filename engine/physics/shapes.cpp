/*
 * Decides whether circles and sets of convex pieces touch, and cuts simple polygons into triangles
 * that fit the same piece type. A convex shape is built with BeginParts, AddPart for each piece
 * and then FinishParts, which settles winding, bounds and kind; the tests rely on all three.
 * Overlap rejects by kind and bounds first, then tries piece against piece and stops at the first
 * hit. Shapes that merely touch count as overlapping.
 */
#include "engine/physics/shapes.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::physics {
namespace {

// Positive when b lies counter-clockwise of a, zero when they are parallel: (1, 0) with (0, 1)
// gives 1, swapped it gives -1.
float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

void Project(const ConvexPart& p, Vector2 axis, float& lo, float& hi) {
  lo = hi = Vector2::Dot(p.v[0], axis);
  for (int i = 1; i < p.count; ++i) {
    float d = Vector2::Dot(p.v[i], axis);
    lo = std::min(lo, d);
    hi = std::max(hi, d);
  }
}

// True when one of p's edge normals separates p and q.
bool SeparatedByEdgesOf(const ConvexPart& p, const ConvexPart& q) {
  for (int i = 0; i < p.count; ++i) {
    Vector2 a = p.v[i];
    Vector2 b = p.v[(i + 1) % p.count];
    // The axis is left unnormalised: both projections are stretched by the same factor, so
    // comparing them still holds without a square root.
    Vector2 axis{b.y - a.y, a.x - b.x};  // outward for counter-clockwise winding
    float pLo, pHi, qLo, qHi;
    Project(p, axis, pLo, pHi);
    Project(q, axis, qLo, qHi);
    // The comparison is strict, so ranges such as [0, 1] and [1, 2], which share an end, do not
    // separate the parts.
    if (qLo > pHi || pLo > qHi) return true;
  }
  return false;
}

// Separating axis test: if two convex polygons are apart, an edge normal of at least one of them
// shows the gap, so the normals of both must be tried.
bool ConvexConvex(const ConvexPart& p, const ConvexPart& q) {
  return !SeparatedByEdgesOf(p, q) && !SeparatedByEdgesOf(q, p);
}

// Here t is how far along the segment the nearest point lies, held between the ends. For p (3, 4),
// a (0, 0), b (2, 0), 6 / 4 is clamped to 1, the nearest point is b and the result is 1 + 16 = 17.
// A segment of zero length falls back to a.
float SqrDistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
  Vector2 ab = b - a;
  float len = ab.SqrMagnitude();
  float t = len > 0.0f ? std::clamp(Vector2::Dot(p - a, ab) / len, 0.0f, 1.0f) : 0.0f;
  return (a + ab * t - p).SqrMagnitude();
}

// Inside means left of, or on, every edge, which is right only for counter-clockwise parts.
bool PointInConvex(const ConvexPart& p, Vector2 point) {
  for (int i = 0; i < p.count; ++i) {
    if (Cross(p.v[(i + 1) % p.count] - p.v[i], point - p.v[i]) < 0.0f) return false;
  }
  return true;
}

bool CircleConvex(Vector2 c, float r, const ConvexPart& p) {
  // Needed before the edge test: a small circle deep inside a large part reaches none of its
  // edges.
  if (PointInConvex(p, c)) return true;
  float r2 = r * r;
  for (int i = 0; i < p.count; ++i) {
    if (SqrDistanceToSegment(c, p.v[i], p.v[(i + 1) % p.count]) <= r2) return true;
  }
  return false;
}

// Shoelace sum, positive for counter-clockwise points. The products are taken in double because
// they largely cancel when the polygon lies far from the origin.
double SignedArea(const std::vector<Vector2>& pts) {
  double area = 0.0;
  for (std::size_t i = 0, n = pts.size(); i < n; ++i) {
    const Vector2& a = pts[i];
    const Vector2& b = pts[(i + 1) % n];
    area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  return area * 0.5;
}

// True only if each segment's ends lie strictly on opposite sides of the other. A zero, from an
// end lying on the other line or from collinear segments, does not count as a crossing.
bool ProperlyCross(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
  float d1 = Cross(b - a, c - a), d2 = Cross(b - a, d - a);
  float d3 = Cross(d - c, a - c), d4 = Cross(d - c, b - c);
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// Expects a counter-clockwise triangle. The border counts as inside, so a vertex lying on the edge
// of a possible ear blocks that ear.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  return Cross(b - a, p - a) >= 0 && Cross(c - b, p - b) >= 0 && Cross(a - c, p - c) >= 0;
}

}  // namespace

void WorldShape::BeginParts() {
  kind = Kind::Convex;
  parts.clear();
}

void WorldShape::AddPart(const Vector2* points, int count) {
  ConvexPart part;
  // A part has room for eight points; further ones are left out.
  part.count = static_cast<std::uint8_t>(std::min(count, 8));
  std::copy(points, points + part.count, part.v);
  parts.push_back(part);
}

void WorldShape::FinishParts() {
  constexpr float inf = std::numeric_limits<float>::infinity();
  // The bounds start inside out, so the first vertex replaces both corners.
  bounds = {{inf, inf}, {-inf, -inf}};
  // Parts squashed flat (a zero scale) touch nothing: drop them.
  std::erase_if(parts, [](const ConvexPart& part) {
    float area = 0.0f;
    for (int i = 0; i < part.count; ++i) area += Cross(part.v[i], part.v[(i + 1) % part.count]);
    // Written as a negated comparison so that a NaN area drops the part as well.
    return !(std::fabs(area) > 1e-12f);
  });
  for (ConvexPart& part : parts) {
    // Keep every part counter-clockwise, whatever the transform did to the winding.
    float area = 0.0f;
    for (int i = 0; i < part.count; ++i) area += Cross(part.v[i], part.v[(i + 1) % part.count]);
    if (area < 0.0f) std::reverse(part.v, part.v + part.count);
    for (int i = 0; i < part.count; ++i) {
      bounds.min = Vector2::Min(bounds.min, part.v[i]);
      bounds.max = Vector2::Max(bounds.max, part.v[i]);
    }
  }
  // With kind None the overlap tests return false before they look at the inside-out bounds.
  if (parts.empty()) kind = Kind::None;
}

bool Overlap(const WorldShape& a, const WorldShape& b) {
  using Kind = WorldShape::Kind;
  if (a.kind == Kind::None || b.kind == Kind::None || !a.bounds.Overlaps(b.bounds)) return false;
  if (a.kind == Kind::Circle && b.kind == Kind::Circle) {
    float r = a.radius + b.radius;
    return (a.center - b.center).SqrMagnitude() <= r * r;
  }
  if (a.kind == Kind::Circle || b.kind == Kind::Circle) {
    const WorldShape& circle = a.kind == Kind::Circle ? a : b;
    const WorldShape& poly = a.kind == Kind::Circle ? b : a;
    for (const ConvexPart& p : poly.parts) {
      if (CircleConvex(circle.center, circle.radius, p)) return true;
    }
    return false;
  }
  for (const ConvexPart& p : a.parts) {
    for (const ConvexPart& q : b.parts) {
      if (ConvexConvex(p, q)) return true;
    }
  }
  return false;
}

bool OverlapPoint(const WorldShape& shape, Vector2 point) {
  switch (shape.kind) {
    case WorldShape::Kind::None: return false;
    case WorldShape::Kind::Circle:
      return (point - shape.center).SqrMagnitude() <= shape.radius * shape.radius;
    case WorldShape::Kind::Convex:
      for (const ConvexPart& p : shape.parts) {
        if (PointInConvex(p, point)) return true;
      }
      return false;
  }
  return false;
}

Triangulation Triangulate(const std::vector<Vector2>& input) {
  Triangulation out;
  if (input.size() < 3) {
    out.error = "a polygon needs at least three points";
    return out;
  }
  for (Vector2 p : input) {
    if (!p.IsFinite()) {
      out.error = "a polygon point is not a number";
      return out;
    }
  }
  std::vector<Vector2> pts = input;
  double area = SignedArea(pts);
  if (!(std::fabs(area) > 1e-12)) {
    out.error = "the polygon has no area";
    return out;
  }
  // The clipping below reads a positive turn as a convex corner, so clockwise input is reversed
  // first.
  if (area < 0) std::reverse(pts.begin(), pts.end());
  std::size_t n = pts.size();
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = i + 1; j < n; ++j) {
      if (j == i + 1 || (i == 0 && j == n - 1)) continue;  // neighbours share a point
      if (ProperlyCross(pts[i], pts[(i + 1) % n], pts[j], pts[(j + 1) % n])) {
        out.error = "the polygon's edges cross";
        return out;
      }
    }
  }
  std::vector<Vector2> ring = pts;
  std::size_t guard = 0;
  // Each pass removes one corner or ends the loop, so the guard is just an upper limit. A square
  // needs one pass: it cuts one triangle, and the three points left form the second one after the
  // loop.
  while (ring.size() > 3 && guard++ < input.size() * input.size() + 16) {
    bool clipped = false;
    for (std::size_t i = 0, m = ring.size(); i < m; ++i) {
      Vector2 a = ring[(i + m - 1) % m], b = ring[i], c = ring[(i + 1) % m];
      float turn = Cross(b - a, c - b);
      if (turn < 0.0f) continue;  // reflex corner
      if (turn == 0.0f) {         // a straight corner adds nothing: drop it
        ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
        clipped = true;
        // Erasing shifts the indices and makes m stale, so the scan starts again on the smaller
        // ring.
        break;
      }
      bool empty = true;
      for (std::size_t k = 0; k < m && empty; ++k) {
        // The ear's own corners lie on its border and would always block it.
        if (k == i || k == (i + m - 1) % m || k == (i + 1) % m) continue;
        if (InTriangle(ring[k], a, b, c)) empty = false;
      }
      if (!empty) continue;
      ConvexPart t;
      t.count = 3;
      t.v[0] = a;
      t.v[1] = b;
      t.v[2] = c;
      out.triangles.push_back(t);
      ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;
  }
  // Three last points on a straight line add no triangle, which is accepted as long as earlier
  // passes cut some.
  if (ring.size() == 3 && Cross(ring[1] - ring[0], ring[2] - ring[1]) > 0.0f) {
    ConvexPart t;
    t.count = 3;
    std::copy(ring.begin(), ring.end(), t.v);
    out.triangles.push_back(t);
  } else if (ring.size() != 3) {
    // Triangles already cut are thrown away, so a result with an error never carries a partial
    // split.
    out.triangles.clear();
    out.error = "the polygon could not be split into triangles";
  }
  if (out.triangles.empty() && out.error.empty()) out.error = "the polygon has no area";
  return out;
}

}  // namespace engine::physics
