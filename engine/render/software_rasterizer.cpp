#include "engine/render/software_rasterizer.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/camera/camera.hpp"
#include "engine/core/log.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#define SKYRAID_RASTER_SSE2 1
#endif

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
  // A camera drawn moved by its draw offset sees the world moved the other way.
  const Vector3 offset = !view.overlay() && item.usesDrawOffset ? view.camera->drawOffset() : Vector3{};
  for (const Vertex& v : mesh.vertices) {
    Vector3 pos = v.position;
    if (!view.overlay()) pos = view.camera->WorldToScreenPoint(pos - offset);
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

// ---------------------------------------------------------------- triangles

namespace {

// Rounds 1/16-pixel positions half away from zero; exact for |f * 16| < 2^24 (callers keep
// vertices within a million pixels).
inline std::int64_t ToSubPixels(float f) {
  const float x = f * kSub;
  const int t = static_cast<int>(x);
  const float frac = x - static_cast<float>(t);
  return frac >= 0.5f ? t + 1 : (frac <= -0.5f ? t - 1 : t);
}

inline int FastCeil(float f) { return -FastFloor(-f); }

// Edge e_ab(p) = (bx - ax)(py - ay) - (by - ay)(px - ax), positive inside (counter-clockwise),
// evaluated at pixel centres in 1/16 pixel units: exact, so shared edges split cleanly.
struct Edge {
  std::int64_t stepX, stepY, bias, rowStart;
  double invStep;  // 1 / |stepX|, to find where a row crosses the edge
};

// Smallest k >= 0 with k * d >= n, for n > 0, d > 0 and a result known to be small.
inline std::int64_t CeilDiv(std::int64_t n, std::int64_t d, double invD) {
  std::int64_t q = static_cast<std::int64_t>(static_cast<double>(n) * invD);
  std::int64_t r = n - q * d;
  while (r > 0) ++q, r -= d;
  while (r + d <= 0) --q, r += d;
  return q;
}

// Largest k with k * d <= n, for n >= 0, d > 0 and a result known to be small.
inline std::int64_t FloorDiv(std::int64_t n, std::int64_t d, double invD) {
  std::int64_t q = static_cast<std::int64_t>(static_cast<double>(n) * invD);
  std::int64_t r = n - q * d;
  while (r < 0) --q, r += d;
  while (r >= d) ++q, r -= d;
  return q;
}

// Everything the pixels of one triangle need, inside one band of rows.
struct TriangleSetup {
  Edge edges[3];
  int px0, px1, py0, py1;
  float u0, dudx, dudy, v0, dvdx, dvdy;
  float col[4][3];  // r, g, b, a: start, per x, per y
  ShaderEffect effect;
  bool tinted;
  Color tint;
  const Color32* texels;
  int tw, th;
  Color32* pixels;  // the target, row 0 first
  int stride;
};

inline std::uint32_t ToBits(Color32 c) { return std::bit_cast<std::uint32_t>(c); }
inline Color32 FromBits(std::uint32_t bits) { return std::bit_cast<Color32>(bits); }

inline int WrapRepeat(int x, int n) {
  return static_cast<unsigned>(x) < static_cast<unsigned>(n) ? x : ((x % n) + n) % n;
}
inline int WrapClamp(int x, int n) { return x < 0 ? 0 : (x >= n ? n - 1 : x); }

template <bool kRepeat>
inline int Wrap(int x, int n) {
  if constexpr (kRepeat) return WrapRepeat(x, n);
  else return WrapClamp(x, n);
}

#define SKYRAID_ALWAYS_INLINE inline __attribute__((always_inline))

// Pixels as 32-bit words (r in the low byte), loaded and stored whole.
SKYRAID_ALWAYS_INLINE std::uint32_t LoadPixel(const Color32* p) {
  std::uint32_t bits;
  std::memcpy(&bits, static_cast<const void*>(p), sizeof bits);
  return bits;
}
SKYRAID_ALWAYS_INLINE void StorePixel(Color32* p, std::uint32_t bits) {
  std::memcpy(static_cast<void*>(p), &bits, sizeof bits);
}
static_assert(std::endian::native == std::endian::little && sizeof(Color32) == 4,
              "pixel words hold r in the low byte and alpha in the high one");
constexpr std::uint32_t kAlphaMask = 0xFF000000u;

// The texture as the pixel loops read it.
struct Texels {
  const Color32* data;
  int width, height;
};

// The texel row (point sampling) or the pair of rows and their weight (bilinear) that a
// texture coordinate v reads from.
struct TexelRows {
  const Color32* bottom;
  const Color32* top;  // bilinear only
  unsigned wy;         // bilinear only: the top row's weight, 0..255 (more when v is out of range)
};

template <bool kBilinear, bool kRepeat>
SKYRAID_ALWAYS_INLINE TexelRows RowsAt(const Texels& t, float fv) {
  if constexpr (!kBilinear) {
    const int y = Wrap<kRepeat>(FastFloor(fv), t.height);
    return {t.data + static_cast<std::size_t>(y) * t.width, nullptr, 0};
  } else {
    const float sv = fv - 0.5f;
    const int ya = FastFloor(sv);
    const float fyf = static_cast<float>(ya);
    const unsigned wy = static_cast<unsigned>((sv - fyf) * 256.0f);
    const int yb = Wrap<kRepeat>(ya, t.height), yt = Wrap<kRepeat>(ya + 1, t.height);
    return {t.data + static_cast<std::size_t>(yb) * t.width, t.data + static_cast<std::size_t>(yt) * t.width, wy};
  }
}

// The bilinear blend of four texels (bottom left, bottom right, top left, top right) with
// weights wx across and wy up, 0..255 in range.
template <bool kClearSkips>
SKYRAID_ALWAYS_INLINE std::uint32_t BilinearMix(std::uint32_t c00, std::uint32_t c10, std::uint32_t c01,
                                                std::uint32_t c11, unsigned wx, unsigned wy) {
  // Four equal texels blend to themselves, and four clear ones to a clear texel (which
  // draws nothing, whatever its colour, unless the blend is opaque).
  if (((c00 ^ c10) | (c00 ^ c01) | (c00 ^ c11)) == 0 && (wx | wy) < 256u) return c00;
  if (kClearSkips && ((c00 | c10 | c01 | c11) & kAlphaMask) == 0 && (wx | wy) < 256u) return 0;
  const unsigned iwx = 256u - wx, iwy = 256u - wy;
  // Rows or columns of equal texels (stretched gradients): the weights across them sum to
  // 256, which leaves one blend of two texels, (p * (256 - w) + q * w + 128) / 256, done in
  // pairs of 16-bit lanes.
  if ((wx | wy) < 256u) {
    auto lerp = [](std::uint32_t p, std::uint32_t q, unsigned w) {
      const unsigned iw = 256u - w;
      const std::uint32_t rb = (((p & 0x00FF00FFu) * iw + (q & 0x00FF00FFu) * w + 0x00800080u) >> 8) & 0x00FF00FFu;
      const std::uint32_t ga = (((p >> 8) & 0x00FF00FFu) * iw + ((q >> 8) & 0x00FF00FFu) * w + 0x00800080u) & 0xFF00FF00u;
      return rb | ga;
    };
    if (c00 == c10 && c01 == c11) return lerp(c00, c01, wy);
    if (c00 == c01 && c10 == c11) return lerp(c00, c10, wx);
  }
#if SKYRAID_RASTER_SSE2
  if ((wx | wy) < 256u) {
    // Both rows at once: pairs of texels times their weights, then the rows times theirs.
    const __m128i zero = _mm_setzero_si128();
    const __m128i bottomPairs =
        _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(c00)), _mm_cvtsi32_si128(static_cast<int>(c10)));
    const __m128i topPairs =
        _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(c01)), _mm_cvtsi32_si128(static_cast<int>(c11)));
    const __m128i wxv = _mm_set1_epi32(static_cast<int>(iwx | (wx << 16)));
    const __m128i lo = _mm_madd_epi16(_mm_unpacklo_epi8(bottomPairs, zero), wxv);  // <= 65280 each
    const __m128i hi = _mm_madd_epi16(_mm_unpacklo_epi8(topPairs, zero), wxv);
    // Signed 16-bit lanes need the rows offset by 32768; the weights sum to 256, so the
    // offset comes back as 32768 * 256.
    const __m128i offset = _mm_set1_epi32(32768);
    const __m128i both = _mm_packs_epi32(_mm_sub_epi32(lo, offset), _mm_sub_epi32(hi, offset));
    const __m128i pairs = _mm_unpacklo_epi16(both, _mm_unpackhi_epi64(both, both));
    const __m128i wyv = _mm_set1_epi32(static_cast<int>(iwy | (wy << 16)));
    __m128i x = _mm_add_epi32(_mm_madd_epi16(pairs, wyv), _mm_set1_epi32(32768 * 256 + 32768));
    x = _mm_srli_epi32(x, 16);
    x = _mm_packs_epi32(x, x);
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(x, x)));
  }
