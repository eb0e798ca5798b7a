/*
 * Shows rewards, item details, shortages and a tooltip, and builds the templates for all of them.
 * Each dialog's Show packs its data into a std::any and passes it to Overlay, which registers the
 * templates when needed and opens the dialog on the main stack; the data then arrives in
 * OnUIShowArgs. GetItemDialog also grants what it shows, so opening it changes the profile.
 * ItemTip stays off the stack: it lives under "UpCanvas" and keeps its current item in _item,
 * which is shared by its static calls.
 */
#include "ui/screens/items/item_dialogs.hpp"

#include <algorithm>
#include <string>

#include "client/host/stat_event.hpp"
#include "engine/core/log.hpp"
#include "engine/core/rect_transform.hpp"
#include "engine/tween/shortcuts.hpp"
#include "engine/ui/rect_mask.hpp"
#include "framework/localization/localized_util.hpp"
#include "game/data/game_config_loader.hpp"
#include "game/data/item_holder.hpp"
#include "game/data/plane_controller.hpp"
#include "game/data/services.hpp"
#include "ui/screens/bag/amount_dialogs.hpp"
#include "ui/screens/explore/explore_dialog.hpp"
#include "ui/screens/menu/mod_menu.hpp"
#include "ui/screens/tips/common_tip.hpp"
#include "ui/screens/tips/widgets.hpp"

