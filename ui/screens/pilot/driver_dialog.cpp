/*
 * Runs the pilot screen: two lists share the same rows, stay on the same pilot, and the buttons
 * act on that pilot. A list that steps, or settles on a new row after a drag, calls SwitchDriver,
 * which scrolls the other list, stores the pilot as the displayed one and sets the buttons. The
 * button handlers change that pilot, then redraw cells and set the buttons again from the new
 * state. Rows carry raw pointers from the driver service, so cells, buttons and service look at
 * the same records.
 */
#include "ui/screens/pilot/driver_dialog.hpp"

#include <string>

#include "client/host/stat_event.hpp"
#include "engine/core/log.hpp"
#include "engine/core/rect_transform.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/time.hpp"
#include "framework/localization/localized_util.hpp"
#include "game/battle/event_manager.hpp"
#include "game/data/driver_service.hpp"
#include "game/data/leaderboard_service.hpp"
#include "game/data/services.hpp"
#include "game/data/utils.hpp"
#include "ui/screens/hangar/magazine_dialog.hpp"
#include "ui/screens/menu/mod_menu.hpp"
#include "ui/screens/pilot/skill_detail.hpp"
#include "ui/screens/tips/common_tip.hpp"
#include "ui/toolkit/effects/ugui_grey.hpp"