#endif
  std::uint32_t result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const unsigned a = (c00 >> shift) & 255u, b = (c10 >> shift) & 255u, c = (c01 >> shift) & 255u,
                   d = (c11 >> shift) & 255u;
    const unsigned lo = a * iwx + b * wx, hi = c * iwx + d * wx;
    result |= (((lo * iwy + hi * wy + 32768u) >> 16) & 255u) << shift;
  }
  return result;
}

template <bool kBilinear, bool kRepeat, bool kClearSkips>
SKYRAID_ALWAYS_INLINE std::uint32_t SampleAcross(const Texels& t, const TexelRows& rows, float fu) {
  if constexpr (!kBilinear) {
    return LoadPixel(rows.bottom + Wrap<kRepeat>(FastFloor(fu), t.width));
  } else {
    const float su = fu - 0.5f;
    const int xa = FastFloor(su);
    const float fxf = static_cast<float>(xa);
    const unsigned wx = static_cast<unsigned>((su - fxf) * 256.0f), wy = rows.wy;
    const int xl = Wrap<kRepeat>(xa, t.width), xr = Wrap<kRepeat>(xa + 1, t.width);
    return BilinearMix<kClearSkips>(LoadPixel(rows.bottom + xl), LoadPixel(rows.bottom + xr), LoadPixel(rows.top + xl),
                                    LoadPixel(rows.top + xr), wx, wy);
  }
}

