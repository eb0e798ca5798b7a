#pragma once
// Localization: the current language and its culture, the device's language, and the one
// dictionary of loaded texts with the loaders of the game's text tables.
//
// This is the part of the module the start-up needs: the language state, SystemLang, the
// dictionary's Load and UnLoad, and the table loaders. Lookups by key and the language switch
// of the screens build on it.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/device.hpp"

namespace VelPlugin::Localization {

// The member name is the language's resource folder and the text stored under "lang".
enum class LanguageEnum : int {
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

// The member name ("zh", "unkonwn").
std::string_view ToString(LanguageEnum language);
// The member named exactly by `name`, or none.
std::optional<LanguageEnum> ParseLanguage(std::string_view name);
// The member named by `name` in any letter case, or none.
std::optional<LanguageEnum> ParseLanguageIgnoreCase(std::string_view name);

class Localization {
 public:
  // The current language; unkonwn until the first set.
  static LanguageEnum Language();
  // Logs "设置语言:<name>", stores the language and sets the current culture to the language's
  // own ("en-US" for a language without one).
  static void SetLanguage(LanguageEnum value);
  static void Init(LanguageEnum lang) { SetLanguage(lang); }
  // The language named by the streaming asset "language.txt" (white space around the name
  // ignored), else the device language mapped to a member (unkonwn for any other). Does not
  // change Language.
  static LanguageEnum SystemLang();
  // The member for a device language.
  static LanguageEnum FromDeviceLanguage(engine::SystemLanguage language);
  // The language's resource folder: its name and "/", empty for unkonwn.
  static std::string CurrentPath();
  // The culture name of a language ("zh-CN"); "en-US" for one without a culture.
  static std::string_view CultureName(LanguageEnum language);
};

class LocalizedDict {
 public:
  static LocalizedDict& Ins();
  // Loads the text table at `dictionaryPath` (the current language's folder first, then the
  // plain path) and adds its texts; a repeated key replaces the text (logged). A missing table
  // is logged and loads nothing; malformed JSON raises the JSON model's error.
  void Load(std::string_view dictionaryPath);
  // Removes every text.
  void UnLoad();

  std::map<std::string, std::string, std::less<>> Dict;
};

class LString {
 public:
  static void Load_UIPrefabText();
  static void Load_ClientScriptText();
};

}  // namespace VelPlugin::Localization
