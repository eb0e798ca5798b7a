#pragma once
// Decoding of downloaded image bytes (PNG and JPEG, the formats textures are downloaded in)
// into plain 8-bit RGBA pixels.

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

// Images larger than this are refused before any pixel memory is taken: a few kilobytes of
// compressed data can declare gigabytes of pixels.
inline constexpr std::uint64_t kMaxImagePixels = std::uint64_t{4096} * 4096;
inline constexpr std::uint32_t kMaxImageSide = 16384;

// The decoded image, or nothing when the bytes are not a PNG or JPEG image, are damaged, or
// declare more than maxPixels pixels (or a side over kMaxImageSide); the reason then goes to
// *error when given. Safe to call from any thread.
std::optional<RgbaImage> DecodeImage(std::span<const std::uint8_t> bytes, std::string* error = nullptr,
                                     std::uint64_t maxPixels = kMaxImagePixels);

}  // namespace engine
