/*
 * Builds the mesh of an image in four ways: one quad, a nine-part frame, repeated tiles, or a
 * partial fill. OnPopulateMesh picks the generator from the type and from what the sprite offers.
 * Sprite pixels become canvas units through pixelsPerUnit, and positions become texture
 * coordinates through the sprite's outer and inner uv boxes. Setters mark the graphic dirty only
 * on a real change, so the mesh follows at the next Rebuild. The radial fills share AddFan, which
 * cuts a swept sector out of the rectangle.
 */
#include "engine/ui/image.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/ui/canvas.hpp"

namespace engine::ui {
namespace {

constexpr float kPi = 3.14159265358979323846f;
// Upper bound that GenerateTiled uses to decide when tiles must grow.
constexpr int kMaxTiles = 16000;

void AddQuad(VertexHelper& vh, Vector2 pMin, Vector2 pMax, Color32 c, Vector2 uvMin, Vector2 uvMax) {
  // Indices start at the current vertex count, so quads can be appended to a mesh that already has
  // some.
  const int s = vh.currentVertCount();
  vh.AddVert({pMin.x, pMin.y, 0}, c, {uvMin.x, uvMin.y});
  vh.AddVert({pMin.x, pMax.y, 0}, c, {uvMin.x, uvMax.y});
  vh.AddVert({pMax.x, pMax.y, 0}, c, {uvMax.x, uvMax.y});
  vh.AddVert({pMax.x, pMin.y, 0}, c, {uvMax.x, uvMin.y});
  vh.AddTriangle(s, s + 1, s + 2);
  vh.AddTriangle(s + 2, s + 3, s);
}

Vector4 OuterUV(const Sprite* s) { return s ? s->outerUV() : Vector4{0, 0, 1, 1}; }

// Texture coordinates of a point of rectangle r, spread over the uv box.
Vector2 MapUV(Vector2 p, const Rect& r, const Vector4& uv) {
  // A rectangle without extent maps to the low edge of the uv box instead of dividing by zero.
  const float fx = r.width != 0 ? (p.x - r.x) / r.width : 0.0f;
  const float fy = r.height != 0 ? (p.y - r.y) / r.height : 0.0f;
  return {uv.x + (uv.z - uv.x) * fx, uv.y + (uv.w - uv.y) * fy};
}

// Where a ray from c (inside or on the edge of r) in direction d leaves r.
Vector2 ExitPoint(Vector2 c, Vector2 d, const Rect& r) {
  // Takes the nearest of the sides the ray heads for. In a rectangle of 100 by 50 at the origin,
  // from (50, 25) along (0.6, 0.8), the right side is at t = 83.3 and the top at 31.25, so the ray
  // leaves at (68.75, 50).
  float t = 1e30f;
  // The threshold swallows rounding: the float cosine of a right angle is about -4e-8, and from a
  // centre on the left edge it would otherwise give t = 0 and collapse the point onto the centre.
  if (d.x > 1e-7f) t = std::min(t, (r.XMax() - c.x) / d.x);
  if (d.x < -1e-7f) t = std::min(t, (r.XMin() - c.x) / d.x);
  if (d.y > 1e-7f) t = std::min(t, (r.YMax() - c.y) / d.y);
  if (d.y < -1e-7f) t = std::min(t, (r.YMin() - c.y) / d.y);
  if (t > 1e29f) t = 0.0f;
  return {c.x + d.x * t, c.y + d.y * t};
}

float WrapAngle(float a) {
  const float twoPi = 2.0f * kPi;
  // fmod keeps the sign of its input, so a negative remainder is moved up one turn: -π/2 becomes
  // 3π/2.
  a = std::fmod(a, twoPi);
  return a < 0 ? a + twoPi : a;
}

// A fan of triangles from `centre` covering the part of `r` swept from angle `start` by
// `sweep` radians (negative: clockwise).
void AddFan(VertexHelper& vh, const Rect& r, Vector2 centre, float start, float sweep, Color32 c, const Vector4& uv) {
  const float dir = sweep < 0 ? -1.0f : 1.0f;
  const float span = std::fabs(sweep);
  if (span < 1e-5f) return;
  struct Point {
    float at;
    Vector2 p;
  };
  // The start, at most the four corners, and the end: kept on the stack.
  Point points[6];
  std::size_t count = 0;
  // Each point stores its angular distance from the start, measured in the turning direction, so
  // the start is 0 and the end is `span` for both directions.
  points[count++] = {0.0f, ExitPoint(centre, {std::cos(start), std::sin(start)}, r)};
  const Vector2 corners[4] = {{r.XMin(), r.YMin()}, {r.XMin(), r.YMax()}, {r.XMax(), r.YMax()}, {r.XMax(), r.YMin()}};
  for (Vector2 k : corners) {
    Vector2 v = k - centre;
    // A corner that coincides with the centre, as in a Radial90 fill, has no direction.
    if (v.SqrMagnitude() < 1e-10f) continue;
    // For a clockwise sweep from π/2, a corner at π/4 gives (π/4 - π/2) * -1 = π/4, so it lies
    // inside any span larger than that.
    const float at = WrapAngle((std::atan2(v.y, v.x) - start) * dir);
    // Corners that fall on the start or end are left out, as they would add triangles without
    // area.
    if (at > 1e-5f && at < span - 1e-5f) points[count++] = {at, k};
  }
  const float end = start + sweep;
  points[count++] = {span, ExitPoint(centre, {std::cos(end), std::sin(end)}, r)};
  // Only the corners between are sorted; the start and end already hold their places.
  std::sort(points + 1, points + count - 1, [](const Point& a, const Point& b) { return a.at < b.at; });

  const int first = vh.currentVertCount();
  vh.AddVert({centre.x, centre.y, 0}, c, MapUV(centre, r, uv));
  for (std::size_t i = 0; i < count; ++i) vh.AddVert({points[i].p.x, points[i].p.y, 0}, c, MapUV(points[i].p, r, uv));
  // Neighbouring points form a triangle with the centre. A full turn around the middle has the
  // start, four corners and the end, so six points make five triangles.
  for (std::size_t i = 0; i + 1 < count; ++i) {
    const int a = first + 1 + static_cast<int>(i);
    // Keep every triangle wound the same way as the quads (clockwise on screen).
    if (dir < 0) vh.AddTriangle(first, a, a + 1); else vh.AddTriangle(first, a + 1, a);
  }
}

}  // namespace

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
  if (sprite == sprite_) return;
  sprite_ = std::move(sprite);
  // The sprite decides both the mesh coordinates and the texture, so both flags are raised.
  SetAllDirty();
}

