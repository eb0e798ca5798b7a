#pragma once
// UVChainLightning: a jagged lightning line from a start point to a target point, drawn anew
// every frame by a line renderer on the same object.
//
// Each frame (except while the time scale is 0, when the last line stays) the line runs from
// `start` to `target`, each raised by `yOffset`; an end without an object (unset or
// destroyed) is the component's own position, not raised. The segment is split by midpoint
// displacement: while the displacement d is at least `detail`, the midpoint moves by
// (r - 0.5) x d on x, y and z (r drawn from the cosmetic stream, in that order) and both
// halves are split with d / 2. With the defaults that is four levels, 16 segments and 17
// points. A `detail` not above 0 or a displacement that is not a finite number draws the line
// straight, and the splitting stops after 12 levels whatever the displacement.

#include <vector>

#include "engine/core/engine.hpp"
#include "engine/math/vector.hpp"
#include "engine/render/line_renderer.hpp"

class UVChainLightning : public engine::Behaviour {
 public:
  static constexpr int kMaxDepth = 12;

  float detail = 1.0f;
  float displacement = 15.0f;
  engine::Ref<engine::Transform> target;
  engine::Ref<engine::Transform> start;
  float yOffset = 0.0f;

  // Destroys the component's object.
  void Destroy();

  // The points of the current line.
  const std::vector<engine::Vector3>& linePositions() const { return linePosList_; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Vector3 EndPoint(const engine::Ref<engine::Transform>& end) const;
  void Split(engine::Vector3 s, engine::Vector3 e, float d, int depth);

  engine::Ref<engine::LineRenderer> lineRender_;
  std::vector<engine::Vector3> linePosList_;
};