// x / 255 rounded down, for x <= 65152 (byte products plus a rounding half).
SKYRAID_ALWAYS_INLINE unsigned Div255(unsigned x) { return (x + 1u + (x >> 8)) >> 8; }

template <BlendMode kBlend>
SKYRAID_ALWAYS_INLINE void BlendPixel(Color32* out, std::uint32_t src) {
  if constexpr (kBlend == BlendMode::Opaque) {
    StorePixel(out, src);
  } else if constexpr (kBlend == BlendMode::Additive) {
    const unsigned a = src >> 24;
    const std::uint32_t d = LoadPixel(out);
    auto add = [&](int shift) {
      const unsigned sum = ((d >> shift) & 255u) + Div255(((src >> shift) & 255u) * a + 127u);
      return (sum > 255u ? 255u : sum) << shift;
    };
    StorePixel(out, add(0) | add(8) | add(16) | (d & kAlphaMask));
  } else {
    const unsigned a = src >> 24;
    if (a == 255) {
      StorePixel(out, src);
      return;
    }
    const unsigned ia = 255u - a;
    const std::uint32_t d = LoadPixel(out);
#if SKYRAID_RASTER_SSE2
    // (src * a + dst * (255 - a) + 127) / 255 in r, g and b; alpha a + (dst.a * (255 - a) + 127) / 255.
    const __m128i zero = _mm_setzero_si128();
    const __m128i pairs = _mm_unpacklo_epi8(
        _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(src)), _mm_cvtsi32_si128(static_cast<int>(d))), zero);
    const __m128i weights = _mm_and_si128(_mm_set1_epi32(static_cast<int>(a | (ia << 16))),
                                          _mm_set_epi32(static_cast<int>(0xFFFF0000u), -1, -1, -1));
    __m128i x = _mm_add_epi32(_mm_madd_epi16(pairs, weights), _mm_set1_epi32(127));
    x = _mm_srli_epi32(_mm_add_epi32(_mm_add_epi32(x, _mm_set1_epi32(1)), _mm_srli_epi32(x, 8)), 8);
    x = _mm_add_epi32(x, _mm_slli_si128(_mm_cvtsi32_si128(static_cast<int>(a)), 12));
    x = _mm_packs_epi32(x, x);
    StorePixel(out, static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(x, x))));