void Image::SetOverrideSprite(std::shared_ptr<Sprite> sprite) {
  if (sprite == override_) return;
  override_ = std::move(sprite);
  SetAllDirty();
}

void Image::SetType(ImageType type) { if (type != type_) { type_ = type; SetVerticesDirty(); } }
void Image::SetPreserveAspect(bool v) { if (v != preserveAspect_) { preserveAspect_ = v; SetVerticesDirty(); } }
void Image::SetFillCenter(bool v) { if (v != fillCenter_) { fillCenter_ = v; SetVerticesDirty(); } }
// An origin number means a different edge or corner under each method, so it goes back to 0. Set
// the method before the origin.
void Image::SetFillMethod(FillMethod m) { if (m != fillMethod_) { fillMethod_ = m; fillOrigin_ = 0; SetVerticesDirty(); } }
// Any integer is stored. The radial fills wrap it into 0 to 3, so -1 acts as 3; the straight fills
// start from the far side only for exactly 1.
void Image::SetFillOrigin(int origin) { if (origin != fillOrigin_) { fillOrigin_ = origin; SetVerticesDirty(); } }
void Image::SetFillClockwise(bool v) { if (v != fillClockwise_) { fillClockwise_ = v; SetVerticesDirty(); } }

void Image::SetFillAmount(float amount) {
  // Non-finite input, including positive infinity, becomes 0. A stored NaN would compare unequal
  // to everything and mark the mesh dirty on each call.
  const float a = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
  if (a == fillAmount_) return;
  fillAmount_ = a;
  SetVerticesDirty();
}

