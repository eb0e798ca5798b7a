/*
 * Translates between language members and their names, in both directions, by scanning one
 * constant table. The list of all languages is derived from the same table.
 */
#include "framework/localization/language.hpp"

#include <array>
#include <string>
#include <utility>

namespace VelPlugin::Localization {
namespace {

// The row order is the order AllLanguages promises, ascending by value. A new member needs a row
// and a larger count in both arrays; a count without its row would leave an unkonwn entry with an
// empty name, which empty text would then match.
constexpr std::array<std::pair<LanguageEnum, std::string_view>, 14> kNames{{
    {LanguageEnum::unkonwn, "unkonwn"}, {LanguageEnum::zh, "zh"}, {LanguageEnum::zht, "zht"},
    {LanguageEnum::en, "en"},           {LanguageEnum::fr, "fr"}, {LanguageEnum::vi, "vi"},
    {LanguageEnum::jp, "jp"},           {LanguageEnum::kr, "kr"}, {LanguageEnum::de, "de"},
    {LanguageEnum::ru, "ru"},           {LanguageEnum::pt, "pt"}, {LanguageEnum::es, "es"},
    {LanguageEnum::it, "it"},           {LanguageEnum::nl, "nl"},
}};

constexpr std::array<LanguageEnum, 14> kAll = [] {
  std::array<LanguageEnum, 14> all{};
  for (std::size_t i = 0; i < kNames.size(); ++i) all[i] = kNames[i].first;
  return all;
}();

// Folds ASCII letters only, whatever the process locale is.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b, bool ignoreCase) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (ignoreCase ? Lower(a[i]) != Lower(b[i]) : a[i] != b[i]) return false;
  }
  return true;
}

}  // namespace

std::span<const LanguageEnum> AllLanguages() { return kAll; }

std::string ToString(LanguageEnum language) {
  for (const auto& [member, name] : kNames) {
    if (member == language) return std::string(name);
  }
  // Not a member: its number, as the enumeration's own text would be.
  return std::to_string(static_cast<std::int32_t>(language));
}

// The text "unkonwn" parses as a member too, so a caller that needs a real language must check for
// it.
std::optional<LanguageEnum> ParseLanguage(std::string_view text, bool ignoreCase) {
  for (const auto& [member, name] : kNames) {
    if (SameName(text, name, ignoreCase)) return member;
  }
  return std::nullopt;
}

}  // namespace VelPlugin::Localization
