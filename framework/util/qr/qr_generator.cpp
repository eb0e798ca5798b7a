/*
 * Turns a text into a QR code texture in three steps: Encode asks libqrencode for the module
 * matrix, Draw enlarges each module into a block of pixels, and the longest EncodeString overload
 * puts these into a new texture. The two shorter overloads only fill in colours and level and
 * forward. No state is kept between calls. Failures to encode leave Encode as exceptions, before a
 * texture is made.
 */
#include "framework/util/qr/qr_generator.hpp"

#include <qrencode.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

namespace VelPlugin::QR {

namespace {

// A value outside the four levels, such as one cast from an integer, throws. Encode calls this
// first, which keeps the unchecked index in LevelName within its table.
QRecLevel ToEncoderLevel(ErrorCorrectionLevel level) {
  switch (level) {
    case ErrorCorrectionLevel::L: return QR_ECLEVEL_L;
    case ErrorCorrectionLevel::M: return QR_ECLEVEL_M;
    case ErrorCorrectionLevel::Q: return QR_ECLEVEL_Q;
    case ErrorCorrectionLevel::H: return QR_ECLEVEL_H;
  }
  throw std::invalid_argument("Unknown QR error-correction level " + std::to_string(static_cast<int>(level)));
}

const char* LevelName(ErrorCorrectionLevel level) {
  // The order must follow the enum's values 0 to 3, as the level itself is the index.
  static const char* const kNames[] = {"L", "M", "Q", "H"};
  return kNames[static_cast<int>(level)];
}

}  // namespace

QRMatrix QRGenerator::Encode(std::string_view text, ErrorCorrectionLevel errorCorrectionLevel) {
  const QRecLevel level = ToEncoderLevel(errorCorrectionLevel);
  // The encoder gives its reason for a null result through errno, so a value left by an earlier
  // call must not be mistaken for it.
  errno = 0;
  QRcode* code = nullptr;
  // The string call stops at the first NUL and would cut such a text short. It also needs a
  // terminator, which a string_view does not promise, hence the copy.
  if (text.find('\0') == std::string_view::npos) {
    // Version 0: the smallest that holds the text; the encoder splits it into numeric,
    // alphanumeric and byte segments as suits it.
    const std::string terminated(text);
    // The last argument keeps letter case; with 0 the encoder would turn lower-case letters into
    // capitals.
    code = QRcode_encodeString(terminated.c_str(), 0, level, QR_MODE_8, 1);
  } else {
    // A text holding NUL bytes goes whole, in byte mode.
    code = QRcode_encodeData(static_cast<int>(text.size()), reinterpret_cast<const unsigned char*>(text.data()), 0,
                             level);
  }
  if (!code) {
    const int error = errno;
    if (error == ERANGE)
      throw std::length_error("The text of " + std::to_string(text.size()) +
                              " bytes is too long for a QR code at level " + LevelName(errorCorrectionLevel));
    if (error == ENOMEM) throw std::bad_alloc();
    throw std::runtime_error(std::string("The QR encoder refused the text: ") + std::strerror(error));
  }
  QRMatrix matrix;
  matrix.side = code->width;
  // Widened before the multiplication, so the product is not formed in int.
  const std::size_t count = static_cast<std::size_t>(code->width) * static_cast<std::size_t>(code->width);
  matrix.dark.resize(count);
  // Bit 0 of each byte is the module's colour (1: dark); the other bits are encoder notes.
  for (std::size_t i = 0; i < count; ++i) matrix.dark[i] = (code->data[i] & 1) != 0;
  QRcode_free(code);
  return matrix;
}

// Fills a square of side x side pixels. With 21 modules the side is 420: matrix row 0 fills pixel
// rows 400 to 419 and row 20 fills rows 0 to 19.
std::vector<engine::Color32> QRGenerator::Draw(const QRMatrix& matrix, engine::Color32 dark, engine::Color32 light) {
  const int side = matrix.side * PIXELS_PER_MODULE;
  std::vector<engine::Color32> pixels(static_cast<std::size_t>(side) * static_cast<std::size_t>(side));
  for (int row = 0; row < matrix.side; ++row) {
    for (int column = 0; column < matrix.side; ++column) {
      const engine::Color32 colour = matrix.IsDark(row, column) ? dark : light;
      // Matrix row 0 is the top; texture rows count from the bottom.
      const int y0 = (matrix.side - 1 - row) * PIXELS_PER_MODULE;
      const int x0 = column * PIXELS_PER_MODULE;
      for (int y = y0; y < y0 + PIXELS_PER_MODULE; ++y) {
        engine::Color32* line = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(side);
        std::fill(line + x0, line + x0 + PIXELS_PER_MODULE, colour);
      }
    }
  }
  return pixels;
}

std::shared_ptr<engine::Texture2D> QRGenerator::EncodeString(std::string_view text) {
  return EncodeString(text, engine::Color::Black(), engine::Color::White());
}

std::shared_ptr<engine::Texture2D> QRGenerator::EncodeString(std::string_view text, engine::Color darkColor,
                                                             engine::Color lightColor) {
  return EncodeString(text, darkColor, lightColor, ErrorCorrectionLevel::L);
}

std::shared_ptr<engine::Texture2D> QRGenerator::EncodeString(std::string_view text, engine::Color darkColor,
                                                             engine::Color lightColor,
                                                             ErrorCorrectionLevel errorCorrectionLevel) {
  const QRMatrix matrix = Encode(text, errorCorrectionLevel);
  // Must be the same side that Draw works out, so that the pixel count fits the texture.
  const int side = matrix.side * PIXELS_PER_MODULE;
  auto texture = std::make_shared<engine::Texture2D>(side, side, "QRCode");
  texture->SetPixels(Draw(matrix, engine::Color32(darkColor), engine::Color32(lightColor)));
  texture->Apply();
  return texture;
}

}  // namespace VelPlugin::QR
