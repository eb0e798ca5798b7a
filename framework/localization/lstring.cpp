/*
 * Lists the catalogue by including the key file again with a macro that names each constant, and
 * loads each text table into the shared dictionary.
 */
#include "framework/localization/lstring.hpp"

#include "framework/localization/localized_dict.hpp"

namespace VelPlugin::Localization {

std::span<const std::string_view> LString::Keys() {
  // Static, so the returned span stays valid after the call.
  static constexpr std::string_view keys[] = {
#define LSTRING_KEY(name) LString::name,
#include "framework/localization/lstring_keys.inc"
#undef LSTRING_KEY
  };
  return keys;
}

void LString::Load_UIPrefabText() { LocalizedDict::Load(UIPrefabText); }
void LString::Load_ClientScriptText() { LocalizedDict::Load(ClientScriptText); }
void LString::Load_ZembraText() { LocalizedDict::Load(ZembraText); }

}  // namespace VelPlugin::Localization
