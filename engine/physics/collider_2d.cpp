/*
 * Checks and stores the settings of circle, box and polygon colliders and turns them into
 * world-space shapes on request. The shape setters refuse bad values before changing a field, then
 * report the change to the physics world through ShapeChanged. BuildWorldShape is the common path:
 * it hands the object's matrix to the subclass's BuildShape and turns away empty or non-finite
 * results. bounds() and OverlapPoint() build a fresh shape through it on each call, so they follow
 * the current transform.
 */
#include "engine/physics/collider_2d.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/matrix.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody_2d.hpp"

namespace engine {
namespace {

std::string Describe(const Vector2& v) { return v.ToString(); }

// Looks at the bounds alone, so a BuildShape that meets a bad number must let it reach them.
bool ShapeIsFinite(const physics::WorldShape& s) {
  return std::isfinite(s.bounds.min.x) && std::isfinite(s.bounds.min.y) &&
         std::isfinite(s.bounds.max.x) && std::isfinite(s.bounds.max.y);
}

}  // namespace

// Clearing the flag also lowers the shared badPoses_ count, which would otherwise stay raised for
// a collider that no longer exists.
Collider2D::~Collider2D() {
  SetLoggedBadPose(false);
  if (receivers_) PhysicsWorld2D::Get().ReleaseReceivers(receivers_);
}

void Collider2D::SetOffset(Vector2 offset) {
  if (!offset.IsFinite()) {
    Log::Error("Collider2D: offset " + Describe(offset) + " of " + ToString() +
               " is not a number; ignored");
    return;
  }
  offset_ = offset;
  PhysicsWorld2D::Get().ShapeChanged(this);
}

Rigidbody2D* Collider2D::attachedRigidbody() const { return PhysicsWorld2D::Get().BodyOf(gameObject()); }

void Collider2D::OnEnable() { PhysicsWorld2D::Get().AddCollider(this); }

void Collider2D::OnDisable() { PhysicsWorld2D::Get().RemoveCollider(this); }

// A bad pose is logged at the first failing build only. The next good build clears the flag, so a
// relapse is logged again; an empty shape returns earlier and leaves the flag alone.
bool Collider2D::BuildWorldShape(physics::WorldShape& out) const {
  GameObject* go = gameObject();
  if (!go || !HasValidShape()) {
    out.kind = physics::WorldShape::Kind::None;
    return false;
  }
  BuildShape(go->transform()->localToWorldMatrix(), out);
  if (out.kind == physics::WorldShape::Kind::None) return false;
  if (!ShapeIsFinite(out)) {
    if (!loggedBadPose_) {
      Log::Error("Collider2D: " + ToString() +
                 " has a position or scale that is not a number; it touches nothing until it has one");
      const_cast<Collider2D*>(this)->SetLoggedBadPose(true);
    }
    out.kind = physics::WorldShape::Kind::None;
    return false;
  }
  if (loggedBadPose_) const_cast<Collider2D*>(this)->SetLoggedBadPose(false);
  return true;
}

Bounds Collider2D::bounds() const {
  physics::WorldShape shape;
  if (!BuildWorldShape(shape)) return {};
  Bounds b;
  float z = transform() ? transform()->position().z : 0.0f;
  b.SetMinMax({shape.bounds.min.x, shape.bounds.min.y, z}, {shape.bounds.max.x, shape.bounds.max.y, z});
  return b;
}

bool Collider2D::OverlapPoint(Vector2 point) const {
  physics::WorldShape shape;
  return BuildWorldShape(shape) && physics::OverlapPoint(shape, point);
}

// ------------------------------------------------------------------ circle

void CircleCollider2D::SetRadius(float radius) {
  // The negated comparison also catches NaN, which compares false with everything; infinity passes
  // it and needs the second test.
  if (!(radius > 0.0f) || !std::isfinite(radius)) {
    Log::Error("CircleCollider2D: radius " + std::to_string(radius) + " of " + ToString() +
               " is not a positive number; kept " + std::to_string(radius_));
    return;
  }
  radius_ = radius;
  PhysicsWorld2D::Get().ShapeChanged(this);
}

void CircleCollider2D::BuildShape(const Matrix4x4& m, physics::WorldShape& out) const {
  // Read the matrix directly: the centre is the offset carried to world space, the radius
  // grows with the larger of the x and y axis scales.
  const glm::mat4& g = m.Glm();
  const Vector2 o = offset();
  const float m00 = g[0][0], m01 = g[0][1], m10 = g[1][0], m11 = g[1][1];
  // glm indexes by column first, so g[3] is the translation. With scale 2, position (5, 0) and
  // offset (1, 0), cx is 2 * 1 + 5 = 7.
  const float cx = m00 * o.x + m10 * o.y + g[3][0];
  const float cy = m01 * o.x + m11 * o.y + g[3][1];
  const float sx = m00 * m00 + m01 * m01;
  const float sy = m10 * m10 + m11 * m11;
  // Comparing squared axis lengths leaves one square root. Scales 2 and 3 with radius 0.5 give
  // 1.5.
  const float r = radius_ * std::sqrt(std::max(sx, sy));
  if (!(r > 0.0f)) {  // scaled to nothing (or not a number)
    // A NaN radius keeps the kind Circle and puts NaN in the bounds, so BuildWorldShape gets as
    // far as its finite check and logs the pose. A zero radius becomes None and ends there
    // silently.
    out.kind = std::isnan(r) ? physics::WorldShape::Kind::Circle : physics::WorldShape::Kind::None;
    out.bounds = {{r, r}, {r, r}};
    return;
  }
  out.SetCircle({cx, cy}, r);
}

// ------------------------------------------------------------------ box

void BoxCollider2D::SetSize(Vector2 size) {
  if (!(size.x > 0.0f) || !(size.y > 0.0f) || !size.IsFinite()) {
    Log::Error("BoxCollider2D: size " + Describe(size) + " of " + ToString() +
               " is not positive; kept " + Describe(size_));
    return;
  }
  size_ = size;
  PhysicsWorld2D::Get().ShapeChanged(this);
}

void BoxCollider2D::BuildShape(const Matrix4x4& m, physics::WorldShape& out) const {
  Vector2 h = size_ * 0.5f;
  Vector2 o = offset();
  Vector2 corners[4];
  const Vector2 local[4] = {{o.x - h.x, o.y - h.y}, {o.x + h.x, o.y - h.y},
                            {o.x + h.x, o.y + h.y}, {o.x - h.x, o.y + h.y}};
  // Each corner goes through the whole matrix, so rotation and uneven scale are kept; the part may
  // be a slanted four-sided shape.
  for (int i = 0; i < 4; ++i) corners[i] = m.MultiplyPoint(Vector3(local[i]));
  out.BeginParts();
  out.AddPart(corners, 4);
  out.FinishParts();
}

// ------------------------------------------------------------------ polygon

PolygonCollider2D::PolygonCollider2D() {
  SetPoints({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}});
}

