#pragma once
// LocalizedUtil: the lookups through which the game reads its texts, the line-break
// placeholder and two script tests.

#include <span>
#include <string>
#include <string_view>

#include "engine/text/format.hpp"
#include "framework/localization/localized_dict.hpp"

namespace VelPlugin::Localization {

class LocalizedUtil {
 public:
  static constexpr std::string_view NEWLINE_PLACEHOLDER = "$$$";
  static constexpr std::string_view RegexChineseStr = "[\\u4e00-\\u9fa5]";
  static constexpr std::string_view RegexEnglishStr = "[a-zA-Z]";

  // The text of `str` in the current language (LocalizedDict::Localized).
  static std::string T(std::string_view str) { return LocalizedDict::Localized(str); }
  static std::string T(std::string_view str, std::span<const engine::text::FormatArg> p) {
    return LocalizedDict::Localized(str, p);
  }
  // The text of `str` formatted with the arguments (texts, bools, numbers).
  template <class... Args>
    requires(sizeof...(Args) > 0)
  static std::string T(std::string_view str, const Args&... p) {
    const engine::text::FormatArg list[] = {engine::text::FormatArg(p)...};
    return LocalizedDict::Localized(str, std::span<const engine::text::FormatArg>(list));
  }
  template <class... Args>
  static std::string ToLocalized(std::string_view str, const Args&... p) {
    return T(str, p...);
  }

  // Every "$$$" replaced by CR LF.
  static std::string RecoverNewLine(std::string_view str);
  // Every CR LF, then every CR left, then every LF left replaced by "$$$".
  static std::string ReplaceNewLine(std::string_view str);
  // True when `str` (UTF-8) holds a character from U+4E00 to U+9FA5.
  static bool ContainChinese(std::string_view str);
  // ContainChinese, or a Latin letter A-Z or a-z.
  static bool ContainChineseOrEnglish(std::string_view str);
};

}  // namespace VelPlugin::Localization
