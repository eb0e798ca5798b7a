#include "engine/render/software_rasterizer.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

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

// floor() without a library call (baseline x86-64 has no rounding instruction).
inline int FastFloor(float f) {
  const int i = static_cast<int>(f);
  return (f < static_cast<float>(i)) ? i - 1 : i;
}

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

// ---------------------------------------------------------------- worker pool

struct SoftwareRasterizer::Pool {
  explicit Pool(int helpers) {
    for (int i = 0; i < helpers; ++i) threads.emplace_back([this, i] { Work(i + 1); });
  }
  ~Pool() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    wake.notify_all();
    for (auto& t : threads) t.join();
  }
  // Runs job(worker) on every helper and on the calling thread (worker 0); returns when all end.
  void Run(const std::function<void(int)>& job) {
    {
      std::lock_guard lock(mutex);
      current = &job;
      pending = static_cast<int>(threads.size());
      ++generation;
    }
    wake.notify_all();
    job(0);
    std::unique_lock lock(mutex);
    done.wait(lock, [this] { return pending == 0; });
    current = nullptr;
  }
  void Work(int worker) {
    std::uint64_t seen = 0;
    for (;;) {
      const std::function<void(int)>* job = nullptr;
      {
        std::unique_lock lock(mutex);
        wake.wait(lock, [&] { return stopping || generation != seen; });
        if (stopping) return;
        seen = generation;
        job = current;
      }
      (*job)(worker);
      {
        std::lock_guard lock(mutex);
        --pending;
      }
      done.notify_one();
    }
  }
  std::vector<std::thread> threads;
  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable done;
  const std::function<void(int)>* current = nullptr;
  int pending = 0;
  std::uint64_t generation = 0;
  bool stopping = false;
};

SoftwareRasterizer::SoftwareRasterizer() {
  const unsigned cores = std::thread::hardware_concurrency();
  threads_ = static_cast<int>(std::clamp(cores == 0 ? 1u : cores, 1u, 8u));
}

SoftwareRasterizer::~SoftwareRasterizer() = default;

void SoftwareRasterizer::SetThreadCount(int threads) {
  threads = std::clamp(threads, 1, 64);
  if (threads == threads_) return;
  pool_.reset();
  threads_ = threads;
}

// ---------------------------------------------------------------- drawing

void SoftwareRasterizer::Render(const RenderFrame& frame, Framebuffer& target) {
  stats_ = {};
  target.Resize(frame.screenWidth, frame.screenHeight);
  prepared_.clear();
  vertices_.clear();
  for (const ViewDrawList& view : frame.views) {
    for (const DrawItem& item : view.list.items()) Prepare(item, view.view, target);
  }
  clearing_ = true;
  RasterizePrepared(target);
  clearing_ = false;
}

void SoftwareRasterizer::Draw(const DrawItem& item, const RenderView& view, Framebuffer& target) {
  stats_ = {};
  prepared_.clear();
  vertices_.clear();
  Prepare(item, view, target);
  RasterizePrepared(target);
}

