/*
 * Turns PNG or JPEG bytes into tightly packed RGBA pixels. ReadHeader first finds the declared
 * format and size without decoding, so DecodeImage can apply its limits before SDL_image allocates
 * a surface. The matching loader then runs, its result is checked against the header, converted to
 * one pixel format and copied out. Each failure after a surface exists releases it before
 * returning.
 */
#include "engine/net/image_decode.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <limits>

namespace engine {

namespace {

enum class ImageFormat { Png, Jpeg };

struct ImageHeader {
  ImageFormat format = ImageFormat::Png;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// Each byte is widened before shifting, since a promoted int could not hold a high byte moved up
// by 24. Bytes 00 00 01 00 give 256.
std::uint32_t BigEndian32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}
std::uint32_t BigEndian16(const std::uint8_t* p) { return (std::uint32_t{p[0]} << 8) | p[1]; }

// The format and size the bytes declare, read from the PNG IHDR chunk or the JPEG frame
// header; nothing when neither is found.
std::optional<ImageHeader> ReadHeader(std::span<const std::uint8_t> bytes) {
  static constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // Signature (8), chunk length (4), chunk type (4), width (4) and height (4) make the 24 bytes
  // read below.
  if (bytes.size() >= 24 && std::memcmp(bytes.data(), kPngSignature, 8) == 0) {
    if (std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) return std::nullopt;
    return ImageHeader{ImageFormat::Png, BigEndian32(bytes.data() + 16), BigEndian32(bytes.data() + 20)};
  }
  if (bytes.size() >= 4 && bytes[0] == 0xFF && bytes[1] == 0xD8) {
    std::size_t pos = 2;
    // Walks the JPEG segments until a frame header appears. The condition covers the marker and
    // the two length bytes read in each pass.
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
      // C4, C8 and CC lie inside the frame header range but mark other things, so they are skipped
      // as ordinary segments.
      const bool frameHeader = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
      if (frameHeader) {
        // Two length bytes, one precision byte, then height and width take 7 bytes; the width ends
        // at pos + 9. Height comes first, hence the swapped offsets below.
        if (length < 7 || pos + 9 > bytes.size()) return std::nullopt;
        return ImageHeader{ImageFormat::Jpeg, BigEndian16(bytes.data() + pos + 7), BigEndian16(bytes.data() + pos + 5)};
      }
      // The length counts its own two bytes but not the marker: a length of 16 moves pos by 18.
      pos += 2 + length;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<RgbaImage> DecodeImage(std::span<const std::uint8_t> bytes, std::string* error,
                                     std::uint64_t maxPixels) {
  auto fail = [error](std::string reason) -> std::optional<RgbaImage> {
    if (error) *error = std::move(reason);
    return std::nullopt;
  };
  if (bytes.empty()) return fail("no image data");
  // SDL takes the buffer size as an int, so the cast below must not overflow.
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    return fail("image data too large");
  }
  const auto header = ReadHeader(bytes);
  if (!header) return fail("not a PNG or JPEG image");
  if (header->width == 0 || header->height == 0) return fail("image has no pixels");
  // The product is formed in 64 bits so it cannot wrap. With the default limit, 16384x1024 just
  // passes and 16384x1025 is refused.
  if (header->width > kMaxImageSide || header->height > kMaxImageSide ||
      std::uint64_t{header->width} * header->height > maxPixels) {
    return fail("image of " + std::to_string(header->width) + "x" + std::to_string(header->height) +
                " pixels is larger than the limit of " + std::to_string(maxPixels) + " pixels");
  }

  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!stream) return fail(std::string("cannot open image data: ") + SDL_GetError());
  // The loader of the format found, never SDL_image's own detection, which would also try
  // formats (such as SVG) whose size the header check above does not bound.
  SDL_Surface* loaded = header->format == ImageFormat::Png ? IMG_LoadPNG_RW(stream) : IMG_LoadJPG_RW(stream);
  // The loaders leave the stream open, so it is closed here whether or not decoding worked.
  SDL_RWclose(stream);
  if (!loaded) return fail(std::string("cannot decode image: ") + IMG_GetError());
  // The limits were applied to the header's size, so a surface of another size has not been
  // checked.
  if (static_cast<std::uint32_t>(loaded->w) != header->width ||
      static_cast<std::uint32_t>(loaded->h) != header->height) {
    SDL_FreeSurface(loaded);
    return fail("image size differs from its header");
  }
  // RGBA32 names a byte order, so memory holds R, G, B, A on both little- and big-endian machines.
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
    // Rows are copied one by one because the surface's pitch may include padding after the pixels.
    std::memcpy(image.pixels.data() + rowBytes * static_cast<std::size_t>(y),
                source + static_cast<std::size_t>(rgba->pitch) * static_cast<std::size_t>(y), rowBytes);
  }
  if (SDL_MUSTLOCK(rgba)) SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return image;
}

}  // namespace engine
