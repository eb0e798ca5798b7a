#include "engine/render/software_rasterizer.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/camera/camera.hpp"
#include "engine/core/log.hpp"

namespace engine {

// ---------------------------------------------------------------- framebuffer

void Framebuffer::Resize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Color32(0, 0, 0, 255));
}

void Framebuffer::Clear(Color32 color) { std::fill(pixels_.begin(), pixels_.end(), color); }

Image Framebuffer::ToImage() const {
  Image image;
  image.width = width_;
  image.height = height_;
  image.rgba.resize(static_cast<std::size_t>(width_) * height_ * 4);
  for (int y = 0; y < height_; ++y) {
    const Color32* src = pixels_.data() + static_cast<std::size_t>(height_ - 1 - y) * width_;
    std::uint8_t* dst = image.rgba.data() + static_cast<std::size_t>(y) * width_ * 4;
    for (int x = 0; x < width_; ++x) {
      dst[x * 4] = src[x].r;
      dst[x * 4 + 1] = src[x].g;
      dst[x * 4 + 2] = src[x].b;
      dst[x * 4 + 3] = src[x].a;
    }
  }
  return image;
}

bool Framebuffer::SavePng(const std::filesystem::path& file, std::string* error) const {
  auto fail = [&](const std::string& why) {
    const std::string message = "Screenshot " + file.string() + ": " + why;
    Log::Error(message);
    if (error) *error = message;
    return false;
  };
  if (width_ <= 0 || height_ <= 0) return fail("empty frame");
  Image image = ToImage();
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(image.rgba.data(), width_, height_, 32, width_ * 4,
                                                            SDL_PIXELFORMAT_RGBA32);
  if (!surface) return fail(SDL_GetError());
  const int rc = IMG_SavePNG(surface, file.string().c_str());
  SDL_FreeSurface(surface);
  if (rc != 0) return fail(IMG_GetError());
  return true;
}

// ---------------------------------------------------------------- rasterizer

namespace {

constexpr int kSubBits = 4;  // 1/16 pixel
constexpr float kSub = 16.0f;

inline std::uint8_t ClampByte(float f) {
  return static_cast<std::uint8_t>(f <= 0.0f ? 0 : (f >= 255.0f ? 255 : static_cast<int>(f + 0.5f)));
}

inline void Blend(Color32& dst, Color32 src, BlendMode mode) {
  switch (mode) {
    case BlendMode::Opaque: dst = src; return;
    case BlendMode::Additive: {
      const unsigned a = src.a;
      dst.r = static_cast<std::uint8_t>(std::min(255u, dst.r + (src.r * a + 127u) / 255u));
      dst.g = static_cast<std::uint8_t>(std::min(255u, dst.g + (src.g * a + 127u) / 255u));
      dst.b = static_cast<std::uint8_t>(std::min(255u, dst.b + (src.b * a + 127u) / 255u));
      return;
    }
    case BlendMode::Alpha: {
      const unsigned a = src.a;
      if (a == 0) return;
      if (a == 255) {
        dst = src;
        return;
      }
      const unsigned ia = 255u - a;
      dst.r = static_cast<std::uint8_t>((src.r * a + dst.r * ia + 127u) / 255u);
      dst.g = static_cast<std::uint8_t>((src.g * a + dst.g * ia + 127u) / 255u);
      dst.b = static_cast<std::uint8_t>((src.b * a + dst.b * ia + 127u) / 255u);
      dst.a = static_cast<std::uint8_t>(a + (dst.a * ia + 127u) / 255u);
      return;
    }
  }
}

}  // namespace

void SoftwareRasterizer::Render(const RenderFrame& frame, Framebuffer& target) {
  stats_ = {};
  target.Resize(frame.screenWidth, frame.screenHeight);
  target.Clear(Color32(clearColor_));
  for (const ViewDrawList& view : frame.views) {
    for (const DrawItem& item : view.list.items()) Draw(item, view.view, target);
  }
}

