/*
 * Runs the bag page: the package service's items become shared PackageEntry objects in a
 * type-erased list, which the scroller hands to recycled PackageItem cells. Selecting a PackageTab
 * calls SwitchTab, which replaces the list, drops the selection and slides the operation bar away.
 * The selection is the static PackageItem::LastSelectInfo, compared by pointer; cells set it on a
 * tap, and the page's sell and merge handlers read it. Whoever clears it must also hide the bar,
 * since a tap brings the bar up only when nothing was selected. Templates have to be registered
 * before the page is put on the stack, which Show takes care of.
 */
#include "ui/screens/bag/package_dialog.hpp"

#include <string>

#include "client/host/stat_event.hpp"
#include "engine/core/log.hpp"
#include "engine/core/rect_transform.hpp"
#include "engine/core/routine.hpp"
#include "engine/tween/shortcuts.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/layout.hpp"
#include "framework/localization/localized_util.hpp"
#include "game/data/common_service.hpp"
#include "game/data/services.hpp"
#include "ui/screens/bag/amount_dialogs.hpp"
#include "ui/screens/hangar/magazine_dialog.hpp"
#include "ui/screens/items/item_dialogs.hpp"
#include "ui/screens/kit/kit.hpp"
#include "ui/screens/menu/mod_menu.hpp"
#include "ui/screens/tips/common_tip.hpp"