namespace UI {

using VelPlugin::Localization::LocalizedUtil;

namespace {

// kCell and kRow are the distances between slot centres, across and down, and kSlot is the slot's
// size. This leaves 28 between neighbours and 70 between rows.
constexpr float kCell = 128.0f;
constexpr float kRow = 170.0f;
constexpr float kSlot = 100.0f;

// A false result means that nothing was opened and the arguments were not used. GetItemDialog
// relies on this to grant its rewards in another way. Registering first makes sure the template
// exists before the stack is asked for it.
bool Overlay(const char* templatePath, VelUI::UIArgs args) {
  RegisterItemTemplates();
  ModMenu* menu = ModMenu::Ins();
  if (!menu) {
    engine::Log::Warning(std::string(templatePath) + ": no screen stack to open it on");
    return false;
  }
  menu->Overlay({"UI/AlphaBG", templatePath}, std::move(args));
  return true;
}

void CloseTop() {
  if (ModMenu* menu = ModMenu::Ins()) menu->Back(true);
}

// A button that closes the top group of the main stack (and answers Escape while on top).
engine::ui::Button* CloseButton(Kit& kit, engine::GameObject* parent, std::string name, engine::Vector2 size,
                                engine::Vector2 pos) {
  engine::ui::Button* button = kit.Button(parent, std::move(name), size, pos);
  button->gameObject()->AddComponent<MenuBackBtn>();
  return button;
}

// Rewards laid out in centred rows of kPerRow.
engine::Vector2 SlotPosition(std::size_t index, std::size_t count) {
  const std::size_t perRow = static_cast<std::size_t>(GetItemDialog::kPerRow);
  // Rounds up, so a partly filled last row counts as a row. The index must be below count. As an
  // example, with 5 per row and 7 rewards there are 2 rows, and the last holds 2. Reward 6 is then
  // in row 1, column 1, at x = (1 - 0.5) * 128 = 64 and y = (0.5 - 1) * 170 = -85.
  const std::size_t rows = (count + perRow - 1) / perRow;
  const std::size_t row = index / perRow;
  // Full rows use perRow and the last one only what remains, so a short last row is centred by
  // itself and not aligned to the left.
  const std::size_t inRow = row + 1 < rows ? perRow : count - row * perRow;
  const std::size_t column = index % perRow;
  const float x = (static_cast<float>(column) - (static_cast<float>(inRow) - 1.0f) / 2.0f) * kCell;
  const float y = ((static_cast<float>(rows) - 1.0f) / 2.0f - static_cast<float>(row)) * kRow;
  return {x, y};
}

void FillDetail(const GeneralItem& data, TreasureItem* item, engine::ui::Text* nameText, engine::ui::Text* detailText,
                engine::ui::Text* amountText) {
  // Each widget is optional, so a template without one of them still fills the rest. The amount
  // line shows NowAmount, the count held, not the amount carried in data.
  if (item) item->SetItem(data);
  if (nameText) nameText->SetText(LocalizedUtil::T("ItemName", data.Name()));
  if (detailText) detailText->SetText(data.Detail());
  if (amountText) amountText->SetText(LocalizedUtil::T("ItemAmount", data.NowAmount()));
}

// The centred root of a template that is not stretched over its parent.
void CentreRoot(engine::GameObject& root, engine::Vector2 size) {
  // With both anchors on the parent's centre, the size delta is the root's own size and position
  // 0, 0 is the middle of the parent.
  engine::RectTransform* rect = engine::RectTransform::Of(&root);
  rect->SetAnchorMin({0.5f, 0.5f});
  rect->SetAnchorMax({0.5f, 0.5f});
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition({0, 0});
}

}  // namespace

// ---- GetItemDialog ----

void GetItemDialog::Show(const std::vector<GeneralItem>& items) {
  // The rewards are granted once on either path: by OnUIShowArgs when the dialog opens, or by the
  // loop below when there is no stack. A caller must not grant them as well.
  if (!Overlay(kTemplate, {std::any(items)})) {
    // Nothing is lost when there is nothing to show it on.
    for (const GeneralItem& item : items) ChangItem(item);
  }
}

void GetItemDialog::ChangItem(const GeneralItem& item) {
  // IsItem decides how the reward is looked up. An item goes by Type and adds its Amount; a module
  // goes by ItemId, and its Amount plays no part.
  if (item.IsItem) {
    if (IItemHolder* holder = IItemHolder::Get()) {
      holder->ChangeItemAmount(item.Type, item.Amount);
    } else {
      engine::Log::Warning("GetItemDialog: no profile to grant item " + std::to_string(item.ItemId));
    }
    return;
  }
  // A module given as a reward is the player's without its coin or diamond price.
  if (PlaneController* loadout = PlaneController::Ins()) {
    loadout->UnlockById(item.ItemId, false);
  } else {
    engine::Log::Warning("GetItemDialog: no loadout to unlock module " + std::to_string(item.ItemId));
  }
}

void GetItemDialog::OnUIShowArgs(const std::vector<GeneralItem>& items) {
  TreasureItem* original = templateItem.Get();
  engine::GameObject* holder = grid.Get();
  Kit kit(*gameObject(), kTemplate);
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Only the display depends on the grid. Without one no slot is built, but the grant below
    // still runs for every reward.
    if (holder) {
      TreasureItem* slot =
          ItemWidgets::BuildTreasureItem(kit, holder, "Item" + std::to_string(i), SlotPosition(i, items.size()), kSlot);
      slot->SetItem(items[i]);
      shown.emplace_back(slot);
    }
    ChangItem(items[i]);
  }
  // The slots are built from scratch, not copied from this one, so it only has to be hidden to
  // keep it from showing among the rewards.
  if (original) original->gameObject()->SetActive(false);
}

void GetItemDialog::OnOkClick() { CloseTop(); }

// ---- ItemDetail / SimpleItemDetail ----

void ItemDetail::Show(const GeneralItem& item) { Overlay(kTemplate, {std::any(item)}); }

void ItemDetail::OnUIShowArgs(const GeneralItem& data) {
  FillDetail(data, item.Get(), nameText.Get(), detailText.Get(), amountText.Get());
  // Each entry must hold exactly a std::shared_ptr<LevelEnemyData>, since UpdateCell casts to that
  // type and std::any does not convert. Without tables the list stays empty.
  auto rows = std::make_shared<Scrovel::DataList>();
  if (const ::GameConfigLoader* tables = Services::GameConfigLoader())
    for (const auto& level : tables->GetDropLevelInfos(data.ItemId)) rows->emplace_back(level);
  // The note is set both ways, and the scroller below gets even an empty list, so nothing from an
  // earlier item remains.
  if (engine::GameObject* none = noDropText.Get()) none->SetActive(rows->empty());
  if (Scrovel::SimpleScroller* list = scroller.Get()) list->SetDatas(rows);
}