void SoftwareRasterizer::Prepare(const DrawItem& item, const RenderView& view, const Framebuffer& target) {
  const MeshData& mesh = item.mesh;
  if (mesh.indices.empty() || target.width() <= 0 || target.height() <= 0) return;
  PreparedItem p;
  p.item = &item;
  p.material = &item.EffectiveMaterial();
  p.texture = &item.EffectiveTexture();
  // Where the view may draw.
  p.clipX0 = 0;
  p.clipY0 = 0;
  p.clipX1 = target.width();
  p.clipY1 = target.height();
  if (!view.overlay()) {
    const Rect r = view.camera->pixelRect();
    p.clipX0 = std::max(p.clipX0, static_cast<int>(std::floor(r.XMin())));
    p.clipY0 = std::max(p.clipY0, static_cast<int>(std::floor(r.YMin())));
    p.clipX1 = std::min(p.clipX1, static_cast<int>(std::ceil(r.XMax())));
    p.clipY1 = std::min(p.clipY1, static_cast<int>(std::ceil(r.YMax())));
  }
  if (item.clip) {
    // A clip rectangle that is not a number hides the item; huge ones are cut to the screen.
    const Rect& c = *item.clip;
    if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.width) || !std::isfinite(c.height)) return;
    auto edge = [](float f) { return static_cast<int>(std::floor(std::clamp(f, -1e9f, 1e9f) + 0.5f)); };
    p.clipX0 = std::max(p.clipX0, edge(c.XMin()));
    p.clipY0 = std::max(p.clipY0, edge(c.YMin()));
    p.clipX1 = std::min(p.clipX1, edge(c.XMax()));
    p.clipY1 = std::min(p.clipY1, edge(c.YMax()));
  }
  if (p.clipX0 >= p.clipX1 || p.clipY0 >= p.clipY1) return;
  ++stats_.items;
  p.firstVertex = vertices_.size();
  p.vertexCount = mesh.vertices.size();
  float minY = 1e30f, maxY = -1e30f;
  for (const Vertex& v : mesh.vertices) {
    Vector3 pos = v.position;
    if (!view.overlay()) pos = view.camera->WorldToScreenPoint(pos);
    minY = std::min(minY, pos.y);
    maxY = std::max(maxY, pos.y);
    const Vector2 uv = p.material->TransformUV(v.uv);
    vertices_.push_back({pos.x, pos.y, uv.x, uv.y, static_cast<float>(v.color.r), static_cast<float>(v.color.g),
                         static_cast<float>(v.color.b), static_cast<float>(v.color.a)});
  }
  // Rows the item can touch (bands skip the others without looking at its triangles).
  if (std::isfinite(minY) && std::isfinite(maxY)) {
    p.clipY0 = std::max(p.clipY0, static_cast<int>(std::clamp(std::floor(minY), -1e9f, 1e9f)));
    p.clipY1 = std::min(p.clipY1, static_cast<int>(std::clamp(std::ceil(maxY), -1e9f, 1e9f)) + 1);
  }
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const std::size_t n = p.vertexCount;
    if (mesh.indices[i] < n && mesh.indices[i + 1] < n && mesh.indices[i + 2] < n) ++stats_.triangles;
  }
  prepared_.push_back(p);
}

void SoftwareRasterizer::RasterizeBand(int bandY0, int bandY1, Framebuffer& target, std::size_t& shaded) {
  if (clearing_ && bandY1 > bandY0) {
    std::fill(&target.At(0, bandY0), &target.At(0, bandY1 - 1) + target.width(), Color32(clearColor_));
  }
  for (const PreparedItem& p : prepared_) {
    const int y0 = std::max(p.clipY0, bandY0), y1 = std::min(p.clipY1, bandY1);
    if (y0 >= y1) continue;
    const MeshData& mesh = p.item->mesh;
    const ScreenVertex* vs = vertices_.data() + p.firstVertex;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
      const std::uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
      if (a >= p.vertexCount || b >= p.vertexCount || c >= p.vertexCount) continue;
      DrawTriangle(vs[a], vs[b], vs[c], *p.texture, *p.material, p.clipX0, y0, p.clipX1, y1, target, shaded);
    }
  }
}

void SoftwareRasterizer::RasterizePrepared(Framebuffer& target) {
  if (prepared_.empty() && !clearing_) return;
  const int height = target.height();
  constexpr int kBandRows = 16;
  const int bands = (height + kBandRows - 1) / kBandRows;
  if (threads_ <= 1 || bands <= 1) {
    std::size_t shaded = 0;
    RasterizeBand(0, height, target, shaded);
    stats_.pixels += shaded;
    return;
  }
  if (!pool_) pool_ = std::make_unique<Pool>(threads_ - 1);
  // Bands of rows are handed out in turn; each pixel belongs to one band, so every pixel sees
  // the items in their order whatever thread draws it, and the picture is the same as with one.
  std::atomic<int> nextBand{0};
  std::vector<std::size_t> shaded(static_cast<std::size_t>(threads_), 0);
  const std::function<void(int)> job = [&](int worker) {
    for (int band = nextBand.fetch_add(1); band < bands; band = nextBand.fetch_add(1)) {
      RasterizeBand(band * kBandRows, std::min(height, (band + 1) * kBandRows), target,
                    shaded[static_cast<std::size_t>(worker)]);
    }
  };
  pool_->Run(job);
  for (std::size_t n : shaded) stats_.pixels += n;
}

