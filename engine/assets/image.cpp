#include "engine/assets/image.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/core/log.hpp"

namespace engine {
namespace {

std::uint32_t BigEndian32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Reads the size from a PNG header, so that a huge declared image is refused before any
// pixel memory is asked for. Other formats are left to the decoder and checked after it.
bool PngTooLarge(std::span<const std::uint8_t> bytes) {
  static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature, 8) != 0) return false;
  if (std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) return false;
  std::uint32_t w = BigEndian32(bytes.data() + 16);
  std::uint32_t h = BigEndian32(bytes.data() + 20);
  return w > static_cast<std::uint32_t>(kMaxImageSide) || h > static_cast<std::uint32_t>(kMaxImageSide);
}

}  // namespace

std::optional<Image> DecodeImage(std::span<const std::uint8_t> bytes, const std::string& what) {
  if (bytes.empty()) {
    Log::Error("Image: " + what + " is empty");
    return std::nullopt;
  }
  if (PngTooLarge(bytes) || bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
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
