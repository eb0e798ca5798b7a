#pragma once
// DisplayPlane: the hangar's preview and stat panel. It shows one piece of each kind: the plane
// model with its main weapon, the armour model, the second weapon and the wingmen, all firing
// the battle's own guns into the scene's bullet pool while their level climbs 1, 2, 3, 4 (1 s
// each) and 5 (3 s), then starts over. Beside it a panel shows the combat, damage and life of the
// piece of the current tab as bars against the strongest rows of the tables and, for planes,
// the plane's ultimate skill. It runs the three progress operations on a piece (unlock, upgrade,
// advance) on the piece's record and answers with an OperateState.
//
// Showing a plane destroys the old model at once, makes the new one ("Player/<id>") under
// `plane` and raises `plane` into its place in 0.5 s from 300 below; a rise cut short (by the
// next plane or by the page closing) puts `plane` back where it was first. The main weapon
// starts only when the rise ends; a plane, second weapon or wingman restarts the level cycle
// at 1, an armour does not. A model template that is missing leaves no model and one log line.
//
// Bars are value / strongest value of the kind; a strongest value of 0 (or no strongest row)
// leaves the bar empty. The shown records are looked up by id in the loadout at each use, so
// an upgrade shows at once and nothing dangles.

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/battle/weapons/weapon_controller.hpp"
#include "game/data/base_info.hpp"
#include "game/data/equipment_rows.hpp"
#include "ui/screens/kit/kit.hpp"

namespace UI {

class DisplayPlane : public engine::Behaviour {
 public:
  // ---- Template fields ----
  engine::Ref<Game::WeaponController> weaponController;
  engine::Ref<engine::SpriteRenderer> huiPlane;
  engine::Ref<engine::Transform> plane, armor;
  engine::Ref<Game::MainWeaponController> mainWeaponController;
  engine::Ref<Game::SecondWeaponController> secondWeaponController;
  engine::Ref<Game::WingController> wingController;
  std::vector<engine::Ref<engine::ParticleSystem>> proEffects;
  engine::Ref<engine::GameObject> kill, harm, life, detailObj;
  engine::Ref<engine::ui::Image> killImg, harmPro, lifePro, combatPro;
  engine::Ref<engine::ui::Text> killName, detailLv, detailName, detail, harmNum, lifeNum, combatNum;

  // Opens the skill detail of a plane row (the pilot screens' SkillDetail.Show(SkillInfo(row))).
  // Until the pilot screens set it, ShowSkillDetail only logs that it was asked for.
  static inline std::function<void(std::shared_ptr<PlaneData>)> ShowSkillDetailHook;

  // ---- Showing ----
  // The armour, second weapon and wingman in use without their stat panel, then the plane in
  // use with it.
  void SetAll();
  // The piece in use of the kind.
  void SetPlane(bool setDetail);
  void SetArmor(bool setDetail);
  void SetSecondWeapon(bool setDetail);
  void SetWingman(bool setDetail);
  // A given piece.
  void SetPlane(int id, bool setDetail);
  void SetArmor(int id, bool setDetail);
  void SetSecondWeapon(int id, bool setDetail);
  void SetWingman(int id, bool setDetail);
  // The module id shown for the kind (0 before one is shown).
  int DisplayId(ModuleType type) const;

  // The stat panel for the shown piece of the kind; `killChange` false after an upgrade or
  // advance (the effects play and the detail text is rewritten).
  void OnlySetDetail(ModuleType type, bool killChange);

  // ---- Progress operations on the shown piece ----
  // Unlocks it when its condition holds; false otherwise (and for another kind).
  bool Unlock(ModuleType type);
  // CheckUpgrade(false), and on CanDo UpgradeLevel. For planes and wingmen the tutorial steps
  // ClickUpgrade / WingmanUpgrade end with the tap whatever the state. None for another kind.
  OperateState Upgrade(ModuleType type);
  // CheckUpgrade(true), and on CanDo Advance. None for another kind.
  OperateState Advance(ModuleType type);

  // Bound to the skill panel: the skill detail of the shown plane.
  void ShowSkillDetail();
  // Restarts the level cycle at level 1.
  void StartGradually();

  // ---- The shown records (none when the loadout lacks the id) ----
  BaseInfo<PlaneData>* PlaneInfo() const;
  BaseInfo<ArmorData>* ArmorInfo() const;
  BaseInfo<SecondWeaponData>* SecondWeaponInfo() const;
  BaseInfo<WingmanData>* WingmanInfo() const;
  // The shown piece of the kind is the one in use.
  bool PlaneUsing() const;
  bool ArmorUsing() const;
  bool SecondWeaponUsing() const;
  bool WingmanUsing() const;

  // ---- For tests and the hangar ----
  // The level the cycle shows now (1 to 5; 0 before it first runs).
  int DisplayedLevel() const { return displayed_; }
  int ChangeNum() const { return _changeNum; }
  // The plane's rise is running.
  bool Rising() const { return _planeTw.IsActive(); }
  // The numbers last shown on the three bars.
  int CombatVal() const { return _combatVal; }
  int HarmVal() const { return _harmVal; }
  int LifeVal() const { return _lifeVal; }

  // Builds the preview (model holders, guns, wing places) and the stat panel (bars, skill and
  // detail panels, effects) under `parent`; the preview's centre at `previewPos`, the panel's at
  // `panelPos` (canvas units). Returns the component, on the object "DisplayPlane".
  static DisplayPlane* Build(Kit& kit, engine::GameObject* parent, engine::Vector2 previewPos = {0.0f, 230.0f},
                             engine::Vector2 panelPos = {0.0f, -90.0f});

 protected:
  void OnDestroy() override;

 private:
  void SetDetail(int combatV, int harmV, int lifeV, bool killShow, bool killChange, const BaseData* maxData,
                 int maxLife, ModuleType type, const BaseData* nowData);
  engine::Routine GraduallyIncrease();
  // The model of the kind and id under `holder` (none, logged once per id, when the template is
  // missing).
  engine::GameObject* MakeModel(engine::Transform* holder, ModuleType type, int id);
  void ClearHolder(engine::Transform* holder);
  void OnRiseEnd();
  void EndTutorialStep(ModuleType type);
  // A bar to value / max in 0.3 s (empty when max is not positive) and its number counting
  // from `from` in 0.5 s in the routine `routine`.
  void FillBar(const char* routine, engine::ui::Image* bar, engine::ui::Text* number, int from, int value, int max);

  int _harmVal = 0, _lifeVal = 0, _combatVal = 0;
  std::array<int, 6> _ids{};  // by ModuleType value
  int _changeNum = 0;
  int displayed_ = 0;
  engine::Tween _planeTw;
  engine::Vector3 planeRest_{};
  bool planeRestKnown_ = false;
  std::vector<int> reported_;
};

}  // namespace UI
