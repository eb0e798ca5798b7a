#pragma once
// The pilot screens:
//   DriverDialog       "UI/DriverDialog": every pilot in two linked snapping lists (small icons
//                      above, one large detail cell at a time below) that follow each other, and
//                      the buttons of the pilot shown: unlock (with its price), upgrade (coins),
//                      advance (at every tenth level, with its chips), use, and the hangar.
//   DriverScroller     one of the two lists; it reports the cell it settles on to the dialog.
//   DriverItem         a cell of the icon list ("UI/DriverItem"): icon, greyed with a lock while
//                      the pilot is locked.
//   DriverDetailItem   a cell of the detail list ("UI/DriverDetailItem"): the unlocked face
//                      (picture, name, level, stars, the six bonuses now and at the next level,
//                      the skill with its upgrade) or the locked face (picture, name and the
//                      skill at its highest level).
//   DriverInfoDisPlay  a small display of the pilot in use; a tap opens its skill's detail and
//                      stops game time until the detail closes.
//
// Every shortage (unlock, upgrade, advance, skill cost) is the tip "DRIVERDIALOG_UPGRADECLICK_1".

#include <any>
#include <memory>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/scroll/recycling_grid.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "ui/screens/items/item_widgets.hpp"
#include "ui/screens/kit/kit.hpp"
#include "ui/screens/tips/widgets.hpp"
#include "ui/toolkit/list/simple_scroller.hpp"
#include "ui/toolkit/stack/single_ui_behaviour.hpp"

namespace UI {

class DriverInfo;

// The gallery's entries of the pilot dialog and the skill popups.
void RegisterPilotGalleryEntries();

class DriverScroller : public Scrovel::SimpleScroller {
 public:
  // Moves between cells (unscaled seconds), the cell's centre on the viewport's centre.
  static constexpr float kMoveSeconds = 0.2f;

  // True for the detail list (set in the template).
  bool isDetail = false;

  // The centred cell; -1 without a snapper or rows.
  int NowIndex() const;
  // One cell towards the start / the end (nothing at the first / the last), and the dialog
  // follows.
  void PreviousItem();
  void NextItem();
  // On the next frame the cell the list stands on is taken as the last one reported.
  void SetLastIndex();
  // Scrolls smoothly to the row, centred.
  void MoveTo(int index);
  void OnEndDrag(engine::ui::PointerEventData& data) override;

  int lastIndex() const { return _lastIndex; }
  engine::ScrollSnapper* snapper() const { return _snapper8.Get(); }

 protected:
  void Awake() override;

 private:
  engine::Routine ReportAfterDrag();
  engine::Routine TakeLastIndex();
  // The pilot of a row, or none.
  DriverInfo* RowInfo(int index) const;

  engine::Ref<engine::ScrollSnapper> _snapper8;
  int _lastIndex = 0;
};

class DriverItem : public Scrovel::SimpleCellView {
 public:
  static constexpr const char* kTemplate = "UI/DriverItem";

  engine::Ref<engine::ui::Image> icon;
  engine::Ref<engine::GameObject> lockObj;

  void UpdateCell(Scrovel::SimpleViewHolder& holder, const std::any& data) override;
  DriverInfo* info() const { return _info; }

 private:
  DriverInfo* _info = nullptr;
};

class DriverDetailItem : public Scrovel::SimpleCellView {
 public:
  static constexpr const char* kTemplate = "UI/DriverDetailItem";
  // The text keys of the cell follow this name ("DriverDialog_DetailScroller_Detail_...").
  static constexpr const char* kKeyName = "UI/DriverDialog_DetailScroller_Detail";

  engine::Ref<engine::GameObject> unlockObj, lockObj;
  engine::Ref<engine::ui::Image> icon, skillIcon;
  engine::Ref<ItemIcon> skillUpItem;
  engine::Ref<engine::ui::Text> nameText, levelText, skillNameText, upProbText;
  std::vector<engine::Ref<engine::ui::Text>> valueTexts;      // valueText1 to valueText6
  std::vector<engine::Ref<engine::ui::Text>> nextValueTexts;  // nextValueText1 to nextValueText6
  engine::Ref<engine::GameObject> skillUpgradeObj, skillMaxLevelObj;
  engine::Ref<Stars> stars;
  engine::Ref<engine::ui::Image> iconLock, skillIconLock;
  engine::Ref<engine::ui::Text> nameTextLock, skillNameLock, skillDescLock;

  void UpdateCell(Scrovel::SimpleViewHolder& holder, const std::any& data) override;
  void Refresh();
  void SetValuesText();
  // Bound to the skill's upgrade button.
  void SkillUpgrade();
  // Bound to the skill's picture.
  void ShowSkillDetail();
  DriverInfo* info() const { return _info; }

 private:
  DriverInfo* _info = nullptr;
};

class DriverDialog : public VelUI::SingleUiBehaviour<DriverDialog> {
 public:
  static constexpr const char* kTemplate = "UI/DriverDialog";

  // Opens the dialog over the main stack's backdrop.
  static void Show();
  // How many times Show was called in this process.
  static int ShowCount();
  // Registers the dialog's templates and its cells'. Safe to call again.
  static void RegisterTemplates();

  void OnUIShow(const VelUI::UIArgs& args) override;

  // Bound to the buttons.
  void PreviousClick();
  void NextClick();
  void Unlock();
  void UpgradeClick();
  void AdvanceClick();
  void UseClick();
  void MagazineClick();

  // A list settled on row `index` showing `info`: the other list follows and the buttons are
  // set for it.
  void SwitchDriver(int index, bool isDetail, DriverInfo* info);
  void SetBtn(DriverInfo* info);

  DriverInfo* displayInfo() const { return _displayInfo; }

  engine::Ref<DriverScroller> scroller, detailScroller;
  engine::Ref<engine::GameObject> maxLevelText, unlockBtn, upgradeBtn, advanceBtn, useBtn;
  engine::Ref<ItemBtn> unlockCost, advanceCost;
  engine::Ref<engine::ui::Text> upgradeCost;

 private:
  // Redraws the visible cells of a list.
  static void Redraw(DriverScroller* list);

  std::shared_ptr<Scrovel::DataList> _infos;
  DriverInfo* _displayInfo = nullptr;
};

class DriverInfoDisPlay : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Image> driverIcon;
  engine::Ref<engine::ui::Text> nameLabel, levelLabel;
  engine::Ref<Stars> driverStars;

  // Bound: the skill detail of the pilot shown, with game time stopped while it is open.
  void OnClick();
  DriverInfo* currentInfo() const { return _currentInfo; }

  // Builds a display (a button with the big picture, name, level and stars) under `parent`.
  static DriverInfoDisPlay* Build(Kit& kit, engine::GameObject* parent, std::string name, engine::Vector2 pos);

 protected:
  // Shows the pilot in use (read once; the display is not refreshed afterwards).
  void Start() override;

 private:
  DriverInfo* _currentInfo = nullptr;
};

}  // namespace UI
