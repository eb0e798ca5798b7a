/*
 * Builds the disc or ring mesh and keeps its edge points for the hit test. Update bounds the
 * thickness, OnPopulateMesh writes the vertices and both edge lists in one pass, and
 * IsRaycastLocationValid later reads those lists. Hits therefore follow the last mesh built, not
 * fields changed since.
 */
#include "ui/toolkit/effects/circle_image.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/rect_transform.hpp"

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

// The segments drawn: segements x fillPercent truncated, within 0 and one full turn. A count
// below 1 or a share that is not a number draws nothing.
int DrawnSegments(int segements, float fillPercent) {
  if (segements < 1 || !std::isfinite(fillPercent)) return 0;
  // For example 20 segments at 0.33 give 6.6, so 6.
  const double n = std::trunc(static_cast<double>(segements) * static_cast<double>(fillPercent));
  if (!(n > 0.0)) return 0;
  // The limit is applied before the cast, so a huge share cannot overflow the int; 20 at 1.5 gives
  // 30 and is cut to 20.
  return n >= segements ? segements : static_cast<int>(n);
}

}  // namespace

void CircleImage::Update() {
  Image::Update();
  engine::RectTransform* rt = rectTransform();
  const float w = rt ? rt->rect().width : 0.0f;
  const float limit = std::max(0.0f, w / 2.0f);
  // The negated test also catches a thickness that is not a number, which a plain "< 0" would let
  // through.
  if (!(thickness >= 0.0f)) thickness = 0.0f;
  if (thickness > limit) thickness = limit;
}

void CircleImage::OnPopulateMesh(engine::ui::VertexHelper& vh) {
  vh.Clear();
  // The old edges go first, so that an early return with nothing drawn leaves no shape to hit.
  innerVertices.clear();
  outterVertices.clear();

  engine::RectTransform* rt = rectTransform();
  const engine::Rect rect = GetPixelAdjustedRect();
  const float w = rect.width;
  const float h = rect.height;
  const float px = rt ? rt->pivot().x : 0.5f;
  const float outer = px * w;
  // With the pivot at 0.5, a width of 100 and a thickness of 5, the radii are 50 and 45.
  const float inner = px * w - thickness;
  const int n = DrawnSegments(segements, fillPercent);
  if (n == 0) return;
  const float step = kTwoPi / static_cast<float>(segements);

  const engine::Sprite* s = overrideSprite().get();
  const engine::Vector4 uv = s ? s->outerUV() : engine::Vector4{};
  const float cu = (uv.x + uv.z) / 2.0f;
  const float cv = (uv.y + uv.w) / 2.0f;
  // Texture units per local unit; an empty rectangle gets 0 instead of a division by zero.
  const float su = w != 0.0f ? (uv.z - uv.x) / w : 0.0f;
  const float sv = h != 0.0f ? (uv.w - uv.y) / h : 0.0f;
  const engine::Color32 c = color();
  auto add = [&](engine::Vector2 p) { vh.AddVert({p.x, p.y, 0.0f}, c, {cu + p.x * su, cv + p.y * sv}); };
  const bool closed = fillPercent == 1.0f;

  if (fill) {
    add({0.0f, 0.0f});
    for (int k = 0; k < n; ++k) {
      const float a = static_cast<float>(k) * step;
      const engine::Vector2 p{outer * std::cos(a), outer * std::sin(a)};
      add(p);
      outterVertices.push_back(p);
    }
    for (int k = 1; k < n; ++k) vh.AddTriangle(k, 0, k + 1);
    // Vertex 0 is the centre and 1 to n are the rim, so this joins the last rim point to the
    // first.
    if (closed) vh.AddTriangle(n, 0, 1);
    return;
  }

  for (int k = 0; k < n; ++k) {
    const float a = static_cast<float>(k) * step;
    const float ca = std::cos(a);
    const float sa = std::sin(a);
    const engine::Vector2 pi{inner * ca, inner * sa};
    const engine::Vector2 po{outer * ca, outer * sa};
    add(pi);
    innerVertices.push_back(pi);
    add(po);
    outterVertices.push_back(po);
  }
  // Each step adds an inner vertex (even) and an outer one (odd); two neighbouring pairs form a
  // quad of two triangles. With n = 1 the bound is -2 and nothing is added.
  for (int j = 0; j <= 2 * n - 4; j += 2) {
    vh.AddTriangle(j + 1, j, j + 3);
    vh.AddTriangle(j, j + 2, j + 3);
  }
  if (closed) {
    vh.AddTriangle(2 * n - 1, 2 * n - 2, 1);
    vh.AddTriangle(2 * n - 2, 0, 1);
  }
}

bool CircleImage::IsRaycastLocationValid(engine::Vector2 screenPoint, engine::Camera* eventCamera) {
  if (!overrideSprite()) return true;
  engine::Vector2 local;
  if (!engine::ui::ScreenPointToLocalPointInRectangle(rectTransform(), screenPoint, eventCamera, &local))
    return false;
  return Contains(local, outterVertices, innerVertices);
}

bool CircleImage::Contains(engine::Vector2 p, const std::vector<engine::Vector2>& outter,
                           const std::vector<engine::Vector2>& inner) {
  int crossings = 0;
  // Both lists share one count: from inside the ring's hole the ray crosses each edge once, and 2
  // is even, so the point is outside.
  RayCrossing(p, inner, crossings);
  RayCrossing(p, outter, crossings);
  return (crossings & 1) == 1;
}

void CircleImage::RayCrossing(engine::Vector2 p, const std::vector<engine::Vector2>& list, int& count) {
  const std::size_t len = list.size();
  for (std::size_t i = 0; i < len; ++i) {
    const engine::Vector2 a = list[i];
    const engine::Vector2 b = list[(i + 1) % len];
    // One end of the edge counts and the other does not, so a corner shared by two edges is not
    // counted twice. Horizontal edges fail both tests, which keeps the division below from
    // dividing by zero.
    if ((a.y <= p.y && p.y < b.y) || (b.y <= p.y && p.y < a.y)) {
      const float x = a.x + (b.x - a.x) * (p.y - a.y) / (b.y - a.y);
      if (x > p.x) ++count;
    }
  }
}
