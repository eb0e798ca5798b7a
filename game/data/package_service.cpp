/*
 * Sorts item ids into bag tabs, loads the item rows and pays for merges. Init has to run before
 * the lookups find anything. Tabs and rows are fixed from then on, while held counts are asked of
 * the item holder on each call, so lists and merge limits follow what the player owns at that
 * moment.
 */
#include "game/data/package_service.hpp"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

#include "game/data/item_holder.hpp"
#include "game/data/utils.hpp"

using VelPlugin::Data::Json::JToken;

namespace {

// held / need per ingredient, 0 when nothing is needed.
int Merges(const std::optional<Item>& ingredient) {
  // Also keeps the division below from dividing by zero.
  if (!ingredient || ingredient->Amount <= 0) return 0;
  return ingredient->NowAmount() / ingredient->Amount;
}

bool Holds(const Item& ingredient, long long amount) {
  const IItemHolder* holder = IItemHolder::Get();
  if (!holder) return amount <= 0;
  // Rejected before the cast, which would otherwise turn a large need into a wrong int.
  if (amount > std::numeric_limits<int>::max()) return false;
  return holder->CheckItemAmount(ingredient.Type, static_cast<int>(amount));
}

}  // namespace

ItemData::ItemData(const JToken& data)
    : ItemType(static_cast<::ItemType>(data["Type"]->AsInt())), SellPrice(data["SellPrice"]->AsInt()) {
  const int first = data["MergeItem1"]->AsInt();
  // A first ingredient of 0 means no recipe: the other merge keys are not read, and both
  // ingredients stay empty together.
  if (first == 0) return;
  MergeItem1.emplace(first, data["MergeAmount1"]->AsInt());
  MergeItem2.emplace(data["MergeItem2"]->AsInt(), data["MergeAmount2"]->AsInt());
}

// With 7 held of 2 needed and 5 held of 1 needed, this is min(3, 5) = 3.
int ItemData::CanMergeMaxAmount() const { return std::min(Merges(MergeItem1), Merges(MergeItem2)); }

bool ItemData::Merge(int n) const {
  if (!MergeItem1 || !MergeItem2 || n < 0) return false;
  // Multiplied as long long, since 100000 merges of 30000 each already exceed the int range.
  const long long first = static_cast<long long>(n) * MergeItem1->Amount;
  const long long second = static_cast<long long>(n) * MergeItem2->Amount;
  // Both ingredients are checked before either is paid, so a shortage of the second cannot cost
  // the player the first.
  if (!Holds(*MergeItem1, first) || !Holds(*MergeItem2, second)) return false;
  IItemHolder* holder = IItemHolder::Get();
  if (!holder) return n == 0;
  holder->ChangeItemAmount(MergeItem1->Type, static_cast<int>(-first));
  holder->ChangeItemAmount(MergeItem2->Type, static_cast<int>(-second));
  return true;
}

namespace UI {

PackageInfo::PackageInfo(::ItemType itemType, UI::PackageType packageType)
    : PackageType(packageType), item_(itemType) {
  item_.RefreshAmount();
}

void PackageService::Init() {
  // Emptied first, so a second Init does not list the ids twice or report repeated rows.
  _packageTypeDict.clear();
  _itemDataDict.Clear();
  for (const ::ItemType member : AllItemTypes()) {
    const UI::PackageType tab = ::Item::ToPackageType(member);
    if (tab == UI::PackageType::None) continue;
    _packageTypeDict[tab].push_back(member);
  }
  const auto table = _Scripts::Utils::GetLocalJson(kItemData)->AsArray();
  for (const auto& element : *table) {
    auto row = std::make_shared<ItemData>(*element);
    // Read before the move below, which leaves row null; the error text still needs the type.
    const ::ItemType type = row->ItemType;
    if (!_itemDataDict.TryAdd(type, std::move(row))) {
      throw std::runtime_error("ItemData: the item " + std::to_string(static_cast<int>(type)) + " has two rows");
    }
  }
}

const std::vector<::ItemType>& PackageService::GetTabItems(UI::PackageType packageType) const {
  static const std::vector<::ItemType> kNone;
  const auto it = _packageTypeDict.find(packageType);
  return it == _packageTypeDict.end() ? kNone : it->second;
}

std::vector<PackageInfo> PackageService::GetPackageList(UI::PackageType packageType) const {
  std::vector<PackageInfo> list;
  for (const ::ItemType id : GetTabItems(packageType)) {
    PackageInfo info(id, packageType);
    if (info.Item().Amount > 0) list.push_back(std::move(info));
  }
  return list;
}

const ItemData& PackageService::GetItemData(::ItemType type) const { return *_itemDataDict.At(type); }

const ItemData* PackageService::FindItemData(::ItemType type) const {
  const std::shared_ptr<ItemData>* row = _itemDataDict.Find(type);
  return row && *row ? row->get() : nullptr;
}

}  // namespace UI