void SoftwareRasterizer::Draw(const DrawItem& item, const RenderView& view, Framebuffer& target) {
  const MeshData& mesh = item.mesh;
  if (mesh.indices.empty() || target.width() <= 0 || target.height() <= 0) return;
  ++stats_.items;
  const Material& material = item.EffectiveMaterial();
  const Texture2D& texture = item.EffectiveTexture();

  // Where the view may draw.
  int clipX0 = 0, clipY0 = 0, clipX1 = target.width(), clipY1 = target.height();
  if (!view.overlay()) {
    const Rect r = view.camera->pixelRect();
    clipX0 = std::max(clipX0, static_cast<int>(std::floor(r.XMin())));
    clipY0 = std::max(clipY0, static_cast<int>(std::floor(r.YMin())));
    clipX1 = std::min(clipX1, static_cast<int>(std::ceil(r.XMax())));
    clipY1 = std::min(clipY1, static_cast<int>(std::ceil(r.YMax())));
  }
  if (item.clip) {
    clipX0 = std::max(clipX0, static_cast<int>(std::floor(item.clip->XMin() + 0.5f)));
    clipY0 = std::max(clipY0, static_cast<int>(std::floor(item.clip->YMin() + 0.5f)));
    clipX1 = std::min(clipX1, static_cast<int>(std::floor(item.clip->XMax() + 0.5f)));
    clipY1 = std::min(clipY1, static_cast<int>(std::floor(item.clip->YMax() + 0.5f)));
  }
  if (clipX0 >= clipX1 || clipY0 >= clipY1) return;

  scratch_.resize(mesh.vertices.size());
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
    const Vertex& v = mesh.vertices[i];
    Vector3 p = v.position;
    if (!view.overlay()) p = view.camera->WorldToScreenPoint(p);
    const Vector2 uv = material.TransformUV(v.uv);
    scratch_[i] = {p.x, p.y, uv.x, uv.y, static_cast<float>(v.color.r), static_cast<float>(v.color.g),
                   static_cast<float>(v.color.b), static_cast<float>(v.color.a)};
  }
  const std::size_t n = mesh.vertices.size();
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const std::uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
    if (a >= n || b >= n || c >= n) continue;
    DrawTriangle(scratch_[a], scratch_[b], scratch_[c], item, texture, material, clipX0, clipY0, clipX1, clipY1, target);
  }
}