float Image::pixelsPerUnit() const {
  const Sprite* s = overrideSprite().get();
  const float spritePpu = s ? s->pixelsPerUnit() : 100.0f;
  Canvas* c = canvas();
  const float ref = c ? c->referencePixelsPerUnit() : 100.0f;
  // Sprite pixels per canvas unit: a sprite at 200 on a canvas at 100 gives 2, so 64 pixels cover
  // 32 units.
  return ref > 0 ? spritePpu / ref : 1.0f;
}

std::shared_ptr<Texture2D> Image::mainTexture() const {
  const Sprite* s = overrideSprite().get();
  if (s && s->texture()) return s->texture();
  return Graphic::mainTexture();
}

void Image::SetNativeSize() {
  const Sprite* s = overrideSprite().get();
  RectTransform* rt = rectTransform();
  if (!s || !rt) return;
  const float ppu = pixelsPerUnit();
  // With both anchors on one point, the size delta is the size itself and no longer depends on the
  // parent's size.
  rt->SetAnchorMax(rt->anchorMin());
  rt->SetSizeDelta({s->rect().width / ppu, s->rect().height / ppu});
  SetAllDirty();
}

float Image::preferredWidth() const {
  const Sprite* s = overrideSprite().get();
  if (!s) return 0.0f;
  // Sliced and tiled images can shrink until just the borders remain. Borders of 8 and 12 pixels
  // at a ratio of 2 ask for 10 units.
  if (type_ == ImageType::Sliced || type_ == ImageType::Tiled) return (s->border().x + s->border().z) / pixelsPerUnit();
  return s->rect().width / pixelsPerUnit();
}

float Image::preferredHeight() const {
  const Sprite* s = overrideSprite().get();
  if (!s) return 0.0f;
  if (type_ == ImageType::Sliced || type_ == ImageType::Tiled) return (s->border().y + s->border().w) / pixelsPerUnit();
  return s->rect().height / pixelsPerUnit();
}

bool Image::IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera) {
  // A threshold of 0 or less accepts every point without sampling, and one above 1 can't be
  // reached by any alpha.
  if (alphaThreshold_ <= 0.0f) return true;
  if (alphaThreshold_ > 1.0f) return false;
  const Sprite* s = overrideSprite().get();
  if (!s || !s->texture()) return true;
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(rectTransform(), screenPoint, eventCamera, &local)) return false;
  Rect r = DrawingRect();
  if (r.width <= 0 || r.height <= 0) return false;
  // The point is mapped over the same rectangle and uv box that GenerateSimple draws with.
  Vector2 uv = MapUV(local, r, s->outerUV());
  Color32 px = s->texture()->Sample(uv.x, uv.y);
  return px.a / 255.0f >= alphaThreshold_;
}

Rect Image::DrawingRect() const {
  Rect r = GetPixelAdjustedRect();
  const Sprite* s = overrideSprite().get();
  if (!preserveAspect_ || !s || s->rect().width <= 0 || s->rect().height <= 0 || r.width <= 0 || r.height <= 0)
    return r;
  const float spriteRatio = s->rect().width / s->rect().height;
  const float rectRatio = r.width / r.height;
  RectTransform* rt = rectTransform();
  const Vector2 pivot = rt ? rt->pivot() : Vector2{0.5f, 0.5f};
  // The sprite is wider in proportion than the rectangle, so the width stays and the height
  // shrinks; the other branch does the reverse. A square sprite in 200 by 100 becomes 100 wide,
  // and a pivot of 0.5 shares the spare 100 units equally, moving x by 50.
  if (spriteRatio > rectRatio) {
    const float h = r.width / spriteRatio;
    r.y += (r.height - h) * pivot.y;
    r.height = h;
  } else {
    const float w = r.height * spriteRatio;
    r.x += (r.width - w) * pivot.x;
    r.width = w;
  }
  return r;
}

