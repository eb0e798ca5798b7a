/*
 * Carries out a language switch from start to end within the click that asks for it. An entry
 * compares its language with the current one at Start, and a click on any other entry runs the
 * switch.
 */
#include "framework/localization/lang_item.hpp"

#include "engine/core/log.hpp"
#include "framework/localization/localization.hpp"
#include "framework/localization/localized_dict.hpp"
#include "framework/localization/localized_util.hpp"
#include "framework/localization/lstring.hpp"
#include "framework/security/player_prefs_aes.hpp"

namespace VelPlugin::Localization {

std::function<void()> LanguageSwitch::SaveProfile;
std::function<void()> LanguageSwitch::RebuildScreens;
std::function<void(const std::string& text)> LanguageSwitch::ShowTip;

void LanguageSwitch::SwitchTo(LanguageEnum language) {
  Security::PlayerPrefsAES::SetString(Localization::kLanguageKey, ToString(language));
  if (SaveProfile) {
    SaveProfile();
  } else {
    engine::Log::Warning("切换语言:没有可保存的存档");
  }

  // The order matters: Init sets the new language before the two loads read their texts under it.
  LocalizedDict::UnLoad();
  Localization::Init(language);
  LString::Load_UIPrefabText();
  LString::Load_ClientScriptText();

  if (RebuildScreens) {
    RebuildScreens();
  } else {
    engine::Log::Warning("切换语言:没有可重建的界面");
  }

  const std::string tip = LocalizedUtil::T(LString::SwitchLangSucc);
  if (ShowTip) {
    ShowTip(tip);
  } else {
    engine::Log::Info(tip);
  }
}

void LangItem::Start() {
  // Read only here, so after a switch the mark and the guard in OnClick stay as they were until
  // the entry starts anew.
  _isOn = langEnum == Localization::Language();
  if (engine::GameObject* mark = tick.Get()) mark->SetActive(_isOn);
}

void LangItem::OnClick() {
  if (_isOn) return;
  LanguageSwitch::SwitchTo(langEnum);
}

}  // namespace VelPlugin::Localization
