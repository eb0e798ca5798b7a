#pragma once
// MagazineDialog: the hangar "UI/MagazineDialog", a cover page of the main stack on which the
// player manages the equipment of the four kinds (planes, armours, second weapons, wingmen).
// Each kind is a tab with its own horizontal list that snaps one cell to the centre; the piece
// centred or tapped is shown by the preview and stat panel (DisplayPlane), and the page offers
// unlock, upgrade, advance and use for it, with the total combat counting up at the top. Its
// own back button is the only way it closes (the instance is destroyed, so every opening starts
// on the plane tab with empty lists and a total counted from 0).
//
// The lists are filled lazily, one tab at a time, ordered by the quality of each record's row
// (lowest first, the collection's order among equals), and never refilled while the page
// lives; operations only redraw cells. A list's rows are module ids: each cell looks its record
// up in the loadout when it is drawn, so an upgraded record shows at once.
//
// The requirement rows show what a row's cost list holds: an upgrade cost [material, coins]
// shows the coins plain and the material as held/needed; a shorter list shows only the
// entries it has, and the missing-item dialog opens for the first entry (none without one).
//
// The tutorial's hangar steps: the wingman tab ends ClickWingman, the upgrade button ends
// ClickUpgrade and WingmanUpgrade (through DisplayPlane::Upgrade), and the back button ends
// GoExplore and moves on to the home page's explore button 0.2 s after the page closed.

#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/scroll/recycling_grid.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/event_data.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/data/equipment_rows.hpp"
#include "game/data/item.hpp"
#include "ui/toolkit/list/simple_scroller.hpp"
#include "ui/toolkit/stack/single_ui_behaviour.hpp"

namespace UI {

class CombatArrow;
class DisplayPlane;
class NeedItem;
class UnlockTextItem;
class MagazineScroller;

// A tab record of the page: the objects shown (and hidden) while its tab is current.
struct MagazineItem {
  ModuleType type = ModuleType::Player;
  std::vector<engine::Ref<engine::GameObject>> showObjs;
  std::vector<engine::Ref<engine::GameObject>> hideObjs;
};

class MagazineDialog : public VelUI::SingleUiBehaviour<MagazineDialog> {
 public:
  static constexpr const char* kTemplate = "UI/MagazineDialog";
  static constexpr const char* kUpgradeEffect = "UI/UpgradeEffect";
  static constexpr const char* kPlaneItem = "UI/PlaneItem";
  static constexpr const char* kArmorItem = "UI/ArmorItem";
  static constexpr const char* kSecondWeaponItem = "UI/SecondWeaponItem";
  static constexpr const char* kWingmanItem = "UI/WingmanItem";
  // Seconds the total combat counts up.
  static constexpr float kCountTime = 0.8f;
  // Seconds a tapped cell takes to come to the centre.
  static constexpr float kCellScrollTime = 0.2f;

  // Covers the main stack with the hangar.
  static void Show();
  // How many times Show was called in this process.
  static int ShowCount();
  // Registers the page, its cells and the upgrade effect. Safe to call again.
  static void RegisterTemplates();

  // ---- Template fields ----
  engine::Ref<CombatArrow> combatArrow;
  engine::Ref<engine::GameObject> maxText;
  engine::Ref<UnlockTextItem> unlockTextItem;
  engine::Ref<engine::ui::Text> planeName, armorName, secondWeaponName, wingmanName;
  engine::Ref<engine::ui::Text> planeLv, armorLv, secondWeaponLv, wingmanLv;
  engine::Ref<DisplayPlane> displayPlane;
  engine::Ref<engine::GameObject> unlockBtn, useBtn, upgradeBtn, advanceBtn;
  engine::Ref<NeedItem> upgradeItem, upgradeItem2, advanceItem, advanceItem2;
  engine::Ref<engine::ui::Text> totalCombat;
  engine::Ref<MagazineScroller> planeScroller, armorScroller, secondWeaponScroller, wingmanScroller;
  std::vector<MagazineItem> magazineItems;

  void OnUIShow(const VelUI::UIArgs& args) override;

  // ---- Bound to the page's buttons ----
  void MagazineItemClick(ModuleType type);
  void UnlockClick();
  void UpgradeClick();
  void AdvanceClick();
  void UseClick();
  void BackClick();
  void ZanWeiKaiF();

  // ---- Used by the lists and cells ----
  // Scrolls the current tab's list so that the cell of module `id` is centred within `time`
  // real seconds (at once for 0); an id the list lacks scrolls to no cell. The list takes the
  // index it lands on as acted on once the time has passed.
  void ScrollTo(int id, float time);
  // Shows module `id` of the current tab in the preview and sets the buttons for it.
  void SwitchItem(int id);
  // The module id shown for the current tab.
  int DisplayId() const;

