/*
 * Fills item icons, cost buttons and reward slots from item data, sends taps on them to the detail
 * dialogs, and builds the node trees they draw with. A builder creates the nodes, stores
 * references to them in the widget and returns it without any item; the screen then calls SetItem
 * or SetBtn. SetItem also renames the icon object to the item's id, and a tap finds the item
 * through that name alone, so a freshly built icon opens nothing. The setters look up each
 * reference when they run and skip a part whose reference is null, so one class serves layouts
 * with fewer nodes.
 */
#include "ui/screens/items/item_widgets.hpp"

#include <charconv>
#include <ctime>
#include <string>

#include "client/host/stat_event.hpp"
#include "engine/core/routine.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_data.hpp"
#include "framework/util/time_util.hpp"
#include "game/data/game_data.hpp"
#include "game/data/utils.hpp"
#include "ui/screens/items/item_dialogs.hpp"

namespace UI {

namespace {

constexpr const char* kEnoughColor = "#23D511";

// Puts `sprite` on `image`, at its native size; no sprite: the image draws nothing.
void ShowSprite(engine::ui::Image* image, std::shared_ptr<engine::Sprite> sprite) {
  if (!image) return;
  // Read before the move below, which leaves `sprite` empty.
  const bool has = sprite != nullptr;
  image->SetSprite(std::move(sprite));
  image->SetEnabled(has);
  if (has) image->SetNativeSize();
}

void ShowFrame(engine::ui::Image* frame, const Item& item, const std::shared_ptr<engine::Sprite>& fallback) {
  if (!frame) return;
  std::shared_ptr<engine::Sprite> sprite = item.QualityImg();
  // Assigned on every call, fallback included, so a reused widget doesn't keep the frame of the
  // item it showed before.
  frame->SetSprite(sprite ? sprite : fallback);
  // Only the frames of grades 4 and 5 keep their special material.
  if (item.Quality <= 3) frame->SetMaterial(nullptr);
}

}  // namespace

std::string RewardAmountText(const Item& item) {
  if (item.Type == ItemType::Coin) return _Scripts::Utils::FormatCoinText(item.Amount, 2, "x", 0);
  return "x" + std::to_string(item.Amount);
}

// ---- ItemIcon ----

void ItemIcon::SetItem(const Item& item) {
  engine::ui::Image* icon = itemIcon.Get();
  if (icon) icon->gameObject()->SetName(std::to_string(item.ItemId));
  if (engine::GameObject* mark = chipMark.Get()) mark->SetActive(item.IsChip);
  if (icon) {
    ShowSprite(icon, item.Icon());
    // The scale is written for ordinary items too, because a reused icon may still carry the chip
    // scale. SetNativeSize has already replaced the built size, so shrinking is done by scale and
    // not by size.
    icon->transform()->SetLocalScale(item.IsChip ? chipScale : engine::Vector3{1, 1, 1});
  }
  ShowFrame(bg.Get(), item, defaultFrame);
  // Virtual: AmountItemIcon changes only this text and shares the rest of SetItem.
  SetAmount(item);
  if (engine::ui::Text* name = nameText.Get()) name->SetText(item.Name());
}

void ItemIcon::SetAmount(const Item& item) {
  if (engine::ui::Text* text = amount.Get()) text->SetText(RewardAmountText(item));
}

// Here item.Amount is the quantity needed and NowAmount the quantity held. With 2 held of 6, and
// IsEnough false, the text is "<color=red>x2/6</color>": one tag colours both numbers.
void AmountItemIcon::SetAmount(const Item& item) {
  engine::ui::Text* text = amount.Get();
  if (!text) return;
  text->SetText("<color=" + std::string(item.IsEnough() ? kEnoughColor : "red") + ">x" +
                std::to_string(item.NowAmount()) + "/" + std::to_string(item.Amount) + "</color>");
}

// ---- ItemBtn ----

void ItemBtn::SetBtn(const Item& item) {
  ShowSprite(icon.Get(), item.Icon());
  // Unlike AmountItemIcon, the colour tag closes before the slash, so only the held number is
  // tinted: 2 held of 6 gives "<color=#FE7F7F>2</color>/6".
  if (engine::ui::Text* text = amountText.Get())
    text->SetText("<color=" + std::string(item.IsEnough() ? kEnoughColor : "#FE7F7F") + ">" +
                  std::to_string(item.NowAmount()) + "</color>/" + std::to_string(item.Amount));
}

// ---- TreasureItem ----

void TreasureItem::SetItem(const GeneralItem& data) {
  if (engine::GameObject* chip = chipObj.Get()) chip->SetActive(data.IsChip);
  if (engine::ui::Image* image = icon.Get()) {
    ShowSprite(image, data.Icon());
    // This test is wider than the one for the chip mark: an entry that is not an item is shrunk as
    // well, while the mark depends on IsChip alone.
    image->transform()->SetLocalScale(!data.IsItem || data.IsChip ? chipScale : engine::Vector3{1, 1, 1});
    image->gameObject()->SetName(std::to_string(data.ItemId));
  }
  ShowFrame(quality.Get(), data, defaultFrame);
  if (engine::ui::Text* text = amountText.Get()) text->SetText(RewardAmountText(data));
  if (engine::ui::Text* text = nameText.Get()) text->SetText(data.Name());
}

namespace {
// The parameters are taken by value because the coroutine outlives the call that starts it. The
// light is looked up again after the wait, since it may have been destroyed meanwhile; finishCb
// runs either way.
engine::Routine LightFor(engine::Ref<engine::GameObject> light, float seconds, std::function<void()> finishCb) {
  co_await engine::Wait::RealSeconds(seconds);
  if (engine::GameObject* go = light.Get()) go->SetActive(false);
  if (finishCb) finishCb();
}
}  // namespace

void TreasureItem::ShowLight(bool last, std::function<void()> finishCb) {
  if (engine::GameObject* light = lightObj.Get()) light->SetActive(true);
  // Started even without a light object, so finishCb keeps its timing in layouts that have none.
  StartRoutine(LightFor(lightObj, last ? kLastLight : kLight, std::move(finishCb)));
}

// ---- ItemOpenMask ----

int ItemOpenMask::Today() {
  const std::time_t now = static_cast<std::time_t>(TimeUtil::Timestamp());
  std::tm local{};
  // Converts to the device's local calendar, so the day changes at local midnight. tm_wday already
  // counts from Sunday as 0, the numbering openDays uses.
  localtime_r(&now, &local);
  return local.tm_wday;
}

// Awake runs this, so openDays must be filled before the component comes to life. An empty list
// matches no day and counts as closed.
void ItemOpenMask::Apply() {
  const int today = Today();
  bool open = false;
  for (int day : openDays) open = open || day == today;
  if (open) {
    if (engine::GameObject* mask = maskObj.Get()) mask->SetActive(false);
    return;
  }
  if (engine::GameObject* mask = maskObj.Get()) mask->SetActive(true);
  if (auto* button = GetComponentInParent<engine::ui::Button>()) button->SetInteractable(false);
  // Only the first entry picks the label, so the order of openDays matters: {1, 3, 5, 0} shows
  // desLabel135, while {0, 1, 3, 5} shows desLabel246.
  const bool monday = !openDays.empty() && openDays.front() == 1;
  if (engine::GameObject* label = desLabel135.Get()) label->SetActive(monday);
  if (engine::GameObject* label = desLabel246.Get()) label->SetActive(!monday);
}

// ---- ShowItemInfo ----

void ShowItemInfo::ShowItemDetail(int itemID) {
  const GeneralItem item(itemID, 0);
  // IsItem is tested first, so modules go to the short dialog whatever their Type holds.
  if (item.IsItem && item.Type != ItemType::Coin && item.Type != ItemType::Ruby) {
    ItemDetail::Show(item);
  } else {
    SimpleItemDetail::Show(item);
  }
}

// The whole name must parse: "3003" opens item 3003, while "Icon", "3003x" and a number too large
// for int return false. from_chars reports failure through its result and throws nothing, which
// suits names that are often not ids.
bool ShowItemInfo::OpenByName(std::string_view name) {
  int id = 0;
  const char* end = name.data() + name.size();
  const auto [ptr, ec] = std::from_chars(name.data(), end, id);
  if (name.empty() || ec != std::errc() || ptr != end) return false;
  ShowItemDetail(id);
  return true;
}

void ShowItemInfo::OnPointerClick(engine::ui::PointerEventData& data) {
  engine::GameObject* under = data.pointerCurrentRaycast.gameObject.Get();
  // The raycast may have no object at release; the object that took the press stands in for it.
  if (!under) under = data.pointerPress.Get();
  if (under) OpenByName(under->name());
}

// ---- GetCoinOrRuby ----

void GetCoinOrRuby::Awake() {
  // The picture is chosen once, here, so isCoin, coin and ruby have to be set before the object
  // first becomes active.
  if (engine::GameObject* go = coin.Get()) go->SetActive(isCoin);
  if (engine::GameObject* go = ruby.Get()) go->SetActive(!isCoin);
}

void GetCoinOrRuby::OnClick() {
  // Copied so that the reward callback captures no `this`: the button may be gone by the time the
  // video ends.
  const bool forCoins = isCoin;
  _Scripts::Utils::ShowVideo(
      [forCoins] {
        GetItemDialog::Show(forCoins ? GeneralItem(ItemType::Coin, GameData::WatchAdCoin)
                                     : GeneralItem(ItemType::Ruby, GameData::WatchAdRuby));
      },
      "");
  // Sent once ShowVideo returns, outside the reward callback, so it counts taps on the button and
  // not rewards granted.
  GameClient::StatEvent::激励视频.Trigger({{"类型", forCoins ? "金币" : "钻石"}});
}

// ---- Builders ----

ItemIcon* ItemWidgets::BuildItemIcon(Kit& kit, engine::GameObject* parent, std::string name, engine::Vector2 pos,
                                     float size, bool withName, bool amountIcon, bool clickable) {
  engine::GameObject* root = kit.Node(parent, std::move(name), {size, size}, pos);
  ItemIcon* widget = amountIcon ? root->AddComponent<AmountItemIcon>() : root->AddComponent<ItemIcon>();
  engine::ui::Image* frame = kit.Icon(root, "Bg", "UI/Icon/ItemIcon_Bg", {size, size});
  widget->bg = frame;
  // Kept now, while the frame still has its built sprite; the first SetItem may replace it with a
  // grade frame.
  widget->defaultFrame = frame->sprite();
  engine::ui::Image* icon = kit.Icon(root, "Icon", "UI/Icon/ItemIcon_Icon", {size * 0.8f, size * 0.8f});
  widget->itemIcon = icon;
  if (clickable) {
    // The icon itself must receive the tap, because its object carries the id as its name.
    icon->SetRaycastTarget(true);
    icon->gameObject()->AddComponent<ShowItemInfo>();
  }
  // Offsets are fractions of `size`: at 120 the mark is 36 units square and sits at (-42, 42).
  engine::ui::Image* mark =
      kit.Icon(root, "ChipMark", "UI/Icon/ItemIcon_ChipMark", {size * 0.3f, size * 0.3f}, {-size * 0.35f, size * 0.35f});
  mark->gameObject()->SetActive(false);
  widget->chipMark = mark->gameObject();
  widget->amount = kit.Value(root, "Amount", {size, size * 0.3f}, {0, -size * 0.35f}, static_cast<int>(size * 0.2f),
                             engine::ui::TextAnchor::MiddleRight);
  if (withName) widget->nameText = kit.Value(root, "Name", {size * 1.6f, 36}, {0, -size * 0.5f - 22}, 24);
  return widget;
}

TreasureItem* ItemWidgets::BuildTreasureItem(Kit& kit, engine::GameObject* parent, std::string name,
                                             engine::Vector2 pos, float size, bool withName, bool clickable) {
  engine::GameObject* root = kit.Node(parent, std::move(name), {size, size}, pos);
  auto* widget = root->AddComponent<TreasureItem>();
  engine::ui::Image* light = kit.Icon(root, "Light", "UI/Icon/TreasureItem_Light", {size * 1.4f, size * 1.4f});
  light->gameObject()->SetActive(false);
  widget->lightObj = light->gameObject();
  engine::ui::Image* frame = kit.Icon(root, "Quality", "UI/Icon/TreasureItem_Quality", {size, size});
  widget->quality = frame;
  // Saved before SetItem can swap the sprite, as in BuildItemIcon.
  widget->defaultFrame = frame->sprite();
  engine::ui::Image* icon = kit.Icon(root, "Icon", "UI/Icon/TreasureItem_Icon", {size * 0.8f, size * 0.8f});
  widget->icon = icon;
  if (clickable) {
    icon->SetRaycastTarget(true);
    icon->gameObject()->AddComponent<ShowItemInfo>();
  }
  engine::ui::Image* chip =
      kit.Icon(root, "Chip", "UI/Icon/TreasureItem_Chip", {size * 0.3f, size * 0.3f}, {-size * 0.35f, size * 0.35f});
  chip->gameObject()->SetActive(false);
  widget->chipObj = chip->gameObject();
  widget->amountText = kit.Value(root, "Amount", {size, size * 0.3f}, {0, -size * 0.35f},
                                 static_cast<int>(size * 0.2f), engine::ui::TextAnchor::MiddleRight);
  if (withName) {
    // Long names wrap downwards.
    widget->nameText =
        kit.Value(root, "Name", {size * 1.25f, 30}, {0, -size * 0.5f - 20}, 20, engine::ui::TextAnchor::UpperCenter);
  }
  return widget;
}

ItemBtn* ItemWidgets::BuildItemBtn(Kit& kit, engine::GameObject* parent, std::string name, engine::Vector2 pos) {
  engine::GameObject* root = kit.Node(parent, std::move(name), {200, 60}, pos);
  auto* widget = root->AddComponent<ItemBtn>();
  widget->icon = kit.Icon(root, "Icon", "UI/Icon/ItemBtn_Icon", {56, 56}, {-70, 0});
  widget->amountText = kit.Value(root, "Amount", {140, 56}, {30, 0}, 28, engine::ui::TextAnchor::MiddleLeft);
  return widget;
}

GetCoinOrRuby* ItemWidgets::BuildGetCoinOrRuby(Kit& kit, engine::GameObject* parent, std::string name,
                                               engine::Vector2 pos, bool isCoin) {
  engine::ui::Button* button = kit.Button(parent, std::move(name), {96, 96}, pos, false);
  engine::GameObject* go = button->gameObject();
  // Inactive while it is assembled, so that Awake waits for SetActive(true) below. Otherwise it
  // would run inside AddComponent, with isCoin still at its default and both pictures null.
  go->SetActive(false);
  auto* widget = go->AddComponent<GetCoinOrRuby>();
  widget->isCoin = isCoin;
  widget->coin = kit.Icon(go, "Coin", "Atlas/ItemIcon/3001", {72, 72})->gameObject();
  widget->ruby = kit.Icon(go, "Ruby", "Atlas/ItemIcon/3002", {72, 72})->gameObject();
  // The listener holds a Ref and checks it on each click, so a click after the widget is destroyed
  // does nothing.
  engine::Ref<GetCoinOrRuby> self(widget);
  button->onClick().AddListener([self] {
    if (GetCoinOrRuby* me = self.Get()) me->OnClick();
  });
  go->SetActive(true);
  return widget;
}

}  // namespace UI
