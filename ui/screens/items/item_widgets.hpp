#pragma once
// The widgets that draw one item, and the small components around them:
//   ItemIcon        icon, quality frame, chip mark, amount and name of an Item; chips at half size
//   AmountItemIcon  an ItemIcon whose amount reads held/needed, green when enough, red when not
//   ItemBtn         the icon and held/needed of a cost on a button
//   TreasureItem    the slot of reward lists and the treasure board (chips and modules at 0.6),
//                   with a light that flashes when it is revealed
//   ItemOpenMask    a weekday gate: on a day not among openDays the mask shows and the button
//                   under it cannot be pressed
//   ShowItemInfo    a tap on an item icon opens that item's detail (icons are named by their id)
//   GetCoinOrRuby   the free coins / free diamonds button paid by a rewarded video
//
// ItemWidgets builds each widget with the screen kit, so every screen that shows items (rewards,
// costs, the bag, the treasure board) draws them the same way.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/math/vector.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_event.hpp"
#include "game/data/item.hpp"
#include "ui/screens/kit/kit.hpp"

namespace UI {

class ItemIcon : public engine::Behaviour {
 public:
  engine::Vector3 chipScale{0.5f, 0.5f, 1.0f};
  engine::Ref<engine::ui::Image> itemIcon;
  engine::Ref<engine::ui::Image> bg;  // optional
  engine::Ref<engine::ui::Text> amount;  // optional
  engine::Ref<engine::ui::Text> nameText;  // optional
  engine::Ref<engine::GameObject> chipMark;
  // The frame shown while the item's grade has no frame of its own.
  std::shared_ptr<engine::Sprite> defaultFrame;

  void SetItem(const Item& item);
  virtual void SetAmount(const Item& item);
};

class AmountItemIcon : public ItemIcon {
 public:
  void SetAmount(const Item& item) override;
};

class ItemBtn : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Image> icon;
  engine::Ref<engine::ui::Text> amountText;

  void SetBtn(const Item& item);
};

class TreasureItem : public engine::Behaviour {
 public:
  engine::Vector3 chipScale{0.6f, 0.6f, 1.0f};
  engine::Ref<engine::ui::Image> quality;
  engine::Ref<engine::ui::Image> icon;
  engine::Ref<engine::ui::Text> amountText;  // optional
  engine::Ref<engine::ui::Text> nameText;  // optional
  engine::Ref<engine::GameObject> lightObj;
  engine::Ref<engine::GameObject> chipObj;
  std::shared_ptr<engine::Sprite> defaultFrame;

  void SetItem(const GeneralItem& data);
  // Shows the light for 0.8 s of real time when `last`, else 0.15 s, then runs finishCb.
  void ShowLight(bool last, std::function<void()> finishCb = nullptr);
  static constexpr float kLastLight = 0.8f;
  static constexpr float kLight = 0.15f;
};

// Days are numbered as the week's days from Sunday 0 to Saturday 6, in the local calendar.
class ItemOpenMask : public engine::Behaviour {
 public:
  std::vector<int> openDays;
  engine::Ref<engine::GameObject> maskObj;
  engine::Ref<engine::GameObject> desLabel135;
  engine::Ref<engine::GameObject> desLabel246;

  // Today's day of the week (TimeUtil's clock, local time).
  static int Today();
  // Shows or hides the mask for today; run when the component comes to life.
  void Apply();

 protected:
  void Awake() override { Apply(); }
};

class ShowItemInfo : public engine::Behaviour, public engine::ui::IPointerClickHandler {
 public:
  // The detail of an item id: the full detail for items other than coins and diamonds, the
  // short one for coins, diamonds and modules.
  static void ShowItemDetail(int itemID);
  // Opens the detail of the object under the pointer when its name is an item id.
  void OnPointerClick(engine::ui::PointerEventData& data) override;
  // The same for an object's name; false (nothing opens) when it is not a whole number.
  static bool OpenByName(std::string_view name);
};

class GetCoinOrRuby : public engine::Behaviour {
 public:
  bool isCoin = true;
  engine::Ref<engine::GameObject> coin;
  engine::Ref<engine::GameObject> ruby;

  void OnClick();

 protected:
  void Awake() override;
};

// Widget builders. `parent` holds the widget; `size` is its square side in canvas units.
struct ItemWidgets {
  // "Bg" frame, "<id>" icon (renamed by SetItem), "ChipMark", "Amount" and, with `withName`,
  // "Name" below. With `amountIcon` the widget is an AmountItemIcon. With `clickable` a tap on
  // the icon opens its detail (ShowItemInfo).
  static ItemIcon* BuildItemIcon(Kit& kit, engine::GameObject* parent, std::string name, engine::Vector2 pos,
                                 float size = 120.0f, bool withName = false, bool amountIcon = false,
                                 bool clickable = false);
  // "Quality" frame, "Icon", "Chip", "Light", "Amount" and, with `withName`, "Name".
  static TreasureItem* BuildTreasureItem(Kit& kit, engine::GameObject* parent, std::string name, engine::Vector2 pos,
                                         float size = 120.0f, bool withName = true, bool clickable = true);
  static ItemBtn* BuildItemBtn(Kit& kit, engine::GameObject* parent, std::string name, engine::Vector2 pos);
  // The free coins (isCoin) or free diamonds button.
  static GetCoinOrRuby* BuildGetCoinOrRuby(Kit& kit, engine::GameObject* parent, std::string name,
                                           engine::Vector2 pos, bool isCoin);
};

// The amount as the reward lists show it: coins "x" and the compact form with two decimals
// ("x3.00K"), every other item "x" and the plain amount.
std::string RewardAmountText(const Item& item);

}  // namespace UI