namespace UI {

using VelPlugin::Localization::LocalizedUtil;
using VelPlugin::UI::UGUIGrey;

namespace {

int shows = 0;

void Tip(const char* key) { CommonTip::Show(LocalizedUtil::T(key)); }

// A reference that gives no object is skipped, here and in the two helpers below, so a widget may
// be left unset.
void SetText(const engine::Ref<engine::ui::Text>& text, const std::string& value) {
  if (engine::ui::Text* t = text.Get()) t->SetText(value);
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (engine::GameObject* go = object.Get()) go->SetActive(active);
}

// A missing sprite keeps the picture the image already has. With `native` the image also takes the
// sprite's own size; without it the size from the template stays.
void SetSprite(const engine::Ref<engine::ui::Image>& image, std::shared_ptr<engine::Sprite> sprite, bool native) {
  engine::ui::Image* target = image.Get();
  if (!target || !sprite) return;
  target->SetSprite(std::move(sprite));
  if (native) target->SetNativeSize();
}

// The pointer form of any_cast gives null on a type mismatch instead of throwing. A row must hold
// exactly a DriverInfo*; even a const DriverInfo* would read as no pilot.
DriverInfo* InfoOf(const std::any& data) {
  DriverInfo* const* info = std::any_cast<DriverInfo*>(&data);
  return info ? *info : nullptr;
}

void UpdateCombat() {
  if (LeaderBoardService* boards = Services::LeaderBoard()) boards->UpdateCombat();
}

}  // namespace

// ---- DriverScroller ----

void DriverScroller::Awake() {
  // The snapper has to sit on the same object. Without it NowIndex is -1, and both the steps and
  // the report after a drag do nothing.
  _snapper8 = GetComponent<engine::ScrollSnapper>();
  Scrovel::SimpleScroller::Awake();
  // The listener keeps a Ref and not `this`, so a drag event that outlives the list is ignored.
  AddBeginDragListener([self = engine::Ref<DriverScroller>(this)] {
    if (DriverScroller* me = self.Get()) me->SetLastIndex();
  });
}

int DriverScroller::NowIndex() const {
  const engine::ScrollSnapper* snap = _snapper8.Get();
  return snap ? snap->NowIndex() : -1;
}

// A null result travels on through SwitchDriver: the displayed pilot becomes none, SetBtn leaves
// the buttons as they are and the click handlers return at once.
DriverInfo* DriverScroller::RowInfo(int index) const {
  const auto& rows = Data();
  if (!rows || index < 0 || static_cast<std::size_t>(index) >= rows->size()) return nullptr;
  return InfoOf((*rows)[static_cast<std::size_t>(index)]);
}

// Neither reports to the dialog nor touches _lastIndex. SwitchDriver depends on that: if it
// reported, the two lists would keep driving each other.
void DriverScroller::MoveTo(int index) { SmoothScrollTo(index, kMoveSeconds, 0.5f, 0.5f); }

// Reports the target at once and does not wait for the scroll to end. From row 3 it scrolls to 2,
// stores 2 as the last index and hands row 2 to the dialog.
void DriverScroller::PreviousItem() {
  const int i = NowIndex();
  if (i <= 0) return;
  MoveTo(i - 1);
  _lastIndex = i - 1;
  if (DriverDialog* dialog = DriverDialog::Ins()) dialog->SwitchDriver(i - 1, isDetail, RowInfo(i - 1));
}

void DriverScroller::NextItem() {
  const int i = NowIndex();
  // With 5 rows the last index is 4, so a step from row 4 stops here; an index of -1 stops here
  // too.
  if (i < 0 || i >= itemCount() - 1) return;
  MoveTo(i + 1);
  _lastIndex = i + 1;
  if (DriverDialog* dialog = DriverDialog::Ins()) dialog->SwitchDriver(i + 1, isDetail, RowInfo(i + 1));
}

// Stopping the pending routine first leaves a single read waiting, however often drags begin.
void DriverScroller::SetLastIndex() {
  StopRoutine("TakeLastIndex");
  StartRoutine("TakeLastIndex", TakeLastIndex());
}

// A list moved by the other one still has its old _lastIndex, since MoveTo leaves it alone. Taking
// the row here makes the comparison after the drag start from where the list stands.
engine::Routine DriverScroller::TakeLastIndex() {
  co_await engine::Wait::NextFrame();
  _lastIndex = NowIndex();
}

void DriverScroller::OnEndDrag(engine::ui::PointerEventData& data) {
  Scrovel::SimpleScroller::OnEndDrag(data);
  StopRoutine("ReportAfterDrag");
  StartRoutine("ReportAfterDrag", ReportAfterDrag());
}

engine::Routine DriverScroller::ReportAfterDrag() {
  co_await engine::Wait::NextFrame();
  const int i = NowIndex();
  // A drag that falls back to its starting row reports nothing. Starting on row 2, an end on 2
  // returns here, while an end on 3 stores 3 and switches the dialog to it.
  if (i < 0 || i == _lastIndex) co_return;
  _lastIndex = i;
  if (DriverDialog* dialog = DriverDialog::Ins()) dialog->SwitchDriver(i, isDetail, RowInfo(i));
}

// ---- DriverItem ----

void DriverItem::UpdateCell(Scrovel::SimpleViewHolder& holder, const std::any& data) {
  (void)holder;
  _info = InfoOf(data);
  if (!_info) return;
  SetSprite(icon, _info->Icon(), true);
  // Cells are reused for other rows, so the lock and the grey are set for both states, not just
  // turned on for locked pilots.
  SetActive(lockObj, !_info->IsUnlock);
  UGUIGrey::SetGreyMaterail(icon.Get(), !_info->IsUnlock);
}

// ---- DriverDetailItem ----

void DriverDetailItem::UpdateCell(Scrovel::SimpleViewHolder& holder, const std::any& data) {
  Scrovel::SimpleCellView::UpdateCell(holder, data);
  _info = InfoOf(data);
  Refresh();
}

// Draws from _info alone, so SkillUpgrade can call it again without a new row. Each face has its
// own widgets, and those of the hidden face keep their last contents.
void DriverDetailItem::Refresh() {
  DriverInfo* info = _info;
  if (!info) return;
  DriverSkillInfo& skill = info->SkillInfo;
  const int skillId = skill.Data() ? skill.Data()->ID : 0;
  if (!info->IsUnlock) {
    SetActive(unlockObj, false);
    SetActive(lockObj, true);
    SetSprite(skillIconLock, SpriteManager::GetDriverSkillIcon(skillId), false);
    SetText(skillNameLock, skill.Name());
    SetText(skillDescLock, skill.MaxDesc());
    SetSprite(iconLock, info->Icon(), false);
    SetText(nameTextLock, info->Name());
    return;
  }
  SetActive(unlockObj, true);
  SetActive(lockObj, false);
  SetSprite(icon, info->BigIcon(), false);
  SetText(nameText, info->Name());
  SetText(levelText, "Lv." + std::to_string(info->Level));
  SetValuesText();
  if (Stars* row = stars.Get()) row->SetStar(info->Quality());
  SetText(skillNameText, "Lv." + std::to_string(skill.Level) + " " + skill.Name());
  const bool skillMax = skill.Level == DriverSkillData::MaxLevel;
  SetActive(skillUpgradeObj, !skillMax);
  SetActive(skillMaxLevelObj, skillMax);
  SetSprite(skillIcon, skill.Sprite(), false);
  // The cost and the chance lie under skillUpgradeObj, which is hidden at the top skill level, so
  // there is nothing more to fill.
  if (skillMax) return;
  if (ItemIcon* cost = skillUpItem.Get()) cost->SetItem(skill.UpgradeCost());
  SetText(upProbText, LocalizedUtil::T("DRIVERDETAILITEM_REFRESH", _Scripts::Utils::ToPercent(skill.Prob(), "00")));
}

void DriverDetailItem::SetValuesText() {
  const DriverInfo* info = _info;
  if (!info) return;
  // Both arrays and the text vectors share one order; moving an entry in one of them would put a
  // bonus beside the wrong text.
  const float now[] = {info->ScoreGain, info->CoinGain,  info->PlaneGain,
                       info->WingmanGain, info->ArmorGain, info->SecondWeaponGain};
  const float next[] = {info->NextScoreGain,   info->NextCoinGain,  info->NextPlaneGain,
                        info->NextWingmanGain, info->NextArmorGain, info->NextSecondWeaponGain};
  // The first key has no number, the other current values use 1 to 5 and the next-level values 6
  // to 11. For i = 2, PlaneGain goes with "_2" and NextPlaneGain with "_8".
  for (std::size_t i = 0; i < 6; ++i) {
    const std::string nowKey = i == 0 ? "DRIVERDETAILITEM_SETVALUESTEXT" : "DRIVERDETAILITEM_SETVALUESTEXT_" + std::to_string(i);
    const std::string nextKey = "DRIVERDETAILITEM_SETVALUESTEXT_" + std::to_string(i + 6);
    if (i < valueTexts.size()) SetText(valueTexts[i], LocalizedUtil::T(nowKey, _Scripts::Utils::ToPercent(now[i], "F1")));
    if (i < nextValueTexts.size())
      SetText(nextValueTexts[i], LocalizedUtil::T(nextKey, _Scripts::Utils::ToPercent(next[i], "F1")));
  }
}

void DriverDetailItem::SkillUpgrade() {
  DriverInfo* info = _info;
  if (!info) return;
  DriverSkillInfo& skill = info->SkillInfo;
  // Success is announced through the callback and failure by the Fail case below. The callback
  // refers to the skill inside the pilot's record, not to a local copy, so it stays valid as long
  // as that record does.
  const OperateState state = skill.Upgrade([&skill] { SkillUpgradeResult::Show(true, skill); });
  switch (state) {
    case OperateState::CanDo:
      Refresh();
      break;
    case OperateState::ItemNotEnough:
      Tip("DRIVERDIALOG_UPGRADECLICK_1");
      break;
    case OperateState::Fail:
      SkillUpgradeResult::Show(false, skill);
      break;
    default:
      break;
  }
}

void DriverDetailItem::ShowSkillDetail() {
  if (_info) SkillDetail::Show(_info->SkillInfo);
}

// ---- DriverDialog ----

void DriverDialog::Show() {
  // Counted before the menu check, so a call that finds no menu counts as well.
  ++shows;
  RegisterTemplates();
  ModMenu* menu = ModMenu::Ins();
  if (!menu) {
    engine::Log::Warning(std::string(kTemplate) + ": no screen stack to open it on");
    return;
  }
  menu->Overlay({"UI/AlphaBG", kTemplate});
}

int DriverDialog::ShowCount() { return shows; }

void DriverDialog::OnUIShow(const VelUI::UIArgs& args) {
  SingleUiBehaviour<DriverDialog>::OnUIShow(args);
  DriverService* drivers = Services::Driver();
  if (!drivers) {
    engine::Log::Warning(std::string(kTemplate) + ": no pilot service");
    return;
  }
  // Both lists get the same data object, so one index means the same pilot in both, as
  // SwitchDriver requires.
  _infos = std::make_shared<Scrovel::DataList>();
  for (DriverInfo* info : drivers->DriverInfos()) _infos->emplace_back(info);
  if (DriverScroller* list = scroller.Get()) list->SetDatas(_infos);
  if (DriverScroller* list = detailScroller.Get()) list->SetDatas(_infos);
  if (_infos->empty()) return;
  // Stays 0 when no pilot is current, so the first one is shown.
  std::size_t index = 0;
  for (std::size_t i = 0; i < _infos->size(); ++i)
    if (drivers->IsCurrent(InfoOf((*_infos)[i])->Data.ID)) {
      index = i;
      break;
    }
  DriverInfo* info = InfoOf((*_infos)[index]);
  // Each call moves just the list opposite to the one it names: `true` moves the icon list and
  // `false` the detail list. Together they bring both to the current pilot.
  SwitchDriver(static_cast<int>(index), true, info);
  SwitchDriver(static_cast<int>(index), false, info);
}

void DriverDialog::SwitchDriver(int index, bool isDetail, DriverInfo* info) {
  if (DriverScroller* other = isDetail ? scroller.Get() : detailScroller.Get()) other->MoveTo(index);
  _displayInfo = info;
  SetBtn(info);
}

// An unlocked pilot gets exactly one of the top-level text, advance or upgrade. The top level wins
// over a due advance, and a due advance hides the upgrade. Only the price belonging to the visible
// button is filled.
void DriverDialog::SetBtn(DriverInfo* info) {
  if (!info) return;
  const bool max = info->IsMaxLevel();
  const bool need = info->NeedAdvance();
  const bool unlocked = info->IsUnlock;
  SetActive(maxLevelText, max);
  SetActive(unlockBtn, !unlocked);
  SetActive(advanceBtn, unlocked && !max && need);
  SetActive(upgradeBtn, unlocked && !max && !need);
  if (!unlocked) {
    SetActive(useBtn, false);
    if (ItemBtn* cost = unlockCost.Get()) cost->SetBtn(info->UnlockCost());
    return;
  }
  const DriverService* drivers = Services::Driver();
  SetActive(useBtn, drivers && !drivers->IsCurrent(info->Data.ID));
  if (max) return;
  if (!need) {
    SetText(upgradeCost, _Scripts::Utils::FormatCoinText(info->UpgradeCost, 2));
  } else if (ItemBtn* cost = advanceCost.Get()) {
    cost->SetBtn(info->AdvanceCost);
  }
}

void DriverDialog::Redraw(DriverScroller* list) {
  if (list) list->Refresh();
}

// Both lists step for themselves, so each stores its own _lastIndex. This relies on NowIndex still
// giving the old row just after SwitchDriver has started the second list's scroll: from row 3 both
// then go to 2.
void DriverDialog::PreviousClick() {
  if (DriverScroller* list = scroller.Get()) list->PreviousItem();
  if (DriverScroller* list = detailScroller.Get()) list->PreviousItem();
}

void DriverDialog::NextClick() {
  if (DriverScroller* list = scroller.Get()) list->NextItem();
  if (DriverScroller* list = detailScroller.Get()) list->NextItem();
}

void DriverDialog::Unlock() {
  DriverInfo* info = _displayInfo;
  if (!info) return;
  if (!info->Unlock()) {
    Tip("DRIVERDIALOG_UPGRADECLICK_1");
    return;
  }
  Tip("DRIVERDIALOG_UNLOCK");
  Redraw(detailScroller.Get());
  Redraw(scroller.Get());  // the icon loses its lock
  SetBtn(info);
  GameClient::StatEvent::驾驶员.Trigger({{"人物解锁", std::to_string(info->Data.ID)}});
}

void DriverDialog::UpgradeClick() {
  DriverInfo* info = _displayInfo;
  if (!info) return;
  if (!info->Upgrade()) {
    Tip("DRIVERDIALOG_UPGRADECLICK_1");
    return;
  }
  Tip("DRIVERDIALOG_UPGRADECLICK");
  // The icon list is not redrawn, since its cells show no level.
  Redraw(detailScroller.Get());
  UpdateCombat();
  // Raised after the level and the combat value have been updated, so listeners read the new
  // state.
  Game::EventManager::DriverChange.Trigger();
  SetBtn(info);
  GameClient::StatEvent::驾驶员等级.Trigger({{std::to_string(info->Data.ID), std::to_string(info->Level)}});
}

void DriverDialog::AdvanceClick() {
  DriverInfo* info = _displayInfo;
  if (!info) return;
  if (!info->Advance()) {
    Tip("DRIVERDIALOG_UPGRADECLICK_1");
    return;
  }
  Tip("DRIVERDIALOG_ADVANCECLICK");
  Redraw(detailScroller.Get());
  Redraw(scroller.Get());
  UpdateCombat();
  SetBtn(info);
}

void DriverDialog::UseClick() {
  DriverInfo* info = _displayInfo;
  DriverService* drivers = Services::Driver();
  if (!info || !drivers) return;
  drivers->SetCurrent(info->Data.ID);
  Redraw(detailScroller.Get());
  UpdateCombat();
  Game::EventManager::DriverChange.Trigger();
  // The pilot is now the current one, so this hides the use button.
  SetBtn(info);
}

void DriverDialog::MagazineClick() {
  if (ModMenu* menu = ModMenu::Ins()) menu->Back(true);
  // Show is static and nothing here touches the dialog after Back, so it does not matter if going
  // back destroys it.
  MagazineDialog::Show();
}

// ---- DriverInfoDisPlay ----

void DriverInfoDisPlay::Start() {
  DriverService* drivers = Services::Driver();
  _currentInfo = drivers ? drivers->CurrentDriver() : nullptr;
  // Without a pilot the template's contents stay, and OnClick ignores taps.
  if (!_currentInfo) return;
  SetSprite(driverIcon, _currentInfo->BigIcon(), false);
  SetText(nameLabel, _currentInfo->Name());
  SetText(levelLabel, "Lv." + std::to_string(_currentInfo->Level));
  if (Stars* row = driverStars.Get()) row->SetStar(_currentInfo->Quality());
}

void DriverInfoDisPlay::OnClick() {
  if (!_currentInfo || !ModMenu::Ins()) return;  // game time stops only under an open detail
  SkillDetail::Show(_currentInfo->SkillInfo);
  // Nothing in this class sets the scale back; that is left to the closing of the detail.
  engine::Time::SetTimeScale(0.0f);
}

}  // namespace UI