#else
    auto mix = [&](int shift) {
      return Div255(((src >> shift) & 255u) * a + ((d >> shift) & 255u) * ia + 127u) << shift;
    };
    StorePixel(out, mix(0) | mix(8) | mix(16) | ((a + Div255((d >> 24) * ia + 127u)) << 24));
#endif
  }
}

// One row's pixels from spanL to spanR. kPlain: the shaded colour is the texel itself (a white
// vertex colour, no tint, no grey), which most sprites are. kRowFixed: v does not change along
// the row (sprites that are not turned), so the texel rows are found once.
template <bool kBilinear, bool kRepeat, BlendMode kBlend, bool kFlat, bool kPlain, bool kRowFixed>
SKYRAID_ALWAYS_INLINE void FillSpan(const TriangleSetup& t, Color32* out, int spanL, int spanR, float u, float v,
                                    Color32 vertex, float cr, float cg, float cb, float ca) {
  const Texels texels{t.texels, t.tw, t.th};
  const float dudx = t.dudx, dvdx = t.dvdx;
  const float drdx = t.col[0][1], dgdx = t.col[1][1], dbdx = t.col[2][1], dadx = t.col[3][1];
  const ShaderEffect effect = t.effect;
  const bool tinted = t.tinted;
  const Color tint = t.tint;
  TexelRows rows{};
  if constexpr (kRowFixed) rows = RowsAt<kBilinear, kRepeat>(texels, v);
  // With one vertex colour the shaded colour depends on the texel alone: runs of equal texels
  // (solid areas, untextured quads) shade once.
  std::uint32_t lastTexel = 0, lastShaded = 0;
  if constexpr (kFlat && !kPlain) lastShaded = ToBits(ShadePixel(FromBits(0), vertex, effect, tinted, tint));
  auto shade = [&](std::uint32_t texel) __attribute__((always_inline)) {
    if constexpr (kPlain) {
      if constexpr (kBlend == BlendMode::Opaque) texel |= kAlphaMask;
      return texel;
    } else if constexpr (kFlat) {
      if (texel != lastTexel) {
        lastTexel = texel;
        lastShaded = ToBits(ShadePixel(FromBits(texel), vertex, effect, tinted, tint));
      }
      return lastShaded;
    } else {
      return ToBits(ShadePixel(FromBits(texel), vertex, effect, tinted, tint));
    }
  };
#if SKYRAID_RASTER_SSE2
  if constexpr (kBilinear && kRowFixed) {
    // Runs of up to 64 pixels: the coordinates along the run first (the same sums, in the
    // same order), their texel columns and weights four at a time, then the pixels.
    constexpr int kRun = 64;
    alignas(16) float us[kRun + 3];
    alignas(16) int columns[kRun + 3];  // left texel column, wrapped when clamping
    alignas(16) int rights[kRun + 3];   // right texel column, wrapped when clamping
    alignas(16) int weights[kRun + 3];
    const int tw = texels.width;
    const bool rowsInRange = rows.wy < 256u;
    for (int runStart = spanL; runStart <= spanR; runStart += kRun) {
      const int n = std::min(kRun, spanR - runStart + 1);
      for (int k = 0; k < n; ++k) {
        us[k] = u;
        u += dudx;
      }
      for (int k = n; k < ((n + 3) & ~3); ++k) us[k] = us[n - 1];
      __m128i bad = _mm_setzero_si128();
      for (int k = 0; k < n; k += 4) {
        const __m128 su = _mm_sub_ps(_mm_load_ps(us + k), _mm_set1_ps(0.5f));
        __m128i xa = _mm_cvttps_epi32(su);
        xa = _mm_add_epi32(xa, _mm_castps_si128(_mm_cmplt_ps(su, _mm_cvtepi32_ps(xa))));  // floor
        const __m128i wx = _mm_cvttps_epi32(_mm_mul_ps(_mm_sub_ps(su, _mm_cvtepi32_ps(xa)), _mm_set1_ps(256.0f)));
        // Weights outside 0..255 (coordinates out of range, not numbers) take the slow path.
        bad = _mm_or_si128(bad, _mm_andnot_si128(_mm_set1_epi32(255), wx));
        _mm_store_si128(reinterpret_cast<__m128i*>(weights + k), wx);
        if constexpr (kRepeat) {
          _mm_store_si128(reinterpret_cast<__m128i*>(columns + k), xa);
        } else {
          // min(max(x, 0), width - 1) for the column and the one to its right.
          const __m128i last = _mm_set1_epi32(tw - 1);
          auto clamp = [&](__m128i x) {
            x = _mm_and_si128(x, _mm_cmpgt_epi32(x, _mm_setzero_si128()));
            const __m128i over = _mm_cmpgt_epi32(x, last);
            return _mm_or_si128(_mm_andnot_si128(over, x), _mm_and_si128(over, last));
          };
          _mm_store_si128(reinterpret_cast<__m128i*>(columns + k), clamp(xa));
          _mm_store_si128(reinterpret_cast<__m128i*>(rights + k), clamp(_mm_add_epi32(xa, _mm_set1_epi32(1))));
        }
      }
      Color32* runOut = out + runStart;
      auto emit = [&](int k, std::uint32_t texel) __attribute__((always_inline)) {
        if constexpr (!kFlat) {
          vertex = Color32(ClampByte(cr), ClampByte(cg), ClampByte(cb), ClampByte(ca));
          cr += drdx;
          cg += dgdx;
          cb += dbdx;
          ca += dadx;
        }
        if (kBlend != BlendMode::Opaque && (texel & kAlphaMask) == 0) return;  // nothing to add or blend
        BlendPixel<kBlend>(runOut + k, shade(texel));
      };
      constexpr bool kClearSkips = kBlend != BlendMode::Opaque;
      if (!rowsInRange || _mm_movemask_epi8(_mm_cmpeq_epi32(bad, _mm_setzero_si128())) != 0xFFFF) {
        for (int k = 0; k < n; ++k) emit(k, SampleAcross<true, kRepeat, kClearSkips>(texels, rows, us[k]));
        continue;
      }
      if constexpr (!kRepeat) {
        for (int k = 0; k < n; ++k) {
          const int xl = columns[k], xr = rights[k];
          emit(k, BilinearMix<kClearSkips>(LoadPixel(rows.bottom + xl), LoadPixel(rows.bottom + xr),
                                           LoadPixel(rows.top + xl), LoadPixel(rows.top + xr),
                                           static_cast<unsigned>(weights[k]), rows.wy));
        }
        continue;
      }
      // Columns only grow (or only shrink) along a run: when both ends and their right-hand
      // neighbours are inside the texture, no column needs wrapping.
      const int first = columns[0], last = columns[n - 1];
      const int lowest = std::min(first, last), highest = std::max(first, last);
      if (lowest >= 0 && highest < tw - 1) {
        for (int k = 0; k < n; ++k) {
          const int x = columns[k];
          emit(k, BilinearMix<kClearSkips>(LoadPixel(rows.bottom + x), LoadPixel(rows.bottom + x + 1),
                                           LoadPixel(rows.top + x), LoadPixel(rows.top + x + 1),
                                           static_cast<unsigned>(weights[k]), rows.wy));
        }
      } else {
        for (int k = 0; k < n; ++k) {
          const int xl = Wrap<kRepeat>(columns[k], tw), xr = Wrap<kRepeat>(columns[k] + 1, tw);
          emit(k, BilinearMix<kClearSkips>(LoadPixel(rows.bottom + xl), LoadPixel(rows.bottom + xr),
                                           LoadPixel(rows.top + xl), LoadPixel(rows.top + xr),
                                           static_cast<unsigned>(weights[k]), rows.wy));
        }
      }
    }
    return;
  }
#endif
  for (int px = spanL; px <= spanR; ++px) {
    if constexpr (!kFlat) vertex = Color32(ClampByte(cr), ClampByte(cg), ClampByte(cb), ClampByte(ca));
    if constexpr (!kRowFixed) rows = RowsAt<kBilinear, kRepeat>(texels, v);
    const std::uint32_t texel = SampleAcross<kBilinear, kRepeat, kBlend != BlendMode::Opaque>(texels, rows, u);
    u += dudx;
    if constexpr (!kRowFixed) v += dvdx;
    if constexpr (!kFlat) {
      cr += drdx;
      cg += dgdx;
      cb += dbdx;
      ca += dadx;
    }
    if (kBlend != BlendMode::Opaque && (texel & kAlphaMask) == 0) continue;  // nothing to add or blend
    BlendPixel<kBlend>(out + px, shade(texel));
  }
}

