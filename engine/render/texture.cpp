/*
 * Holds pixels in two buffers, one written by the setters and one read by sampling, and copies the
 * first over the second on Apply. Resizing and loading an image fill both at once. A pixel is
 * found at y * width + x, so both buffers must keep width * height entries, which Resize sets up.
 * The version moves on Apply and on a resize, so a copy made elsewhere can tell that it is old.
 */
#include "engine/render/texture.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/assets/resources.hpp"
#include "engine/core/log.hpp"

namespace engine {

namespace {

// Atomic, so textures made on different threads still get different ids.
std::atomic<std::uint64_t> nextTextureId{1};

int ClampSide(int side, const std::string& name) {
  const int maxSide = static_cast<int>(kMaxImageSide);
  if (side >= 1 && side <= maxSide) return side;
  Log::Warning("Texture " + (name.empty() ? std::string("(unnamed)") : name) + ": side " +
               std::to_string(side) + " out of 1.." + std::to_string(maxSide));
  return std::clamp(side, 1, maxSide);
}

int WrapCoord(int i, int n, TextureWrapMode mode) {
  if (mode == TextureWrapMode::Repeat) {
    // The remainder keeps the sign of i, so negatives are shifted up: with n = 4, -1 gives -1 and
    // then 3. Clamping would give 0.
    i %= n;
    return i < 0 ? i + n : i;
  }
  return std::clamp(i, 0, n - 1);
}

}  // namespace

Texture2D::Texture2D(int width, int height, std::string name)
    : name_(std::move(name)), id_(nextTextureId.fetch_add(1)) {
  // The name is read from the member because the parameter has been moved from.
  Resize(ClampSide(width, name_), ClampSide(height, name_));
}

void Texture2D::Resize(int width, int height) {
  width_ = width;
  height_ = height;
  // Widened before multiplying so that large sides cannot overflow int.
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  pixels_.assign(count, Color32(0, 0, 0, 0));
  applied_ = pixels_;
  dirty_ = false;
  ++version_;
}

void Texture2D::Reinitialize(int width, int height) { Resize(ClampSide(width, name_), ClampSide(height, name_)); }

std::shared_ptr<Texture2D> Texture2D::FromImage(const Image& image, std::string name) {
  const bool valid = image.width > 0 && image.height > 0 &&
                     image.rgba.size() == static_cast<std::size_t>(image.width) * image.height * 4;
  auto texture = std::make_shared<Texture2D>(valid ? image.width : 1, valid ? image.height : 1, std::move(name));
  if (!valid) return texture;
  const int w = texture->width_;
  const int h = texture->height_;
  for (int row = 0; row < h; ++row) {
    // The source steps by the image's own width and the target by the texture's, as the sides may
    // have been clamped; an oversized image keeps its top-left part. With h = 3, image row 0 lands
    // in row 2.
    const std::uint8_t* src = image.rgba.data() + static_cast<std::size_t>(row) * image.width * 4;
    Color32* dst = texture->pixels_.data() + static_cast<std::size_t>(h - 1 - row) * w;
    for (int x = 0; x < w; ++x) dst[x] = Color32(src[x * 4], src[x * 4 + 1], src[x * 4 + 2], src[x * 4 + 3]);
  }
  texture->applied_ = texture->pixels_;
  return texture;
}

std::shared_ptr<Texture2D> Texture2D::FromBytes(std::span<const std::uint8_t> bytes, std::string name) {
  auto image = DecodeImage(bytes, name);
  if (!image) return nullptr;
  return FromImage(*image, std::move(name));
}

std::shared_ptr<Texture2D> Texture2D::Load(std::string_view path) {
  auto image = Resources::LoadImage(path);
  if (!image) return nullptr;
  return FromImage(*image, std::string(path));
}

void Texture2D::SetPixel(int x, int y, Color32 color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<std::size_t>(y) * width_ + x] = color;
  dirty_ = true;
}

