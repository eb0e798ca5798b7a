/*
 * Applies the current language to objects at the moment they wake: ShowByLang switches objects on
 * or off, and the two text helpers look up their Key and write the result into the Text component
 * of their own object. The text tables must be loaded before that, or the lookup finds nothing and
 * the key itself is shown.
 */
#include "framework/localization/text_components.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/ui/text.hpp"
#include "framework/localization/localization.hpp"
#include "framework/localization/localized_util.hpp"

namespace VelPlugin::Localization {

void ShowByLang::Awake() {
  const bool inList = std::find(langs.begin(), langs.end(), Localization::Language()) != langs.end();
  // With langs {zh} and show false, zh gives true == false, so hidden, and en gives false ==
  // false, so shown.
  const bool active = inList == show;
  if (Targets.empty()) {
    gameObject()->SetActive(active);
    return;
  }
  for (const auto& target : Targets) {
    // A reference without an object is passed over and the remaining targets are still switched.
    if (engine::GameObject* object = target.Get()) object->SetActive(active);
  }
}

void TextLocalizedHelper::Awake() {
  if (Platform == LocalTextPlatform::All || Platform == LocalTextPlatform::Android) setText();
}

void TextLocalizedHelper::setText() {
  auto* text = GetComponent<engine::ui::Text>();
  if (!text) {
    engine::Log::Error("没有找到Text组件");
    return;
  }
  text->SetText(LocalizedUtil::ToLocalized(Key));
}

}  // namespace VelPlugin::Localization

namespace VelLocalization {

using VelPlugin::Localization::LocalizedUtil;

void TextHelper::Awake() {
  auto* text = GetComponent<engine::ui::Text>();
  if (text && !Key.empty()) text->SetText(LocalizedUtil::ToLocalized(Key));
}

void TextHelper::DebugClean() {
  if (auto* text = GetComponent<engine::ui::Text>()) {
    text->SetFont(nullptr);
    text->SetText(std::string());
  }
}

void TextHelper::DebugRecover() {
  auto* text = GetComponent<engine::ui::Text>();
  // Refills only an emptied text, so one that has content is not overwritten.
  if (text && text->text().empty()) text->SetText(OriginStringValue);
}

}  // namespace VelLocalization
