#pragma once
// QRGenerator: the QR code of a text (as a rule a web address) drawn into a new texture, for
// pages a phone is to open from the TV edition.
//
// The code is made by libqrencode, which picks the version and the encoding modes for the text
// (given as its UTF-8 bytes, without a byte-order mark). Its module matrix carries no quiet
// zone. Each module becomes a PIXELS_PER_MODULE x PIXELS_PER_MODULE block of one colour, so the
// texture is (modules per side x 20) pixels square, 32-bit RGBA without mipmaps, applied and
// owned by the caller. The matrix's first row is the texture's top row, so the code reads
// upright where the texture is shown. A code of 25 modules gives 500 x 500 pixels: callers keep
// the texture as long as they show it.
//
// Failures raise: a text too long for the largest version at the level std::length_error,
// anything else the encoder refuses std::runtime_error.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/math/color.hpp"
#include "engine/render/texture.hpp"

namespace VelPlugin::QR {

// The four levels of the QR code standard, from about 7 % to about 30 % of the code words
// recoverable.
enum class ErrorCorrectionLevel : std::int32_t { L = 0, M = 1, Q = 2, H = 3 };

// The module matrix of a code: side x side modules, row by row from the top.
struct QRMatrix {
  int side = 0;
  std::vector<bool> dark;
  bool IsDark(int row, int column) const { return dark[static_cast<std::size_t>(row * side + column)]; }
};

// A scene component type used only through its static operations.
class QRGenerator : public engine::Behaviour {
 public:
  static constexpr std::int32_t PIXELS_PER_MODULE = 20;

  // Black modules on white at level L.
  static std::shared_ptr<engine::Texture2D> EncodeString(std::string_view text);
  // At level L.
  static std::shared_ptr<engine::Texture2D> EncodeString(std::string_view text, engine::Color darkColor,
                                                         engine::Color lightColor);
  static std::shared_ptr<engine::Texture2D> EncodeString(std::string_view text, engine::Color darkColor,
                                                         engine::Color lightColor,
                                                         ErrorCorrectionLevel errorCorrectionLevel);

  // The encoder's module matrix for the text at the level (the same failures).
  static QRMatrix Encode(std::string_view text, ErrorCorrectionLevel errorCorrectionLevel);
  // The RGBA pixels of the matrix, rows from the bottom as a texture holds them.
  static std::vector<engine::Color32> Draw(const QRMatrix& matrix, engine::Color32 dark, engine::Color32 light);
};

}  // namespace VelPlugin::QR