void SoftwareRasterizer::DrawTriangle(const ScreenVertex& va, const ScreenVertex& vb0, const ScreenVertex& vc0,
                                      const DrawItem& item, const Texture2D& texture, const Material& material,
                                      int clipX0, int clipY0, int clipX1, int clipY1, Framebuffer& target) {
  (void)item;
  const ScreenVertex* v0 = &va;
  const ScreenVertex* v1 = &vb0;
  const ScreenVertex* v2 = &vc0;
  for (const ScreenVertex* v : {v0, v1, v2}) {
    if (!std::isfinite(v->x) || !std::isfinite(v->y) || std::fabs(v->x) > 1e6f || std::fabs(v->y) > 1e6f) return;
  }
  auto fx = [](float f) { return static_cast<std::int64_t>(std::lround(f * kSub)); };
  std::int64_t x0 = fx(v0->x), y0 = fx(v0->y), x1 = fx(v1->x), y1 = fx(v1->y), x2 = fx(v2->x), y2 = fx(v2->y);
  std::int64_t area = (x1 - x0) * (y2 - y0) - (y1 - y0) * (x2 - x0);
  if (area == 0) return;
  if (area < 0) {
    std::swap(v1, v2);
    std::swap(x1, x2);
    std::swap(y1, y2);
    area = -area;
  }
  ++stats_.triangles;
  const float minXf = std::min({v0->x, v1->x, v2->x}), maxXf = std::max({v0->x, v1->x, v2->x});
  const float minYf = std::min({v0->y, v1->y, v2->y}), maxYf = std::max({v0->y, v1->y, v2->y});
  const int px0 = std::max(clipX0, static_cast<int>(std::floor(minXf)));
  const int px1 = std::min(clipX1 - 1, static_cast<int>(std::ceil(maxXf)));
  const int py0 = std::max(clipY0, static_cast<int>(std::floor(minYf)));
  const int py1 = std::min(clipY1 - 1, static_cast<int>(std::ceil(maxYf)));
  if (px0 > px1 || py0 > py1) return;

  // Edge e_ab(p) = (bx - ax)(py - ay) - (by - ay)(px - ax), positive inside (counter-clockwise).
  struct Edge {
    std::int64_t stepX, stepY, bias, rowStart;
  };
  auto makeEdge = [&](std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by) {
    const std::int64_t dx = bx - ax, dy = by - ay;
    const std::int64_t sx = (static_cast<std::int64_t>(px0) << kSubBits) + (1 << (kSubBits - 1));
    const std::int64_t sy = (static_cast<std::int64_t>(py0) << kSubBits) + (1 << (kSubBits - 1));
    Edge e;
    e.stepX = -dy << kSubBits;
    e.stepY = dx << kSubBits;
    e.rowStart = dx * (sy - ay) - dy * (sx - ax);
    // Pixels exactly on an edge belong to one of the two triangles that share it.
    e.bias = (dy < 0 || (dy == 0 && dx > 0)) ? 0 : -1;
    return e;
  };
  Edge e12 = makeEdge(x1, y1, x2, y2);  // weight of v0
  Edge e20 = makeEdge(x2, y2, x0, y0);  // weight of v1
  Edge e01 = makeEdge(x0, y0, x1, y1);  // weight of v2
  const float inv = 1.0f / static_cast<float>(area);
  const BlendMode blend = material.blend();
  const bool flatColor = v0->r == v1->r && v0->r == v2->r && v0->g == v1->g && v0->g == v2->g && v0->b == v1->b &&
                         v0->b == v2->b && v0->a == v1->a && v0->a == v2->a;
  const Color32 flat(ClampByte(v0->r), ClampByte(v0->g), ClampByte(v0->b), ClampByte(v0->a));
  std::size_t shaded = 0;
  for (int py = py0; py <= py1; ++py) {
    std::int64_t w0 = e12.rowStart, w1 = e20.rowStart, w2 = e01.rowStart;
    Color32* row = &target.At(0, py);
    for (int px = px0; px <= px1; ++px) {
      if (w0 + e12.bias >= 0 && w1 + e20.bias >= 0 && w2 + e01.bias >= 0) {
        const float b0 = static_cast<float>(w0) * inv, b1 = static_cast<float>(w1) * inv, b2 = static_cast<float>(w2) * inv;
        const float u = b0 * v0->u + b1 * v1->u + b2 * v2->u;
        const float v = b0 * v0->v + b1 * v1->v + b2 * v2->v;
        const Color32 vertex = flatColor ? flat
                                         : Color32(ClampByte(b0 * v0->r + b1 * v1->r + b2 * v2->r),
                                                   ClampByte(b0 * v0->g + b1 * v1->g + b2 * v2->g),
                                                   ClampByte(b0 * v0->b + b1 * v1->b + b2 * v2->b),
                                                   ClampByte(b0 * v0->a + b1 * v1->a + b2 * v2->a));
        Blend(row[px], material.Shade(texture.Sample(u, v), vertex), blend);
        ++shaded;
      }
      w0 += e12.stepX;
      w1 += e20.stepX;
      w2 += e01.stepX;
    }
    e12.rowStart += e12.stepY;
    e20.rowStart += e20.stepY;
    e01.rowStart += e01.stepY;
  }
  stats_.pixels += shaded;
}

}  // namespace engine
