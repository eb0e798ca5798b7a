/*
 * Runs the hangar page, where the player previews, equips, unlocks, upgrades and advances modules
 * of four kinds. _nowModule holds the open tab, DisplayPlane the previewed id of each kind, and
 * PlaneController the records; the page reads the last two afresh whenever it redraws. Tab taps,
 * cell taps and finished drags change the preview first, then refresh the buttons, texts and cells
 * from it. A list must be loaded by SetData before ScrollTo can find an id in it. The scrollers,
 * cells and tweens below serve the page and report back through MagazineDialog::Ins().
 */
#include "ui/screens/hangar/magazine_dialog.hpp"

#include <algorithm>
#include <string>

#include "client/host/stat_event.hpp"
#include "engine/core/log.hpp"
#include "engine/core/routine.hpp"
#include "engine/tween/shortcuts.hpp"
#include "framework/localization/localized_util.hpp"
#include "framework/util/timer.hpp"
#include "game/battle/event_manager.hpp"
#include "game/data/leaderboard_service.hpp"
#include "game/data/plane_controller.hpp"
#include "game/data/screen_seams.hpp"
#include "game/data/services.hpp"
#include "game/data/utils.hpp"
#include "ui/screens/equipment/display_plane.hpp"
#include "ui/screens/equipment/equipment_widgets.hpp"
#include "ui/screens/guide/guide_control.hpp"
#include "ui/screens/guide/guide_service.hpp"
#include "ui/screens/items/item_dialogs.hpp"
#include "ui/screens/menu/mod_menu.hpp"
#include "ui/screens/tips/common_tip.hpp"
#include "ui/toolkit/effects/ugui_grey.hpp"

