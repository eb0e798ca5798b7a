#include "game/data/item.hpp"


namespace {

int QualityOf(int id) {
  if (id <= 30000) return id < 3100 ? (id % 3000) / 3 : id % 100 + 1;
  return id < 36000 ? 5 : id - 35999;
}

}  // namespace

bool IsItemType(int id) {
  if (id >= 3000 && id <= 3019) return true;
  if ((id >= 3101 && id <= 3104) || (id >= 3201 && id <= 3204)) return true;
  for (int kind : {1, 2, 4, 5}) {
    const int first = 30000 + kind * 1000 + 1;
    if (id >= first && id < first + 7) return true;
  }
  return id >= 36000 && id <= 36004;
}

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

VelPlugin::Data::Json::JObjectPtr Item::ToJson() const {
  auto json = std::make_shared<VelPlugin::Data::Json::JObject>();
  json->Set("ItemId", ItemId);
  json->Set("Amount", Amount);
  return json;
}
