/*
 * Tests how DropItemsService gathers rows into pools and draws items from them. Load puts a table
 * text into the fixture's map, where Init finds it under DropItemsData. A pool's first row decides
 * its mode: by weight, rows come up in proportion and may repeat; without weight, different rows
 * come out in table order. Bad rows and unknown pool ids throw.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <vector>

#include "game/data/drop_items_service.hpp"
#include "tests/game/data/data_fixture.hpp"

namespace {

class DropTest : public datatest::DataTest {
 protected:
  DropItemsService& Load(const char* text) {
    tables["DropItemsData"] = text;
    service_.Init();
    return service_;
  }
  DropItemsService service_;
};

// The rows of pools 7 and 9 are mixed, so a pool has to be gathered from across the table. Pool 7
// has the weights 3, 1 and 0; pools 9 and 4 have only zeros and cannot be drawn by weight.
constexpr const char* kPools = R"([
  {"ID": 7, "ItemID": 3001, "Count": 100, "IgnoreWeight": 0, "Weigth": 3},
  {"ID": 9, "ItemID": 3101, "Count": 1, "IgnoreWeight": 1, "Weigth": 0},
  {"ID": 7, "ItemID": 3002, "Count": 5, "IgnoreWeight": 1, "Weigth": 1},
  {"ID": 9, "ItemID": 3102, "Count": 2, "IgnoreWeight": 0, "Weigth": 0},
  {"ID": 7, "ItemID": 3003, "Count": 9, "IgnoreWeight": 0, "Weigth": 0},
  {"ID": 9, "ItemID": 3103, "Count": 3, "IgnoreWeight": 0, "Weigth": 0},
  {"ID": 9, "ItemID": 3104, "Count": 4, "IgnoreWeight": 0, "Weigth": 0},
  {"ID": 4, "ItemID": 3001, "Count": 1, "IgnoreWeight": 2, "Weigth": 0}
])";

TEST_F(DropTest, PoolsKeepTableOrderAndTakeTheModeOfTheirFirstRow) {
  const DropItemsService& drops = Load(kPools);
  const auto& seven = drops.GetDropListByPoolId(7);
  ASSERT_EQ(seven.size(), 3u);
  EXPECT_EQ(seven[1]->ItemID, 3002);
  EXPECT_EQ(seven[1]->Count, 5);
  EXPECT_EQ(seven[0]->Weight(), 3);
  EXPECT_FALSE(drops.CheckDropPoolIgnoreWeight(7));  // its second row's 1 does not count
  EXPECT_TRUE(drops.CheckDropPoolIgnoreWeight(9));
  EXPECT_FALSE(drops.CheckDropPoolIgnoreWeight(4));  // only exactly 1 ignores weights
  EXPECT_THROW(drops.GetDropListByPoolId(8), std::out_of_range);
  EXPECT_THROW(drops.CheckDropPoolIgnoreWeight(8), std::out_of_range);
  EXPECT_THROW(drops.GetItemsByDropID(8, 1), std::out_of_range);
}

TEST_F(DropTest, WeightedDrawsFollowTheWeightsAndNeverGiveWeightZero) {
  const DropItemsService& drops = Load(kPools);
  std::map<int, int> seen;
  for (int i = 0; i < 400; ++i) {
    const auto items = drops.GetItemsByDropID(7, 5);
    ASSERT_EQ(items.size(), 5u);
    for (const Item& item : items) {
      ++seen[item.ItemId];
      EXPECT_EQ(item.Amount, item.ItemId == 3001 ? 100 : 5);
    }
  }
  EXPECT_EQ(seen.count(3003), 0u);
  // The weights 3, 1 and 0 give 3001 a share of 3 / 4 over 400 * 5 = 2000 draws. The standard
  // deviation of that share is about 0.01, so the tolerance is about four of them.
  EXPECT_NEAR(static_cast<double>(seen[3001]) / 2000.0, 0.75, 0.04);
  // A pool of weights 0 only cannot be drawn by weight.
  try {
    drops.GetWarehouseByID(4, 1);
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "[DropItemsData] 权重配置错误");
  }
}

TEST_F(DropTest, WithoutWeightDifferentRowsInTableOrder) {
  const DropItemsService& drops = Load(kPools);
  std::set<std::vector<int>> subsets;
  for (int i = 0; i < 200; ++i) {
    const auto items = drops.GetItemsByDropID(9, 2);  // weights 0 do not matter here
    ASSERT_EQ(items.size(), 2u);
    EXPECT_LT(items[0].ItemId, items[1].ItemId);  // the pool's ids rise in table order
    subsets.insert({items[0].ItemId, items[1].ItemId});
  }
  EXPECT_EQ(subsets.size(), 6u);  // every pair of the four rows comes up
  // A count above the pool's size gives each row once; no row repeats to fill it up.
  for (int count : {4, 10}) {
    const auto all = drops.GetWarehouseByIDWithOutWeight(9, count);
    ASSERT_EQ(all.size(), 4u);
    for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i].ItemId, 3101 + static_cast<int>(i));
  }
  EXPECT_TRUE(drops.GetWarehouseByIDWithOutWeight(9, 0).empty());
}

TEST_F(DropTest, ABadRowStopsInit) {
  // The first row names its weight Weight and not Weigth, the second gives ItemID as text, and the
  // third has no IgnoreWeight.
  for (const char* text : {R"([{"ID": 1, "ItemID": 3001, "Count": 1, "IgnoreWeight": 0, "Weight": 1}])",
                           R"([{"ID": 1, "ItemID": "3001", "Count": 1, "IgnoreWeight": 0, "Weigth": 1}])",
                           R"([{"ID": 1, "ItemID": 3001, "Count": 1, "Weigth": 1}])"}) {
    tables["DropItemsData"] = text;
    DropItemsService drops;
    EXPECT_ANY_THROW(drops.Init()) << text;
  }
}

TEST_F(DropTest, TheShippedTableReads) {
  // Removes the fixture's text source, so the table comes from the game's own data and not from
  // the fixture's map.
  _Scripts::Utils::SetLocalTextSource(nullptr);
  DropItemsService drops;
  drops.Init();
  EXPECT_FALSE(drops.GetDropListByPoolId(101).empty());
}

}  // namespace
