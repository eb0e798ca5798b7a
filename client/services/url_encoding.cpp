/*
 * Encodes byte by byte, so a UTF-8 character outside ASCII gives one "%XX" for each of its bytes.
 */
#include "client/services/url_encoding.hpp"

namespace GameClient {

std::string PercentEncode(std::string_view text, std::string_view alsoKept) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                            c == '_' || c == '.' || c == '~';
    if (unreserved || alsoKept.find(ch) != std::string_view::npos) {
      out += ch;
    } else {
      out += '%';
      // The high four bits give the first digit, the low four the second: a space, 0x20, becomes
      // "%20".
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace GameClient