template <bool kBilinear, bool kRepeat, BlendMode kBlend, bool kFlat, bool kPlain>
SKYRAID_ALWAYS_INLINE void FillRow(const TriangleSetup& t, Color32* out, int spanL, int spanR, float u, float v,
                                   Color32 vertex, float cr, float cg, float cb, float ca) {
  // v + 0 is v again (a -0 start becomes +0, which reads the same texels).
  if (t.dvdx == 0.0f) {
    FillSpan<kBilinear, kRepeat, kBlend, kFlat, kPlain, true>(t, out, spanL, spanR, u, v, vertex, cr, cg, cb, ca);
  } else {
    FillSpan<kBilinear, kRepeat, kBlend, kFlat, kPlain, false>(t, out, spanL, spanR, u, v, vertex, cr, cg, cb, ca);
  }
}

// Fills the triangle's rows inside its box.
template <bool kBilinear, bool kRepeat, BlendMode kBlend, bool kFlat>
std::size_t FillTriangle(TriangleSetup& t) {
  std::size_t shaded = 0;
  const int px0 = t.px0, px1 = t.px1;
  const std::int64_t width = px1 - px0 + 1;
  const bool plainShading = !t.tinted && t.effect != ShaderEffect::Grey;
  // Where a row crosses an edge, as the range [spanL, spanR] it leaves inside the box.
  auto clip = [&](const Edge& e, std::int64_t start, int& spanL, int& spanR, bool& empty) {
    if (e.stepX > 0) {
      if (start < 0) {
        // Inside from pixel px0 + k on; past the box when k > width - 1.
        if (-start > e.stepX * (width - 1)) {
          empty = true;
        } else {
          spanL = std::max(spanL, px0 + static_cast<int>(CeilDiv(-start, e.stepX, e.invStep)));
        }
      }
    } else if (e.stepX < 0) {
      if (start < 0) {
        empty = true;
      } else if (start < -e.stepX * width) {
        spanR = std::min(spanR, px0 + static_cast<int>(FloorDiv(start, -e.stepX, e.invStep)));
      }
    } else if (start < 0) {
      empty = true;
    }
  };
  // Vertical edges cut every row at the same place; only the others are followed row by row.
  int fixedL = px0, fixedR = px1;
  bool fixedEmpty = false;
  Edge* moving[3];
  int movingCount = 0;
  for (Edge& e : t.edges) {
    if (e.stepY == 0) {
      clip(e, e.rowStart + e.bias, fixedL, fixedR, fixedEmpty);
    } else {
      moving[movingCount++] = &e;
    }
  }
  if (fixedEmpty) return 0;
  for (int py = t.py0; py <= t.py1; ++py) {
    const int row = py - t.py0;
    // The span of this row inside all three edges.
    int spanL = fixedL, spanR = fixedR;
    bool empty = false;
    for (int i = 0; i < movingCount; ++i) {
      Edge& e = *moving[i];
      const std::int64_t start = e.rowStart + e.bias;  // >= 0 inside
      e.rowStart += e.stepY;
      clip(e, start, spanL, spanR, empty);
    }
    if (empty || spanL > spanR) continue;
    Color32* out = t.pixels + static_cast<std::size_t>(py) * t.stride;
    const float fy = static_cast<float>(row);
    const float firstX = static_cast<float>(spanL - px0);
    const float u = t.u0 + t.dudx * firstX + t.dudy * fy;
    const float v = t.v0 + t.dvdx * firstX + t.dvdy * fy;
    const float cr = t.col[0][0] + t.col[0][1] * firstX + t.col[0][2] * fy;
    const float cg = t.col[1][0] + t.col[1][1] * firstX + t.col[1][2] * fy;
    const float cb = t.col[2][0] + t.col[2][1] * firstX + t.col[2][2] * fy;
    const float ca = t.col[3][0] + t.col[3][1] * firstX + t.col[3][2] * fy;
    if constexpr (kFlat) {
      const Color32 vertex(ClampByte(cr), ClampByte(cg), ClampByte(cb), ClampByte(ca));
      if (plainShading && vertex == Color32(255, 255, 255, 255)) {
        FillRow<kBilinear, kRepeat, kBlend, true, true>(t, out, spanL, spanR, u, v, vertex, cr, cg, cb, ca);
      } else {
        FillRow<kBilinear, kRepeat, kBlend, true, false>(t, out, spanL, spanR, u, v, vertex, cr, cg, cb, ca);
      }
    } else {
      FillRow<kBilinear, kRepeat, kBlend, false, false>(t, out, spanL, spanR, u, v, Color32(), cr, cg, cb, ca);
    }
    shaded += static_cast<std::size_t>(spanR - spanL + 1);
  }
  return shaded;
}

