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
inline constexpr int kMaxImageSide = 8192;

// Decodes a PNG, JPEG, GIF or BMP image from bytes. Bytes that are no such image, or an image
// whose header declares more than kMaxImageSide pixels on a side, give none and an error line in
// the log naming `what` (the path or URL the bytes came from).
std::optional<Image> DecodeImage(std::span<const std::uint8_t> bytes, const std::string& what);

}  // namespace engine
