#include "engine/assets/image.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <optional>

#include "engine/core/log.hpp"

namespace engine {
namespace {

std::uint32_t BigEndian32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}
std::uint32_t BigEndian16(const std::uint8_t* p) { return (std::uint32_t{p[0]} << 8) | p[1]; }
std::uint32_t LittleEndian16(const std::uint8_t* p) { return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8); }
std::int64_t LittleEndian32(const std::uint8_t* p) {
  return static_cast<std::int32_t>(LittleEndian16(p) | (LittleEndian16(p + 2) << 16));
}

struct Size {
  std::int64_t width;
  std::int64_t height;
};

std::optional<Size> JpegSize(std::span<const std::uint8_t> b) {
  std::size_t i = 2;
  while (i + 9 < b.size()) {
    if (b[i] != 0xff) return std::nullopt;
    std::uint8_t marker = b[i + 1];
    if (marker == 0xff) {  // fill byte
      ++i;
      continue;
    }
    if (marker == 0xd8 || (marker >= 0xd0 && marker <= 0xd7) || marker == 0x01) {
      i += 2;
      continue;
    }
    const bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
    if (frame) return Size{BigEndian16(&b[i + 7]), BigEndian16(&b[i + 5])};
    i += 2 + BigEndian16(&b[i + 2]);
  }
  return std::nullopt;
}

// The declared size of a PNG, JPEG, GIF or BMP image, read from its header so that a huge
// image is refused before any pixel memory is asked for. None for every other format.
std::optional<Size> DeclaredSize(std::span<const std::uint8_t> b) {
  static constexpr std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (b.size() >= 24 && std::memcmp(b.data(), kPng, 8) == 0 && std::memcmp(b.data() + 12, "IHDR", 4) == 0) {
    return Size{BigEndian32(&b[16]), BigEndian32(&b[20])};
  }
  if (b.size() >= 4 && b[0] == 0xff && b[1] == 0xd8 && b[2] == 0xff) return JpegSize(b);
  if (b.size() >= 10 && (std::memcmp(b.data(), "GIF87a", 6) == 0 || std::memcmp(b.data(), "GIF89a", 6) == 0)) {
    return Size{LittleEndian16(&b[6]), LittleEndian16(&b[8])};
  }
  if (b.size() >= 26 && b[0] == 'B' && b[1] == 'M') {
    std::int64_t w = LittleEndian32(&b[18]);
    std::int64_t h = LittleEndian32(&b[22]);
    return Size{w < 0 ? -w : w, h < 0 ? -h : h};
  }
  return std::nullopt;
}

}  // namespace

std::optional<Image> DecodeImage(std::span<const std::uint8_t> bytes, const std::string& what) {
  if (bytes.empty()) {
    Log::Error("Image: " + what + " is empty");
    return std::nullopt;
  }
  std::optional<Size> size = DeclaredSize(bytes);
  if (!size) {
    Log::Error("Image: " + what + " is not a PNG, JPEG, GIF or BMP image");
    return std::nullopt;
  }
  if (size->width > kMaxImageSide || size->height > kMaxImageSide || bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
    Log::Error("Image: " + what + " is larger than " + std::to_string(kMaxImageSide) + " pixels on a side");
    return std::nullopt;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (rw == nullptr) {
    Log::Error("Image: cannot read " + what + ": " + SDL_GetError());
    return std::nullopt;
  }
  SDL_Surface* decoded = IMG_Load_RW(rw, 1);
  if (decoded == nullptr) {
    Log::Error("Image: " + what + " is not an image this build can decode: " + IMG_GetError());
    return std::nullopt;
  }
  if (decoded->w > kMaxImageSide || decoded->h > kMaxImageSide) {
    SDL_FreeSurface(decoded);
    Log::Error("Image: " + what + " is larger than " + std::to_string(kMaxImageSide) + " pixels on a side");
    return std::nullopt;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(decoded);
  if (rgba == nullptr) {
    Log::Error("Image: cannot convert " + what + " to RGBA: " + SDL_GetError());
    return std::nullopt;
  }
  Image image;
  image.width = rgba->w;
  image.height = rgba->h;
  const std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * 4;
  image.rgba.resize(rowBytes * static_cast<std::size_t>(rgba->h));
  SDL_LockSurface(rgba);
  const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
  for (int y = 0; y < rgba->h; ++y) {
    std::memcpy(image.rgba.data() + rowBytes * static_cast<std::size_t>(y),
                src + static_cast<std::size_t>(rgba->pitch) * static_cast<std::size_t>(y), rowBytes);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return image;
}

}  // namespace engine
