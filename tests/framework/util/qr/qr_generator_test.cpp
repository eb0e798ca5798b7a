/*
 * Checks the QR generator in two independent ways: a zbar scan reads the finished texture back to
 * text, and a pixel comparison holds the texture against the generator's own module matrix. The
 * remaining tests cover the default colours and level, the capacity limits and text containing NUL
 * bytes. The texture stores its bottom row first while images and matrix start at the top, so both
 * checks flip the rows.
 */
#include "framework/util/qr/qr_generator.hpp"

#include <zbar.h>

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

namespace {

using VelPlugin::QR::ErrorCorrectionLevel;
using VelPlugin::QR::QRGenerator;
using namespace zbar;  // the C interface is declared inside it when compiled as C++

// Decodes the texture with an independent decoder: the applied pixels as 8-bit grey, top row
// first, inside a white quiet zone of four modules. Gives the text of the one QR code found.
std::optional<std::string> Decode(const engine::Texture2D& texture) {
  const int border = 4 * QRGenerator::PIXELS_PER_MODULE;
  const int width = texture.width() + 2 * border;
  const int height = texture.height() + 2 * border;
  // Everything starts out white, so the border needs no drawing of its own; the loop below
  // overwrites just the inner area.
  std::vector<unsigned char> grey(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 255);
  for (int y = 0; y < texture.height(); ++y) {
    for (int x = 0; x < texture.width(); ++x) {
      const engine::Color32 p = texture.AppliedPixel(x, texture.height() - 1 - y);
      // The weights add up to 1000, so white stays at 255 and black at 0. Alpha plays no part in
      // the result.
      grey[static_cast<std::size_t>(y + border) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x + border)] =
          static_cast<unsigned char>((p.r * 299 + p.g * 587 + p.b * 114) / 1000);
    }
  }
  zbar_image_scanner_t* scanner = zbar_image_scanner_create();
  // Switches off every symbology first and then turns on QR alone, so that no other barcode type
  // can be reported from the same pixels.
  zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
  zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
  zbar_image_t* image = zbar_image_create();
  zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
  zbar_image_set_size(image, static_cast<unsigned>(width), static_cast<unsigned>(height));
  // With no cleanup handler zbar does not free the pixels. They still belong to grey, which must
  // live until the image is destroyed below.
  zbar_image_set_data(image, grey.data(), grey.size(), nullptr);
  std::optional<std::string> text;
  int found = 0;
  if (zbar_scan_image(scanner, image) > 0) {
    for (const zbar_symbol_t* symbol = zbar_image_first_symbol(image); symbol; symbol = zbar_symbol_next(symbol)) {
      if (zbar_symbol_get_type(symbol) != ZBAR_QRCODE) continue;
      ++found;
      // The explicit length keeps NUL bytes that a plain C string conversion would cut off.
      text = std::string(zbar_symbol_get_data(symbol), zbar_symbol_get_data_length(symbol));
    }
  }
  zbar_image_destroy(image);
  zbar_image_scanner_destroy(scanner);
  // Finding several codes counts as a failure just like finding none, so a stray detection cannot
  // pass for a correct result.
  if (found != 1) return std::nullopt;
  return text;
}

TEST(QRGenerator, DecodesBackToItsTextAtEveryLevel) {
  const std::string texts[] = {
      "https://example.org/recover?user=ace&code=12345",
      "0123456789012345678901234567890",
      "\xE4\xB8\xAD\xE6\x96\x87 mixed text",  // CJK as UTF-8
  };
  for (const std::string& text : texts) {
    for (auto level : {ErrorCorrectionLevel::L, ErrorCorrectionLevel::M, ErrorCorrectionLevel::Q, ErrorCorrectionLevel::H}) {
      const auto texture = QRGenerator::EncodeString(text, engine::Color::Black(), engine::Color::White(), level);
      ASSERT_NE(texture, nullptr);
      EXPECT_EQ(texture->width(), texture->height());
      EXPECT_EQ(texture->width() % QRGenerator::PIXELS_PER_MODULE, 0);
      EXPECT_FALSE(texture->dirty()) << "the pixels are applied";
      // An empty result compares unequal to any text, so a failed scan is reported here as well.
      EXPECT_EQ(Decode(*texture), text) << "level " << static_cast<int>(level);
    }
  }
}