using FillFunction = std::size_t (*)(TriangleSetup&);

template <bool kBilinear, bool kRepeat, BlendMode kBlend>
FillFunction PickFill(bool flat) {
  return flat ? &FillTriangle<kBilinear, kRepeat, kBlend, true> : &FillTriangle<kBilinear, kRepeat, kBlend, false>;
}

template <bool kBilinear, bool kRepeat>
FillFunction PickFill(BlendMode blend, bool flat) {
  switch (blend) {
    case BlendMode::Opaque: return PickFill<kBilinear, kRepeat, BlendMode::Opaque>(flat);
    case BlendMode::Additive: return PickFill<kBilinear, kRepeat, BlendMode::Additive>(flat);
    case BlendMode::Alpha: break;
  }
  return PickFill<kBilinear, kRepeat, BlendMode::Alpha>(flat);
}

FillFunction PickFill(bool bilinear, bool repeat, BlendMode blend, bool flat) {
  if (bilinear) return repeat ? PickFill<true, true>(blend, flat) : PickFill<true, false>(blend, flat);
  return repeat ? PickFill<false, true>(blend, flat) : PickFill<false, false>(blend, flat);
}

}  // namespace

void SoftwareRasterizer::RasterizeBand(int bandY0, int bandY1, Framebuffer& target, std::size_t& shadedOut) {
  std::size_t shaded = 0;  // counted here, not in the shared total, which other threads write beside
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
  shadedOut += shaded;
}

