/*
 * Turns a numeric id and an amount into an item's kind, icon id, grade, texts and images. The base
 * constructor derives the grade and icon id from the id alone; GeneralItem then runs Classify over
 * the result, so that a whole piece of equipment takes its grade from its data row. Owned amounts,
 * equipment rows and quality frames come through holders and a hook that may be unset, and the
 * code using them has a fallback for that. A static type table serves lookups by id and by name.
 */
#include "game/data/item.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "framework/util/sprite_manager.hpp"
#include "game/data/item_holder.hpp"
#include "game/data/screen_seams.hpp"
#include "framework/localization/localized_util.hpp"

namespace {

// From 3000 to 3099 three neighbouring ids share a grade: 3003 to 3005 give 1, and 3017 gives 17 /
// 3 = 5. Higher ids up to 30000 use their last two digits, so 3102 gives 3. Chips are grade 5
// below 36000 and count up from 1 there, so 36002 gives 3. An equipment id such as 1001 gives 333,
// which Classify replaces.
int QualityOf(int id) {
  if (id <= 30000) return id < 3100 ? (id % 3000) / 3 : id % 100 + 1;
  return id < 36000 ? 5 : id - 35999;
}

struct NamedType {
  ItemType type;
  std::string_view name;
};

// The text is made from the enumerator itself, so renaming an enumerator also changes what
// ItemTypeName returns and ItemTypeFromName accepts.
#define SKYRAID_ITEM(name) NamedType{ItemType::name, #name}
// Entries must stay in ascending order of their enum values, because FindType searches by halving
// and could miss a misplaced one.
constexpr std::array kItemTypes{
    SKYRAID_ITEM(None),          SKYRAID_ITEM(Coin),          SKYRAID_ITEM(Ruby),
    SKYRAID_ITEM(Spar1),         SKYRAID_ITEM(MechaDebris1),  SKYRAID_ITEM(PlaneDebris1),
    SKYRAID_ITEM(Spar2),         SKYRAID_ITEM(MechaDebris2),  SKYRAID_ITEM(PlaneDebris2),
    SKYRAID_ITEM(Spar3),         SKYRAID_ITEM(MechaDebris3),  SKYRAID_ITEM(PlaneDebris3),
    SKYRAID_ITEM(Spar4),         SKYRAID_ITEM(MechaDebris4),  SKYRAID_ITEM(PlaneDebris4),
    SKYRAID_ITEM(Spar5),         SKYRAID_ITEM(MechaDebris5),  SKYRAID_ITEM(PlaneDebris5),
    SKYRAID_ITEM(Player1001),    SKYRAID_ITEM(Strength),
    SKYRAID_ITEM(MergeChip1),    SKYRAID_ITEM(MergeChip2),    SKYRAID_ITEM(MergeChip3),
    SKYRAID_ITEM(MergeChip4),    SKYRAID_ITEM(MergeDrawing1), SKYRAID_ITEM(MergeDrawing2),
    SKYRAID_ITEM(MergeDrawing3), SKYRAID_ITEM(MergeDrawing4),
    SKYRAID_ITEM(Chip1001),      SKYRAID_ITEM(Chip1002),      SKYRAID_ITEM(Chip1003),
    SKYRAID_ITEM(Chip1004),      SKYRAID_ITEM(Chip1005),      SKYRAID_ITEM(Chip1006),
    SKYRAID_ITEM(Chip1007),      SKYRAID_ITEM(Chip2001),      SKYRAID_ITEM(Chip2002),
    SKYRAID_ITEM(Chip2003),      SKYRAID_ITEM(Chip2004),      SKYRAID_ITEM(Chip2005),
    SKYRAID_ITEM(Chip2006),      SKYRAID_ITEM(Chip2007),      SKYRAID_ITEM(Chip4001),
    SKYRAID_ITEM(Chip4002),      SKYRAID_ITEM(Chip4003),      SKYRAID_ITEM(Chip4004),
    SKYRAID_ITEM(Chip4005),      SKYRAID_ITEM(Chip4006),      SKYRAID_ITEM(Chip4007),
    SKYRAID_ITEM(Chip5001),      SKYRAID_ITEM(Chip5002),      SKYRAID_ITEM(Chip5003),
    SKYRAID_ITEM(Chip5004),      SKYRAID_ITEM(Chip5005),      SKYRAID_ITEM(Chip5006),
    SKYRAID_ITEM(Chip5007),      SKYRAID_ITEM(DriverChip0),   SKYRAID_ITEM(DriverChip1),
    SKYRAID_ITEM(DriverChip2),   SKYRAID_ITEM(DriverChip3),   SKYRAID_ITEM(DriverChip4),
};
#undef SKYRAID_ITEM
// Stops the build when an entry is added or dropped without changing the count; it does not check
// the order.
static_assert(kItemTypes.size() == 61);

constexpr std::array<ItemType, kItemTypes.size()> kValues = [] {
  std::array<ItemType, kItemTypes.size()> values{};
  for (std::size_t i = 0; i < kItemTypes.size(); ++i) values[i] = kItemTypes[i].type;
  return values;
}();

// lower_bound yields the first entry not below the type, so the equality test is what rejects an
// id lying between two entries.
const NamedType* FindType(ItemType type) {
  const auto it = std::lower_bound(kItemTypes.begin(), kItemTypes.end(), type,
                                   [](const NamedType& entry, ItemType t) { return entry.type < t; });
  return it != kItemTypes.end() && it->type == type ? &*it : nullptr;
}

}  // namespace

