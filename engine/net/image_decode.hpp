#pragma once
// Decoding of downloaded image bytes (PNG, JPEG and the other formats SDL2_image reads) into
// plain 8-bit RGBA pixels.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Pixels row by row from the top, four bytes per pixel in the order R, G, B, A.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

// The decoded image, or nothing when the bytes are not an image this build can read; the
// reason then goes to *error when given. Safe to call from any thread.
std::optional<RgbaImage> DecodeImage(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

}  // namespace engine