namespace UI {

using VelPlugin::Localization::LocalizedUtil;

namespace {

int shows = 0;

// The position here is the tab's index in the bar. kTabNames is read with the same index, so both
// arrays must keep the same order and length.
constexpr PackageType kTabs[] = {PackageType::UpgradeItem, PackageType::MergeItem, PackageType::Chip,
                                 PackageType::Other};
constexpr const char* kTabNames[] = {"UpgradeItem", "MergeItem", "Chip", "Other"};

std::string TypeName(ItemType type) { return std::string(ItemTypeName(type)); }

// The pointer form of any_cast gives null instead of throwing on another type. The list must
// therefore hold exactly PackageEntryPtr; a shared pointer to the base PackageInfo would not be
// recognised.
PackageEntryPtr EntryOf(const std::any& data) {
  const auto* entry = std::any_cast<PackageEntryPtr>(&data);
  return entry ? *entry : nullptr;
}

// The cell showing `entry` now, or none (a recycled cell may show another entry).
PackageItem* CellOf(const PackageEntryPtr& entry) {
  // The entry remembers the last cell that showed it, but that cell may have moved on. The link
  // counts only if the cell's own info still points back to the same entry.
  if (!entry) return nullptr;
  PackageItem* cell = entry->PackageItem.Get();
  return cell && cell->info() == entry ? cell : nullptr;
}

}  // namespace

// ---- PackageDialog ----

void PackageDialog::Show() {
  // Counted before the menu is looked up, so a call that fails to open the page is included.
  ++shows;
  RegisterTemplates();
  ModMenu* menu = ModMenu::Ins();
  if (!menu) {
    engine::Log::Warning("PackageDialog: no screen stack to open the bag on");
    return;
  }
  menu->Cover({kTemplate});
}

int PackageDialog::ShowCount() { return shows; }

void PackageDialog::OnUIShow(const VelUI::UIArgs& args) {
  SingleUiBehaviour<PackageDialog>::OnUIShow(args);
  // Hidden at once, without the slide that HideOperateBtn plays.
  if (engine::GameObject* bar = operateBtn.Get()) bar->SetActive(false);
  CommonService* common = Services::Common();
  if (common && !common->PackageGuide) {
    // The flag is saved before the tip goes up, so a later visit does not show it again.
    common->PackageGuide = true;
    common->Save();
    if (ModMenu* menu = ModMenu::Ins()) menu->Overlay({kGuideTip});
  }
}

// Searches the list of the current tab, so an item held under another tab is not found.
PackageEntryPtr PackageDialog::Find(ItemType type) const {
  for (const std::any& data : *list_)
    if (PackageEntryPtr entry = EntryOf(data); entry && entry->Item().Type == type) return entry;
  return nullptr;
}

void PackageDialog::SwitchTab(PackageType packageType) {
  type_ = packageType;
  // A new list is made instead of emptying the old one, which the scroller may still share.
  // Without a package service it stays empty and the empty tip shows.
  list_ = std::make_shared<Scrovel::DataList>();
  if (const PackageService* bag = Services::Package())
    for (const PackageInfo& info : bag->GetPackageList(packageType))
      list_->emplace_back(std::make_shared<PackageEntry>(info.Item().Type, info.PackageType));
  if (engine::GameObject* tip = emptyTipObj.Get()) tip->SetActive(list_->empty());
  // The old selection belongs to an entry of the previous list. It is cleared before SetDatas so
  // that it is gone when cells are filled and compare themselves with it.
  PackageItem::LastSelectInfo.reset();
  if (Scrovel::SimpleScroller* list = scroller.Get()) list->SetDatas(list_);
  HideOperateBtn();
}

void PackageDialog::ShowOperateBtn(bool showMergeBtn) {
  if (engine::GameObject* merge = mergeBtn.Get()) merge->SetActive(showMergeBtn);
  engine::GameObject* bar = operateBtn.Get();
  if (!bar) return;
  // A hide that is still running would switch the bar off when it completes, so it is stopped
  // before the bar is activated.
  barTween_.Kill();
  bar->SetActive(true);
  // The bar starts 500 units below its place and rises to y 0 in 0.2 seconds.
  barTween_ = engine::tweens::LocalMoveY(bar->transform(), 0.0f, kBarTime).From(kBarOffset);
}

void PackageDialog::HideOperateBtn() {
  engine::GameObject* bar = operateBtn.Get();
  if (!bar) return;
  barTween_.Kill();
  // The tween may outlive the bar, so the callback holds a Ref and checks it instead of keeping
  // the raw pointer.
  engine::Ref<engine::GameObject> ref(bar);
  barTween_ = engine::tweens::LocalMoveY(bar->transform(), kBarOffset, kBarTime).OnComplete([ref] {
    if (engine::GameObject* go = ref.Get()) {
      engine::Vector3 pos = go->transform()->localPosition();
      // Puts the bar back at its resting height while it is being switched off, so the next
      // activation does not inherit the offset of -500.
      pos.y = 0.0f;
      go->transform()->SetLocalPosition(pos);
      go->SetActive(false);
    }
  });
}

void PackageDialog::RefreshScroller(const std::optional<Item>& item) {
  std::optional<Item> pending = item;
  // Walks from the back so that erasing an entry does not shift the ones still to be visited: with
  // three entries the order is 2, 1, 0.
  for (std::size_t i = list_->size(); i-- > 0;) {
    PackageEntryPtr entry = EntryOf((*list_)[i]);
    if (!entry) continue;
    entry->RefreshAmount();
    // The item already has an entry, so none is added below. This comes before the amount check,
    // so it also holds for an entry about to be removed.
    if (pending && pending->Type == entry->Item().Type) pending.reset();
    if (entry->Item().Amount > 0) continue;
    if (PackageItem::LastSelectInfo == entry) {
      // The selected entry is gone: nothing is selected any more.
      PackageItem::LastSelectInfo.reset();
      HideOperateBtn();
    }
    list_->erase(list_->begin() + static_cast<std::ptrdiff_t>(i));
  }
  // Items of another tab are ignored. A new entry goes to the end, whatever its id, and keeps that
  // place until SwitchTab rebuilds the list.
  if (pending && Item::ToPackageType(pending->Type) == type_) {
    auto entry = std::make_shared<PackageEntry>(pending->Type, type_);
    if (entry->Item().Amount > 0) list_->emplace_back(std::move(entry));
  }
  if (engine::GameObject* tip = emptyTipObj.Get()) tip->SetActive(list_->empty());
  if (Scrovel::SimpleScroller* list = scroller.Get()) {
    // A scroller that does not hold this list yet has to be given it. Otherwise the shared list
    // was changed in place, and passing the new count is enough.
    if (list->Data() != list_) {
      list->SetDatas(list_);
    } else {
      list->ResetItems(static_cast<int>(list_->size()));
    }
  }
}

void PackageDialog::SellClick() {
  PackageEntryPtr entry = PackageItem::LastSelectInfo;
  if (!entry) return;
  const PackageService* bag = Services::Package();
  // The sale price comes from the item's data row, so an item without a row gets a tip instead of
  // the dialog.
  if (!bag || !bag->FindItemData(entry->Item().Type)) {
    CommonTip::Show(LocalizedUtil::T("PACKAGEDIALOG_SELLCLICK"));
    return;
  }
  SellItemDialog::Show(entry);
  GameClient::StatEvent::仓库.Trigger({{"点击出售", TypeName(entry->Item().Type)}});
}

void PackageDialog::MergeClick() {
  PackageEntryPtr entry = PackageItem::LastSelectInfo;
  if (!entry) return;
  const int id = entry->Item().ItemId;
  const PackageService* bag = Services::Package();
  // The merge result is the item three ids above the selected one: id 3011 looks up 3014. Ids
  // above 3014 have no result, and 3014 itself is the last one looked up.
  const ItemData* next = id > 3014 || !bag ? nullptr : bag->FindItemData(static_cast<ItemType>(id + 3));
  if (!next || !next->MergeItem1) {
    CommonTip::Show(LocalizedUtil::T("ITEMNOTENOUGH_MERGECLICK"));
    return;
  }
  // The dialog takes the item to be made, not the selected one that goes into it.
  MergeItemDialog::Show(*next);
}

void PackageDialog::ShowMagazine() { MagazineDialog::Show(); }

// ---- PackageItem ----

void PackageItem::UpdateCell(Scrovel::SimpleViewHolder& holder, const std::any& data) {
  (void)holder;
  // Data of the wrong type leaves the cell without an entry; the press and click handlers then do
  // nothing.
  _info = EntryOf(data);
  if (!_info) return;
  _info->SetPackageItem(this);
  if (ItemIcon* icon = itemIcon.Get()) icon->SetItem(_info->Item());
  if (engine::ui::Image* bg = selectBg.Get()) {
    // The cell may still be fading for the entry it showed before. That tween is stopped and the
    // final look set directly, so the highlight follows the new entry without animation.
    engine::Tweens::KillTarget(bg);
    engine::Color c = bg->color();
    c.a = _info == LastSelectInfo ? 1.0f : 0.0f;
    bg->SetColor(c);
    bg->transform()->SetLocalScale({1, 1, 1});
  }
}

void PackageItem::OnPointerDown(engine::ui::PointerEventData& data) {
  (void)data;
  if (!_info) return;
  _pressDownTime = engine::Time::realtimeSinceStartup();
  // Ends the wait of an earlier press, so two waits do not run in one cell.
  StopRoutine(longPress_);
  // The id is passed by value, so the detail shown is that of the pressed item even if the cell is
  // given another entry meanwhile.
  longPress_ = StartRoutine(LongPress(_info->Item().ItemId));
}

engine::Routine PackageItem::LongPress(int itemId) {
  co_await engine::Wait::RealSeconds(LongPressTime);
  ShowItemInfo::ShowItemDetail(itemId);
}

void PackageItem::OnPointerUp(engine::ui::PointerEventData& data) {
  (void)data;
  // A release after 0.3 seconds cancels the wait; after 0.6 seconds the wait has run its course
  // and there is nothing left to cancel.
  if (engine::Time::realtimeSinceStartup() - _pressDownTime < LongPressTime) StopRoutine(longPress_);
}

void PackageItem::OnPointerClick(engine::ui::PointerEventData& data) {
  (void)data;
  OnClick();
}

void PackageItem::OnClick() {
  if (!_info || _info->PackageType == PackageType::Other) return;
  PackageDialog* page = PackageDialog::Ins();
  // With an entry already selected the bar is up and stays as it is. Its merge button still fits,
  // because a selection does not survive a change of tab.
  if (LastSelectInfo) {
    if (PackageItem* cell = CellOf(LastSelectInfo)) cell->UnSelect();
  } else if (page) {
    page->ShowOperateBtn(_info->PackageType == PackageType::UpgradeItem);
  }
  // A second tap on the selected entry clears the selection. Its highlight is already fading,
  // since the step above unselects the old entry's cell before this comparison.
  if (LastSelectInfo == _info) {
    LastSelectInfo.reset();
    if (page) page->HideOperateBtn();
    return;
  }
  LastSelectInfo = _info;
  if (engine::ui::Image* bg = selectBg.Get()) {
    engine::Tweens::KillTarget(bg);
    engine::tweens::Fade(bg, 1.0f, kFadeTime);
    engine::tweens::Scale(bg->transform(), 1.0f, kFadeTime).From(engine::Vector3{0.9f, 0.9f, 1.0f});
  }
}

// Changes the highlight only; LastSelectInfo is left to the caller.
void PackageItem::UnSelect() {
  if (engine::ui::Image* bg = selectBg.Get()) {
    engine::Tweens::KillTarget(bg);
    engine::tweens::Fade(bg, 0.0f, kFadeTime);
  }
}

// ---- PackageTab ----

void PackageTab::SwitchTab(bool show) {
  if (FlowImage* select = selectBg.Get()) select->gameObject()->SetActive(show);
}

void PackageTab::TweenWidth(float width) {
  // Looked up on first use and kept for later tweens.
  if (!_rectTrans) _rectTrans = engine::RectTransform::Of(gameObject());
  engine::RectTransform* rect = _rectTrans.Get();
  if (!rect) return;
  engine::Ref<PackageTab> self(this);
  engine::tweens::SizeDelta(rect, {width, rect->sizeDelta().y}, TweenTime).OnUpdate([self] {
    // The bar is laid out again on each tween step, so the neighbouring tabs move along as this
    // one grows or shrinks.
    if (PackageTab* me = self.Get())
      if (TabButton* bar = me->Tab()) bar->SetLayout();
  });
}

void PackageTab::SelectTween() {
  BaseTabItem::SelectTween();
  // This is where the page's list gets filled: choosing a tab loads its items, not the opening of
  // the page itself.
  if (PackageDialog* page = PackageDialog::Ins()) page->SwitchTab(packageType);
  if (engine::ui::Image* image = bg.Get()) {
    // The normal background grows to 1.3 times its size while fading out, as the selected one
    // fades in over the same 0.2 seconds.
    engine::tweens::Scale(image->transform(), _bgScale, TweenTime);
    engine::tweens::Fade(image, 0.0f, TweenTime);
  }
  if (FlowImage* select = selectBg.Get()) select->DoFade(1.0f, TweenTime, engine::Ease::InQuart);
  TweenWidth(kSelectedWidth);
}

void PackageTab::UnSelectTween() {
  BaseTabItem::UnSelectTween();
  if (engine::ui::Image* image = bg.Get()) engine::tweens::Scale(image->transform(), 1.0f, TweenTime);
  if (FlowImage* select = selectBg.Get()) select->gameObject()->SetActive(false);
  if (engine::ui::Image* image = bg.Get()) engine::tweens::Fade(image, 1.0f, TweenTime);
  if (FlowImage* select = selectBg.Get()) select->DoFade(0.0f, TweenTime, engine::Ease::InQuart);
  TweenWidth(kWidth);
}

// ---- Templates ----

namespace {

void RegisterGuideTip(const char* path) {
  // The builder keeps the bare pointer, so `path` must outlive the registration; both callers pass
  // static constants.
  engine::Templates::Register(path, [path](engine::GameObject& root) {
    Kit kit(root, path);
    auto* dim = root.AddComponent<engine::ui::Image>();
    dim->SetColor({0, 0, 0, 0.5f});
    auto* button = root.AddComponent<engine::ui::Button>();
    button->SetTargetGraphic(dim);
    button->onClick().AddListener([] {
      if (ModMenu* menu = ModMenu::Ins()) menu->Back(true);
    });
    engine::GameObject* tip = kit.Node(&root, "Tip", {600, 200}, {0, -200});
    engine::ui::Image* bg = kit.Panel(tip, "Bg", {600, 200});
    // Lets a tap on the panel through to the dimmed background, whose button closes the tip.
    bg->SetRaycastTarget(false);
    kit.Label(bg->gameObject(), "Text", {560, 160}, {}, 32);
  });
}

}  // namespace

void PackageDialog::RegisterTemplates() {
  RegisterItemTemplates();
  // The page's own template is registered last in this function, so its presence means the rest
  // was done too. RegisterItemTemplates stands before this check and runs on each call.
  if (engine::Templates::Contains(kTemplate)) return;
  RegisterAmountDialogTemplates();
  RegisterGuideTip(kGuideTip);
  RegisterGuideTip(MergeItemDialog::kGuideTip);

  engine::Templates::Register(PackageItem::kTemplate, [](engine::GameObject& root) {
    Kit kit(root, PackageItem::kTemplate);
    engine::RectTransform* rect = engine::RectTransform::Of(&root);
    rect->SetAnchorMin({0.5f, 0.5f});
    rect->SetAnchorMax({0.5f, 0.5f});
    rect->SetSizeDelta({160, 190});
    auto* cell = root.AddComponent<PackageItem>();
    kit.Panel(&root, "Bg", {150, 180});  // takes the cell's presses
    engine::ui::Image* select = kit.Panel(&root, "SelectBg", {156, 186});
    select->SetRaycastTarget(false);
    // Starts fully transparent; UpdateCell and the tap tweens change only the alpha and the scale.
    select->SetColor({1, 1, 1, 0});
    cell->selectBg = select;
    cell->itemIcon = ItemWidgets::BuildItemIcon(kit, &root, "Item", {0, 15}, 120, true);
  });

  engine::Templates::Register(kTemplate, [](engine::GameObject& root) {
    Kit kit(root, kTemplate);
    auto* page = root.AddComponent<PackageDialog>();
    auto* back = root.AddComponent<engine::ui::Image>();
    back->SetSprite(engine::Sprites::Load("UI/Bg/PackageDialog_Bg"));
    kit.Label(&root, "Title", {400, 80}, {0, 560}, 48);
    kit.BackButton(&root);

    engine::GameObject* tabs = kit.Node(&root, "TabBtns", {700, 90}, {0, 450});
    auto* layout = tabs->AddComponent<engine::ui::HorizontalLayoutGroup>();
    layout->SetSpacing(6);
    layout->SetChildAlignment(engine::ui::TextAnchor::MiddleCenter);
    // The layout must leave the children's sizes alone, because PackageTab::TweenWidth animates
    // the width of each tab itself.
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    auto* bar = tabs->AddComponent<TabButton>();
    for (std::size_t i = 0; i < std::size(kTabs); ++i) {
      engine::GameObject* tab = kit.Node(tabs, kTabNames[i], {PackageTab::kWidth, 84});
      auto* item = tab->AddComponent<PackageTab>();
      item->packageType = kTabs[i];
      engine::ui::Image* select = kit.Panel(tab, "SelectBg", {PackageTab::kSelectedWidth - 20, 84});
      select->SetRaycastTarget(false);
      select->SetColor({1, 1, 1, 0});
      item->selectBg = select->gameObject()->AddComponent<FlowImage>();
      engine::ui::Image* bg = kit.Panel(tab, "Bg", {PackageTab::kWidth - 10, 80});
      item->bg = bg;
      kit.Label(bg->gameObject(), "Text", {PackageTab::kWidth - 16, 60}, {}, 28);
      bar->tabItems.emplace_back(item);
    }

    engine::GameObject* list = kit.Node(&root, "Scroller", {680, 760}, {0, -20});
    auto* scroller = list->AddComponent<Scrovel::SimpleScroller>();
    scroller->parameters().cellTemplatePath = PackageItem::kTemplate;
    // Four cells of 160 units take 640 of the list's 680, leaving 40 for gaps and padding.
    scroller->parameters().cellsPerLine = 4;
    scroller->parameters().spacing = {8, 12};
    scroller->parameters().paddingCross = 12;
    page->scroller = scroller;
    engine::ui::Text* empty = kit.Label(&root, "EmptyTip", {600, 80}, {0, 0}, 34);
    empty->gameObject()->SetActive(false);
    page->emptyTipObj = empty->gameObject();

    engine::GameObject* btns = kit.Node(&root, "Btns", {720, 140}, {0, -540});
    // The button handlers share this Ref and do nothing once the page is gone.
    engine::Ref<PackageDialog> self(page);
    kit.Button(btns, "MagazineBtn", {200, 90}, {-240, 0})->onClick().AddListener([self] {
      if (PackageDialog* me = self.Get()) me->ShowMagazine();
    });
    // Merge and sell share this parent, so one tween moves both while the magazine button stays
    // put. Its y is 0 because the slide ends there and hiding resets it to that height.
    engine::GameObject* operate = kit.Node(btns, "OperateBtn", {420, 120}, {110, 0});
    page->operateBtn = operate;
    engine::ui::Button* merge = kit.Button(operate, "MergeBtn", {190, 90}, {-100, 0});
    merge->onClick().AddListener([self] {
      if (PackageDialog* me = self.Get()) me->MergeClick();
    });
    page->mergeBtn = merge->gameObject();
    kit.Button(operate, "SellBtn", {190, 90}, {100, 0})->onClick().AddListener([self] {
      if (PackageDialog* me = self.Get()) me->SellClick();
    });
    operate->SetActive(false);
  });
}

}  // namespace UI