void SimpleItemDetail::Show(const GeneralItem& item) { Overlay(kTemplate, {std::any(item)}); }

void SimpleItemDetail::OnUIShowArgs(const GeneralItem& data) {
  FillDetail(data, item.Get(), nameText.Get(), detailText.Get(), amountText.Get());
}

// ---- ItemDropLevel ----

void ItemDropLevel::UpdateCell(Scrovel::SimpleViewHolder& holder, const std::any& data) {
  (void)holder;
  // The pointer form of any_cast gives null on a wrong type where the other form would throw. Such
  // data, or an empty pointer, leaves the cell as it was.
  const auto* row = std::any_cast<std::shared_ptr<LevelEnemyData>>(&data);
  if (!row || !*row) return;
  const LevelEnemyData& level = **row;
  _level = level.Level;
  if (engine::ui::Text* text = levelText.Get()) text->SetText(LocalizedUtil::T("Round", level.Level));
  if (engine::ui::Text* text = combatText.Get()) text->SetText(LocalizedUtil::T("DropLevel_Combat", level.RecCombat));
  // The button and the locked label sit on the same spot of the cell, so exactly one of them may
  // be active.
  const bool unlocked = level.IsUnlock();
  if (engine::GameObject* go = goBtn.Get()) go->SetActive(unlocked);
  if (engine::GameObject* go = lockedObj.Get()) go->SetActive(!unlocked);
}

void ItemDropLevel::OnClick() {
  // The level is copied first because closing the dialog can take this cell with it, after which
  // _level must not be read. CloseTop acts on whatever is on top, so it also has to come before
  // the next dialog opens.
  const int level = _level;
  CloseTop();
  ExploreDialog::Show(level);
}

// ---- ItemNotEnough ----

void ItemNotEnough::Show(const Item& item) { Overlay(kTemplate, {std::any(item)}); }

void ItemNotEnough::OnUIShowArgs(const Item& data) {
  type_ = data.Type;
  // Cleared first, so that an item without a row in the bag does not keep the row of an earlier
  // one. The row is then copied, so the dialog does not depend on the bag's own storage later.
  _item.reset();
  if (const PackageService* bag = Services::Package())
    if (const ItemData* row = bag->FindItemData(data.Type)) _item = *row;
  if (ItemIcon* icon = item.Get()) icon->SetItem(data);
  GameClient::StatEvent::打开窗口.Trigger({{"类型", "物品不足"}});
}

void ItemNotEnough::MergeClick() {
  // Merging needs both a known row and a first ingredient in it. An item without a row ends at the
  // same tip as one that cannot be merged.
  if (_item && _item->MergeItem1) {
    MergeItemDialog::Show(*_item);
  } else {
    CommonTip::Show(LocalizedUtil::T("ITEMNOTENOUGH_MERGECLICK"));
  }
}

// Falls back to the type the dialog was opened with when no row was found, so the button works in
// both cases.
void ItemNotEnough::GoClick() { ShowItemInfo::ShowItemDetail(static_cast<int>(_item ? _item->ItemType : type_)); }

// ---- ItemTip ----

