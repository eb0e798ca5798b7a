/*
 * Converts between real line breaks and their placeholder, and tests UTF-8 text for Chinese
 * characters and Latin letters. Both conversions run on ReplaceAll, and the Chinese test decodes
 * code points through AnyCodePoint.
 */
#include "framework/localization/localized_util.hpp"

#include <cstdint>

namespace VelPlugin::Localization {
namespace {

// `from` must not be empty: an empty pattern matches at every position, so the loop would not end.
// Matches are taken from the left, so "$$$$" becomes CR LF followed by one "$".
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  std::size_t at = 0;
  while ((at = text.find(from, at)) != std::string::npos) {
    text.replace(at, from.size(), to);
    // Moving past the inserted text keeps it from being searched again.
    at += to.size();
  }
  return text;
}

// Calls `visit` with every code point of the UTF-8 text until it returns true; malformed
// bytes are skipped one at a time.
template <class Visit>
bool AnyCodePoint(std::string_view text, Visit visit) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int length = 1;
    std::uint32_t cp = lead;
    if (lead >= 0xF0 && lead < 0xF8) {
      length = 4;
      cp = lead & 0x07u;
    } else if (lead >= 0xE0) {
      length = 3;
      cp = lead & 0x0Fu;
    } else if (lead >= 0xC0) {
      length = 2;
      cp = lead & 0x1Fu;
    } else if (lead >= 0x80) {
      ++i;
      continue;
    }
    // Keeps the reads below inside the text. At most two bytes follow such a cut-off lead, too few
    // for a three-byte Chinese character, so stopping here loses none.
    if (i + static_cast<std::size_t>(length) > text.size()) return false;
    bool ok = true;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0u) != 0x80u) {
        ok = false;
        break;
      }
      // Each continuation byte adds six bits: E4 B8 AD starts as 4, becomes 0x138 and ends as
      // 0x4E2D.
      cp = (cp << 6) | (next & 0x3Fu);
    }
    if (!ok) {
      // Moves one byte, not the whole length, because the byte that broke the sequence may start a
      // character itself.
      ++i;
      continue;
    }
    if (visit(cp)) return true;
    i += static_cast<std::size_t>(length);
  }
  return false;
}

}  // namespace

std::string LocalizedUtil::RecoverNewLine(std::string_view str) {
  return ReplaceAll(std::string(str), NEWLINE_PLACEHOLDER, "\r\n");
}

std::string LocalizedUtil::ReplaceNewLine(std::string_view str) {
  // CR LF has to go first: replaced singly, its two characters would turn one break into two
  // placeholders.
  std::string text = ReplaceAll(std::string(str), "\r\n", NEWLINE_PLACEHOLDER);
  text = ReplaceAll(std::move(text), "\r", NEWLINE_PLACEHOLDER);
  return ReplaceAll(std::move(text), "\n", NEWLINE_PLACEHOLDER);
}

bool LocalizedUtil::ContainChinese(std::string_view str) {
  return AnyCodePoint(str, [](std::uint32_t cp) { return cp >= 0x4E00 && cp <= 0x9FA5; });
}

bool LocalizedUtil::ContainChineseOrEnglish(std::string_view str) {
  if (ContainChinese(str)) return true;
  // Testing single bytes is enough, since UTF-8 uses only bytes from 0x80 up in its multi-byte
  // characters.
  for (char c : str) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  }
  return false;
}

}  // namespace VelPlugin::Localization
