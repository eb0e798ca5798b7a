#pragma once
// Items: everything the player can own besides equipment, each a numeric id with an amount.
// The id alone fixes the kind, the quality and the picture: currencies and materials in the
// 3000s, merge materials from 3101, equipment chips (equipment id + 30000) and pilot chips
// (pilot id + 36000).
//
// The held counts are the player profile's; an item reads and changes them through the item
// holder (item_holder.hpp).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/render/sprite.hpp"
#include "framework/json/json_token.hpp"

enum class ItemType : int {
  None = 3000,
  Coin = 3001,
  Ruby = 3002,
  Spar1 = 3003, MechaDebris1 = 3004, PlaneDebris1 = 3005,
  Spar2 = 3006, MechaDebris2 = 3007, PlaneDebris2 = 3008,
  Spar3 = 3009, MechaDebris3 = 3010, PlaneDebris3 = 3011,
  Spar4 = 3012, MechaDebris4 = 3013, PlaneDebris4 = 3014,
  Spar5 = 3015, MechaDebris5 = 3016, PlaneDebris5 = 3017,
  Player1001 = 3018,
  Strength = 3019,
  MergeChip1 = 3101, MergeChip2 = 3102, MergeChip3 = 3103, MergeChip4 = 3104,
  MergeDrawing1 = 3201, MergeDrawing2 = 3202, MergeDrawing3 = 3203, MergeDrawing4 = 3204,
  Chip1001 = 31001, Chip1002, Chip1003, Chip1004, Chip1005, Chip1006, Chip1007,
  Chip2001 = 32001, Chip2002, Chip2003, Chip2004, Chip2005, Chip2006, Chip2007,
  Chip4001 = 34001, Chip4002, Chip4003, Chip4004, Chip4005, Chip4006, Chip4007,
  Chip5001 = 35001, Chip5002, Chip5003, Chip5004, Chip5005, Chip5006, Chip5007,
  DriverChip0 = 36000, DriverChip1, DriverChip2, DriverChip3, DriverChip4,
};

// True for the 61 ids the enum names.
bool IsItemType(int id);
// The 61 members in ascending order of value.
std::span<const ItemType> AllItemTypes();
// The member's name ("Coin", "Chip2004"): the key under which the profile keeps its count.
// Empty for a value the enum does not name.
std::string_view ItemTypeName(ItemType type);
// The member of that exact name, or none.
std::optional<ItemType> ItemTypeFromName(std::string_view name);

namespace UI {
// The bag's tabs; None is not shown in the bag.
enum class PackageType : int { UpgradeItem = 0, MergeItem = 1, Chip = 2, Other = 3, None = 4 };
}  // namespace UI

class Item {
 public:
  Item(ItemType type, int amount = 0) : Item(static_cast<int>(type), amount) {}
  explicit Item(int itemId, int amount = 0);
  // {"ItemId", "Amount"} read leniently: a missing id gives 3000 (None), a missing amount 1.
  explicit Item(const VelPlugin::Data::Json::JToken& item);
  virtual ~Item() = default;

  ItemType Type{};
  int ItemId = 0;
  int IconId = 0;   // the id itself, or for a chip the id modulo 30000
  int Amount = 0;
  int Quality = 0;  // the grade its frame shows
  bool IsChip = false;

  // {"ItemId": ItemId, "Amount": Amount}, in that order.
  VelPlugin::Data::Json::JObjectPtr ToJson() const;
  void ChangeAmount(int change) { Amount += change; }
  void SetDouble() { Amount *= 2; }

  // The picture: for a chip the catalogue's sprite of its equipment or pilot, otherwise the
  // item icon (SpriteManager). None when there is no such sprite.
  virtual std::shared_ptr<engine::Sprite> Icon() const;
  // The frame of its quality grade, or none.
  std::shared_ptr<engine::Sprite> QualityImg() const;
  // For a chip "ChipItemName" with the name of its equipment or pilot; otherwise the text of
  // "L_<id>_Name".
  std::string Name() const;
  // For a chip "ChipItemDetail" with the name of its equipment or pilot; otherwise the text of
  // "L_<id>_Detail".
  virtual std::string Detail() const;

  // The count the player holds now.
  int NowAmount() const;
  // The player holds at least Amount.
  bool IsEnough() const;
  // Amount = NowAmount.
  void RefreshAmount() { Amount = NowAmount(); }

  static ItemType TypeByDriverID(int driverId) { return static_cast<ItemType>(driverId + 36000); }
  // The bag tab of an item id: chips (above 30000), merge materials (above 3100), upgrade
  // materials (3003 to 3017); 3000, 3018 and 3019 are in no tab; every other id is in Other.
  static UI::PackageType ToPackageType(ItemType itemType);
};

// A reward that may also be a whole piece of equipment (an id such as 1003 or 5002).
class GeneralItem : public Item {
 public:
  GeneralItem(ItemType type, int amount = 0) : GeneralItem(static_cast<int>(type), amount) {}
  explicit GeneralItem(int itemId, int amount = 0);
  explicit GeneralItem(const VelPlugin::Data::Json::JToken& data);

  // A plain item: a chip, or an id from 3000 to 3999. False for a piece of equipment, whose
  // Quality is that of its table row.
  bool IsItem = false;
  // Quality is 5.
  bool IsRare = false;

  // A piece of equipment shows the description of its table row.
  std::string Detail() const override;
  // A chip or a piece of equipment shows the catalogue's sprite.
  std::shared_ptr<engine::Sprite> Icon() const override;

 private:
  void Classify();
};
