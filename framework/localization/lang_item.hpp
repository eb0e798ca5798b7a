#pragma once
// LangItem: one entry of a language list on a screen template. Picking it switches the whole
// game to its language: the choice is stored under "lang", the profile is saved, the text
// tables are loaded again under the new language, the screens are rebuilt and a short tip
// says so.
//
// The profile, the screen stack and the tip belong to the game above the framework; they reach
// the switch through the hooks of LanguageSwitch, which the game sets at start-up.

#include <functional>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "framework/localization/language.hpp"

namespace VelPlugin::Localization {

struct LanguageSwitch {
  // Saves the player profile (the profile's SaveGame). Unset: a warning, nothing saved.
  static std::function<void()> SaveProfile;
  // Destroys the pooled screens of the main screen stack and covers it with "UI/BaseDialog"
  // again. Unset: a warning, the screens stay as they are until they are next built.
  static std::function<void()> RebuildScreens;
  // Shows a short tip over every screen. Unset: the text goes to the log.
  static std::function<void(const std::string& text)> ShowTip;

  static constexpr std::string_view kRebuildScreen = "UI/BaseDialog";

  // The switch itself, as LangItem runs it: store, save, reload the tables, rebuild, tip.
  static void SwitchTo(LanguageEnum language);
};

class LangItem : public engine::Behaviour {
 public:
  // The mark shown on the current language's entry.
  engine::Ref<engine::GameObject> tick;
  // The language of this entry.
  LanguageEnum langEnum = LanguageEnum::unkonwn;

  bool isOn() const { return _isOn; }

  void Start() override;
  // Bound to the entry's button. Does nothing on the current language's entry.
  void OnClick();

 private:
  bool _isOn = false;
};

}  // namespace VelPlugin::Localization
