#pragma once
// The skill popups:
//   SkillInfo           a plane's skill as the detail popup shows it (the plane row's skill
//                       picture from the equipment sprite catalogue, name and text).
//   SkillDetail         "UI/SkillDetail": picture, name and text of a plane or pilot skill, over
//                       the main stack's backdrop. It keeps the time scale it found when it
//                       opened and gives exactly that back when it closes, in any scene: a
//                       caller that stops game time while it is open (the pilot display) gets
//                       time running again, and a battle paused under it stays paused.
//   SkillUpgradeResult  "UI/SkillUpgradeResult": the outcome of a pilot skill upgrade. Won: the
//                       title, and a mask that grows open over the skill's text now and at the
//                       next level. Lost: the title and the skill greyed (nothing was paid).

#include <memory>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/rect_transform.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/data/driver_service.hpp"
#include "game/data/equipment_rows.hpp"
#include "ui/screens/pilot/skill_info.hpp"
#include "ui/toolkit/stack/ui_behaviour.hpp"

namespace UI {

class SkillInfo : public ISkillInfo {
 public:
  // The skill of a plane row (a module record's Data); none shows an empty popup.
  explicit SkillInfo(std::shared_ptr<const PlaneData> planeData) : _planeData(std::move(planeData)) {}

  // The catalogue's sprite of the row's skill id; none without a catalogue or that sprite.
  std::shared_ptr<engine::Sprite> Sprite() const override;
  std::string Name() const override { return _planeData ? _planeData->SkillName() : std::string(); }
  std::string Desc() const override { return _planeData ? _planeData->SkillDesc() : std::string(); }
  const std::shared_ptr<const PlaneData>& planeData() const { return _planeData; }

 private:
  std::shared_ptr<const PlaneData> _planeData;
};

class SkillDetail : public VelUI::UIBehaviour {
 public:
  static constexpr const char* kTemplate = "UI/SkillDetail";

  // Opens the popup over the main stack's backdrop with the skill (a warning and nothing
  // without a main stack or without a skill).
  static void Show(std::shared_ptr<const ISkillInfo> skillInfo);
  static void Show(const SkillInfo& skillInfo);
  static void Show(const DriverSkillInfo& skillInfo);
  // Registers "UI/SkillDetail". Safe to call again.
  static void RegisterTemplate();

  void OnUIShow(const VelUI::UIArgs& args) override;
  void InvokeShowArgs(const VelUI::UIArgs& args) override { CallShowArgs(this, &SkillDetail::OnUIShowArgs, args); }
  void OnUIShowArgs(const std::shared_ptr<const ISkillInfo>& skillInfo);
  void OnUIClose() override;

  // The time scale found when the popup opened, given back when it closes.
  float foundTimeScale() const { return _timeScale; }
  const std::shared_ptr<const ISkillInfo>& skillInfo() const { return _skillInfo; }

  engine::Ref<engine::ui::Image> skillIcon;
  engine::Ref<engine::ui::Text> skillName;
  engine::Ref<engine::ui::Text> skillDetail;

 private:
  float _timeScale = 1.0f;
  std::shared_ptr<const ISkillInfo> _skillInfo;
};

class SkillUpgradeResult : public VelUI::UIBehaviour {
 public:
  static constexpr const char* kTemplate = "UI/SkillUpgradeResult";
  // The mask's open height and the time it takes to grow there (unscaled seconds).
  static constexpr float kOpenHeight = 400.0f;
  static constexpr float kOpenSeconds = 0.5f;

  // Opens the popup over the main stack's backdrop with a copy of the skill as it stands (a
  // won upgrade calls it before the skill's level rises).
  static void Show(bool success, const DriverSkillInfo& skillInfo);
  // Registers "UI/SkillUpgradeResult". Safe to call again.
  static void RegisterTemplate();

  void InvokeShowArgs(const VelUI::UIArgs& args) override {
    CallShowArgs(this, &SkillUpgradeResult::OnUIShowArgs, args);
  }
  void OnUIShowArgs(bool success, const DriverSkillInfo& skill);
  void OnUIClose() override;

  bool success() const { return _success; }

  engine::Ref<engine::RectTransform> maskObj;
  engine::Ref<engine::GameObject> titleObj, skillObj;
  engine::Ref<engine::ui::Text> titleText, skillNameText;
  engine::Ref<engine::ui::Image> skillIcon;
  engine::Ref<engine::ui::Text> skillOriginDesc, skillDesc;

 private:
  bool _success = false;
  engine::Tween _grow;
};

}  // namespace UI