TEST(QRGenerator, DrawsEachModuleAsOneColourBlockWithTheFirstRowOnTop) {
  const std::string text = "https://example.org/qr";
  const engine::Color dark(0.1f, 0.2f, 0.6f, 1.0f);
  const engine::Color light(1.0f, 0.9f, 0.8f, 0.5f);
  // No level is passed, so this comparison also depends on the default being L, the level used for
  // the matrix below.
  const auto texture = QRGenerator::EncodeString(text, dark, light);
  const auto matrix = QRGenerator::Encode(text, ErrorCorrectionLevel::L);
  ASSERT_EQ(texture->width(), matrix.side * 20);
  const int side = texture->height();
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      // Integer division maps a pixel to its module: x = 45 gives column 2, which covers pixels 40
      // to 59.
      const bool isDark = matrix.IsDark(y / 20, x / 20);
      const engine::Color32 expected = isDark ? engine::Color32(dark) : engine::Color32(light);
      ASSERT_EQ(texture->AppliedPixel(x, side - 1 - y), expected) << "pixel " << x << "," << y << " from the top";
    }
  }
  // The finder patterns stand in three corners: top left, top right and bottom left.
  EXPECT_TRUE(matrix.IsDark(0, 0));
  EXPECT_TRUE(matrix.IsDark(0, matrix.side - 1));
  EXPECT_TRUE(matrix.IsDark(matrix.side - 1, 0));
  // The bottom right corner has no finder pattern, so a texture drawn upside down would put a
  // wrong corner here; the top left must be dark.
  EXPECT_EQ(texture->AppliedPixel(0, side - 1), engine::Color32(dark));
}

TEST(QRGenerator, DefaultsToBlackOnWhiteAtLevelL) {
  const std::string text = "https://example.org/default";
  const auto plain = QRGenerator::EncodeString(text);
  const auto levelL = QRGenerator::EncodeString(text, engine::Color::Black(), engine::Color::White(), ErrorCorrectionLevel::L);
  EXPECT_EQ(plain->appliedPixels(), levelL->appliedPixels());
  for (const engine::Color32 p : plain->appliedPixels())
    ASSERT_TRUE(p == engine::Color32(0, 0, 0, 255) || p == engine::Color32(255, 255, 255, 255));
  // A higher level needs more modules for the same text.
  const auto levelH = QRGenerator::EncodeString(text, engine::Color::Black(), engine::Color::White(), ErrorCorrectionLevel::H);
  EXPECT_GT(levelH->width(), plain->width());
}

TEST(QRGenerator, TextTooLongForTheLargestVersionRaises) {
  // Version 40 at level L holds 2953 bytes; at level H 1273.
  EXPECT_NO_THROW(QRGenerator::Encode(std::string(2953, 'a'), ErrorCorrectionLevel::L));
  // One byte above the limit. The length is reported as an exception and no shortened code is
  // produced.
  EXPECT_THROW(QRGenerator::Encode(std::string(2954, 'a'), ErrorCorrectionLevel::L), std::length_error);
  EXPECT_THROW(QRGenerator::EncodeString(std::string(1274, 'a'), engine::Color::Black(), engine::Color::White(),
                                         ErrorCorrectionLevel::H),
               std::length_error);
}

TEST(QRGenerator, TextWithNulBytesIsEncodedWhole) {
  // The length is given explicitly, because building the string from the literal alone would stop
  // at the NUL and leave just "a".
  const std::string text("a\0b", 3);
  const auto texture = QRGenerator::EncodeString(text);
  EXPECT_EQ(Decode(*texture), text);
}

}  // namespace
