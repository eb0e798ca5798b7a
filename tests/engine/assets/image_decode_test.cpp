/*
 * Feeds engine::DecodeImage small in-memory files and checks both outcomes: an image with its size
 * and RGBA bytes, or no image and a reason in the error string. Inputs are the shared PNGs from
 * image_test, altered copies of them, hand-written byte sequences and one JPEG that SDL_image
 * encodes during its test. The refusal tests also compare the wording of the reason, because it
 * shows at which step an input was turned away: unknown format, declared size or decoding.
 */
#include "engine/assets/image.hpp"

#include "tests/engine/assets/test_images.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// kRgbaPng with the size in its header replaced (the pixel data is not touched).
std::vector<std::uint8_t> PngDeclaring(std::uint32_t width, std::uint32_t height) {
  // Works on a copy, so the shared kRgbaPng stays intact for the other tests.
  std::vector<std::uint8_t> bytes = image_test::kRgbaPng;
  // PNG keeps the width at byte 16 and the height at byte 20, highest byte first: 4097 (0x1001) is
  // written as 00 00 10 01. The checksum of the header is not renewed, so the result suits checks
  // that end at the declared size.
  for (int i = 0; i < 4; ++i) {
    bytes[16 + i] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
    bytes[20 + i] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
  }
  return bytes;
}

// Four pixels of four bytes give 16 values. The last pixel keeps 255 in its colours beside an
// alpha of 128, so colours must not come out multiplied by alpha.
TEST(DecodeImage, RgbaPngGivesItsPixelsTopRowFirst) {
  auto image = engine::DecodeImage(image_test::kRgbaPng, "image");
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->width, 2);
  EXPECT_EQ(image->height, 2);
  EXPECT_THAT(image->rgba, ElementsAre(255, 0, 0, 255, 0, 255, 0, 255,  //
                                         0, 0, 255, 255, 255, 255, 255, 128));
}

TEST(DecodeImage, ImageWithoutAlphaBecomesOpaqueRgba) {
  auto image = engine::DecodeImage(image_test::kRgbPng, "image");
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->width, 2);
  EXPECT_EQ(image->height, 1);
  EXPECT_THAT(image->rgba, ElementsAre(10, 20, 30, 255, 40, 50, 60, 255));
}

TEST(DecodeImage, BytesThatAreNoImageGiveNothingWithAReason) {
  const std::vector<std::uint8_t> text = {'<', 'h', 't', 'm', 'l', '>'};
  // The PNG signature and header chunk take 33 bytes, so 40 bytes still declare a readable size
  // but hold no pixel data. This input gets past the format and size checks that stop the other
  // two.
  const std::vector<std::uint8_t> truncated(image_test::kRgbaPng.begin(), image_test::kRgbaPng.begin() + 40);
  for (const auto& bytes : {std::vector<std::uint8_t>{}, text, truncated}) {
    std::string error;
    EXPECT_FALSE(engine::DecodeImage(bytes, "image", &error).has_value()) << bytes.size();
    EXPECT_FALSE(error.empty()) << bytes.size();
  }
}

TEST(DecodeImage, JpegDecodesToOpaqueRgba) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 24, SDL_PIXELFORMAT_RGB24);
  ASSERT_NE(surface, nullptr);
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 200, 100, 50));
  // The process id keeps test processes that run at the same time from sharing one file.
  const auto path = std::filesystem::path(::testing::TempDir()) / ("decode_" + std::to_string(::getpid()) + ".jpg");
  const int saved = IMG_SaveJPG(surface, path.c_str(), 95);
  SDL_FreeSurface(surface);
  if (saved != 0) GTEST_SKIP() << "this SDL_image cannot write JPEG: " << IMG_GetError();
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::vector<std::uint8_t> jpeg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(path);

  auto image = engine::DecodeImage(jpeg, "image");
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->width, 8);
  EXPECT_EQ(image->height, 4);
  // Asserted, not just expected, because the lines below index into the pixels.
  ASSERT_EQ(image->rgba.size(), 8u * 4u * 4u);
  // JPEG is lossy, so the colours may be off by up to 8; alpha is filled in by the decoder and
  // must be exact.
  EXPECT_NEAR(image->rgba[0], 200, 8);
  EXPECT_NEAR(image->rgba[1], 100, 8);
  EXPECT_NEAR(image->rgba[2], 50, 8);
  EXPECT_EQ(image->rgba[3], 255);
}

