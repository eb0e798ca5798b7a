/*
 * Rewrites a graphic's mesh through a VertexHelper. Shadow and Outline read it out as a triangle
 * stream, append tinted copies with AppendCopy, move those copies to the front and put the stream
 * back as the new mesh. VerticalGradient keeps the vertices in place and changes only their
 * colours. A disabled effect leaves the mesh as it was.
 */
#include "engine/ui/effects.hpp"

#include <algorithm>
#include <vector>

namespace engine::ui {

void Shadow::AppendCopy(std::vector<UIVertex>& stream, std::size_t count, float x, float y) const {
  for (std::size_t i = 0; i < count; ++i) {
    // Copied by value, because push_back below may reallocate the vector being read.
    UIVertex v = stream[i];
    v.position.x += x;
    v.position.y += y;
    Color c = color_;
    // Vertex alpha runs from 0 to 255: an effect alpha of 0.5 over a vertex alpha of 51 gives 0.1.
    if (useAlpha_) c.a *= v.color.a / 255.0f;
    v.color = c;
    stream.push_back(v);
  }
}

namespace {

// The copies first (they draw under), then the original stream.
void Reorder(std::vector<UIVertex>& stream, std::size_t originals) {
  std::rotate(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(originals), stream.end());
}

}  // namespace

void Shadow::ModifyMesh(VertexHelper& vh) {
  if (!isActiveAndEnabled()) return;
  std::vector<UIVertex> stream;
  vh.GetUIVertexStream(stream);
  const std::size_t n = stream.size();
  stream.reserve(n * 2);
  AppendCopy(stream, n, distance_.x, distance_.y);
  Reorder(stream, n);
  vh.Clear();
  vh.AddUIVertexTriangleStream(stream);
}

void Outline::ModifyMesh(VertexHelper& vh) {
  if (!isActiveAndEnabled()) return;
  std::vector<UIVertex> stream;
  vh.GetUIVertexStream(stream);
  const std::size_t n = stream.size();
  const Vector2 d = effectDistance();
  stream.reserve(n * 5);
  AppendCopy(stream, n, d.x, d.y);
  AppendCopy(stream, n, d.x, -d.y);
  AppendCopy(stream, n, -d.x, d.y);
  AppendCopy(stream, n, -d.x, -d.y);
  Reorder(stream, n);
  vh.Clear();
  vh.AddUIVertexTriangleStream(stream);
}

void VerticalGradient::ModifyMesh(VertexHelper& vh) {
  if (!isActiveAndEnabled()) return;
  const int n = vh.currentVertCount();
  if (n == 0) return;
  float lo = vh.vertices()[0].position.y;
  float hi = lo;
  for (const UIVertex& v : vh.vertices()) {
    lo = std::min(lo, v.position.y);
    hi = std::max(hi, v.position.y);
  }
  const float h = hi - lo;
  for (int i = 0; i < n; ++i) {
    UIVertex v = vh.PopulateUIVertex(i);
    // A mesh without height takes the top colour, avoiding a division by zero. With y from 0 to
    // 10, a vertex at 2.5 gets t = 0.25.
    const float t = h > 0 ? (v.position.y - lo) / h : 1.0f;
    v.color = Color(v.color) * Color::Lerp(bottom_, top_, t);
    vh.SetUIVertex(v, i);
  }
}

}  // namespace engine::ui
