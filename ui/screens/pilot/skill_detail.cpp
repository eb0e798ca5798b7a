/*
 * Builds and runs two popups: one shows a skill's picture, name and text, the other the outcome of
 * a pilot skill upgrade. Show registers the template and passes its arguments to the menu as
 * std::any values; InvokeShowArgs unpacks them into OnUIShowArgs, so their order and types have to
 * agree with that method's parameters. OnUIShowArgs fills the widgets whose references the
 * template's builder stored in the component. OnUIClose ends what the popup began: the detail
 * popup gives back the time scale, the result popup stops its tween.
 */
#include "ui/screens/pilot/skill_detail.hpp"

#include <string>

#include "client/host/stat_event.hpp"
#include "engine/core/log.hpp"
#include "engine/core/rect_transform.hpp"
#include "engine/core/time.hpp"
#include "engine/tween/shortcuts.hpp"
#include "engine/ui/rect_mask.hpp"
#include "framework/localization/localized_util.hpp"
#include "game/data/driver_service.hpp"
#include "game/data/screen_seams.hpp"
#include "ui/screens/kit/kit.hpp"
#include "ui/screens/menu/mod_menu.hpp"
#include "ui/screens/tips/widgets.hpp"
#include "ui/toolkit/effects/ugui_grey.hpp"