Vector4 Image::AdjustedBorder(Vector2 size) const {
  const Sprite* s = overrideSprite().get();
  if (!s) return {};
  Vector4 b = s->border() * (1.0f / pixelsPerUnit());
  // Both borders of an axis together may be no larger than the rectangle.
  const float w = b.x + b.z;
  // Both borders shrink by one factor, which keeps their proportion: 30 and 10 in a width of 20
  // become 15 and 5. Without this the inner cut lines would cross.
  if (w > size.x && w > 0) {
    // A negative size counts as 0, so the borders vanish instead of turning negative.
    const float k = std::max(0.0f, size.x) / w;
    b.x *= k;
    b.z *= k;
  }
  const float h = b.y + b.w;
  if (h > size.y && h > 0) {
    const float k = std::max(0.0f, size.y) / h;
    b.y *= k;
    b.w *= k;
  }
  return b;
}

void Image::OnPopulateMesh(VertexHelper& vh) {
  vh.Clear();
  const Sprite* s = overrideSprite().get();
  switch (type_) {
    case ImageType::Simple:
      GenerateSimple(vh);
      break;
    case ImageType::Sliced:
      // GenerateSliced and GenerateTiled use the sprite without a null check, so these conditions
      // are their precondition.
      if (s && s->hasBorder()) GenerateSliced(vh); else GenerateSimple(vh);
      break;
    case ImageType::Tiled:
      if (s) GenerateTiled(vh); else GenerateSimple(vh);
      break;
    case ImageType::Filled:
      GenerateFilled(vh);
      break;
  }
}

void Image::GenerateSimple(VertexHelper& vh) const {
  Rect r = DrawingRect();
  Vector4 uv = OuterUV(overrideSprite().get());
  AddQuad(vh, r.Min(), r.Max(), color(), {uv.x, uv.y}, {uv.z, uv.w});
}

