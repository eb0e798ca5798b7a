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

// Images larger than these are refused before any pixel memory is taken: a few kilobytes of
// compressed data can declare gigabytes of pixels.
inline constexpr std::uint32_t kMaxImageSide = 8192;
inline constexpr std::uint64_t kMaxImagePixels = std::uint64_t{4096} * 4096;

// Decodes a PNG, JPEG or BMP image from bytes. The format is told by its signature and
// decoded by that format's own loader only. Bytes that are no such image, are damaged, or declare
// more than maxPixels pixels (or a side over kMaxImageSide) give none; the reason then goes to
// *error when given and to an error line in the log naming `what` (a path, or a description for
// downloaded data). Safe to call from any thread.
std::optional<Image> DecodeImage(std::span<const std::uint8_t> bytes, const std::string& what,
                                 std::string* error = nullptr, std::uint64_t maxPixels = kMaxImagePixels);

}  // namespace engine