// The cases reach the limit in different ways. 20000x1 is few pixels but has too long a side,
// 4097x4096 goes over by area with moderate sides, and 3x2 is 6 pixels against a limit of 5 passed
// by the caller. The file behind each header holds just 2x2 pixels, so the reason has to come from
// the declared size.
TEST(DecodeImage, ImagesDeclaringTooManyPixelsAreRefusedBeforeDecoding) {
  struct Case {
    std::uint32_t width, height;
    std::uint64_t maxPixels;
  };
  const Case cases[] = {
      {60000, 60000, engine::kMaxImagePixels},
      {20000, 1, engine::kMaxImagePixels},  // one side over the limit
      {4097, 4096, engine::kMaxImagePixels},
      {3, 2, 5},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(engine::DecodeImage(PngDeclaring(c.width, c.height), "image", &error, c.maxPixels).has_value());
    EXPECT_THAT(error, HasSubstr("is larger than the limit")) << c.width << "x" << c.height;
  }
  std::string error;
  // A zero side gives zero pixels, which no upper limit would catch, so it has its own reason.
  EXPECT_FALSE(engine::DecodeImage(PngDeclaring(0, 2), "image", &error).has_value());
  EXPECT_EQ(error, "has no pixels");
}

TEST(DecodeImage, OtherFormatsAreNotDecoded) {
  // The length 4 is needed because the marker contains a zero byte; without it the string would
  // end after three characters.
  const std::string tiff = std::string("II*\0", 4) + std::string(16, '\0');
  const std::vector<std::uint8_t> bytes(tiff.begin(), tiff.end());
  std::string error;
  EXPECT_FALSE(engine::DecodeImage(bytes, "image", &error).has_value());
  EXPECT_EQ(error, "is not a PNG, JPEG or BMP image");
}

// The expected reason is a failed decode, not an unknown format: the first bytes settle that the
// data is JPEG, and no other decoder may be tried after that one fails.
TEST(DecodeImage, DataBehindAJpegHeaderIsDecodedAsJpegOnly) {
  // A JPEG frame header followed by an SVG document: the SVG must not be rendered instead.
  // The frame header (258x258 pixels) has a length that runs past the data, so this is no
  // well-formed JPEG; no zero byte comes before the SVG text.
  const std::uint8_t head[] = {0xFF, 0xD8, 0xFF, 0xC0, 0xFF, 0xFF, 0x08, 0x01, 0x02, 0x01, 0x02};
  const std::string svg =
      "<svg xmlns='http://www.w3.org/2000/svg' width='2' height='2'><rect width='2' height='2' fill='red'/></svg>";
  std::vector<std::uint8_t> bytes(std::begin(head), std::end(head));
  bytes.insert(bytes.end(), svg.begin(), svg.end());
  std::string error;
  EXPECT_FALSE(engine::DecodeImage(bytes, "image", &error).has_value());
  EXPECT_THAT(error, HasSubstr("cannot be decoded"));
}

// A GIF of one white pixel on a `screen` x `screen` screen whose first image descriptor
// declares `frame` x `frame` pixels.
std::vector<std::uint8_t> GifWithFrame(std::uint16_t frame, std::uint16_t screen = 1) {
  // GIF numbers are stored low byte first: a screen of 0x4A0D is written as 0D 4A.
  const auto lo = static_cast<std::uint8_t>(screen & 0xFF), hi = static_cast<std::uint8_t>(screen >> 8);
  std::vector<std::uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', lo, hi, lo, hi, 0x80, 0, 0,  // screen
                                   0xFF, 0xFF, 0xFF, 0, 0, 0,                           // colour table
                                   0x21, 0xF9, 4, 1, 0, 0, 0, 0,                        // control extension
                                   0x2C, 0, 0, 0, 0};
  // Runs twice to write the same number as frame width and frame height.
  for (int i = 0; i < 2; ++i) {
    gif.push_back(static_cast<std::uint8_t>(frame & 0xFF));
    gif.push_back(static_cast<std::uint8_t>(frame >> 8));
  }
  gif.insert(gif.end(), {0, 2, 2, 0x44, 1, 0, 0x3B});
  return gif;
}

// The three inputs are a consistent file, one whose frame is far larger than its screen, and one
// with a large screen around a one-pixel frame. All must give the same reason.
TEST(DecodeImage, GifIsNotDecoded) {
  // Well-formed or not, a GIF is refused before any decoder sees it.
  for (const auto& bytes : {GifWithFrame(1), GifWithFrame(0xE4E4), GifWithFrame(1, 0x4A0D)}) {
    std::string error;
    EXPECT_FALSE(engine::DecodeImage(bytes, "image", &error).has_value());
    EXPECT_EQ(error, "is not a PNG, JPEG or BMP image");
  }
}

}  // namespace