void SoftwareRasterizer::DrawTriangle(const ScreenVertex& va, const ScreenVertex& vb0, const ScreenVertex& vc0,
                                      const Texture2D& texture, const Material& material, int clipX0, int clipY0,
                                      int clipX1, int clipY1, Framebuffer& target, std::size_t& shadedOut) {
  const ScreenVertex* v0 = &va;
  const ScreenVertex* v1 = &vb0;
  const ScreenVertex* v2 = &vc0;
  for (const ScreenVertex* v : {v0, v1, v2}) {
    if (!std::isfinite(v->x) || !std::isfinite(v->y) || std::fabs(v->x) > 1e6f || std::fabs(v->y) > 1e6f) return;
    if (!std::isfinite(v->u) || !std::isfinite(v->v)) return;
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
  const float minXf = std::min({v0->x, v1->x, v2->x}), maxXf = std::max({v0->x, v1->x, v2->x});
  const float minYf = std::min({v0->y, v1->y, v2->y}), maxYf = std::max({v0->y, v1->y, v2->y});
  const int px0 = std::max(clipX0, static_cast<int>(std::floor(minXf)));
  const int px1 = std::min(clipX1 - 1, static_cast<int>(std::ceil(maxXf)));
  const int py0 = std::max(clipY0, static_cast<int>(std::floor(minYf)));
  const int py1 = std::min(clipY1 - 1, static_cast<int>(std::ceil(maxYf)));
  if (px0 > px1 || py0 > py1) return;

  // Edge e_ab(p) = (bx - ax)(py - ay) - (by - ay)(px - ax), positive inside (counter-clockwise),
  // evaluated at pixel centres in 1/16 pixel units: exact, so shared edges split cleanly.
  struct Edge {
    std::int64_t stepX, stepY, bias, rowStart;
  };
  const std::int64_t sx = (static_cast<std::int64_t>(px0) << kSubBits) + (1 << (kSubBits - 1));
  const std::int64_t sy = (static_cast<std::int64_t>(py0) << kSubBits) + (1 << (kSubBits - 1));
  auto makeEdge = [&](std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by) {
    const std::int64_t dx = bx - ax, dy = by - ay;
    Edge e;
    e.stepX = -dy << kSubBits;
    e.stepY = dx << kSubBits;
    e.rowStart = dx * (sy - ay) - dy * (sx - ax);
    // Pixels exactly on an edge belong to one of the two triangles that share it.
    e.bias = (dy < 0 || (dy == 0 && dx > 0)) ? 0 : -1;
    return e;
  };
  Edge edges[3] = {makeEdge(x1, y1, x2, y2), makeEdge(x2, y2, x0, y0), makeEdge(x0, y0, x1, y1)};

  // Attributes are affine in screen space: a value at the first pixel centre of the box plus
  // steps per pixel in x and y.
  const float inv = 1.0f / static_cast<float>(area);
  auto gradient = [&](float a0, float a1, float a2, float& atStart, float& perX, float& perY) {
    const float w0 = static_cast<float>(edges[0].rowStart) * inv, w1 = static_cast<float>(edges[1].rowStart) * inv,
                w2 = static_cast<float>(edges[2].rowStart) * inv;
    atStart = w0 * a0 + w1 * a1 + w2 * a2;
    perX = (static_cast<float>(edges[0].stepX) * a0 + static_cast<float>(edges[1].stepX) * a1 +
            static_cast<float>(edges[2].stepX) * a2) * inv;
    perY = (static_cast<float>(edges[0].stepY) * a0 + static_cast<float>(edges[1].stepY) * a1 +
            static_cast<float>(edges[2].stepY) * a2) * inv;
  };
  const int tw = texture.width(), th = texture.height();
  float u0, dudx, dudy, vv0, dvdx, dvdy;
  gradient(v0->u * static_cast<float>(tw), v1->u * static_cast<float>(tw), v2->u * static_cast<float>(tw), u0, dudx, dudy);
  gradient(v0->v * static_cast<float>(th), v1->v * static_cast<float>(th), v2->v * static_cast<float>(th), vv0, dvdx, dvdy);
  const bool flatColor = v0->r == v1->r && v0->r == v2->r && v0->g == v1->g && v0->g == v2->g && v0->b == v1->b &&
                         v0->b == v2->b && v0->a == v1->a && v0->a == v2->a;
  float col[4][3];  // r, g, b, a: start, per x, per y
  gradient(v0->r, v1->r, v2->r, col[0][0], col[0][1], col[0][2]);
  gradient(v0->g, v1->g, v2->g, col[1][0], col[1][1], col[1][2]);
  gradient(v0->b, v1->b, v2->b, col[2][0], col[2][1], col[2][2]);
  gradient(v0->a, v1->a, v2->a, col[3][0], col[3][1], col[3][2]);

  const ShaderEffect effect = material.effect();
  const BlendMode blend = material.blend();
  const bool tinted = material.tinted();
  const Color tint = material.color();
  const Color32* texels = texture.appliedPixels().data();
  const bool bilinear = texture.filterMode() == FilterMode::Bilinear;
  const bool repeat = texture.wrapMode() == TextureWrapMode::Repeat;
  auto wrapX = [&](int x) { return repeat ? ((x % tw) + tw) % tw : (x < 0 ? 0 : (x >= tw ? tw - 1 : x)); };
  auto wrapY = [&](int y) { return repeat ? ((y % th) + th) % th : (y < 0 ? 0 : (y >= th ? th - 1 : y)); };
  auto sample = [&](float fu, float fv) -> Color32 {
    if (!bilinear) {
      const int x = wrapX(FastFloor(fu)), y = wrapY(FastFloor(fv));
      return texels[static_cast<std::size_t>(y) * tw + x];
    }
    const float su = fu - 0.5f, sv = fv - 0.5f;
    const int xa = FastFloor(su), ya = FastFloor(sv);
    const float fxf = static_cast<float>(xa), fyf = static_cast<float>(ya);
    const unsigned wx = static_cast<unsigned>((su - fxf) * 256.0f), wy = static_cast<unsigned>((sv - fyf) * 256.0f);
    const int xl = wrapX(xa), xr = wrapX(xa + 1), yb = wrapY(ya), yt = wrapY(ya + 1);
    const Color32 c00 = texels[static_cast<std::size_t>(yb) * tw + xl], c10 = texels[static_cast<std::size_t>(yb) * tw + xr];
    const Color32 c01 = texels[static_cast<std::size_t>(yt) * tw + xl], c11 = texels[static_cast<std::size_t>(yt) * tw + xr];
    auto mix = [&](unsigned a, unsigned b, unsigned c, unsigned d) {
      const unsigned bottom = a * (256u - wx) + b * wx, top = c * (256u - wx) + d * wx;
      return static_cast<std::uint8_t>((bottom * (256u - wy) + top * wy + 32768u) >> 16);
    };
    return Color32(mix(c00.r, c10.r, c01.r, c11.r), mix(c00.g, c10.g, c01.g, c11.g), mix(c00.b, c10.b, c01.b, c11.b),
                   mix(c00.a, c10.a, c01.a, c11.a));
  };

  std::size_t shaded = 0;
  for (int py = py0; py <= py1; ++py) {
    const int row = py - py0;
    // The span of this row inside all three edges.
    int spanL = px0, spanR = px1;
    for (Edge& e : edges) {
      const std::int64_t start = e.rowStart + e.bias;  // >= 0 inside
      if (e.stepX > 0) {
        if (start < 0) spanL = std::max<std::int64_t>(spanL, px0 + (-start + e.stepX - 1) / e.stepX);
      } else if (e.stepX < 0) {
        if (start < 0) spanR = -1;
        else spanR = static_cast<int>(std::min<std::int64_t>(spanR, px0 + start / -e.stepX));
      } else if (start < 0) {
        spanR = -1;
      }
      e.rowStart += e.stepY;
    }
    if (spanL > spanR) continue;
    Color32* out = &target.At(0, py);
    const float fy = static_cast<float>(row);
    const float firstX = static_cast<float>(spanL - px0);
    float u = u0 + dudx * firstX + dudy * fy;
    float v = vv0 + dvdx * firstX + dvdy * fy;
    float cr = col[0][0] + col[0][1] * firstX + col[0][2] * fy, cg = col[1][0] + col[1][1] * firstX + col[1][2] * fy;
    float cb = col[2][0] + col[2][1] * firstX + col[2][2] * fy, ca = col[3][0] + col[3][1] * firstX + col[3][2] * fy;
    Color32 vertex(ClampByte(cr), ClampByte(cg), ClampByte(cb), ClampByte(ca));
    for (int px = spanL; px <= spanR; ++px) {
      if (!flatColor) vertex = Color32(ClampByte(cr), ClampByte(cg), ClampByte(cb), ClampByte(ca));
      const Color32 texel = sample(u, v);
      if (texel.a == 0 && blend != BlendMode::Opaque) {  // nothing to add or blend
        u += dudx;
        v += dvdx;
        if (!flatColor) {
          cr += col[0][1];
          cg += col[1][1];
          cb += col[2][1];
          ca += col[3][1];
        }
        continue;
      }
      const Color32 c = ShadePixel(texel, vertex, effect, tinted, tint);
      Blend(out[px], c, blend);
      u += dudx;
      v += dvdx;
      if (!flatColor) {
        cr += col[0][1];
        cg += col[1][1];
        cb += col[2][1];
        ca += col[3][1];
      }
    }
    shaded += static_cast<std::size_t>(spanR - spanL + 1);
  }
  shadedOut += shaded;
}

}  // namespace engine
