#pragma once
// LString: the catalogue of the game's text keys (each constant equals its own name, so
// LString::SwitchLangSucc is "SwitchLangSucc") and the loaders of the text tables.
// The keys come from lstring_keys.inc, which tools/localization/generate_texts.py writes.

#include <span>
#include <string_view>

namespace VelPlugin::Localization {

struct LString {
#define LSTRING_KEY(name) static constexpr std::string_view name = #name;
#include "framework/localization/lstring_keys.inc"
#undef LSTRING_KEY

  // Every key of the catalogue, in catalogue order.
  static std::span<const std::string_view> Keys();

  static constexpr std::string_view UIPrefabText = "UIPrefabText";
  static constexpr std::string_view ClientScriptText = "ClientScriptText";
  static constexpr std::string_view ZembraText = "ZembraText";

  static void Load_UIPrefabText();
  static void Load_ClientScriptText();
  // A third table of the same form; nothing in the game loads it.
  static void Load_ZembraText();
};

}  // namespace VelPlugin::Localization
