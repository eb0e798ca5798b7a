#pragma once
// Drop pools: numbered lists of possible rewards, each row with an amount and a weight, read from
// the JSON table "DropItemsData". A pool is drawn either by weight (rows may come several times)
// or, when its first row in the table ignores weights, as a subset of different rows that keeps
// the table order.
//
// Rows are {"ID", "ItemID", "Count", "IgnoreWeight", "Weigth"} (the weight key is spelled so in
// the shipped data), all read with the strict int accessor; a missing key or a non-number raises
// from Init. Rows of one pool need not be adjacent; their table order is kept within the pool.

#include <memory>
#include <vector>

#include "framework/json/json_token.hpp"
#include "game/data/item.hpp"
#include "game/data/ordered_map.hpp"
#include "game/data/random_item.hpp"
#include "game/data/service.hpp"

class DropItemsData : public UI::IRandomItem {
 public:
  explicit DropItemsData(const VelPlugin::Data::Json::JToken& data);

  int ID = 0;      // the pool
  int ItemID = 0;  // the item id
  int Count = 0;   // the amount given
  bool IgnoreWeight = false;  // the stored number is exactly 1

  int Weight() const override { return weight_; }

 private:
  int weight_ = 0;
};

class DropItemsService : public IService {
 public:
  static constexpr const char* kDropItemsData = "DropItemsData";

  void Init() override;
  void Save() override {}

  // The pool's rows, in table order. A pool the table does not hold raises std::out_of_range
  // (here and in every draw below).
  const std::vector<std::shared_ptr<DropItemsData>>& GetDropListByPoolId(int id) const;
  // The pool's draw mode: the IgnoreWeight of its first row.
  bool CheckDropPoolIgnoreWeight(int id) const;
  // One weighted draw; raises "[DropItemsData] 权重配置错误" when every weight of the pool is 0.
  std::shared_ptr<DropItemsData> GetRandomDropByPoolId(int id) const;

  // `count` independent weighted draws.
  std::vector<Item> GetWarehouseByID(int id, int count) const;
  // `count` different rows, in table order, each kept with equal chance; the whole pool when it
  // has `count` rows or fewer.
  std::vector<Item> GetWarehouseByIDWithOutWeight(int id, int count) const;
  // By the pool's draw mode: the entry the result dialogs use.
  std::vector<Item> GetItemsByDropID(int id, int count) const;

 private:
  OrderedMap<int, std::vector<std::shared_ptr<DropItemsData>>> dropItemsDic;
  OrderedMap<int, bool> dropPoolIgnoreWeightDic;
};