// Nothing is stored until the triangulation has succeeded, which is how a refused outline leaves
// the old one intact. `points` is moved from last because the convexity test and the single-part
// copy still read it.
bool PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
  physics::Triangulation t = physics::Triangulate(points);
  if (!t.error.empty()) {
    Log::Error("PolygonCollider2D: the outline of " + (gameObject() ? ToString() : std::string("a collider")) +
               " is refused: " + t.error);
    return false;
  }
  // A convex outline of up to eight points stays one piece: fewer tests per pair.
  bool convex = points.size() <= 8;
  // Twice the signed area; only its sign matters, positive for a counterclockwise outline. The
  // default unit square adds 0.5 per edge, giving 2.
  double area = 0.0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Vector2& a = points[i];
    const Vector2& b = points[(i + 1) % points.size()];
    area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  for (std::size_t i = 0; convex && i < points.size(); ++i) {
    Vector2 a = points[i], b = points[(i + 1) % points.size()], c = points[(i + 2) % points.size()];
    // Cross product of two successive edges. A turn against the winding marks a concave corner;
    // zero, from points in a straight line, still counts as convex.
    float turn = (b - a).x * (c - b).y - (b - a).y * (c - b).x;
    if ((area > 0 && turn < 0) || (area < 0 && turn > 0)) convex = false;
  }
  convex_ = convex;
  triangles_ = std::move(t.triangles);
  if (convex_) {
    physics::ConvexPart whole;
    whole.count = static_cast<std::uint8_t>(points.size());
    std::copy(points.begin(), points.end(), whole.v);
    triangles_.assign(1, whole);
  }
  points_ = std::move(points);
  PhysicsWorld2D::Get().ShapeChanged(this);
  return true;
}

void PolygonCollider2D::BuildShape(const Matrix4x4& m, physics::WorldShape& out) const {
  out.BeginParts();
  Vector2 o = offset();
  Vector2 world[8];
  for (const physics::ConvexPart& part : triangles_) {
    // The offset is added before the matrix is applied, so it turns and scales with the object.
    // Eight slots suffice: a part is a triangle or a convex outline of at most eight points.
    for (int i = 0; i < part.count; ++i) world[i] = m.MultiplyPoint(Vector3(part.v[i] + o));
    out.AddPart(world, part.count);
  }
  out.FinishParts();
}

}  // namespace engine
