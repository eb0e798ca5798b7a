#pragma once
// Decoded images: RGBA pixels, 8 bits a channel, rows top to bottom, no padding.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes
};

// Images larger than this on either side are refused before decoding.
inline constexpr int kMaxImageSide = 16384;

// Decodes PNG (and the other formats SDL2_image reads: JPEG, BMP, GIF, TGA, ...) from bytes.
// Bytes that are no image, or an image above kMaxImageSide, give none and an error line in the
// log naming `what` (the path or URL the bytes came from).
std::optional<Image> DecodeImage(std::span<const std::uint8_t> bytes, const std::string& what);

}  // namespace engine
