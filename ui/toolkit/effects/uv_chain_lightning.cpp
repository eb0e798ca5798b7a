#include "ui/toolkit/effects/uv_chain_lightning.hpp"

#include <cmath>

void UVChainLightning::Awake() { lineRender_ = GetComponent<engine::LineRenderer>(); }

void UVChainLightning::Destroy() { engine::Destroy(gameObject()); }

engine::Vector3 UVChainLightning::EndPoint(const engine::Ref<engine::Transform>& end) const {
  if (engine::Transform* t = end.Get()) return t->position() + engine::Vector3{0.0f, yOffset, 0.0f};
  return transform()->position();
}

void UVChainLightning::Split(engine::Vector3 s, engine::Vector3 e, float d, int depth) {
  // A detail that is not above 0 or a displacement that is not finite would never stop
  // splitting: such a segment is drawn straight, as is any segment past the deepest level.
  if (!(detail > 0.0f) || !std::isfinite(d) || d < detail || depth >= kMaxDepth) {
    linePosList_.push_back(s);
    return;
  }
  engine::RandomStream& random = engine::Random::Cosmetic();
  engine::Vector3 m = (s + e) * 0.5f;
  m.x += (random.value() - 0.5f) * d;
  m.y += (random.value() - 0.5f) * d;
  m.z += (random.value() - 0.5f) * d;
  Split(s, m, d / 2.0f, depth + 1);
  Split(m, e, d / 2.0f, depth + 1);
}

void UVChainLightning::Update() {
  engine::LineRenderer* line = lineRender_.Get();
  if (!line || engine::Time::timeScale() == 0.0f) return;
  linePosList_.clear();
  const engine::Vector3 e = EndPoint(target);
  const engine::Vector3 s = EndPoint(start);
  Split(s, e, displacement, 0);
  linePosList_.push_back(e);
  line->SetPositionCount(static_cast<int>(linePosList_.size()));
  for (std::size_t i = 0; i < linePosList_.size(); ++i) line->SetPosition(static_cast<int>(i), linePosList_[i]);
}
