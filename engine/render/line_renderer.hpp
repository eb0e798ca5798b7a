#pragma once
// Lines and trails: strips of quads through a list of points, in the x-y plane, with a width
// and a colour that run from the start to the end of the strip.
//
// LineRenderer: points set in code, in world space or in the object's own space.
// TrailRenderer: the path its object moved along in the last `time` seconds of scaled time;
// the newest point (at the object) has the start width and colour, the oldest the end ones.

#include <vector>

#include "engine/math/color.hpp"
#include "engine/render/renderer.hpp"

namespace engine {

struct StripStyle {
  float startWidth = 1.0f;
  float endWidth = 1.0f;
  float widthMultiplier = 1.0f;
  Color startColor = Color::White();
  Color endColor = Color::White();
};

// Appends the strip through `points` (world space) to `mesh`: two vertices per point, u running
// 0..1 along the strip, v 0 and 1 across. Fewer than two distinct points draw nothing.
void BuildStrip(const std::vector<Vector3>& points, const StripStyle& style, bool loop, MeshData& mesh);

class LineRenderer final : public Renderer {
 public:
  int positionCount() const { return static_cast<int>(positions_.size()); }
  void SetPositionCount(int count);
  // Out of range: ignored (SetPosition) or the zero vector (GetPosition).
  void SetPosition(int index, Vector3 position);
  Vector3 GetPosition(int index) const;
  void SetPositions(std::vector<Vector3> positions) { positions_ = std::move(positions); }
  const std::vector<Vector3>& positions() const { return positions_; }

  bool useWorldSpace() const { return useWorldSpace_; }
  void SetUseWorldSpace(bool world) { useWorldSpace_ = world; }
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  StripStyle& style() { return style_; }
  const StripStyle& style() const { return style_; }
  void SetWidth(float start, float end) { style_.startWidth = start; style_.endWidth = end; }
  void SetColors(Color start, Color end) { style_.startColor = start; style_.endColor = end; }

  bool WorldBounds(Bounds& out) const override;
  void Submit(const RenderView& view, DrawList& list) override;

 private:
  std::vector<Vector3> WorldPoints() const;

  std::vector<Vector3> positions_;
  bool useWorldSpace_ = true;
  bool loop_ = false;
  StripStyle style_;
};

class TrailRenderer final : public Renderer {
 public:
  // Seconds a point lives (default 5); not positive: nothing is kept.
  float time() const { return time_; }
  void SetTime(float seconds) { time_ = seconds; }
  // A new point is added once the object moved this far from the last one (default 0.1).
  float minVertexDistance() const { return minVertexDistance_; }
  void SetMinVertexDistance(float distance) { minVertexDistance_ = distance < 0 ? 0 : distance; }
  // While false no points are added; the existing ones still age away.
  bool emitting() const { return emitting_; }
  void SetEmitting(bool emitting) { emitting_ = emitting; }
  StripStyle& style() { return style_; }
  const StripStyle& style() const { return style_; }
  void SetWidth(float start, float end) { style_.startWidth = start; style_.endWidth = end; }
  void SetColors(Color start, Color end) { style_.startColor = start; style_.endColor = end; }

  // Forgets every point (a pooled bullet that is reused starts a fresh trail).
  void Clear();
  int positionCount() const { return static_cast<int>(points_.size()); }
  // Oldest first.
  std::vector<Vector3> GetPositions() const;

  bool WorldBounds(Bounds& out) const override;
  void Submit(const RenderView& view, DrawList& list) override;

 protected:
  void LateUpdate() override;

 private:
  struct Point {
    Vector3 position;
    double born;
  };
  std::vector<Vector3> StripPoints() const;

  float time_ = 5.0f;
  float minVertexDistance_ = 0.1f;
  bool emitting_ = true;
  StripStyle style_;
  std::vector<Point> points_;  // oldest first
};

}  // namespace engine