void Image::GenerateSliced(VertexHelper& vh) const {
  const Sprite* s = overrideSprite().get();
  Rect r = GetPixelAdjustedRect();
  Vector4 b = AdjustedBorder(r.Size());
  Vector4 outer = s->outerUV();
  Vector4 inner = s->innerUV();
  // Four cut lines per axis give three columns and three rows. A span of 0 to 100 with borders 10
  // and 20 is cut at 0, 10, 80 and 100; corners keep their size while the middle stretches.
  const float xs[4] = {r.XMin(), r.XMin() + b.x, r.XMax() - b.z, r.XMax()};
  const float ys[4] = {r.YMin(), r.YMin() + b.y, r.YMax() - b.w, r.YMax()};
  const float us[4] = {outer.x, inner.x, inner.z, outer.z};
  const float vs[4] = {outer.y, inner.y, inner.w, outer.w};
  for (int x = 0; x < 3; ++x) {
    for (int y = 0; y < 3; ++y) {
      if (!fillCenter_ && x == 1 && y == 1) continue;
      AddQuad(vh, {xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, color(), {us[x], vs[y]}, {us[x + 1], vs[y + 1]});
    }
  }
}

void Image::GenerateTiled(VertexHelper& vh) const {
  const Sprite* s = overrideSprite().get();
  Rect r = GetPixelAdjustedRect();
  if (r.width <= 0 || r.height <= 0) return;
  Vector4 b = AdjustedBorder(r.Size());
  Vector4 outer = s->outerUV();
  Vector4 inner = s->innerUV();
  const float ppu = pixelsPerUnit();
  const Vector4 sb = s->border();
  // The tile is the sprite without its borders: 64 pixels with 8 on both sides at a ratio of 1
  // leave 48 units.
  float tw = (s->rect().width - sb.x - sb.z) / ppu;
  float th = (s->rect().height - sb.y - sb.w) / ppu;
  const float x0 = r.XMin() + b.x, x1 = r.XMax() - b.z;
  const float y0 = r.YMin() + b.y, y1 = r.YMax() - b.w;
  const float iw = x1 - x0, ih = y1 - y0;
  // A sprite with no middle left gets one tile over the whole inner span; the small minimum keeps
  // the later divisions away from zero.
  if (!(tw > 1e-4f)) tw = std::max(iw, 1e-4f);
  if (!(th > 1e-4f)) th = std::max(ih, 1e-4f);
  // Keep the tile count bounded: a tiny tile on a large rectangle grows.
  const double tiles = std::ceil(std::max(iw, 0.0f) / tw) * std::ceil(std::max(ih, 0.0f) / th);
  if (tiles > kMaxTiles) {
    // Both sides grow by the square root of the excess: 64000 tiles give a factor of 2, which
    // leaves about a quarter of them.
    const float k = static_cast<float>(std::sqrt(tiles / kMaxTiles));
    tw *= k;
    th *= k;
  }
  const Color32 c = color();
  // Spans of one axis: [from, to) cut into tiles of `size`, each with the share of the tile.
  auto spans = [](float from, float to, float size) {
    std::vector<std::pair<float, float>> out;  // (start, share of a whole tile)
    // From 0 to 100 with size 40 the tiles start at 0, 40 and 80 with shares 1, 1 and 0.5. The
    // tolerance stops rounding from adding a sliver at the end.
    for (float p = from; p < to - 1e-5f; p += size) out.emplace_back(p, std::min(size, to - p) / size);
    return out;
  };
  const auto colsInner = spans(x0, x1, tw);
  const auto rowsInner = spans(y0, y1, th);
  if (fillCenter_) {
    // The share scales position and uv alike, so the last tile is cut off rather than squeezed.
    for (auto [y, fy] : rowsInner)
      for (auto [x, fx] : colsInner)
        AddQuad(vh, {x, y}, {x + tw * fx, y + th * fy}, c, {inner.x, inner.y},
                {inner.x + (inner.z - inner.x) * fx, inner.y + (inner.w - inner.y) * fy});
  }
  // Edges repeat along the same spans as the centre, so their seams line up with its tiles, while
  // their thickness is the border's.
  if (b.x > 0)  // left edge
    for (auto [y, fy] : rowsInner)
      AddQuad(vh, {r.XMin(), y}, {x0, y + th * fy}, c, {outer.x, inner.y}, {inner.x, inner.y + (inner.w - inner.y) * fy});
  if (b.z > 0)  // right edge
    for (auto [y, fy] : rowsInner)
      AddQuad(vh, {x1, y}, {r.XMax(), y + th * fy}, c, {inner.z, inner.y}, {outer.z, inner.y + (inner.w - inner.y) * fy});
  if (b.y > 0)  // bottom edge
    for (auto [x, fx] : colsInner)
      AddQuad(vh, {x, r.YMin()}, {x + tw * fx, y0}, c, {inner.x, outer.y}, {inner.x + (inner.z - inner.x) * fx, inner.y});
  if (b.w > 0)  // top edge
    for (auto [x, fx] : colsInner)
      AddQuad(vh, {x, y1}, {x + tw * fx, r.YMax()}, c, {inner.x, inner.w}, {inner.x + (inner.z - inner.x) * fx, outer.w});
  // Corners are drawn once, unrepeated, and need both adjoining borders to have a size.
  if (b.x > 0 && b.y > 0) AddQuad(vh, {r.XMin(), r.YMin()}, {x0, y0}, c, {outer.x, outer.y}, {inner.x, inner.y});
  if (b.x > 0 && b.w > 0) AddQuad(vh, {r.XMin(), y1}, {x0, r.YMax()}, c, {outer.x, inner.w}, {inner.x, outer.w});
  if (b.z > 0 && b.w > 0) AddQuad(vh, {x1, y1}, {r.XMax(), r.YMax()}, c, {inner.z, inner.w}, {outer.z, outer.w});
  if (b.z > 0 && b.y > 0) AddQuad(vh, {x1, r.YMin()}, {r.XMax(), y0}, c, {inner.z, outer.y}, {outer.z, inner.y});
}

void Image::GenerateFilled(VertexHelper& vh) const {
  // An almost empty fill leaves the mesh without vertices.
  if (fillAmount_ < 0.001f) return;
  Rect r = DrawingRect();
  const Vector4 uv = OuterUV(overrideSprite().get());
  const Color32 c = color();
  if (fillAmount_ >= 0.999f && (fillMethod_ == FillMethod::Horizontal || fillMethod_ == FillMethod::Vertical)) {
    AddQuad(vh, r.Min(), r.Max(), c, {uv.x, uv.y}, {uv.z, uv.w});
    return;
  }
  switch (fillMethod_) {
    case FillMethod::Horizontal: {
      Rect part = r;
      part.width = r.width * fillAmount_;
      // A fill of 0.25 on a width of 200 from origin 1 covers 150 to 200. MapUV measures against
      // the full rectangle, so u runs over the last quarter and the picture is uncovered, not
      // squeezed.
      if (fillOrigin_ == 1) part.x = r.XMax() - part.width;
      AddQuad(vh, part.Min(), part.Max(), c, MapUV(part.Min(), r, uv), MapUV(part.Max(), r, uv));
      return;
    }
    case FillMethod::Vertical: {
      Rect part = r;
      part.height = r.height * fillAmount_;
      if (fillOrigin_ == 1) part.y = r.YMax() - part.height;
      AddQuad(vh, part.Min(), part.Max(), c, MapUV(part.Min(), r, uv), MapUV(part.Max(), r, uv));
      return;
    }
    case FillMethod::Radial90: {
      // Corners 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right; the fan turns from
      // one side of the corner to the other across the rectangle.
      const int o = ((fillOrigin_ % 4) + 4) % 4;
      const Vector2 corner[4] = {{r.XMin(), r.YMin()}, {r.XMin(), r.YMax()}, {r.XMax(), r.YMax()}, {r.XMax(), r.YMin()}};
      // The diagonal pointing into the rectangle from each corner. Half a right angle to either
      // side gives the edge where the sweep begins: corner 0 clockwise at 0.5 starts at π/2 and
      // ends at π/4.
      const float inward[4] = {0.25f * kPi, -0.25f * kPi, -0.75f * kPi, 0.75f * kPi};
      const float half = 0.25f * kPi;
      const float start = fillClockwise_ ? inward[o] + half : inward[o] - half;
      const float sweep = (fillClockwise_ ? -1.0f : 1.0f) * 0.5f * kPi * fillAmount_;
      AddFan(vh, r, corner[o], start, sweep, c, uv);
      return;
    }
    case FillMethod::Radial180: {
      // From the middle of edge 0 bottom, 1 left, 2 top, 3 right, across the rectangle.
      const int o = ((fillOrigin_ % 4) + 4) % 4;
      const Vector2 centre[4] = {{r.Center().x, r.YMin()}, {r.XMin(), r.Center().y}, {r.Center().x, r.YMax()}, {r.XMax(), r.Center().y}};
      // The direction from each edge straight across. A quarter turn to either side lies along the
      // edge, so a full fill sweeps the half turn that faces the rectangle.
      const float inward[4] = {0.5f * kPi, 0.0f, -0.5f * kPi, kPi};
      const float half = 0.5f * kPi;
      const float start = fillClockwise_ ? inward[o] + half : inward[o] - half;
      const float sweep = (fillClockwise_ ? -1.0f : 1.0f) * kPi * fillAmount_;
      AddFan(vh, r, centre[o], start, sweep, c, uv);
      return;
    }
    case FillMethod::Radial360: {
      // From the centre, starting towards edge 0 bottom, 1 right, 2 top, 3 left.
      const int o = ((fillOrigin_ % 4) + 4) % 4;
      // No half-angle offset here, as the sweep begins at the named edge itself: origin 2
      // clockwise at 0.25 goes from straight up to the right.
      const float toward[4] = {-0.5f * kPi, 0.0f, 0.5f * kPi, kPi};
      const float sweep = (fillClockwise_ ? -1.0f : 1.0f) * 2.0f * kPi * fillAmount_;
      AddFan(vh, r, r.Center(), toward[o], sweep, c, uv);
      return;
    }
  }
}

}  // namespace engine::ui
