/*
 * Merges text tables into one map shared by the whole process and answers lookups from it. Load
 * parses a table and writes its members over what earlier loads left, so for a repeated key the
 * table loaded last wins, until UnLoad empties the map. Localized works on a copy of the stored
 * text: it formats the copy when there are arguments, and turns the line-break placeholder into
 * real breaks as its last step.
 */
#include "framework/localization/localized_dict.hpp"

#include "engine/core/log.hpp"
#include "engine/text/culture.hpp"
#include "framework/json/json.hpp"
#include "framework/localization/localized_util.hpp"
#include "framework/localization/lresources.hpp"

namespace VelPlugin::Localization {

namespace Json = VelPlugin::Data::Json;

LocalizedDict& LocalizedDict::Ins() {
  static LocalizedDict instance;
  return instance;
}

void LocalizedDict::Load(std::string_view dictionaryPath) {
  const auto asset = LResources::Load<Update::TextAsset>(dictionaryPath);
  if (!asset) {
    engine::Log::Error("没有找到当前语言对应的资源" + std::string(dictionaryPath));
    return;
  }
  const Json::JObjectPtr table = Json::JObject::Parse(asset->text());
  if (!table) {
    throw Json::JsonException("The text table " + std::string(dictionaryPath) + " does not hold a JSON object");
  }
  auto& dict = Ins().dict_;
  for (const Json::JTokenPtr& member : *table) {
    const std::string& key = member->Name().value();
    const std::string& text = member->AsString();
    auto found = dict.find(key);
    if (found != dict.end()) {
      engine::Log::Error(engine::text::Format("发现重复的key{0},将替换该key对应的值", key));
      found->second = text;
    } else {
      dict.emplace(key, text);
    }
  }
}

std::string LocalizedDict::Localized(std::string_view key, std::span<const engine::text::FormatArg> args) {
  const auto& dict = Ins().dict_;
  const auto found = dict.find(key);
  std::string value = found == dict.end() ? std::string() : found->second;
  // Without arguments the formatter is skipped, so braces in such a text come out exactly as
  // written.
  if (found != dict.end() && !args.empty()) {
    try {
      // The assignment happens only after Format has returned, so when it throws, value still
      // holds the unformatted text.
      value = engine::text::Format(engine::text::Culture::Current(), value, args);
    } catch (const engine::text::FormatError& error) {
      // One bad translation must not stop the screen that shows it: keep the text as written.
      engine::Log::Error("本地化字符串格式错误:" + std::string(key) + " " + error.what());
    }
  }
  // A text that formats to nothing is as good as missing.
  if (value.empty()) {
    engine::Log::Error("没有找到相应的本地化字符串:" + std::string(key));
    return std::string(key);
  }
  return LocalizedUtil::RecoverNewLine(value);
}

void LocalizedDict::UnLoad() { Ins().dict_.clear(); }

}  // namespace VelPlugin::Localization