namespace UI {

using VelPlugin::Localization::LocalizedUtil;

namespace {

// Counts calls of Show, including those that find no menu to open the page on.
int shows = 0;

// What the page reads of one record, whatever its kind.
struct Piece {
  const BaseData* row = nullptr;  // none: no record or no row
  bool unlocked = false;
  bool advance = false;
  int level = 0;
};

// Flattens a typed record so that the rest of the page needs no templates. A null record gives the
// default Piece, locked and at level 0. `row` is borrowed from the record, so a Piece must not be
// kept beyond it.
template <class T>
Piece PieceFrom(const BaseInfo<T>* info) {
  Piece p;
  if (!info) return p;
  p.row = info->Data.get();
  p.unlocked = info->IsUnlock;
  p.advance = info->IsAdvance();
  p.level = info->NowLevel();
  return p;
}

Piece PieceOf(ModuleType type, int id) {
  PlaneController* loadout = PlaneController::Ins();
  if (!loadout) return {};
  switch (type) {
    case ModuleType::Player: return PieceFrom(loadout->PlaneInfos.Find(id));
    case ModuleType::Armor: return PieceFrom(loadout->ArmorInfos.Find(id));
    case ModuleType::SecondWeapon: return PieceFrom(loadout->SecondWeaponInfos.Find(id));
    case ModuleType::Wingman: return PieceFrom(loadout->WingmanInfos.Find(id));
  }
  return {};
}

// The ids of the records of a kind, ordered by the quality of their rows (stable).
template <class T>
std::vector<int> IdsByQuality(const OrderedMap<int, BaseInfo<T>>& infos) {
  // Qualities 2, 1, 2 for ids 1001, 1002, 1003 give the order 1002, 1001, 1003.
  std::vector<std::pair<int, int>> rows;  // (quality, id)
  // A record without a row counts as quality 0 and so sorts ahead of higher qualities.
  for (const auto& [id, info] : infos) rows.emplace_back(info.Data ? info.Data->Quality : 0, id);
  // Compares the quality alone; equal ones keep the order of the records, which comparing whole
  // pairs would replace with id order.
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<int> ids;
  ids.reserve(rows.size());
  for (const auto& [quality, id] : rows) ids.push_back(id);
  return ids;
}

std::vector<int> IdsOf(ModuleType type) {
  PlaneController* loadout = PlaneController::Ins();
  if (!loadout) return {};
  switch (type) {
    case ModuleType::Player: return IdsByQuality(loadout->PlaneInfos);
    case ModuleType::Armor: return IdsByQuality(loadout->ArmorInfos);
    case ModuleType::SecondWeapon: return IdsByQuality(loadout->SecondWeaponInfos);
    case ModuleType::Wingman: return IdsByQuality(loadout->WingmanInfos);
  }
  return {};
}

int UsingId(ModuleType type) {
  const PlaneController* loadout = PlaneController::Ins();
  return loadout ? loadout->UsingId(type) : 0;
}

void SetActive(const engine::Ref<engine::GameObject>& ref, bool active) {
  if (engine::GameObject* go = ref.Get()) go->SetActive(active);
}

// For a Ref to a component this switches the whole object that carries it, not just the component.
template <class C>
void SetActive(const engine::Ref<C>& ref, bool active) {
  if (C* c = ref.Get()) c->gameObject()->SetActive(active);
}

std::string ShortLevel(int level) { return "Lv." + std::to_string(level); }
// Level 7 reads "Lv.7/" followed by the maximum in yellow, so the label has to interpret rich text
// tags.
std::string LongLevel(int level) {
  return "Lv." + std::to_string(level) + "/<color=yellow>" + std::to_string(BaseData::kMaxLevel) + "</color>";
}

// A static empty list, so that LoadedIds can return a reference even for a kind that has not been
// loaded.
const std::vector<int>& NoIds() {
  static const std::vector<int> none;
  return none;
}

}  // namespace

// ---------------------------------------------------------------- MagazineDialog

void MagazineDialog::Show() {
  ++shows;
  // Comes before Cover, which asks for the page by its template name.
  RegisterTemplates();
  ModMenu* menu = ModMenu::Ins();
  if (!menu) {
    engine::Log::Warning("MagazineDialog: no screen stack to open the hangar on");
    return;
  }
  menu->Cover({kTemplate});
}

int MagazineDialog::ShowCount() { return shows; }

// The display is filled first because the texts and levels below ask it for the previewed ids.
// SetData comes before ScrollToUsing, which looks up its index in the ids that SetData stores.
void MagazineDialog::OnUIShow(const VelUI::UIArgs& args) {
  SingleUiBehaviour<MagazineDialog>::OnUIShow(args);
  if (DisplayPlane* display = displayPlane.Get()) display->SetAll();
  SetData();
  SetButtonsAndTexts();
  SetAllLevel();
  SetTotalCombat();
  // SetData above does not depend on this map: it goes through Scroller(), which reads the fields
  // directly.
  _scrollerDict[ModuleType::Player] = planeScroller;
  _scrollerDict[ModuleType::Armor] = armorScroller;
  _scrollerDict[ModuleType::SecondWeapon] = secondWeaponScroller;
  _scrollerDict[ModuleType::Wingman] = wingmanScroller;
  ScrollToUsing();
  GameClient::StatEvent::打开窗口.Trigger({{"类型", std::string("弹药库")}});
}

MagazineScroller* MagazineDialog::Scroller(ModuleType type) const {
  switch (type) {
    case ModuleType::Player: return planeScroller.Get();
    case ModuleType::Armor: return armorScroller.Get();
    case ModuleType::SecondWeapon: return secondWeaponScroller.Get();
    case ModuleType::Wingman: return wingmanScroller.Get();
  }
  return nullptr;
}

// Looks up without inserting, so asking about a kind does not mark it as loaded for SetData.
const std::vector<int>& MagazineDialog::LoadedIds(ModuleType type) const {
  const auto it = _loadedData.find(type);
  return it == _loadedData.end() ? NoIds() : it->second;
}

int MagazineDialog::DisplayId() const {
  const DisplayPlane* display = displayPlane.Get();
  return display ? display->DisplayId(_nowModule) : 0;
}

// Fills the list of the open tab. The scroller's rows and _loadedData come from the same ids in
// the same order, so a position in one is the position in the other; ScrollTo relies on that.
void MagazineDialog::SetData() {
  // Each kind is loaded once per page. Later changes to a record appear through RedrawList, as the
  // cells read the record again when they are drawn.
  if (_loadedData.contains(_nowModule)) return;
  std::vector<int> ids = IdsOf(_nowModule);
  auto rows = std::make_shared<Scrovel::DataList>();
  rows->reserve(ids.size());
  // Each row holds a plain int; UpdateCell and OnEndDrag cast it back to exactly that type and
  // ignore anything else.
  for (int id : ids) rows->emplace_back(id);
  if (MagazineScroller* list = Scroller(_nowModule)) list->SetDatas(rows);
  _loadedData[_nowModule] = std::move(ids);
}

void MagazineDialog::ScrollToUsing() { ScrollTo(UsingId(_nowModule), 0.0f); }

// Turns an id into its list position: with ids 1002, 1001, 1003, id 1003 gives index 2. An unknown
// id gives -1 and the list does not move. A time of 0 jumps, a longer one glides.
void MagazineDialog::ScrollTo(int id, float time) {
  const std::vector<int>& ids = LoadedIds(_nowModule);
  const auto at = std::find(ids.begin(), ids.end(), id);
  const int index = at == ids.end() ? -1 : static_cast<int>(at - ids.begin());
  MagazineScroller* list = CurrentScroller();
  if (!list) return;
  if (index >= 0) {
    if (time > 0.0f) {
      list->SmoothScrollTo(index, time, 0.5f, 0.5f);
    } else {
      list->ScrollTo(index, 0.5f, 0.5f);
    }
  }
  engine::Ref<MagazineScroller> target(list);
  // Waits as long as the scroll lasts, so that the index recorded is the one it ends on and not
  // one it passes. The Ref covers a list destroyed in the meantime.
  Timer::Schedule(this, time, [target] {
    if (MagazineScroller* l = target.Get()) l->SetLastIndex();
  });
}

// Changes the preview; the module in use changes in UseClick. The display has to be set before
// SetButtonsAndTexts, which asks it for the id.
void MagazineDialog::SwitchItem(int id) {
  DisplayPlane* display = displayPlane.Get();
  if (!display) return;
  switch (_nowModule) {
    case ModuleType::Player: display->SetPlane(id, true); break;
    case ModuleType::Armor: display->SetArmor(id, true); break;
    case ModuleType::SecondWeapon: display->SetSecondWeapon(id, true); break;
    case ModuleType::Wingman: display->SetWingman(id, true); break;
  }
  SetButtonsAndTexts();
  // The cells' shown-now marks follow the preview.
  RedrawList();
}

// Opens a tab. _nowModule is set first because the calls below all work on the current kind.
void MagazineDialog::MagazineItemClick(ModuleType type) {
  _nowModule = type;
  for (const MagazineItem& item : magazineItems) {
    const bool current = item.type == type;
    for (const auto& obj : item.showObjs) SetActive(obj, current);
    for (const auto& obj : item.hideObjs) SetActive(obj, !current);
  }
  if (DisplayPlane* display = displayPlane.Get()) {
    switch (type) {
      case ModuleType::Player: display->SetPlane(true); break;
      case ModuleType::Armor: display->SetArmor(true); break;
      case ModuleType::SecondWeapon: display->SetSecondWeapon(true); break;
      case ModuleType::Wingman: display->SetWingman(true); break;
    }
  }
  // The overlay of this tutorial step takes no taps itself, so the tab ends the step here; the
  // wait of 0 leads on to the next one.
  if (type == ModuleType::Wingman && GuideService::IsStep(GuideStep::ClickWingman))
    if (GuideControl* control = Services::Guide()->CurrentGuideControl()) control->HideGuide(0.0f);
  SetData();
  ScrollToUsing();
  SetButtonsAndTexts();
  RedrawList();
}

// SetAllLevel writes the short form into these labels and SetButtonsAndTexts the long form, so the
// last of the two to run decides what is shown.
engine::ui::Text* MagazineDialog::LevelLabel(ModuleType type) const {
  switch (type) {
    case ModuleType::Player: return planeLv.Get();
    case ModuleType::Armor: return armorLv.Get();
    case ModuleType::SecondWeapon: return secondWeaponLv.Get();
    case ModuleType::Wingman: return wingmanLv.Get();
  }
  return nullptr;
}

// Derives the name, level, buttons and costs from the previewed piece. It must run after any
// change of tab, preview, level or module in use, since nothing here updates by itself.
void MagazineDialog::SetButtonsAndTexts() {
  const DisplayPlane* display = displayPlane.Get();
  engine::ui::Text* name = nullptr;
  switch (_nowModule) {
    case ModuleType::Player: name = planeName.Get(); break;
    case ModuleType::Armor: name = armorName.Get(); break;
    case ModuleType::SecondWeapon: name = secondWeaponName.Get(); break;
    case ModuleType::Wingman: name = wingmanName.Get(); break;
  }
  const int id = display ? display->DisplayId(_nowModule) : 0;
  const Piece piece = PieceOf(_nowModule, id);
  // Without a label or a row the buttons and the remembered cost stay as they were.
  if (!name || !piece.row) {
    Tip("MAGAZINEITEM_SETBUTTONSANDTEXTS");
    return;
  }
  const BaseData& row = *piece.row;
  name->SetText(row.Name());
  if (engine::ui::Text* level = LevelLabel(_nowModule)) level->SetText(LongLevel(piece.level));

  const bool locked = !piece.unlocked;
  const bool canUse = !locked && id != UsingId(_nowModule);
  const bool advance = piece.advance;
  const bool max = row.MaxLevel();
  SetActive(unlockBtn, locked);
  SetActive(useBtn, canUse);
  // A piece at the maximum level that is not in use shows the use button instead of this text.
  SetActive(maxText, max && !canUse);
  // Unlock, advance and upgrade exclude upgrading from each other's place: a locked piece shows
  // unlock, and a pending advance must be done before the next upgrade. An unlocked piece below
  // the maximum that is not in use shows both use and upgrade.
  const bool upgrade = !(locked || advance || max);
  SetActive(upgradeBtn, upgrade);
  SetActive(advanceBtn, advance);

  // A cost list shorter than [plain, held/needed] shows only the entries it has.
  const auto showCost = [](const engine::Ref<NeedItem>& widget, const std::vector<Item>& list, std::size_t i,
                           bool showNow) {
    NeedItem* w = widget.Get();
    if (!w) return;
    w->gameObject()->SetActive(i < list.size());
    // The size is tested again because hiding the widget does not stop the read of list[i].
    if (i < list.size()) w->SetItem(list[i], showNow);
  };
  if (upgrade) {
    // Here entry 0 is the one shown with the held amount and entry 1 the plain one; the advance
    // costs below use the opposite order.
    const std::vector<Item>& cost = row.NeedItems();
    showCost(upgradeItem, cost, 1, false);
    showCost(upgradeItem2, cost, 0, true);
    // Remembered for ShowOperateResult, which opens the shortage dialog for this item; an empty
    // cost list leaves nothing to open it for.
    _nowNeedItem = cost.empty() ? std::nullopt : std::optional<Item>(cost[0]);
  }
  if (locked)
    if (UnlockTextItem* text = unlockTextItem.Get()) text->SetUnlockText(row);
  if (advance) {
    const std::vector<Item>& cost = row.AdvanceItems();
    showCost(advanceItem, cost, 0, false);
    showCost(advanceItem2, cost, 1, true);
    // With two entries the second, shown with the held amount, is remembered; with one entry that
    // one is, and with none nothing is.
    if (cost.size() > 1) {
      _nowNeedItem = cost[1];
    } else {
      _nowNeedItem = cost.empty() ? std::nullopt : std::optional<Item>(cost[0]);
    }
  }
}

// Shows the level of the previewed piece of each kind, which need not be the one in use. A missing
// record reads "Lv.0".
void MagazineDialog::SetAllLevel() {
  const DisplayPlane* display = displayPlane.Get();
  if (!display) return;
  for (ModuleType type : {ModuleType::Player, ModuleType::Armor, ModuleType::SecondWeapon, ModuleType::Wingman})
    if (engine::ui::Text* label = LevelLabel(type))
      label->SetText(ShortLevel(PieceOf(type, display->DisplayId(type)).level));
}

void MagazineDialog::SetTotalCombat() {
  if (LeaderBoardService* board = Services::LeaderBoard()) board->UpdateCombat();
  const PlaneController* loadout = PlaneController::Ins();
  const int target = loadout ? loadout->TotalCombat() : 0;
  // Stops a count still running, so that two routines do not write to the same label.
  StopRoutine(count_);
  if (engine::ui::Text* text = totalCombat.Get())
    count_ = StartRoutine(_Scripts::Utils::UpdateText(_originCombat, target, text, kCountTime));
  // A previous total of 0 gives no arrow, so opening the page does not present the whole total as
  // a gain. Going from 1200 to 1350 passes 150.
  if (_originCombat != 0)
    if (CombatArrow* arrow = combatArrow.Get()) arrow->SetArrow(target - _originCombat);
  // Stored last, because the count and the arrow above both need the old total.
  _originCombat = target;
}

void MagazineDialog::RedrawList() {
  if (MagazineScroller* list = CurrentScroller()) list->Refresh();
}

void MagazineDialog::Tip(const char* key) const { CommonTip::Show(LocalizedUtil::T(key)); }

void MagazineDialog::UseClick() {
  // The switch comes before the refreshes below, which compare ids with the one now in use and
  // recount the total.
  if (PlaneController* loadout = PlaneController::Ins()) loadout->SwitchUsing(_nowModule, DisplayId());
  RedrawList();
  SetButtonsAndTexts();
  SetTotalCombat();
  Tip("UseSucc");
}

void MagazineDialog::UnlockClick() {
  DisplayPlane* display = displayPlane.Get();
  // A missing display takes the same path as a refused unlock.
  if (display && display->Unlock(_nowModule)) {
    RedrawList();
    SetButtonsAndTexts();
    Tip("UnlockSucc");
  } else {
    Tip("CanntUnlock");
  }
}

void MagazineDialog::CreateEffect(bool keep) {
  engine::GameObject* effect =
      engine::Instantiate(kUpgradeEffect, engine::Vector3{0.0f, 0.75f, 0.0f}, engine::Quaternion::Euler(-70.0f, 0.0f, 0.0f));
  // Only a kept effect is remembered, and the next upgrade destroys it; the page holds no handle
  // on the others.
  if (keep) _upgradeEff = effect;
}

void MagazineDialog::UpgradeClick() {
  // Removes the previous effect before the outcome is known, so a refused upgrade clears it too.
  if (engine::GameObject* old = _upgradeEff.Get()) engine::Destroy(old);
  _upgradeEff = nullptr;
  DisplayPlane* display = displayPlane.Get();
  if (!display) return;
  ShowOperateResult(display->Upgrade(_nowModule), true, "UpgradeSucc");
}

void MagazineDialog::AdvanceClick() {
  DisplayPlane* display = displayPlane.Get();
  if (!display) return;
  // The effect is not kept, so a later upgrade will not destroy it.
  ShowOperateResult(display->Advance(_nowModule), false, "AdvanceSucc");
  RedrawList();
}

// Shared end of upgrading and advancing. The operation has already been carried out when this
// runs, so the total and costs read here are those of the new state.
void MagazineDialog::ShowOperateResult(OperateState result, bool keepEffect, const char* successTip) {
  DisplayPlane* display = displayPlane.Get();
  switch (result) {
    case OperateState::CanDo:
      CreateEffect(keepEffect);
      Tip(successTip);
      if (display) display->OnlySetDetail(_nowModule, false);
      SetTotalCombat();
      // Last, to show the new level and to replace _nowNeedItem with the cost of the next
      // operation.
      SetButtonsAndTexts();
      break;
    case OperateState::ItemNotEnough:
      // The item comes from the last SetButtonsAndTexts, so that must have run for the piece now
      // previewed.
      if (_nowNeedItem) ItemNotEnough::Show(*_nowNeedItem);
      break;
    case OperateState::CoinNotEnough: Tip("NoEnoughCoin"); break;
    case OperateState::RubyNotEnough: Tip("NoEnoughDiamonds"); break;
    default: break;
  }
}

void MagazineDialog::BackClick() {
  GuideService* guide = Services::Guide();
  // Tested before anything is hidden or closed and kept in a local, since the answer is needed
  // again at the end.
  const bool goExplore = guide && GuideService::IsStep(GuideStep::GoExplore);
  // The wait of -1 hides the overlay without going on; the next step is started below, once the
  // page has been told to close.
  if (goExplore) guide->HideGuide(GuideStep::GoExplore, -1.0f);
  if (ModMenu* menu = ModMenu::Ins()) {
    // The page's own group, wherever it lies; the top one when it cannot be found.
    if (const VelUI::UIGroup* group = menu->GroupOf(gameObject())) {
      menu->Close(group, true);
    } else {
      menu->Back(true);
    }
  }
  // Uses locals alone, so it does not depend on the page surviving its own closing.
  if (goExplore) guide->NextGuide(0.2f);
}

void MagazineDialog::ZanWeiKaiF() { Tip("MAGAZINEITEM_ZANWEIKAIF"); }

// ---------------------------------------------------------------- MagazineScroller

void MagazineScroller::Awake() {
  Scrovel::SimpleScroller::Awake();
  _snapper8 = GetComponent<engine::ScrollSnapper>();
}

// Records where a scroll ordered by code came to rest. OnEndDrag compares with this index, so
// without it the next drag would be measured against an outdated position.
void MagazineScroller::SetLastIndex() {
  engine::Ref<MagazineScroller> self(this);
  Timer::NextFrame(this, [self] {
    MagazineScroller* me = self.Get();
    if (!me) return;
    if (engine::ScrollSnapper* snap = me->_snapper8.Get()) me->_lastIndex = snap->NowIndex();
  });
}

void MagazineScroller::OnEndDrag(engine::ui::PointerEventData& data) {
  Scrovel::SimpleScroller::OnEndDrag(data);
  engine::Ref<MagazineScroller> self(this);
  Timer::NextFrame(this, [self] {
    MagazineScroller* me = self.Get();
    engine::ScrollSnapper* snap = me ? me->_snapper8.Get() : nullptr;
    if (!snap) return;
    const int i = snap->NowIndex();
    // A drag that snaps back to the same cell changes nothing and does not trigger the event.
    if (i == me->_lastIndex) return;
    me->_lastIndex = i;
    const std::shared_ptr<Scrovel::DataList>& rows = me->Data();
    // The snapper's index is checked against the rows before it is used, as the list may be empty
    // or not yet set.
    if (!rows || i < 0 || static_cast<std::size_t>(i) >= rows->size()) return;
    // The pointer form of any_cast returns null on a different type instead of throwing.
    const int* id = std::any_cast<int>(&(*rows)[static_cast<std::size_t>(i)]);
    MagazineDialog* page = MagazineDialog::Ins();
    if (!id || !page) return;
    page->SwitchItem(*id);
    // Triggered after the switch, so listeners find the new preview in place. Cell taps call
    // SwitchItem directly and do not trigger it here.
    Game::EventManager::MagazineItemChange.Trigger();
  });
}

// ---------------------------------------------------------------- cells

void MagazineCell::UpdateCell(Scrovel::SimpleViewHolder& holder, const std::any& data) {
  (void)holder;
  const int* id = std::any_cast<int>(&data);
  if (!id) return;
  // Kept for OnClick, which has no other way to know what the cell shows.
  _id = *id;
  engine::ui::Image* picture = image.Get();
  // Taken once, before the first greying; a later read could return the grey material as the
  // original. The separate flag is needed because null is a valid answer: the picture had no
  // material of its own.
  if (picture && !_materialTaken) {
    _originMaterial = picture->hasCustomMaterial() ? picture->material() : nullptr;
    _materialTaken = true;
  }
  const ModuleType kind = Kind();
  const Piece piece = PieceOf(kind, _id);
  SetActive(useObj, _id == UsingId(kind));
  const MagazineDialog* page = MagazineDialog::Ins();
  // Marks the previewed piece, while the line above marks the one in use; both show when they are
  // the same.
  SetActive(current, page && _id == page->DisplayId());
  if (picture) {
    if (auto sprite = ScreenSeams::PlaneSprite(_id)) {
      picture->SetSprite(std::move(sprite));
      picture->SetNativeSize();
    }
    // A piece without a record counts as locked and is greyed as well.
    VelPlugin::UI::UGUIGrey::SetGreyMaterail(picture, !piece.unlocked, _originMaterial);
  }
  const int grade = piece.row ? piece.row->Quality : 0;
  // The hook is tested before it is called; if it is unset or returns no sprite, the frame stays
  // as it is.
  if (engine::ui::Image* frame = quality.Get())
    if (ScreenSeams::QualityFrame)
      if (auto sprite = ScreenSeams::QualityFrame(grade)) frame->SetSprite(std::move(sprite));
  SetStars(grade);
}

void MagazineCell::SetStars(int num) {
  // A grade of 3 lights stars 0, 1 and 2; a grade of 0 turns all of them off, which matters when a
  // cell is filled again with another id.
  for (std::size_t i = 0; i < stars.size(); ++i) SetActive(stars[i], static_cast<int>(i) < num);
}

void MagazineCell::OnPointerClick(engine::ui::PointerEventData& data) {
  // A drag that ends over the cell is not a tap.
  if (data.dragging) return;
  OnClick();
}

void MagazineCell::OnClick() {
  MagazineDialog* page = MagazineDialog::Ins();
  // An id of 0 means the cell has not been filled yet.
  if (!page || _id == 0) return;
  page->ScrollTo(_id, MagazineDialog::kCellScrollTime);
  page->SwitchItem(_id);
}

// ---------------------------------------------------------------- MagazineTween

void MagazineTween::OnEnable() {
  engine::Transform* t = transform();
  // The rest rotation is read on the first enable alone, as later reads could catch the object
  // tilted partway through a swing.
  if (!restKnown_) {
    rest_ = t->localRotation();
    restKnown_ = true;
  }
  swing_.Kill();
  t->SetLocalRotation(engine::Quaternion::Euler(75.0f, 0.0f, 0.0f));
  // Swings from the 75 degree tilt to rest in half a second; OutBack goes slightly past the target
  // and settles back.
  swing_ = engine::tweens::LocalRotate(t, rest_.EulerAngles(), 0.5f).SetEase(engine::Ease::OutBack);
  engine::Transform* m = mask.Get();
  if (!m) return;
  // Must come before the position is read: killing the old sweep puts the mask back at its origin,
  // and otherwise each enable could start from wherever the last sweep had got to.
  KillSweep();
  _originVe = m->localPosition();
  engine::Ref<engine::Transform> maskRef(m);
  const engine::Vector3 origin = _originVe;
  // Loops without end, so it stops by being killed, and the callback then restores the position.
  // The mask is held by Ref because it may be gone by that time.
  _tw = engine::tweens::LocalMoveY(m, 1000.0f, 3.0f).SetEase(engine::Ease::Linear).SetLoops(-1).OnKill([maskRef, origin] {
    if (engine::Transform* live = maskRef.Get()) live->SetLocalPosition(origin);
  });
}

void MagazineTween::KillSweep() { _tw.Kill(); }

void MagazineTween::OnDisable() {
  swing_.Kill();
  // A killed swing stops where it is, so the rest rotation is set by hand.
  if (restKnown_) transform()->SetLocalRotation(rest_);
  KillSweep();
}

// Ends both tweens so that neither goes on driving a destroyed transform; the rotation is no
// longer worth restoring.
void MagazineTween::OnDestroy() {
  swing_.Kill();
  KillSweep();
}

// ---------------------------------------------------------------- PlaneChooseScroller

void PlaneChooseScroller::Start() {
  Scrovel::SimpleScroller::Start();
  // A snapper assigned beforehand is kept; otherwise the one on the same object is used.
  if (!snapper8.Get()) snapper8 = GetComponent<engine::ScrollSnapper>();
  StopRoutine("WaitSetNowIndex");
  StartRoutine("WaitSetNowIndex", WaitSetNowIndex());
}

void PlaneChooseScroller::OnEndDrag(engine::ui::PointerEventData& data) {
  Scrovel::SimpleScroller::OnEndDrag(data);
  // Stopping by name first leaves one wait pending, so a second drag within 0.4 seconds starts the
  // wait over.
  StopRoutine("WaitSetNowIndex");
  StartRoutine("WaitSetNowIndex", WaitSetNowIndex());
}

// Gives the list 0.4 seconds to settle before its index is read. The label shows for any index
// above 0 and is hidden for the first entry or when there is no snapper.
engine::Routine PlaneChooseScroller::WaitSetNowIndex() {
  co_await engine::Wait::Seconds(0.4);
  const engine::ScrollSnapper* snap = snapper8.Get();
  if (engine::ui::Text* label = desLabel.Get()) label->gameObject()->SetActive(snap && snap->NowIndex() > 0);
}

}  // namespace UI
