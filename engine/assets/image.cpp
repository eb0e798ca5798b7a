/*
 * Turns compressed image bytes into tightly packed RGBA pixels through SDL_image, with size limits
 * enforced before decoding. DecodeImage has ReadHeader find the format and declared size without
 * allocating pixels, checks that size, then lets LoadAs run the one matching decoder. The decoded
 * surface must have the declared size before it is converted and copied out. Failures in
 * DecodeImage go through its fail lambda, which logs them; the helpers just return nothing.
 */
#include "engine/assets/image.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <limits>

#include "engine/core/log.hpp"

namespace engine {
namespace {

enum class ImageFormat { Png, Jpeg, Bmp };

struct ImageHeader {
  ImageFormat format = ImageFormat::Png;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// Each byte is widened before its shift: as a plain int, a byte of 0x80 or more shifted by 24
// would not fit.
std::uint32_t BigEndian32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}
std::uint32_t BigEndian16(const std::uint8_t* p) { return (std::uint32_t{p[0]} << 8) | p[1]; }
std::uint32_t LittleEndian16(const std::uint8_t* p) { return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8); }
// A BMP height may be negative, meaning rows stored top to bottom, so only the magnitude counts:
// -1080 gives 1080. Negating in 64 bits keeps the lowest 32-bit value from overflowing.
std::uint32_t AbsLittleEndian32(const std::uint8_t* p) {
  const auto value = static_cast<std::int32_t>(LittleEndian16(p) | (LittleEndian16(p + 2) << 16));
  return value < 0 ? static_cast<std::uint32_t>(-static_cast<std::int64_t>(value)) : static_cast<std::uint32_t>(value);
}

// Walks the segments up to the first frame header, starting just after the two-byte start marker
// that ReadHeader has already matched. Each turn needs four bytes, the marker and the length;
// running out of them gives none.
std::optional<ImageHeader> ReadJpegHeader(std::span<const std::uint8_t> bytes) {
  std::size_t pos = 2;
  while (pos + 4 <= bytes.size()) {
    if (bytes[pos] != 0xFF) return std::nullopt;
    const std::uint8_t marker = bytes[pos + 1];
    if (marker == 0xFF) {  // fill byte
      ++pos;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // markers without a segment
      pos += 2;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // image data before a frame header
    const std::size_t length = BigEndian16(bytes.data() + pos + 2);
    if (length < 2) return std::nullopt;
    // C4, C8 and CC lie within the range of frame headers but are none; C4, for one, holds Huffman
    // tables.
    const bool frameHeader = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frameHeader) {
      // Length, precision, height and width take 2 + 1 + 2 + 2 = 7 bytes. Height comes before
      // width, at pos + 5 and pos + 7.
      if (length < 7 || pos + 9 > bytes.size()) return std::nullopt;
      return ImageHeader{ImageFormat::Jpeg, BigEndian16(bytes.data() + pos + 7), BigEndian16(bytes.data() + pos + 5)};
    }
    // The length counts its own two bytes but not the marker: a segment at 2 with length 16 puts
    // the next marker at 20.
    pos += 2 + length;
  }
  return std::nullopt;
}

// The format and size the bytes declare, read from the header; nothing for other formats.
std::optional<ImageHeader> ReadHeader(std::span<const std::uint8_t> b) {
  static constexpr std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The 24 bytes are the signature (8), the first chunk's length (4) and type (4), then width and
  // height (4 each).
  if (b.size() >= 24 && std::memcmp(b.data(), kPng, 8) == 0) {
    if (std::memcmp(b.data() + 12, "IHDR", 4) != 0) return std::nullopt;
    return ImageHeader{ImageFormat::Png, BigEndian32(&b[16]), BigEndian32(&b[20])};
  }
  if (b.size() >= 4 && b[0] == 0xFF && b[1] == 0xD8) return ReadJpegHeader(b);
  // No GIF: its decoder looks past a damaged image for further image starts and allocates
  // whatever size those declare, so no check before decoding can bound what it allocates.
  if (b.size() >= 26 && b[0] == 'B' && b[1] == 'M') {
    return ImageHeader{ImageFormat::Bmp, AbsLittleEndian32(&b[18]), AbsLittleEndian32(&b[22])};
  }
  return std::nullopt;
}

// The stream stays the caller's to close; these loaders leave it open.
SDL_Surface* LoadAs(ImageFormat format, SDL_RWops* stream) {
  switch (format) {
    case ImageFormat::Png: return IMG_LoadPNG_RW(stream);
    case ImageFormat::Jpeg: return IMG_LoadJPG_RW(stream);
    case ImageFormat::Bmp: return IMG_LoadBMP_RW(stream);
  }
  return nullptr;
}

}  // namespace

std::optional<Image> DecodeImage(std::span<const std::uint8_t> bytes, const std::string& what, std::string* error,
                                 std::uint64_t maxPixels) {
  auto fail = [&](std::string reason) -> std::optional<Image> {
    Log::Error("Image: " + what + " " + reason);
    if (error) *error = std::move(reason);
    return std::nullopt;
  };
  if (bytes.empty()) return fail("is empty");
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return fail("is too large to read");
  const auto header = ReadHeader(bytes);
  if (!header) return fail("is not a PNG, JPEG or BMP image");
  if (header->width == 0 || header->height == 0) return fail("has no pixels");
  const std::uint32_t width = header->width;
  const std::uint32_t height = header->height;
  // Both limits matter: with the default maxPixels of 16777216, 8192x2048 just passes, while
  // 8192x4096 is refused although each side is allowed.
  if (width > kMaxImageSide || height > kMaxImageSide || std::uint64_t{width} * height > maxPixels) {
    return fail("is larger than the limit: " + std::to_string(width) + "x" + std::to_string(height) +
                " pixels declared, at most " + std::to_string(maxPixels) + " allowed");
  }

  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!stream) return fail(std::string("cannot be read: ") + SDL_GetError());
  // The loader of the format found, never SDL_image's own detection, which would also try
  // formats (such as SVG) whose size the header check above does not bound.
  SDL_Surface* loaded = LoadAs(header->format, stream);
  SDL_RWclose(stream);
  if (!loaded) return fail(std::string("cannot be decoded: ") + IMG_GetError());
  // The limits were tested on the header as read here, so the decoder's result has to agree with
  // it.
  if (static_cast<std::uint32_t>(loaded->w) != header->width ||
      static_cast<std::uint32_t>(loaded->h) != header->height) {
    SDL_FreeSurface(loaded);
    return fail("differs in size from its header");
  }
  // RGBA32 names the order of bytes in memory, so they are R, G, B, A on any endianness. The
  // result is a new surface, so the loaded one can go at once.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return fail(std::string("cannot be converted to RGBA: ") + SDL_GetError());

  Image image;
  image.width = rgba->w;
  image.height = rgba->h;
  const std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * 4;
  image.rgba.resize(rowBytes * static_cast<std::size_t>(rgba->h));
  if (SDL_MUSTLOCK(rgba)) SDL_LockSurface(rgba);
  const auto* source = static_cast<const std::uint8_t*>(rgba->pixels);
  for (int y = 0; y < rgba->h; ++y) {
    // SDL may pad its rows, making pitch larger than rowBytes, so a single copy of the whole block
    // would shift the rows.
    std::memcpy(image.rgba.data() + rowBytes * static_cast<std::size_t>(y),
                source + static_cast<std::size_t>(rgba->pitch) * static_cast<std::size_t>(y), rowBytes);
  }
  if (SDL_MUSTLOCK(rgba)) SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return image;
}

}  // namespace engine