bool IsItemType(int id) { return FindType(static_cast<ItemType>(id)) != nullptr; }

std::span<const ItemType> AllItemTypes() { return kValues; }

std::string_view ItemTypeName(ItemType type) {
  const NamedType* entry = FindType(type);
  return entry ? entry->name : std::string_view();
}

// Scans the whole table, since it is ordered by value and not by name; the match is exact,
// including letter case.
std::optional<ItemType> ItemTypeFromName(std::string_view name) {
  for (const NamedType& entry : kItemTypes) {
    if (entry.name == name) return entry.type;
  }
  return std::nullopt;
}

// Id 31001 becomes a chip with icon id 1001 and grade 5, while 3003 keeps 3003 as its icon id and
// gets grade 1. The amount is taken as given, even when negative.
Item::Item(int itemId, int amount)
    : Type(static_cast<ItemType>(itemId)),
      ItemId(itemId),
      IconId(itemId <= 30000 ? itemId : itemId % 30000),
      Amount(amount),
      Quality(QualityOf(itemId)),
      IsChip(itemId > 30000) {}

// Anything else than an object reads as an empty one.
Item::Item(const VelPlugin::Data::Json::JToken& item)
    : Item(item.IsObject() ? item["ItemId"]->OptInt(static_cast<int>(ItemType::None)) : static_cast<int>(ItemType::None),
           item.IsObject() ? item["Amount"]->OptInt(1) : 1) {}

// Id and amount are enough, because the constructor that reads this object derives the other
// fields again.
VelPlugin::Data::Json::JObjectPtr Item::ToJson() const {
  auto json = std::make_shared<VelPlugin::Data::Json::JObject>();
  json->Set("ItemId", ItemId);
  json->Set("Amount", Amount);
  return json;
}

namespace {

using VelPlugin::Localization::LocalizedUtil;

std::string NameOf(int id) { return LocalizedUtil::T("L_" + std::to_string(id) + "_Name"); }

}  // namespace

std::shared_ptr<engine::Sprite> Item::Icon() const {
  return IsChip ? UI::ScreenSeams::PlaneSprite(IconId) : SpriteManager::GetItemIcon(IconId);
}

// Null while the hook is unset, so callers must accept a missing image.
std::shared_ptr<engine::Sprite> Item::QualityImg() const {
  return UI::ScreenSeams::QualityFrame ? UI::ScreenSeams::QualityFrame(Quality) : nullptr;
}

// For chip 31001 the text of "L_1001_Name" is passed as the argument of "ChipItemName".
std::string Item::Name() const {
  return IsChip ? LocalizedUtil::T("ChipItemName", NameOf(IconId)) : NameOf(ItemId);
}

std::string Item::Detail() const {
  return IsChip ? LocalizedUtil::T("ChipItemDetail", NameOf(IconId))
                : LocalizedUtil::T("L_" + std::to_string(ItemId) + "_Detail");
}

int Item::NowAmount() const {
  const IItemHolder* holder = IItemHolder::Get();
  return holder ? holder->GetItemCount(Type) : 0;
}

// Without a holder the owned count is taken as 0, so only an amount of 0 or less is enough.
bool Item::IsEnough() const {
  const IItemHolder* holder = IItemHolder::Get();
  return holder ? holder->CheckItemAmount(Type, Amount) : Amount <= 0;
}

// The order of the tests matters: chips also exceed 3100 and must be caught first. Coins (3001),
// diamonds (3002), 3100 itself and equipment ids below 3000 fall through to Other.
UI::PackageType Item::ToPackageType(ItemType itemType) {
  const int t = static_cast<int>(itemType);
  if (t > 30000) return UI::PackageType::Chip;
  if (t > 3100) return UI::PackageType::MergeItem;
  if (t >= 3003 && t <= 3017) return UI::PackageType::UpgradeItem;
  if (t == 3000 || t == 3018 || t == 3019) return UI::PackageType::None;
  return UI::PackageType::Other;
}

GeneralItem::GeneralItem(int itemId, int amount) : Item(itemId, amount) { Classify(); }

GeneralItem::GeneralItem(const VelPlugin::Data::Json::JToken& data) : Item(data) { Classify(); }

// Needs the base fields already set, as it reads IsChip and may overwrite Quality.
void GeneralItem::Classify() {
  IsItem = IsChip || (ItemId >= 3000 && ItemId <= 3999);
  if (!IsItem) {
    // A piece of equipment given whole shows the quality of its row; without a loadout to ask,
    // or for an id no table holds, it has no grade (0).
    const IEquipmentRows* rows = IEquipmentRows::Get();
    const std::shared_ptr<BaseData> row = rows ? rows->GetBaseDataById(ItemId) : nullptr;
    Quality = row ? row->Quality : 0;
  }
  // Must follow the replacement above, so that equipment is judged by the grade of its row.
  IsRare = Quality == 5;
}

// Looks the row up on each call and gives an empty text when there is no loadout or no row.
std::string GeneralItem::Detail() const {
  if (IsItem) return Item::Detail();
  const IEquipmentRows* rows = IEquipmentRows::Get();
  const std::shared_ptr<BaseData> row = rows ? rows->GetBaseDataById(ItemId) : nullptr;
  return row ? row->Detail() : std::string();
}

std::shared_ptr<engine::Sprite> GeneralItem::Icon() const {
  return IsItem && !IsChip ? SpriteManager::GetItemIcon(IconId) : UI::ScreenSeams::PlaneSprite(IconId);
}
