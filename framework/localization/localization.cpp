#include "framework/localization/localization.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "engine/assets/resources.hpp"
#include "engine/core/log.hpp"
#include "engine/text/culture.hpp"
#include "framework/json/json_token.hpp"

namespace VelPlugin::Localization {

namespace {

struct LanguageRow {
  LanguageEnum language;
  std::string_view name;
  std::string_view culture;  // empty: none of its own
};

constexpr std::array<LanguageRow, 14> kLanguages{{
    {LanguageEnum::unkonwn, "unkonwn", ""},
    {LanguageEnum::zh, "zh", "zh-CN"},
    {LanguageEnum::zht, "zht", "zh-TW"},
    {LanguageEnum::en, "en", "en-US"},
    {LanguageEnum::fr, "fr", "fr-FR"},
    {LanguageEnum::vi, "vi", "fr-FR"},
    {LanguageEnum::jp, "jp", "ja-JP"},
    {LanguageEnum::kr, "kr", "ko-KR"},
    {LanguageEnum::de, "de", "de-DE"},
    {LanguageEnum::ru, "ru", "ru-RU"},
    {LanguageEnum::pt, "pt", "pt-PT"},
    {LanguageEnum::es, "es", "es-ES"},
    {LanguageEnum::it, "it", "it-IT"},
    {LanguageEnum::nl, "nl", "nl-NL"},
}};

LanguageEnum& Current() {
  static LanguageEnum language = LanguageEnum::unkonwn;
  return language;
}

std::string_view Trim(std::string_view text) {
  const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::string_view ToString(LanguageEnum language) {
  for (const LanguageRow& row : kLanguages)
    if (row.language == language) return row.name;
  return "unkonwn";
}

std::optional<LanguageEnum> ParseLanguage(std::string_view name) {
  for (const LanguageRow& row : kLanguages)
    if (row.name == name) return row.language;
  return std::nullopt;
}

std::optional<LanguageEnum> ParseLanguageIgnoreCase(std::string_view name) {
  for (const LanguageRow& row : kLanguages) {
    if (row.name.size() != name.size()) continue;
    if (std::equal(row.name.begin(), row.name.end(), name.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        }))
      return row.language;
  }
  return std::nullopt;
}

LanguageEnum Localization::Language() { return Current(); }

std::string_view Localization::CultureName(LanguageEnum language) {
  for (const LanguageRow& row : kLanguages)
    if (row.language == language && !row.culture.empty()) return row.culture;
  return "en-US";
}

void Localization::SetLanguage(LanguageEnum value) {
  engine::Log::Info("设置语言:" + std::string(ToString(value)));
  Current() = value;
  engine::text::Culture::SetCurrent(engine::text::Culture::Get(CultureName(value)));
}

LanguageEnum Localization::FromDeviceLanguage(engine::SystemLanguage language) {
  switch (language) {
    case engine::SystemLanguage::Chinese:
    case engine::SystemLanguage::ChineseSimplified: return LanguageEnum::zh;
    case engine::SystemLanguage::ChineseTraditional: return LanguageEnum::zht;
    case engine::SystemLanguage::English: return LanguageEnum::en;
    case engine::SystemLanguage::French: return LanguageEnum::fr;
    case engine::SystemLanguage::Vietnamese: return LanguageEnum::vi;
    case engine::SystemLanguage::Japanese: return LanguageEnum::jp;
    case engine::SystemLanguage::Korean: return LanguageEnum::kr;
    case engine::SystemLanguage::German: return LanguageEnum::de;
    case engine::SystemLanguage::Russian: return LanguageEnum::ru;
    case engine::SystemLanguage::Portuguese: return LanguageEnum::pt;
    case engine::SystemLanguage::Spanish: return LanguageEnum::es;
    case engine::SystemLanguage::Italian: return LanguageEnum::it;
    case engine::SystemLanguage::Dutch: return LanguageEnum::nl;
    default: return LanguageEnum::unkonwn;
  }
}

LanguageEnum Localization::SystemLang() {
  if (const std::optional<std::string> text = engine::StreamingAssets::LoadText("language.txt")) {
    const std::string_view name = Trim(*text);
    const LanguageEnum result = ParseLanguage(name).value_or(LanguageEnum::unkonwn);
    engine::Log::Info("使用StreamingAsset中的语言:" + std::string(*text) + " => " + std::string(ToString(result)));
    return result;
  }
  const engine::SystemLanguage device = engine::Device::Language();
  const LanguageEnum result = FromDeviceLanguage(device);
  engine::Log::Info("没有找到StreamingAsset中的语言,使用系统语言:" + std::string(engine::ToString(device)) + " => " +
                    std::string(ToString(result)));
  return result;
}

std::string Localization::CurrentPath() {
  const LanguageEnum language = Current();
  return language == LanguageEnum::unkonwn ? std::string() : std::string(ToString(language)) + "/";
}

LocalizedDict& LocalizedDict::Ins() {
  static LocalizedDict dict;
  return dict;
}

void LocalizedDict::Load(std::string_view dictionaryPath) {
  std::optional<std::string> text = engine::Resources::LoadText(Localization::CurrentPath() + std::string(dictionaryPath));
  if (!text) text = engine::Resources::LoadText(dictionaryPath);
  if (!text) {
    engine::Log::Error("没有找到当前语言对应的资源" + std::string(dictionaryPath));
    return;
  }
  const Data::Json::JObjectPtr table = Data::Json::JObject::Parse(*text);
  if (!table) throw std::runtime_error("The text table " + std::string(dictionaryPath) + " is not a JSON object");
  for (const std::string& key : table->Keys()) {
    std::string value = (*table)[key]->AsString();
    const auto it = Dict.find(key);
    if (it != Dict.end()) {
      engine::Log::Error("发现重复的key" + key + ",将替换该key对应的值");
      it->second = std::move(value);
    } else {
      Dict.emplace(key, std::move(value));
    }
  }
}

void LocalizedDict::UnLoad() { Dict.clear(); }

void LString::Load_UIPrefabText() { LocalizedDict::Ins().Load("UIPrefabText"); }
void LString::Load_ClientScriptText() { LocalizedDict::Ins().Load("ClientScriptText"); }

}  // namespace VelPlugin::Localization
