#pragma once
// The language state of the game: the current language, its resource folder, the culture it
// sets for number texts, the system language and a change hook.
//
// Setting the language logs "设置语言:<name>", sets the main thread's culture
// (engine::text::Culture::SetCurrent) to the language's culture, "en-US" for a language
// without one, and then calls OnLanguageChanged (old, new) when it is set, on every set, also
// when the language does not change. The culture rules the number texts outside JSON (the
// plain texts of JSON value nodes, the typed values of the encrypted store, formatted texts);
// JSON text itself stays culture-independent.
//
// Main thread only.

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/platform/device.hpp"
#include "framework/localization/language.hpp"

namespace VelPlugin::Localization {

// Called with the old and the new language.
using LanguageChange = std::function<void(LanguageEnum old, LanguageEnum newer)>;

class Localization {
 public:
  static constexpr std::string_view kLanguageFile = "language.txt";
  static constexpr std::string_view kFallbackCulture = "en-US";

  // The language's resource folder: its name followed by "/", the empty text for unkonwn.
  static const std::map<LanguageEnum, std::string>& LanguagePath();
  // The culture name of each language that has one (every member but unkonwn).
  static const std::map<LanguageEnum, std::string>& CultureInfos();

  // The change hook; no game code attaches to it.
  static LanguageChange OnLanguageChanged;

  static LanguageEnum Language();
  static void SetLanguage(LanguageEnum value);
  static void Init(LanguageEnum lang) { SetLanguage(lang); }

  // The language named by the streaming asset "language.txt" (a downloaded copy first), else
  // the device's language mapped by DeviceLanguageToLanguage. A file whose text (white space
  // around it aside) names no member is logged as an error and read as absent. Does not change
  // Language().
  static LanguageEnum SystemLang();
  // Chinese and simplified Chinese give zh, traditional Chinese zht, and the other languages
  // with a folder their own member; every other language gives unkonwn.
  static LanguageEnum DeviceLanguageToLanguage(engine::SystemLanguage language);

  // The language the game starts in: the stored choice under "lang" in the encrypted store
  // (a member name in any letter case) as it stands; without one, SystemLang() narrowed to zh
  // for zh and zht and to en for every other language.
  static LanguageEnum StartupLanguage();
  static constexpr std::string_view kLanguageKey = "lang";

  // LanguagePath() of Language(): "en/" for English, "" for unkonwn.
  static std::string CurrentPath();
  // CurrentPath() directly followed by `path`.
  static std::string ConvertAssetPath(std::string_view path);

 private:
  static LanguageEnum language_;
};

}  // namespace VelPlugin::Localization
