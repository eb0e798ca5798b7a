#include "engine/net/image_decode.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <limits>

namespace engine {

std::optional<RgbaImage> DecodeImage(std::span<const std::uint8_t> bytes, std::string* error) {
  auto fail = [error](std::string reason) -> std::optional<RgbaImage> {
    if (error) *error = std::move(reason);
    return std::nullopt;
  };
  if (bytes.empty()) return fail("no image data");
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    return fail("image data too large");
  }
  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!stream) return fail(std::string("cannot open image data: ") + SDL_GetError());
  SDL_Surface* loaded = IMG_Load_RW(stream, /*freesrc=*/1);
  if (!loaded) return fail(std::string("cannot decode image: ") + IMG_GetError());
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return fail(std::string("cannot convert image to RGBA: ") + SDL_GetError());

  RgbaImage image;
  image.width = rgba->w;
  image.height = rgba->h;
  const std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * 4;
  image.pixels.resize(rowBytes * static_cast<std::size_t>(rgba->h));
  if (SDL_MUSTLOCK(rgba)) SDL_LockSurface(rgba);
  const auto* source = static_cast<const std::uint8_t*>(rgba->pixels);
  for (int y = 0; y < rgba->h; ++y) {
    std::memcpy(image.pixels.data() + rowBytes * static_cast<std::size_t>(y),
                source + static_cast<std::size_t>(rgba->pitch) * static_cast<std::size_t>(y), rowBytes);
  }
  if (SDL_MUSTLOCK(rgba)) SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return image;
}

}  // namespace engine
