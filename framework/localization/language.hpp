#pragma once
// The languages the game knows. A member's name is the language's resource folder (the name
// followed by "/") and the text stored under the preference "lang".

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace VelPlugin::Localization {

enum class LanguageEnum : std::int32_t {
  unkonwn = 0,
  zh = 1000,
  zht = 1001,
  en = 2000,
  fr = 3000,
  vi = 4000,
  jp = 5000,
  kr = 6000,
  de = 7000,
  ru = 8000,
  pt = 9000,
  es = 10000,
  it = 20000,
  nl = 30000,
};

// Every member, in ascending order of value.
std::span<const LanguageEnum> AllLanguages();

// The member's name ("zh", "unkonwn"); the decimal value for a number that names no member.
std::string ToString(LanguageEnum language);
// The member named by `text` (member names only, never numbers). With `ignoreCase` the letter
// case does not matter. White space is not trimmed here.
std::optional<LanguageEnum> ParseLanguage(std::string_view text, bool ignoreCase);

}  // namespace VelPlugin::Localization
