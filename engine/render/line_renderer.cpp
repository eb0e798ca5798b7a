/*
 * Turns lists of points into strips of quads. Both renderers first make a world-space point list,
 * then either measure it with StripBounds or hand it to BuildStrip, which fills the mesh of the
 * item that BeginItem returned. A line takes its points from stored positions, while a trail takes
 * them from samples that LateUpdate adds and ages.
 */
#include "engine/render/line_renderer.hpp"

#include <cmath>

#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"

namespace engine {

void BuildStrip(const std::vector<Vector3>& input, const StripStyle& style, bool loop, MeshData& mesh) {
  std::vector<Vector3> points;
  points.reserve(input.size() + 1);
  for (const Vector3& p : input) {
    if (!p.IsFinite()) continue;
    // A repeated point has no direction to build a normal from, so it is dropped. The limit is on
    // the squared distance: 1e-12 means 1e-6 units from the last point kept.
    if (points.empty() || (p - points.back()).SqrMagnitude() > 1e-12f) points.push_back(p);
  }
  // The closing point gets its own vertex pair, so u can be 1 there and 0 at the start although
  // both lie at the same place.
  if (loop && points.size() > 2) points.push_back(points.front());
  if (points.size() < 2) return;
  // Distance travelled up to each point, so u follows length and not point count: points at x = 0,
  // 3 and 4 get t = 0, 0.75 and 1.
  std::vector<float> along(points.size(), 0.0f);
  for (std::size_t i = 1; i < points.size(); ++i) along[i] = along[i - 1] + Vector3::Distance(points[i], points[i - 1]);
  const float total = along.back() > 0 ? along.back() : 1.0f;
  // The mesh may already hold vertices, so the new indices start after them.
  const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
  const std::size_t n = points.size();
  for (std::size_t i = 0; i < n; ++i) {
    // The normal at a point: perpendicular to the mean of its neighbouring segment directions.
    Vector2 dir;
    if (i > 0) dir += Vector2(points[i] - points[i - 1]).Normalized();
    if (i + 1 < n) dir += Vector2(points[i + 1] - points[i]).Normalized();
    // Both ends of a loop average the first and last segments, which gives them the same normal
    // and lets the edges meet at the seam.
    if (loop && (i == 0 || i + 1 == n)) {
      dir = Vector2(points[1] - points[0]).Normalized() + Vector2(points[n - 1] - points[n - 2]).Normalized();
    }
    // Directions that double back cancel out: x = 0, 3, 1 gives +1 and -1 at the middle point. The
    // vector from the previous to the next point, here +1, then decides.
    if (dir.SqrMagnitude() < 1e-12f) dir = Vector2(points[std::min(i + 1, n - 1)] - points[i > 0 ? i - 1 : 0]);
    dir = dir.Normalized();
    // A quarter turn to the left: direction (1, 0) gives (0, 1). The offset is not lengthened at
    // corners, so the strip gets narrower at sharp bends.
    const Vector2 normal(-dir.y, dir.x);
    const float t = along[i] / total;
    // Half the width, since it goes to both sides: widths 1 to 3 at t = 0.75 give 2.5, so 1.25
    // each way.
    const float half = 0.5f * style.widthMultiplier * (style.startWidth + (style.endWidth - style.startWidth) * t);
    const Color32 color(Color::Lerp(style.startColor, style.endColor, t));
    const Vector3 offset(normal.x * half, normal.y * half, 0.0f);
    mesh.vertices.push_back({points[i] + offset, color, {t, 1.0f}});
    mesh.vertices.push_back({points[i] - offset, color, {t, 0.0f}});
  }
  for (std::uint32_t i = 0; i + 1 < n; ++i) {
    const std::uint32_t a = base + 2 * i;
    // Vertex a is the left side of point i and a + 1 the right; a + 2 and a + 3 belong to the next
    // point. Both triangles wind the same way.
    mesh.indices.insert(mesh.indices.end(), {a + 1, a, a + 2, a + 2, a + 3, a + 1});
  }
}

namespace {

// With no finite point, `out` is left untouched. A single point does write it, but the result is
// still false.
bool StripBounds(const std::vector<Vector3>& points, float maxWidth, Bounds& out) {
  bool any = false;
  for (const Vector3& p : points) {
    if (!p.IsFinite()) continue;
    if (!any) out = Bounds(p, Vector3());
    else out.Encapsulate(p);
    any = true;
  }
  if (any) out.Expand(std::fabs(maxWidth));
  return any && points.size() >= 2;
}

// The width runs linearly between its two ends, so the larger magnitude bounds it everywhere:
// widths 1 and -3 with multiplier 2 give 6.
float MaxWidth(const StripStyle& s) {
  return std::max(std::fabs(s.startWidth), std::fabs(s.endWidth)) * std::fabs(s.widthMultiplier);
}

}  // namespace

// ---------------------------------------------------------------- LineRenderer

void LineRenderer::SetPositionCount(int count) { positions_.resize(static_cast<std::size_t>(count < 0 ? 0 : count)); }

void LineRenderer::SetPosition(int index, Vector3 position) {
  if (index < 0 || index >= positionCount()) return;
  positions_[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return {};
  return positions_[static_cast<std::size_t>(index)];
}

std::vector<Vector3> LineRenderer::WorldPoints() const {
  if (useWorldSpace_) return positions_;
  std::vector<Vector3> out;
  out.reserve(positions_.size());
  const Matrix4x4& m = transform()->localToWorldMatrix();
  for (const Vector3& p : positions_) out.push_back(m.MultiplyPoint(p));
  return out;
}

bool LineRenderer::WorldBounds(Bounds& out) const { return StripBounds(WorldPoints(), MaxWidth(style_), out); }

void LineRenderer::Submit(const RenderView& view, DrawList& list) {
  const std::vector<Vector3> points = WorldPoints();
  // Checked before BeginItem, so a list that is too short starts no item.
  if (points.size() < 2) return;
  DrawItem& item = BeginItem(view, list, transform()->position(), "LineRenderer");
  BuildStrip(points, style_, loop_, item.mesh);
}

// ---------------------------------------------------------------- TrailRenderer

void TrailRenderer::Clear() { points_.clear(); }

std::vector<Vector3> TrailRenderer::GetPositions() const {
  std::vector<Vector3> out;
  out.reserve(points_.size());
  for (const Point& p : points_) out.push_back(p.position);
  return out;
}

void TrailRenderer::LateUpdate() {
  const double now = Time::time();
  // Points are stored in order of birth, so the expired ones form a prefix and the scan can stop
  // at the first that is still young.
  std::size_t expired = 0;
  while (expired < points_.size() && (time_ <= 0.0f || now - points_[expired].born > time_)) ++expired;
  points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(expired));
  // Comes after the ageing above, so a trail that has stopped emitting still fades out.
  if (!emitting_ || time_ <= 0.0f) return;
  const Vector3 here = transform()->position();
  // Measured from the last stored point, not the last frame, so slow movement adds up: 0.04 a
  // frame with a distance of 0.1 stores a point on the third frame.
  if (points_.empty() || Vector3::Distance(here, points_.back().position) >= minVertexDistance_) {
    points_.push_back({here, now});
  }
}

std::vector<Vector3> TrailRenderer::StripPoints() const {
  // Newest first, so the start width and colour are at the object; the object's current
  // position leads the strip even before it has moved a whole vertex distance.
  std::vector<Vector3> out;
  out.reserve(points_.size() + 1);
  const Vector3 here = transform()->position();
  // Once emitting stops, the strip ends at its last stored point and no longer follows the object.
  // If the object stands on the newest point, BuildStrip drops the duplicate.
  if (emitting_ && !points_.empty()) out.push_back(here);
  for (auto it = points_.rbegin(); it != points_.rend(); ++it) out.push_back(it->position);
  return out;
}

bool TrailRenderer::WorldBounds(Bounds& out) const { return StripBounds(StripPoints(), MaxWidth(style_), out); }

void TrailRenderer::Submit(const RenderView& view, DrawList& list) {
  const std::vector<Vector3> points = StripPoints();
  if (points.size() < 2) return;
  DrawItem& item = BeginItem(view, list, transform()->position(), "TrailRenderer");
  BuildStrip(points, style_, false, item.mesh);
}

}  // namespace engine