namespace UI {

using VelPlugin::Localization::LocalizedUtil;

namespace {

// Without a sprite the image keeps the picture its template gave it.
void SetSprite(engine::ui::Image* image, std::shared_ptr<engine::Sprite> sprite) {
  if (image && sprite) image->SetSprite(std::move(sprite));
}

// An empty string is written too and clears the template's text, unlike a missing sprite.
void SetText(engine::ui::Text* text, const std::string& value) {
  if (text) text->SetText(value);
}

}  // namespace

// ---- SkillInfo ----

std::shared_ptr<engine::Sprite> SkillInfo::Sprite() const {
  return _planeData ? ScreenSeams::PlaneSprite(_planeData->SkillId()) : nullptr;
}

// ---- SkillDetail ----

void SkillDetail::Show(std::shared_ptr<const ISkillInfo> skillInfo) {
  // Checked before anything is registered or opened. The two overloads below can't fail here, as
  // they pass a freshly made copy.
  if (!skillInfo) {
    engine::Log::Warning(std::string(kTemplate) + ": no skill to show");
    return;
  }
  RegisterTemplate();
  ModMenu* menu = ModMenu::Ins();
  if (!menu) {
    engine::Log::Warning(std::string(kTemplate) + ": no screen stack to open it on");
    return;
  }
  // std::any remembers the exact type put in. The parameter has already turned a pointer to a
  // plane or pilot skill into shared_ptr<const ISkillInfo>, the type OnUIShowArgs takes; a pointer
  // to the derived class would be stored as another type.
  menu->Overlay({"UI/AlphaBG", kTemplate}, {std::any(std::move(skillInfo))});
}

// The popup shares ownership of a copy, so the caller's object may go away while it is open.
void SkillDetail::Show(const SkillInfo& skillInfo) { Show(std::make_shared<const SkillInfo>(skillInfo)); }

void SkillDetail::Show(const DriverSkillInfo& skillInfo) { Show(std::make_shared<const DriverSkillInfo>(skillInfo)); }

void SkillDetail::OnUIShow(const VelUI::UIArgs& args) {
  UIBehaviour::OnUIShow(args);
  // Read on opening, so a caller that wants time stopped just for the popup has to stop it after
  // this. A 0 set earlier is found here and given back on close.
  _timeScale = engine::Time::timeScale();
}

void SkillDetail::OnUIShowArgs(const std::shared_ptr<const ISkillInfo>& skillInfo) {
  // Stored before the null check, so skillInfo() gives what this opening received, even if that is
  // null.
  _skillInfo = skillInfo;
  if (!skillInfo) return;
  SetSprite(skillIcon.Get(), skillInfo->Sprite());
  SetText(skillName.Get(), skillInfo->Name());
  SetText(skillDetail.Get(), skillInfo->Desc());
}

void SkillDetail::OnUIClose() {
  UIBehaviour::OnUIClose();
  // Overwrites whatever scale was set while the popup was open.
  engine::Time::SetTimeScale(_timeScale);
}

void SkillDetail::RegisterTemplate() {
  if (engine::Templates::Contains(kTemplate)) return;
  Kit::RegisterCommonTemplates();
  engine::Templates::Register(kTemplate, [](engine::GameObject& root) {
    Kit kit(root, kTemplate);
    auto* detail = root.AddComponent<SkillDetail>();
    engine::GameObject* content = kit.Node(&root, "Content", {620, 560}, {0, 0});
    engine::GameObject* bg = kit.Panel(content, "DialogBg", {620, 560})->gameObject();
    engine::ui::Image* title = kit.Panel(bg, "TitleBg", {360, 76}, {0, 250});
    title->SetColor({0.25f, 0.45f, 0.85f, 1.0f});
    kit.Label(title->gameObject(), "Text", {340, 64}, {}, 36);
    engine::ui::Button* close = kit.Button(bg, "CloseBtn", {76, 76}, {262, 250}, false);
    close->gameObject()->AddComponent<MenuBackBtn>();
    kit.Icon(close->gameObject(), "Icon", "UI/Icon/Common_Close", {44, 44});
    // Frame and picture share the position {-190, 120}, so the 150 frame stands out 10 units on
    // each side of the 130 picture. Move them together.
    kit.Icon(bg, "SkillFrame", "UI/Common/skill_frame", {150, 150}, {-190, 120});
    detail->skillIcon = kit.Icon(bg, "SkillIcon", "UI/Icon/skill", {130, 130}, {-190, 120});
    detail->skillName = kit.Value(bg, "SkillName", {340, 60}, {90, 130}, 36, engine::ui::TextAnchor::MiddleLeft);
    engine::ui::Image* labelBg = kit.Panel(content, "LabelBg", {560, 56}, {0, 10});
    labelBg->SetColor({0.1f, 0.12f, 0.2f, 1.0f});
    kit.Label(labelBg->gameObject(), "Label", {520, 48}, {}, 28, engine::ui::TextAnchor::MiddleLeft);
    detail->skillDetail =
        kit.Value(content, "SkillDetail", {540, 200}, {0, -140}, 28, engine::ui::TextAnchor::UpperLeft);
  });
}

// ---- SkillUpgradeResult ----

void SkillUpgradeResult::Show(bool success, const DriverSkillInfo& skillInfo) {
  RegisterTemplate();
  ModMenu* menu = ModMenu::Ins();
  if (!menu) {
    engine::Log::Warning(std::string(kTemplate) + ": no screen stack to open it on");
    return;
  }
  // The skill goes in by value, so raising its level after this call does not change the texts
  // shown.
  menu->Overlay({"UI/AlphaBG", kTemplate}, {std::any(success), std::any(skillInfo)});
}

void SkillUpgradeResult::OnUIShowArgs(bool success, const DriverSkillInfo& skill) {
  _success = success;
  SetText(titleText.Get(), LocalizedUtil::T(success ? "SKILLUPGRADERESULT_ONUISHOWARGS"
                                                     : "SKILLUPGRADERESULT_ONUISHOWARGS_1"));
  SetText(skillNameText.Get(), skill.Name());
  SetSprite(skillIcon.Get(), skill.Sprite());
  // A lost upgrade ends here: the mask stays at height 0 with the texts hidden behind it, and no
  // event is sent.
  if (!success) {
    VelPlugin::UI::UGUIGrey::SetChildrenGrey(titleObj.Get(), true);
    VelPlugin::UI::UGUIGrey::SetChildrenGrey(skillObj.Get(), true);
    return;
  }
  if (engine::RectTransform* mask = maskObj.Get()) {
    const engine::Vector2 size = mask->sizeDelta();
    // The width stays as the template made it and the height goes from 0 to 400 in half a second.
    // SetUpdate(true) runs the tween on unscaled time, so it opens even with game time stopped.
    _grow = engine::tweens::SizeDelta(mask, {size.x, kOpenHeight}, kOpenSeconds).SetUpdate(true).SetTarget(mask);
  }
  SetText(skillOriginDesc.Get(), skill.Desc());
  // Both texts come from the same copy, which must still be at the old level: at level 3 the upper
  // text is for 3 and the lower for 4.
  SetText(skillDesc.Get(), skill.NextDesc());
  // Without a data row the event carries skill id 0. The level sent is the one before the rise.
  const int skillId = skill.Data() ? skill.Data()->ID : 0;
  GameClient::StatEvent::驾驶员技能.Trigger({{std::to_string(skillId), std::to_string(skill.Level)}});
}

void SkillUpgradeResult::OnUIClose() {
  UIBehaviour::OnUIClose();
  // Stops a tween still running when the popup is closed within its half second, so it doesn't go
  // on resizing the mask.
  _grow.Kill();
}

void SkillUpgradeResult::RegisterTemplate() {
  if (engine::Templates::Contains(kTemplate)) return;
  Kit::RegisterCommonTemplates();
  engine::Templates::Register(kTemplate, [](engine::GameObject& root) {
    Kit kit(root, kTemplate);
    auto* result = root.AddComponent<SkillUpgradeResult>();
    // The title and the skill.
    engine::GameObject* title = kit.Node(&root, "Title", {560, 110}, {0, 330});
    kit.Icon(title, "Bg", "UI/Panel/SkillUpgradeResult_TitleBg", {560, 110})->SetColor({0.95f, 0.7f, 0.2f, 1.0f});
    result->titleText = kit.Value(title, "TitleText", {520, 90}, {}, 48);
    result->titleObj = title;
    engine::GameObject* skill = kit.Node(&root, "Skill", {560, 200}, {0, 160});
    kit.Icon(skill, "Frame", "UI/Common/skill_frame", {160, 160}, {0, 20});
    result->skillIcon = kit.Icon(skill, "SkillIcon", "UI/Icon/skill", {140, 140}, {0, 20});
    result->skillNameText = kit.Value(skill, "SkillName", {520, 50}, {0, -80}, 34);
    result->skillObj = skill;
    // The texts, uncovered by the mask as it grows (from the top down).
    engine::GameObject* mask = kit.Node(&root, "Mask", {600, 0}, {0, 30});
    engine::RectTransform* maskRect = engine::RectTransform::Of(mask);
    // With the pivot on the top edge that edge stays at y 30 while the height grows, and the open
    // mask reaches down to -370. A centred pivot would open it both ways.
    maskRect->SetPivot({0.5f, 1.0f});
    mask->AddComponent<engine::ui::RectMask2D>();
    result->maskObj = maskRect;
    engine::GameObject* bg = kit.Node(mask, "Bg", {600, SkillUpgradeResult::kOpenHeight}, {0, 0});
    engine::RectTransform* bgRect = engine::RectTransform::Of(bg);
    // Hung from the mask's top edge at its full height, the content stays still while the mask
    // uncovers it. Anchored to the centre it would slide down as the mask grows.
    bgRect->SetAnchorMin({0.5f, 1.0f});
    bgRect->SetAnchorMax({0.5f, 1.0f});
    bgRect->SetPivot({0.5f, 1.0f});
    kit.Panel(bg, "Back", {600, SkillUpgradeResult::kOpenHeight})->SetColor({0.08f, 0.1f, 0.18f, 0.95f});
    kit.Label(bg, "Label", {540, 50}, {0, 160}, 30);
    result->skillOriginDesc = kit.Value(bg, "OriginDesc", {540, 120}, {0, 80}, 26, engine::ui::TextAnchor::UpperLeft);
    kit.Icon(bg, "Arrow", "UI/Icon/arrow_down", {50, 40}, {0, -5});
    result->skillDesc = kit.Value(bg, "NextDesc", {540, 120}, {0, -90}, 26, engine::ui::TextAnchor::UpperLeft);
    result->skillDesc.Get()->SetColor({0.45f, 1.0f, 0.45f, 1.0f});
    // A child of the root and not of the mask, so the button is there from the start and on a lost
    // result too.
    kit.Button(&root, "OkBtn", {240, 84}, {0, -470})->gameObject()->AddComponent<MenuBackBtn>();
  });
}

}  // namespace UI
