/*
 * Builds the drop pools from the JSON table in Init and draws rewards from them. Init must run
 * before any draw, as the draws only read the two dictionaries it fills. GetItemsByDropID looks up
 * the pool's mode and passes the draw to one of the two GetWarehouse methods.
 */
#include "game/data/drop_items_service.hpp"

#include "engine/core/random.hpp"
#include "game/data/utils.hpp"

using VelPlugin::Data::Json::JToken;

DropItemsData::DropItemsData(const JToken& data)
    : ID(data["ID"]->AsInt()),
      ItemID(data["ItemID"]->AsInt()),
      Count(data["Count"]->AsInt()),
      IgnoreWeight(data["IgnoreWeight"]->AsInt() == 1),
      weight_(data["Weigth"]->AsInt()) {}

void DropItemsService::Init() {
  dropItemsDic.Clear();
  dropPoolIgnoreWeightDic.Clear();
  const auto table = _Scripts::Utils::GetLocalJson(kDropItemsData)->AsArray();
  for (const auto& element : *table) {
    auto row = std::make_shared<DropItemsData>(*element);
    const int pool = row->ID;
    // The first row of a pool creates its entry in both dictionaries, so they hold the same ids
    // and later rows cannot change the mode.
    if (!dropItemsDic.Contains(pool)) {
      dropItemsDic.TryAdd(pool, {});
      dropPoolIgnoreWeightDic.TryAdd(pool, row->IgnoreWeight);
    }
    dropItemsDic.Find(pool)->push_back(std::move(row));
  }
}

const std::vector<std::shared_ptr<DropItemsData>>& DropItemsService::GetDropListByPoolId(int id) const {
  return dropItemsDic.At(id);
}

bool DropItemsService::CheckDropPoolIgnoreWeight(int id) const { return dropPoolIgnoreWeightDic.At(id); }

std::shared_ptr<DropItemsData> DropItemsService::GetRandomDropByPoolId(int id) const {
  return _Scripts::Utils::RandomList(GetDropListByPoolId(id));
}

std::vector<Item> DropItemsService::GetWarehouseByID(int id, int count) const {
  std::vector<Item> items;
  for (int i = 0; i < count; ++i) {
    // The pool shares ownership of the row, so the reference outlives the temporary pointer.
    const DropItemsData& row = *GetRandomDropByPoolId(id);
    items.emplace_back(row.ItemID, row.Count);
  }
  return items;
}

std::vector<Item> DropItemsService::GetWarehouseByIDWithOutWeight(int id, int count) const {
  std::vector<Item> items;
  for (const auto& row : GetDropListByPoolId(id)) items.emplace_back(row->ItemID, row->Count);
  // A count below 0 keeps nothing.
  const std::size_t keep = count > 0 ? static_cast<std::size_t>(count) : 0;
  // Erasing random rows leaves the rest in table order: with 5 rows and count 2, three go.
  while (items.size() > keep) {
    const int at = engine::Random::Range(0, static_cast<int>(items.size()));
    items.erase(items.begin() + at);
  }
  return items;
}

std::vector<Item> DropItemsService::GetItemsByDropID(int id, int count) const {
  return CheckDropPoolIgnoreWeight(id) ? GetWarehouseByIDWithOutWeight(id, count) : GetWarehouseByID(id, count);
}
