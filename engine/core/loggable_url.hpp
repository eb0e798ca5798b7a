#pragma once
// The form in which an address may appear in the log: without user name and password, query or
// fragment (they can carry secrets), without control characters, and bounded in length.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

inline std::string LoggableUrl(std::string_view url) {
  std::string_view cut = url.substr(0, url.find_first_of("?#"));
  std::string out;
  const auto schemeEnd = cut.find("://");
  if (schemeEnd != std::string_view::npos) {
    const auto authorityStart = schemeEnd + 3;
    const auto authorityEnd = cut.find('/', authorityStart);
    const auto at = cut.substr(0, authorityEnd).rfind('@');
    if (at != std::string_view::npos && at >= authorityStart) {
      out.append(cut.substr(0, authorityStart));
      cut = cut.substr(at + 1);
    }
  }
  out.append(cut);
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  constexpr std::size_t kMaxLogged = 200;
  if (out.size() > kMaxLogged) out = out.substr(0, kMaxLogged) + "...";
  return out;
}

}  // namespace engine
