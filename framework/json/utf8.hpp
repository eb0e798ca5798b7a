/*
 * Converts between UTF-8 bytes and code points, one character a call. Decoding takes the length
 * from the first byte, gathers six bits from each later byte, then checks the result; a rejection
 * moves on by one byte, so a loop over a text always ends.
 */
#pragma once
// UTF-8 helpers private to the JSON library.

#include <cstddef>
#include <string>
#include <string_view>

namespace VelPlugin::Data::Json::utf8 {

// Decodes the character at `pos` (below the size) and moves past it; a byte that starts no valid
// UTF-8 character gives -1 and is skipped alone.
inline int Decode(std::string_view s, std::size_t& pos) {
  unsigned char b0 = static_cast<unsigned char>(s[pos]);
  if (b0 < 0x80) {
    ++pos;
    return b0;
  }
  int length = 0, cp = 0, min = 0;
  // C0 and C1 could begin only overlong forms of ASCII, so two-byte characters start at C2.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2, cp = b0 & 0x1F, min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3, cp = b0 & 0x0F, min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    ++pos;
    return -1;
  }
  if (pos + static_cast<std::size_t>(length) > s.size()) {
    ++pos;
    return -1;
  }
  for (int i = 1; i < length; ++i) {
    unsigned char b = static_cast<unsigned char>(s[pos + static_cast<std::size_t>(i)]);
    if ((b & 0xC0) != 0x80) {
      ++pos;
      return -1;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  // Catches overlong forms the first byte lets through: E0 80 80 decodes to 0, below the minimum
  // 0x800.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return -1;
  }
  pos += static_cast<std::size_t>(length);
  return cp;
}

// Expects a valid code point: Decode's -1 would be appended as the byte 0xFF. 0x20AC gives E2 82
// AC.
inline void Append(std::string& out, int cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace VelPlugin::Data::Json::utf8