void ItemTip::Show(int itemId, engine::Vector3 iconPos) {
  RegisterItemTemplates();
  // One tooltip serves all items. It is created only when there is none yet, and OnHide merely
  // deactivates it, so it can be shown again.
  ItemTip* tip = Ins();
  if (!tip) {
    engine::GameObject* canvas = engine::GameObject::Find("UpCanvas");
    if (!canvas) {
      engine::Log::Warning("ItemTip: no UpCanvas to show the tooltip on");
      return;
    }
    engine::GameObject* go = engine::Instantiate(kTemplate, canvas->transform());
    if (!go) return;
    go->transform()->SetLocalScale({1, 1, 1});
    tip = go->GetComponent<ItemTip>();
    if (!tip) return;
  }
  tip->transform()->SetAsLastSibling();
  // The item is built again only for a different id. Its amount is 0 because the tooltip shows
  // just name, detail and quality. This has to come before OnShow, which returns at once without
  // an item.
  if (!_item || _item->ItemId != itemId) _item.emplace(itemId, 0);
  tip->OnShow(iconPos);
}

void ItemTip::Close() {
  if (ItemTip* tip = Ins()) tip->OnHide();
}

void ItemTip::OnShow(engine::Vector3 iconPos) {
  if (!_item) return;
  const GeneralItem& shownItem = *_item;
  if (!outlineTaken_) {
    // Set before the lookup and whatever its result, so a title without an outline is not searched
    // again on every show.
    outlineTaken_ = true;
    if (engine::ui::Text* text = title.Get()) _outline = text->GetComponent<engine::ui::Outline>();
  }
  // The outline starts at quality 2, the first entry of the template's qualityColors that is not
  // white.
  if (engine::ui::Outline* outline = _outline.Get()) outline->SetEnabled(shownItem.Quality > 1);
  gameObject()->SetActive(true);
  if (engine::ui::Text* text = title.Get()) {
    text->SetText(shownItem.Name());
    // The sign is tested before the cast, as a negative value would turn into a huge index. The
    // template fills six colours, so 0 to 5 are valid and anything else keeps the title's present
    // colour.
    if (shownItem.Quality >= 0 && static_cast<std::size_t>(shownItem.Quality) < qualityColors.size())
      text->SetColor(qualityColors[static_cast<std::size_t>(shownItem.Quality)]);
  }
  if (engine::ui::Text* text = content.Get()) text->SetText(shownItem.Detail());
  // A tween left from the last show would go on moving the tip and fight the new position, so it
  // is ended before the position is set.
  _tw.Kill();
  engine::Transform* t = transform();
  t->SetPosition(iconPos + engine::Vector3{0, 1.2f, 0});
  // The position is set in world space, 1.2 above the icon, then read back in local space, where x
  // is limited to kMaxX on either side. Only x is limited; y stays as the icon gives it.
  engine::Vector3 local = t->localPosition();
  local.x = std::clamp(local.x, -kMaxX, kMaxX);
  t->SetLocalPosition(local);
  // The tip ends at the height just computed and starts 150 below it: with local.y 300 it moves
  // from 150 to 300 during kDropTime, slowing towards the end.
  _tw = engine::tweens::LocalMoveY(t, local.y, kDropTime).From(local.y - 150.0f).SetEase(engine::Ease::OutCubic);
}

void ItemTip::OnHide() { gameObject()->SetActive(false); }

// ---- Templates ----