Color32 Texture2D::GetPixel(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

bool Texture2D::SetPixels(std::span<const Color32> pixels) {
  if (pixels.size() != pixels_.size()) {
    Log::Error("Texture " + name_ + ": SetPixels got " + std::to_string(pixels.size()) + " pixels for " +
               std::to_string(width_) + "x" + std::to_string(height_));
    return false;
  }
  std::copy(pixels.begin(), pixels.end(), pixels_.begin());
  dirty_ = true;
  return true;
}

bool Texture2D::SetPixels(int x, int y, int w, int h, std::span<const Color32> pixels) {
  // Compared as x > width_ - w because x + w could overflow int. With width 8 and w = 3, x may be
  // at most 5.
  if (x < 0 || y < 0 || w < 0 || h < 0 || x > width_ - w || y > height_ - h ||
      pixels.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) {
    Log::Error("Texture " + name_ + ": SetPixels block " + std::to_string(w) + "x" + std::to_string(h) + " at " +
               std::to_string(x) + "," + std::to_string(y) + " does not fit " + std::to_string(width_) + "x" +
               std::to_string(height_));
    return false;
  }
  for (int row = 0; row < h; ++row) {
    std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(row) * w, w,
                pixels_.begin() + static_cast<std::ptrdiff_t>(y + row) * width_ + x);
  }
  dirty_ = true;
  return true;
}

void Texture2D::Fill(Color32 color) {
  std::fill(pixels_.begin(), pixels_.end(), color);
  dirty_ = true;
}

void Texture2D::Apply() {
  applied_ = pixels_;
  dirty_ = false;
  ++version_;
}

Color32 Texture2D::AppliedPixel(int x, int y) const {
  x = WrapCoord(x, width_, wrap_);
  y = WrapCoord(y, height_, wrap_);
  return applied_[static_cast<std::size_t>(y) * width_ + x];
}

Color32 Texture2D::Sample(float u, float v) const {
  // Converting NaN or infinity to int is undefined, so such coordinates give transparent black.
  if (!std::isfinite(u) || !std::isfinite(v)) return Color32(0, 0, 0, 0);
  const float fx = u * static_cast<float>(width_);
  const float fy = v * static_cast<float>(height_);
  if (filter_ == FilterMode::Point) {
    return AppliedPixel(static_cast<int>(std::floor(fx)), static_cast<int>(std::floor(fy)));
  }
  // Pixel centres lie at half steps. With width 4, u = 0.5 gives fx = 2, sx = 1.5, x0 = 1 and tx =
  // 0.5: an even blend of pixels 1 and 2. At u = 0, x0 is -1, which the wrap mode turns into pixel
  // 0 or 3.
  const float sx = fx - 0.5f;
  const float sy = fy - 0.5f;
  const int x0 = static_cast<int>(std::floor(sx));
  const int y0 = static_cast<int>(std::floor(sy));
  const float tx = sx - static_cast<float>(x0);
  const float ty = sy - static_cast<float>(y0);
  const Color32 c00 = AppliedPixel(x0, y0), c10 = AppliedPixel(x0 + 1, y0);
  const Color32 c01 = AppliedPixel(x0, y0 + 1), c11 = AppliedPixel(x0 + 1, y0 + 1);
  // Blends along x in each row, then between the rows. Channels are mixed separately, so the
  // colour of a fully transparent neighbour still counts.
  auto mix = [&](std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
    const float top = static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * tx;
    const float bottom = static_cast<float>(c) + (static_cast<float>(d) - static_cast<float>(c)) * tx;
    return static_cast<std::uint8_t>(std::lround(top + (bottom - top) * ty));
  };
  return Color32(mix(c00.r, c10.r, c01.r, c11.r), mix(c00.g, c10.g, c01.g, c11.g), mix(c00.b, c10.b, c01.b, c11.b),
                 mix(c00.a, c10.a, c01.a, c11.a));
}

const std::shared_ptr<Texture2D>& WhiteTexture() {
  // Built once, on the first call. Apply is needed since the constructor leaves the drawn pixels
  // transparent.
  static const std::shared_ptr<Texture2D> white = [] {
    auto texture = std::make_shared<Texture2D>(4, 4, "White");
    texture->Fill(Color32(255, 255, 255, 255));
    texture->Apply();
    return texture;
  }();
  return white;
}

}  // namespace engine
