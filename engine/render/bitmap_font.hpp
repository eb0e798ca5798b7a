#pragma once
// The embedded 5x7 bitmap font behind the built-in font when no system font is installed.

#include <array>
#include <cstdint>

namespace engine::bitmap_font {

inline constexpr int kGlyphWidth = 5;
inline constexpr int kGlyphHeight = 7;
inline constexpr int kCellWidth = 6;   // advance
inline constexpr int kCellHeight = 9;  // line height
inline constexpr int kDescent = 2;

// Rows top to bottom, bit 4 the leftmost pixel. Code points 0x20..0x7E; anything else draws
// as a box.
const std::array<std::uint8_t, kGlyphHeight>& Rows(char32_t ch);
bool Covers(char32_t ch);

}  // namespace engine::bitmap_font
