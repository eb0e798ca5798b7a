#pragma once
// Small components that localize what a screen template shows. Each acts once, when its object
// comes to life (Awake); a language switch rebuilds the screens, which brings them to life
// again under the new language. Their fields are set by the template's builder.

#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "framework/localization/language.hpp"

namespace VelPlugin::Localization {

// Shows or hides objects by language: in the languages of `langs` the targets are shown when
// `show` is true and hidden when it is false; in every other language the other way round.
// Without targets the component's own object is the target.
class ShowByLang : public engine::Behaviour {
 public:
  std::vector<LanguageEnum> langs;
  bool show = false;
  std::vector<engine::Ref<engine::GameObject>> Targets;

  void Awake() override;
};

enum class LocalTextPlatform { All = 0, Android = 1, Ios = 2 };

// Puts the text of `Key` into the text component of its object (on All and Android).
class TextLocalizedHelper : public engine::Behaviour {
 public:
  std::string Key;
  LocalTextPlatform Platform = LocalTextPlatform::All;

  void Awake() override;
  // Sets the text; without a text component logs the error "没有找到Text组件".
  void setText();
};

}  // namespace VelPlugin::Localization

namespace VelLocalization {

// Puts the text of `Key` into the text component of its object; silent when there is no text
// component or no key.
class TextHelper : public engine::Behaviour {
 public:
  std::string Key;
  // The text the template was made with.
  std::string OriginStringValue;

  void Awake() override;
  // Template tools: strip the text (and font) before a template is stored, and put the
  // original text back into an emptied one.
  void DebugClean();
  void DebugRecover();
};

}  // namespace VelLocalization