void RegisterItemTemplates() {
  // One template stands for the whole set, as all of them are registered in the same call. This
  // makes the function cheap to call before every show. A new item template belongs below this
  // check, or a second call would register it again.
  if (engine::Templates::Contains(GetItemDialog::kTemplate)) return;

  engine::Templates::Register(GetItemDialog::kTemplate, [](engine::GameObject& root) {
    Kit kit(root, GetItemDialog::kTemplate);
    auto* dialog = root.AddComponent<GetItemDialog>();
    kit.Panel(&root, "Panel", {680, 700}, {0, 0});
    kit.Label(&root, "Title", {560, 80}, {0, 270}, 48);
    engine::GameObject* grid = kit.Node(&root, "Grid", {660, 420}, {0, 10});
    dialog->grid = grid;
    dialog->templateItem = ItemWidgets::BuildTreasureItem(kit, grid, "Template", {0, 0}, kSlot);
    engine::ui::Button* ok = CloseButton(kit, &root, "OkBtn", {260, 90}, {0, -280});
    (void)ok;
  });

  engine::Templates::Register(ItemDropLevel::kTemplate, [](engine::GameObject& root) {
    Kit kit(root, ItemDropLevel::kTemplate);
    CentreRoot(root, {520, 100});
    auto* cell = root.AddComponent<ItemDropLevel>();
    kit.Panel(&root, "Bg", {520, 92});
    cell->levelText = kit.Value(&root, "Level", {200, 40}, {-140, 18}, 30, engine::ui::TextAnchor::MiddleLeft);
    cell->combatText = kit.Value(&root, "Combat", {300, 36}, {-90, -22}, 24, engine::ui::TextAnchor::MiddleLeft);
    engine::ui::Button* go = kit.Button(&root, "GoBtn", {150, 70}, {170, 0});
    engine::Ref<ItemDropLevel> self(cell);
    go->onClick().AddListener([self] {
      if (ItemDropLevel* me = self.Get()) me->OnClick();
    });
    // UpdateCell switches this object and lockedObj by the level's state, so both references must
    // be set here for the cell to show one of the two.
    cell->goBtn = go->gameObject();
    engine::ui::Text* locked = kit.Value(&root, "Locked", {150, 70}, {170, 0}, 28);
    locked->SetText(LocalizedUtil::T("DropLevel_Locked"));
    locked->SetColor({0.7f, 0.7f, 0.7f, 1.0f});
    cell->lockedObj = locked->gameObject();
  });

  // Builds the part that both detail dialogs share and hands the widgets back through references
  // to the caller's pointers. Positions follow from the height: 1000 puts the title at y = 440 and
  // the item at 300, while 600 puts them at 240 and 100.
  const auto detailBody = [](Kit& kit, engine::GameObject& root, float height, TreasureItem*& item,
                             engine::ui::Text*& name, engine::ui::Text*& detail, engine::ui::Text*& amount) {
    engine::GameObject* panel = kit.Panel(&root, "Panel", {620, height})->gameObject();
    kit.Label(&root, "Title", {380, 70}, {0, height / 2 - 60}, 44);
    const float top = height / 2 - 200;
    item = ItemWidgets::BuildTreasureItem(kit, panel, "Item", {-190, top}, 140, false, false);
    // The detail shows the held count in its own line.
    item->amountText->gameObject()->SetActive(false);
    // With the reference emptied as well, code that goes through amountText finds null instead of
    // the hidden label.
    item->amountText.Reset();
    name = kit.Value(panel, "Name", {340, 50}, {90, top + 40}, 32, engine::ui::TextAnchor::MiddleLeft);
    amount = kit.Value(panel, "Amount", {340, 44}, {90, top - 10}, 28, engine::ui::TextAnchor::MiddleLeft);
    detail = kit.Value(panel, "Detail", {540, 120}, {0, top - 140}, 26, engine::ui::TextAnchor::UpperLeft);
    kit.BackButton(panel);
    return panel;
  };

  // detailBody is captured by value because the builder is kept by the template registry and can
  // run after this function has returned. A reference to the local would then dangle.
  engine::Templates::Register(ItemDetail::kTemplate, [detailBody](engine::GameObject& root) {
    Kit kit(root, ItemDetail::kTemplate);
    auto* dialog = root.AddComponent<ItemDetail>();
    TreasureItem* item = nullptr;
    engine::ui::Text *name = nullptr, *detail = nullptr, *amount = nullptr;
    engine::GameObject* panel = detailBody(kit, root, 1000, item, name, detail, amount);
    dialog->item = item;
    dialog->nameText = name;
    dialog->detailText = detail;
    dialog->amountText = amount;
    kit.Value(panel, "DropTitle", {540, 50}, {0, -40}, 30)->SetText(LocalizedUtil::T("DropLevels"));
    // The list is 400 high around y = -280, so it spans -80 to -480 and fits the panel of height
    // 1000, whose lower edge is at -500. The mask cuts off rows that scroll past this area.
    engine::GameObject* list = kit.Node(panel, "Scroller", {540, 400}, {0, -280});
    list->AddComponent<engine::ui::RectMask2D>();
    auto* scroller = list->AddComponent<Scrovel::SimpleScroller>();
    // The scroller gets its cells by template path, so ItemDropLevel must stay registered along
    // with this dialog. Its cells are 520 wide, inside the list's 540.
    scroller->parameters().cellTemplatePath = ItemDropLevel::kTemplate;
    scroller->parameters().spacing = {0, 8};
    dialog->scroller = scroller;
    engine::ui::Text* none = kit.Value(panel, "NoDrop", {540, 50}, {0, -160}, 26);
    none->SetText("-");
    none->gameObject()->SetActive(false);
    dialog->noDropText = none->gameObject();
  });

  engine::Templates::Register(SimpleItemDetail::kTemplate, [detailBody](engine::GameObject& root) {
    Kit kit(root, SimpleItemDetail::kTemplate);
    auto* dialog = root.AddComponent<SimpleItemDetail>();
    TreasureItem* item = nullptr;
    engine::ui::Text *name = nullptr, *detail = nullptr, *amount = nullptr;
    detailBody(kit, root, 600, item, name, detail, amount);
    dialog->item = item;
    dialog->nameText = name;
    dialog->detailText = detail;
    dialog->amountText = amount;
  });

  engine::Templates::Register(ItemNotEnough::kTemplate, [](engine::GameObject& root) {
    Kit kit(root, ItemNotEnough::kTemplate);
    auto* dialog = root.AddComponent<ItemNotEnough>();
    engine::GameObject* panel = kit.Panel(&root, "Panel", {620, 640})->gameObject();
    kit.Label(&root, "Title", {380, 70}, {0, 250}, 40);
    dialog->item = ItemWidgets::BuildItemIcon(kit, &root, "Item", {0, 100}, 140, true, true);
    kit.Label(&root, "Tip", {540, 60}, {0, -50}, 28);
    engine::Ref<ItemNotEnough> self(dialog);
    kit.Button(&root, "MergeBtn", {220, 90}, {-130, -200}, false)->onClick().AddListener([self] {
      if (ItemNotEnough* me = self.Get()) me->MergeClick();
    });
    kit.Label(&root, "Merge", {200, 80}, {-130, -200}, 34);
    kit.Button(&root, "GoBtn", {220, 90}, {130, -200}, false)->onClick().AddListener([self] {
      if (ItemNotEnough* me = self.Get()) me->GoClick();
    });
    kit.Label(&root, "Go", {200, 80}, {130, -200}, 34);
    kit.BackButton(panel);
  });

  engine::Templates::Register(ItemTip::kTemplate, [](engine::GameObject& root) {
    Kit kit(root, ItemTip::kTemplate);
    CentreRoot(root, {460, 220});
    auto* tip = root.AddComponent<ItemTip>();
    engine::ui::Image* back = kit.Panel(&root, "Bg", {460, 220});
    // The background takes no pointer hits, so it does not block what lies under the tooltip.
    back->SetRaycastTarget(false);
    tip->title = kit.Value(&root, "Title", {420, 50}, {0, 70}, 32);
    // The outline has to sit on the title's own object, because OnShow looks for it there.
    tip->title->gameObject()->AddComponent<engine::ui::Outline>();
    tip->content = kit.Value(&root, "Content", {420, 130}, {0, -30}, 24, engine::ui::TextAnchor::UpperLeft);
    // The index is the item's quality. Qualities 0 and 1 are both white, which matches OnShow
    // leaving the outline off for them.
    tip->qualityColors = {engine::Color::White(),         engine::Color::White(),
                          {0.45f, 0.85f, 0.35f, 1.0f},    {0.35f, 0.6f, 1.0f, 1.0f},
                          {0.75f, 0.4f, 1.0f, 1.0f},      {1.0f, 0.65f, 0.2f, 1.0f}};
  });
}

}  // namespace UI