void SoftwareRasterizer::RasterizePrepared(Framebuffer& target) {
  if (prepared_.empty() && !clearing_) return;
  const int height = target.height();
  // Triangles are set up again in each band of rows they cross, from the band's first row:
  // the bands are part of the picture, so they are the same whatever the number of threads.
  constexpr int kBandRows = 16;
  const int bands = (height + kBandRows - 1) / kBandRows;
  if (threads_ <= 1 || bands <= 1) {
    std::size_t shaded = 0;
    for (int band = 0; band < bands; ++band) {
      RasterizeBand(band * kBandRows, std::min(height, (band + 1) * kBandRows), target, shaded);
    }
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
  // A triangle wholly above or below the band's rows draws nothing there: it is left before
  // any other work (most triangles of an item lie outside most of the bands it crosses). Its
  // rows run from floor(min y) to ceil(max y), so the tests are exact; not-a-number fails
  // both and takes the checks below.
  {
    const float lowest = std::min({v0->y, v1->y, v2->y}), highest = std::max({v0->y, v1->y, v2->y});
    if (highest < static_cast<float>(clipY0) - 1.0f || lowest > static_cast<float>(clipY1)) return;
  }
  for (const ScreenVertex* v : {v0, v1, v2}) {
    if (!std::isfinite(v->x) || !std::isfinite(v->y) || std::fabs(v->x) > 1e6f || std::fabs(v->y) > 1e6f) return;
    if (!std::isfinite(v->u) || !std::isfinite(v->v)) return;
  }
  std::int64_t x0 = ToSubPixels(v0->x), y0 = ToSubPixels(v0->y), x1 = ToSubPixels(v1->x), y1 = ToSubPixels(v1->y),
               x2 = ToSubPixels(v2->x), y2 = ToSubPixels(v2->y);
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
  TriangleSetup t;
  t.px0 = std::max(clipX0, FastFloor(minXf));
  t.px1 = std::min(clipX1 - 1, FastCeil(maxXf));
  t.py0 = std::max(clipY0, FastFloor(minYf));
  t.py1 = std::min(clipY1 - 1, FastCeil(maxYf));
  if (t.px0 > t.px1 || t.py0 > t.py1) return;

  const std::int64_t sx = (static_cast<std::int64_t>(t.px0) << kSubBits) + (1 << (kSubBits - 1));
  const std::int64_t sy = (static_cast<std::int64_t>(t.py0) << kSubBits) + (1 << (kSubBits - 1));
  auto makeEdge = [&](std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by) {
    const std::int64_t dx = bx - ax, dy = by - ay;
    Edge e;
    e.stepX = -dy * (1 << kSubBits);
    e.stepY = dx * (1 << kSubBits);
    e.rowStart = dx * (sy - ay) - dy * (sx - ax);
    // Pixels exactly on an edge belong to one of the two triangles that share it.
    e.bias = (dy < 0 || (dy == 0 && dx > 0)) ? 0 : -1;
    e.invStep = e.stepX == 0 ? 0.0 : 1.0 / static_cast<double>(e.stepX < 0 ? -e.stepX : e.stepX);
    return e;
  };
  t.edges[0] = makeEdge(x1, y1, x2, y2);
  t.edges[1] = makeEdge(x2, y2, x0, y0);
  t.edges[2] = makeEdge(x0, y0, x1, y1);

  // Attributes are affine in screen space: a value at the first pixel centre of the box plus
  // steps per pixel in x and y.
  const float inv = 1.0f / static_cast<float>(area);
  const float w0 = static_cast<float>(t.edges[0].rowStart) * inv, w1 = static_cast<float>(t.edges[1].rowStart) * inv,
              w2 = static_cast<float>(t.edges[2].rowStart) * inv;
  const float sx0 = static_cast<float>(t.edges[0].stepX), sx1 = static_cast<float>(t.edges[1].stepX),
              sx2 = static_cast<float>(t.edges[2].stepX);
  const float sy0 = static_cast<float>(t.edges[0].stepY), sy1 = static_cast<float>(t.edges[1].stepY),
              sy2 = static_cast<float>(t.edges[2].stepY);
  auto gradient = [&](float a0, float a1, float a2, float& atStart, float& perX, float& perY) {
    atStart = w0 * a0 + w1 * a1 + w2 * a2;
    perX = (sx0 * a0 + sx1 * a1 + sx2 * a2) * inv;
    perY = (sy0 * a0 + sy1 * a1 + sy2 * a2) * inv;
  };
  const int tw = texture.width(), th = texture.height();
  const float ftw = static_cast<float>(tw), fth = static_cast<float>(th);
  gradient(v0->u * ftw, v1->u * ftw, v2->u * ftw, t.u0, t.dudx, t.dudy);
  gradient(v0->v * fth, v1->v * fth, v2->v * fth, t.v0, t.dvdx, t.dvdy);
  const bool flatColor = v0->r == v1->r && v0->r == v2->r && v0->g == v1->g && v0->g == v2->g && v0->b == v1->b &&
                         v0->b == v2->b && v0->a == v1->a && v0->a == v2->a;
  gradient(v0->r, v1->r, v2->r, t.col[0][0], t.col[0][1], t.col[0][2]);
  gradient(v0->g, v1->g, v2->g, t.col[1][0], t.col[1][1], t.col[1][2]);
  gradient(v0->b, v1->b, v2->b, t.col[2][0], t.col[2][1], t.col[2][2]);
  gradient(v0->a, v1->a, v2->a, t.col[3][0], t.col[3][1], t.col[3][2]);

  t.effect = material.effect();
  const BlendMode blend = material.blend();
  t.tinted = material.tinted();
  t.tint = material.color();
  t.texels = texture.appliedPixels().data();
  t.tw = tw;
  t.th = th;
  t.pixels = target.data();
  t.stride = target.width();
  const FillFunction fill = PickFill(texture.filterMode() == FilterMode::Bilinear,
                                     texture.wrapMode() == TextureWrapMode::Repeat, blend, flatColor);
  shadedOut += fill(t);
}

}  // namespace engine
