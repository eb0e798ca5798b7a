#pragma once
// LocalizedDict: the one dictionary of every loaded text (key -> text).
//
// A text table is a text asset holding one JSON object: every member name is a key, every
// member value a JSON string with the text. A line break inside a text is written "$$$";
// texts that take arguments hold composite-format placeholders "{0}", "{1}" (engine/text).
// Tables are loaded through LResources, so the current language's folder is tried first.
// Texts keep their "$$$" in the dictionary; line breaks are made at each lookup.
//
// Main thread only.

#include <map>
#include <span>
#include <string>
#include <string_view>

#include "engine/text/format.hpp"

namespace VelPlugin::Localization {

class LocalizedDict {
 public:
  static LocalizedDict& Ins();

  // Loads the table `dictionaryPath` and adds its texts, member by member in the text's order;
  // a key already held is replaced (one error line per key). A missing table: an error line
  // and nothing loaded. Text that is not JSON raises the reader's error; JSON that is not an
  // object raises JsonException; a member that is not a string raises the type error with the
  // members before it kept.
  static void Load(std::string_view dictionaryPath);
  // The text of `key`, formatted with `args` in the current culture when there are any, and
  // then every "$$$" replaced by CR LF (so a "$$$" inside an argument breaks the line too).
  // A missing key, or an empty text: an error line and the key itself, unformatted. A text
  // whose placeholders do not fit `args`: an error line and the text unformatted.
  static std::string Localized(std::string_view key, std::span<const engine::text::FormatArg> args = {});
  // Removes every text.
  static void UnLoad();

  const std::map<std::string, std::string, std::less<>>& Dict() const { return dict_; }

 private:
  LocalizedDict() = default;
  std::map<std::string, std::string, std::less<>> dict_;
};

}  // namespace VelPlugin::Localization
