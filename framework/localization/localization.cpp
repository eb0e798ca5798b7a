/*
 * Holds the current language in one static field and derives the resource folder and the number
 * culture from it. SetLanguage changes the field, then the culture, then tells the listener, while
 * the path functions read the field anew at each call. For start-up, a language is chosen from the
 * stored preference, then a shipped text file, then the device.
 */
#include "framework/localization/localization.hpp"

#include <exception>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/text/culture.hpp"
#include "framework/resources/uresources.hpp"
#include "framework/security/player_prefs_aes.hpp"

namespace VelPlugin::Localization {

LanguageChange Localization::OnLanguageChanged;
// Until SetLanguage runs, this value makes CurrentPath empty, so asset paths come back without a
// language folder.
LanguageEnum Localization::language_ = LanguageEnum::unkonwn;

// Built once, on first use, with a row for every member: zh gives "zh/", while unkonwn gives an
// empty prefix.
const std::map<LanguageEnum, std::string>& Localization::LanguagePath() {
  static const std::map<LanguageEnum, std::string> paths = [] {
    std::map<LanguageEnum, std::string> made;
    for (LanguageEnum language : AllLanguages()) {
      made[language] = language == LanguageEnum::unkonwn ? std::string() : ToString(language) + "/";
    }
    return made;
  }();
  return paths;
}

// unkonwn has no row, so SetLanguage takes the fallback culture for it.
const std::map<LanguageEnum, std::string>& Localization::CultureInfos() {
  static const std::map<LanguageEnum, std::string> cultures = {
      {LanguageEnum::en, "en-US"},  {LanguageEnum::zh, "zh-CN"}, {LanguageEnum::zht, "zh-TW"},
      {LanguageEnum::vi, "fr-FR"},  {LanguageEnum::jp, "ja-JP"}, {LanguageEnum::kr, "ko-KR"},
      {LanguageEnum::de, "de-DE"},  {LanguageEnum::fr, "fr-FR"}, {LanguageEnum::ru, "ru-RU"},
      {LanguageEnum::pt, "pt-PT"},  {LanguageEnum::es, "es-ES"}, {LanguageEnum::it, "it-IT"},
      {LanguageEnum::nl, "nl-NL"},
  };
  return cultures;
}

LanguageEnum Localization::Language() { return language_; }

// There is no early return for an unchanged language: the culture is set and the listener called
// again. The field is written first, so a listener that asks for Language() or a path already gets
// the new one.
void Localization::SetLanguage(LanguageEnum value) {
  engine::Log::Info("设置语言:" + ToString(value));
  const LanguageEnum old = language_;
  language_ = value;

  const auto row = CultureInfos().find(value);
  // The view points into the static map, which is never changed, so it stays valid through the
  // error message below.
  const std::string_view cultureName = row != CultureInfos().end() ? std::string_view(row->second) : kFallbackCulture;
  try {
    engine::text::Culture::SetCurrent(engine::text::Culture::Get(cultureName));
  } catch (const std::exception& error) {
    // Locale data missing on this machine: numbers keep the culture they had.
    engine::Log::Error("无法设置区域:" + std::string(cultureName) + " " + error.what());
  }

  // Reached even when the culture could not be set, since the language itself has changed by then.
  if (OnLanguageChanged) OnLanguageChanged(old, value);
}

// Chinese without a script counts as simplified. A device language with no case here gives
// unkonwn, which StartupLanguage turns into en.
LanguageEnum Localization::DeviceLanguageToLanguage(engine::SystemLanguage language) {
  using engine::SystemLanguage;
  switch (language) {
    case SystemLanguage::Chinese:
    case SystemLanguage::ChineseSimplified: return LanguageEnum::zh;
    case SystemLanguage::ChineseTraditional: return LanguageEnum::zht;
    case SystemLanguage::English: return LanguageEnum::en;
    case SystemLanguage::French: return LanguageEnum::fr;
    case SystemLanguage::Vietnamese: return LanguageEnum::vi;
    case SystemLanguage::Japanese: return LanguageEnum::jp;
    case SystemLanguage::Korean: return LanguageEnum::kr;
    case SystemLanguage::German: return LanguageEnum::de;
    case SystemLanguage::Russian: return LanguageEnum::ru;
    case SystemLanguage::Portuguese: return LanguageEnum::pt;
    case SystemLanguage::Spanish: return LanguageEnum::es;
    case SystemLanguage::Italian: return LanguageEnum::it;
    case SystemLanguage::Dutch: return LanguageEnum::nl;
    default: return LanguageEnum::unkonwn;
  }
}

namespace {

// Returns a view into the caller's text, which must outlive it. For " zh\r\n" the first kept
// position is 1 and the last 2, so two characters remain; text of white space alone gives an empty
// view.
std::string_view Trim(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n\v\f";
  const auto first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(kSpace);
  return text.substr(first, last - first + 1);
}

// The text of "language.txt", or none when the file does not read.
std::optional<std::string> ReadLanguageFile() {
  const engine::WebRequestPtr read = Update::UResources::LoadStreamingAsset(Localization::kLanguageFile);
  // A missing request and a failed one count alike as no file, which sends SystemLang on to the
  // device language.
  if (!read || !read->Error().empty()) return std::nullopt;
  return read->Text();
}

}  // namespace

// The file wins over the device. Its name must match in letter case, so "ZH" is logged as
// unrecognised and the device decides, whereas "unkonwn" is a valid name and is returned as it
// stands.
LanguageEnum Localization::SystemLang() {
  if (const std::optional<std::string> text = ReadLanguageFile()) {
    if (const auto named = ParseLanguage(Trim(*text), false)) {
      engine::Log::Info("使用StreamingAsset中的语言:" + *text + " => " + ToString(*named));
      return *named;
    }
    // A file naming no language must not stop the start-up: it counts as absent.
    engine::Log::Error("StreamingAsset中的语言无法识别:" + std::string(Trim(*text)));
  }
  const engine::SystemLanguage device = engine::Device::Language();
  const LanguageEnum result = DeviceLanguageToLanguage(device);
  engine::Log::Info("没有找到StreamingAsset中的语言,使用系统语言:" + std::string(engine::ToString(device)) + " => " +
                    ToString(result));
  return result;
}

// A stored choice is honoured for any language and in any letter case, so "FR" gives fr. Without
// one, only zh or en can result: a French device gives en, and zht from the file or device becomes
// zh. A stored "unkonwn" counts as no choice.
LanguageEnum Localization::StartupLanguage() {
  if (const auto stored = Security::PlayerPrefsAES::GetString(kLanguageKey)) {
    if (const auto named = ParseLanguage(*stored, true); named && *named != LanguageEnum::unkonwn) return *named;
  }
  const LanguageEnum system = SystemLang();
  return (system == LanguageEnum::zh || system == LanguageEnum::zht) ? LanguageEnum::zh : LanguageEnum::en;
}

// A value that names no member has no row and gets the empty prefix, like unkonwn.
std::string Localization::CurrentPath() {
  const auto found = LanguagePath().find(language_);
  return found != LanguagePath().end() ? found->second : std::string();
}

// The prefix brings its own slash, so the path should not begin with one: under zh, "a/b" becomes
// "zh/a/b".
std::string Localization::ConvertAssetPath(std::string_view path) { return CurrentPath() + std::string(path); }

}  // namespace VelPlugin::Localization
