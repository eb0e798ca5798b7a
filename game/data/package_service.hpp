#pragma once
// The bag: PackageService sorts every item id into the bag's tabs and holds the item table
// "ItemData" (sell prices and merge recipes). The held counts are the profile's (item_holder.hpp).
//
// "ItemData" is a JSON array of objects {"Type", "SellPrice", "MergeItem1"} and, where
// "MergeItem1" is not 0, "MergeAmount1", "MergeItem2" and "MergeAmount2", all numbers, read
// strictly: a missing key, a wrong kind or a repeated item raises from Init.

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "framework/json/json_token.hpp"
#include "game/data/item.hpp"
#include "game/data/ordered_map.hpp"
#include "game/data/service.hpp"

// One row of "ItemData": the item, its sell price, and the two ingredients that merge into one
// of it (both none when the row has no recipe).
class ItemData {
 public:
  explicit ItemData(const VelPlugin::Data::Json::JToken& data);

  ::ItemType ItemType{};
  int SellPrice = 0;
  std::optional<Item> MergeItem1;
  std::optional<Item> MergeItem2;

  // How many merges the held ingredients allow: the smaller of held / needed per ingredient
  // (integer division; an ingredient needed 0 times, or a row without a recipe, allows 0).
  int CanMergeMaxAmount() const;
  // Pays the ingredients of `n` merges; false, and nothing paid, when either falls short or the
  // row has no recipe. The merged items are granted by the caller.
  bool Merge(int n) const;
};

namespace UI {

// A bag entry: the item with the count the player holds as its amount.
class PackageInfo {
 public:
  PackageInfo(::ItemType itemType, UI::PackageType packageType);

  UI::PackageType PackageType;
  const ::Item& Item() const { return item_; }
  // The amount becomes the count held now.
  void RefreshAmount() { item_.RefreshAmount(); }

 private:
  ::Item item_;
};

class PackageService : public IService {
 public:
  static constexpr const char* kItemData = "ItemData";

  // Builds the tabs and reads "ItemData" (Utils::GetLocalJson).
  void Init() override;
  void Save() override {}

  // The held items of a tab, in ascending id order; only those held at least once.
  std::vector<PackageInfo> GetPackageList(PackageType packageType) const;
  // The ids of a tab in ascending order (empty for None).
  const std::vector<ItemType>& GetTabItems(PackageType packageType) const;
  // The row of `type`; std::out_of_range when the table has none.
  const ItemData& GetItemData(ItemType type) const;
  // The row of `type`, or none when the table has none.
  const ItemData* FindItemData(ItemType type) const;

 private:
  std::map<PackageType, std::vector<ItemType>> _packageTypeDict;
  OrderedMap<ItemType, std::shared_ptr<ItemData>> _itemDataDict;
};

}  // namespace UI
