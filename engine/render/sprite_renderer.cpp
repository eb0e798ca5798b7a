/*
 * Keeps a sprite's four local corners ready, then turns them into a world box for visibility and a
 * textured quad for drawing. The corners are worked out again when the sprite or a flip is set, so
 * both readers only apply the object's current matrix. With no sprite the box call returns false
 * and drawing adds nothing.
 */
#include "engine/render/sprite_renderer.hpp"

#include "engine/core/transform.hpp"

namespace engine {

void SpriteRenderer::KeepCorners() {
  if (!sprite_) return;
  const Vector2 size = sprite_->worldSize();
  const Vector2 pivot = sprite_->normalizedPivot();
  float x0 = -pivot.x * size.x, x1 = (1.0f - pivot.x) * size.x;
  float y0 = -pivot.y * size.y, y1 = (1.0f - pivot.y) * size.y;
  // Negating both ends mirrors the rect about the pivot at 0: width 2 with pivot 0.25 gives
  // -0.5..1.5, flipped 0.5..-1.5. So x0_ may exceed x1_, and code that reads them must not take
  // them as ordered.
  if (flipX_) { x0 = -x0; x1 = -x1; }
  if (flipY_) { y0 = -y0; y1 = -y1; }
  x0_ = x0;
  x1_ = x1;
  y0_ = y0;
  y1_ = y1;
}

void SpriteRenderer::LocalCorners(Vector3 (&corners)[4]) const {
  corners[0] = {x0_, y0_, 0.0f};
  corners[1] = {x0_, y1_, 0.0f};
  corners[2] = {x1_, y1_, 0.0f};
  corners[3] = {x1_, y0_, 0.0f};
}

namespace {

// Matrix4x4::MultiplyPoint and Bounds::SetMinMax, the same operations in the same order, here
// where the compiler can keep them in registers (visibility asks this of every sprite).
inline Vector3 TransformedPoint(const glm::mat4& m, const Vector3& p) {
  const glm::vec4 r = m * glm::vec4(p.x, p.y, p.z, 1.0f);
  return {r.x, r.y, r.z};
}

inline void SetBounds(Bounds& out, Vector3 min, Vector3 max) {
  const Vector3 lo = Vector3::Min(min, max), hi = Vector3::Max(min, max);
  out.extents = (hi - lo) * 0.5f;
  out.center = lo + out.extents;
}

}  // namespace

bool SpriteRenderer::WorldBounds(Bounds& out) const {
  if (!sprite_) return false;
  const Matrix4x4& matrix = transform()->localToWorldMatrix();
  Vector3 lo, hi;
  // The extremes of the moved corners, without moving each (the same box to the bit).
  if (matrix.CornerBounds(x0_, x1_, y0_, y1_, lo, hi)) {
    SetBounds(out, lo, hi);
    return true;
  }
  Vector3 corners[4];
  LocalCorners(corners);
  const glm::mat4& m = matrix.Glm();
  lo = TransformedPoint(m, corners[0]);
  hi = lo;
  for (int i = 1; i < 4; ++i) {
    const Vector3 p = TransformedPoint(m, corners[i]);
    lo = Vector3::Min(lo, p);
    hi = Vector3::Max(hi, p);
  }
  SetBounds(out, lo, hi);
  return true;
}

void SpriteRenderer::Submit(const RenderView& view, DrawList& list) {
  if (!sprite_) return;
  Vector3 corners[4];
  LocalCorners(corners);
  const Matrix4x4& m = transform()->localToWorldMatrix();
  DrawItem& item = BeginItem(view, list, m.GetPosition(), "SpriteRenderer");
  item.texture = sprite_->texture();
  const Vector4 uv = sprite_->outerUV();
  const Color32 c(color_);
  // Texture coordinates stay with the corner index, not the side: after a flip the positions trade
  // sides and the image appears mirrored.
  item.mesh.AddQuad({m.MultiplyPoint(corners[0]), c, {uv.x, uv.y}}, {m.MultiplyPoint(corners[1]), c, {uv.x, uv.w}},
                    {m.MultiplyPoint(corners[2]), c, {uv.z, uv.w}}, {m.MultiplyPoint(corners[3]), c, {uv.z, uv.y}});
}

}  // namespace engine