  void SetData();
  void ScrollToUsing();
  void SetButtonsAndTexts();
  void SetAllLevel();
  void SetTotalCombat();

  // ---- State, for tests and the gallery ----
  ModuleType nowModule() const { return _nowModule; }
  MagazineScroller* Scroller(ModuleType type) const;
  // The current tab's list.
  MagazineScroller* CurrentScroller() const { return Scroller(_nowModule); }
  // The ids of a tab's list in list order; empty before the tab was first shown.
  const std::vector<int>& LoadedIds(ModuleType type) const;
  const std::optional<Item>& nowNeedItem() const { return _nowNeedItem; }
  int originCombat() const { return _originCombat; }
  engine::GameObject* upgradeEffect() const { return _upgradeEff.Get(); }

 private:
  // Redraws every visible cell of the current list.
  void RedrawList();
  engine::ui::Text* LevelLabel(ModuleType type) const;
  void Tip(const char* key) const;
  void CreateEffect(bool keep);
  // What an upgrade or an advance answered: the effect and tip on success, the shortfall otherwise.
  void ShowOperateResult(OperateState result, bool keepEffect, const char* successTip);

  ModuleType _nowModule = ModuleType::Player;
  std::map<ModuleType, std::vector<int>> _loadedData;
  std::map<ModuleType, engine::Ref<MagazineScroller>> _scrollerDict;
  int _originCombat = 0;
  std::optional<Item> _nowNeedItem;
  engine::Ref<engine::GameObject> _upgradeEff;
  engine::RoutineHandle count_;
};

// The list of one tab: a snapping grid list. A drag that ends on another cell than the one last
// acted on switches the preview to it and raises EventManager::MagazineItemChange; one that
// ends on the same cell does nothing.
class MagazineScroller : public Scrovel::SimpleScroller {
 public:
  // One frame later, takes the snapper's index as the one acted on.
  void SetLastIndex();
  void OnEndDrag(engine::ui::PointerEventData& data) override;

  engine::ScrollSnapper* snapper() const { return _snapper8.Get(); }
  int lastIndex() const { return _lastIndex; }

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::ScrollSnapper> _snapper8;
  int _lastIndex = -1;
};

// A cell of a hangar list; the four kinds differ only in the kind they show.
class MagazineCell : public Scrovel::SimpleCellView, public engine::ui::IPointerClickHandler {
 public:
  engine::Ref<engine::GameObject> useObj, current;
  engine::Ref<engine::ui::Image> image, quality;
  std::vector<engine::Ref<engine::GameObject>> stars;

  // `data` is the module id (int).
  void UpdateCell(Scrovel::SimpleViewHolder& holder, const std::any& data) override;
  void OnPointerClick(engine::ui::PointerEventData& data) override;
  void OnClick();
  // Star i (from 0) shows when i < num.
  void SetStars(int num);

  virtual ModuleType Kind() const = 0;
  // The module id shown, 0 before the first fill.
  int id() const { return _id; }

 private:
  int _id = 0;
  bool _materialTaken = false;
  std::shared_ptr<engine::Material> _originMaterial;
};

class PlaneItem : public MagazineCell {
 public:
  ModuleType Kind() const override { return ModuleType::Player; }
};
class ArmorItem : public MagazineCell {
 public:
  ModuleType Kind() const override { return ModuleType::Armor; }
};
class SecondWeaponItem : public MagazineCell {
 public:
  ModuleType Kind() const override { return ModuleType::SecondWeapon; }
};
class WingmanItem : public MagazineCell {
 public:
  ModuleType Kind() const override { return ModuleType::Wingman; }
};

// On the hangar's panel: each time it is enabled it swings in from 75 degrees about X to its
// resting rotation in 0.5 s (out-back); with a mask, the mask sweeps up to local Y 1000 in 3 s,
// over and over, and goes back where it was when the sweep is killed.
class MagazineTween : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> mask;  // optional

  const engine::Tween& sweep() const { return _tw; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void KillSweep();
  engine::Vector3 _originVe{};
  engine::Quaternion rest_{};
  bool restKnown_ = false;
  engine::Tween _tw;
  engine::Tween swing_;
};

// A snapping plane list placed in templates (not the hangar's): 0.4 s after it comes to life
// and after every drag, `desLabel` shows only when the snapped index is above 0.
class PlaneChooseScroller : public Scrovel::SimpleScroller {
 public:
  engine::Ref<engine::ScrollSnapper> snapper8;
  int NowIndex = 0;
  engine::Ref<engine::ui::Text> desLabel;

  void OnEndDrag(engine::ui::PointerEventData& data) override;

 protected:
  void Start() override;

 private:
  engine::Routine WaitSetNowIndex();
};

// The gallery's pictures of the hangar.
void RegisterHangarGalleryEntries();

}  // namespace UI
