#pragma once
// The dialogs about items, each over the backdrop "UI/AlphaBG" on the main stack:
//   GetItemDialog      "UI/GetItemDialog": the common reward popup. It shows the rewards in rows
//                      and grants every one of them the moment it opens, whatever the player
//                      does next; callers never grant what they pass to it.
//   ItemDetail         "UI/ItemDetail": an item's picture, name, text, held count and the levels
//                      that drop it (ItemDropLevel rows; a tap on an unlocked one asks for the
//                      level map at that level)
//   SimpleItemDetail   "UI/SimpleItemDetail": the same without the levels (coins, diamonds,
//                      modules)
//   ItemNotEnough      "UI/ItemNotEnoughDialog": a missing item, with the way to merge it from
//                      its recipe and the way to where it drops
//   ItemTip            "UI/ItemTip": a floating tooltip under the scene object "UpCanvas"
//
// Every Show also registers the dialogs' templates, so a caller needs nothing else.

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/math/color.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/effects.hpp"
#include "engine/ui/text.hpp"
#include "game/data/item.hpp"
#include "game/data/level_tables.hpp"
#include "game/data/package_service.hpp"
#include "framework/util/singleton.hpp"
#include "ui/screens/items/item_widgets.hpp"
#include "ui/toolkit/list/simple_scroller.hpp"
#include "ui/toolkit/stack/single_ui_behaviour.hpp"

namespace UI {

// Registers the templates of the item dialogs and of the drop-level row. Safe to call again.
void RegisterItemTemplates();
// The gallery's entries of the item dialogs.
void RegisterItemGalleryEntries();

class GetItemDialog : public VelUI::UIBehaviour {
 public:
  static constexpr const char* kTemplate = "UI/GetItemDialog";
  // Rewards per row.
  static constexpr int kPerRow = 5;

  // Opens the popup with the rewards and grants them. Without a main stack nothing opens but
  // the rewards are still granted (with a warning), so nothing a caller has paid for is lost.
  static void Show(const std::vector<GeneralItem>& items);
  static void Show(const GeneralItem& item) { Show(std::vector<GeneralItem>{item}); }
  // Grants one reward: an item adds its amount to the profile; a module is unlocked without a
  // price (a module already unlocked stays as it is).
  static void ChangItem(const GeneralItem& item);

  void InvokeShowArgs(const VelUI::UIArgs& args) override { CallShowArgs(this, &GetItemDialog::OnUIShowArgs, args); }
  void OnUIShowArgs(const std::vector<GeneralItem>& items);
  void OnOkClick();

  engine::Ref<TreasureItem> templateItem;  // the template slot, hidden once the rewards show
  engine::Ref<engine::GameObject> grid;
  // The slots made for the rewards, in order.
  std::vector<engine::Ref<TreasureItem>> shown;
};

class ItemDetail : public VelUI::UIBehaviour {
 public:
  static constexpr const char* kTemplate = "UI/ItemDetail";
  static void Show(const GeneralItem& item);

  void InvokeShowArgs(const VelUI::UIArgs& args) override { CallShowArgs(this, &ItemDetail::OnUIShowArgs, args); }
  void OnUIShowArgs(const GeneralItem& data);

  engine::Ref<TreasureItem> item;
  engine::Ref<engine::ui::Text> nameText, detailText, amountText;
  engine::Ref<Scrovel::SimpleScroller> scroller;
  engine::Ref<engine::GameObject> noDropText;
};

class SimpleItemDetail : public VelUI::UIBehaviour {
 public:
  static constexpr const char* kTemplate = "UI/SimpleItemDetail";
  static void Show(const GeneralItem& item);

  void InvokeShowArgs(const VelUI::UIArgs& args) override {
    CallShowArgs(this, &SimpleItemDetail::OnUIShowArgs, args);
  }
  void OnUIShowArgs(const GeneralItem& data);

  engine::Ref<TreasureItem> item;
  engine::Ref<engine::ui::Text> nameText, detailText, amountText;
};

// One row of the drop levels: the level, its recommended combat, and the go button when the
// level is unlocked or the lock when it is not.
class ItemDropLevel : public Scrovel::SimpleCellView {
 public:
  static constexpr const char* kTemplate = "UI/ItemDropLevel";

  void UpdateCell(Scrovel::SimpleViewHolder& holder, const std::any& data) override;
  void OnClick();

  engine::Ref<engine::ui::Text> levelText, combatText;
  engine::Ref<engine::GameObject> goBtn, lockedObj;
  int level() const { return _level; }

 private:
  int _level = 0;
};

class ItemNotEnough : public VelUI::UIBehaviour {
 public:
  static constexpr const char* kTemplate = "UI/ItemNotEnoughDialog";
  static void Show(const Item& item);

  void InvokeShowArgs(const VelUI::UIArgs& args) override { CallShowArgs(this, &ItemNotEnough::OnUIShowArgs, args); }
  void OnUIShowArgs(const Item& data);
  // Opens the merge of the missing item from its recipe; without one, the tip.
  void MergeClick();
  // Opens the item's detail, which lists where it drops.
  void GoClick();

  engine::Ref<ItemIcon> item;
  // The missing item's row of "ItemData"; none when the table has no row for it.
  std::optional<ItemData> _item;
  ItemType type() const { return type_; }

 private:
  ItemType type_ = ItemType::None;
};

class ItemTip : public Singleton<ItemTip> {
 public:
  static constexpr const char* kTemplate = "UI/ItemTip";
  static constexpr float kDropTime = 0.15f;
  static constexpr float kMaxX = 300.0f;

  // Shows the tooltip of an item above the icon at `iconPos` (world position), making the
  // tooltip under "UpCanvas" the first time. Nothing without an "UpCanvas".
  static void Show(int itemId, engine::Vector3 iconPos);
  // Hides the live tooltip, if any.
  static void Close();

  void OnShow(engine::Vector3 iconPos);
  void OnHide();

  engine::Ref<engine::ui::Text> title, content;
  std::vector<engine::Color> qualityColors;
  static const GeneralItem* CurrentItem() { return _item ? &*_item : nullptr; }

 private:
  inline static std::optional<GeneralItem> _item;
  engine::Ref<engine::ui::Outline> _outline;
  bool outlineTaken_ = false;
  engine::Tween _tw;
};

}  // namespace UI
