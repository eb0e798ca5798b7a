// The shipped equipment costs as the hangar shows them: every row below level 50 upgrades for
// [material, coins], every advance costs [coins or diamonds, the module's own chips], and a
// level-50 row has no upgrade cost (the hangar hides its upgrade button there).

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/paths.hpp"
#include "game/data/game_config_loader.hpp"
#include "game/data/game_data.hpp"
#include "game/data/json_table.hpp"

namespace {

// Loads the shipped configuration once for the suite and walks every row of the four equipment
// tables, checking the shape of its upgrade and advance costs. The suite set-up points the global
// configuration sources at the shipped text before it builds the loader, and the tear-down puts
// them back. One template does the walk for planes, armour, second weapons and wingmen, since
// their rows answer the same calls.
class HangarContent : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    engine::Paths::SetResourcesDir(std::filesystem::path(SKYRAID_SOURCE_DIR) / "assets" / "resources");
    MiscConfig::Reset(game::tables::ShippedText());
    GameData::SetConfigSource(game::tables::ShippedText());  // the modules' settings: advances
    GameData::ReloadConfig();
    loader = new GameConfigLoader(game::tables::ShippedText());
    loader->Init();
  }
  // The sources are process-wide, so they are reset and reloaded here to keep the shipped tables
  // out of suites that run later.
  static void TearDownTestSuite() {
    delete loader;
    loader = nullptr;
    MiscConfig::Reset();
    GameData::SetConfigSource(nullptr);
    GameData::ReloadConfig();
    engine::Paths::SetResourcesDir({});
  }

  // A failed ASSERT returns from this function only: the rest of that table is skipped, but the
  // test still goes on to the next kind.
  template <class Row>
  static void Check(const GameConfigLoader::EquipmentTable<Row>& table, const char* kind) {
    ASSERT_FALSE(table.empty()) << kind;
    for (const auto& [id, rows] : table) {
      int advances = 0;
      bool hasMax = false;
      for (const auto& [level, row] : rows) {
        SCOPED_TRACE(std::string(kind) + " " + std::to_string(id) + " level " + std::to_string(level));
        const std::vector<Item>& cost = row->NeedItems();
        if (level == BaseData::kMaxLevel) {
          hasMax = true;
          EXPECT_TRUE(row->MaxLevel());
          EXPECT_TRUE(cost.empty());
        } else {
          EXPECT_FALSE(row->MaxLevel());
          ASSERT_EQ(cost.size(), 2u);
          EXPECT_NE(cost[0].Type, ItemType::Coin);
          EXPECT_NE(cost[0].Type, ItemType::Ruby);
          EXPECT_GE(cost[0].ItemId, static_cast<int>(ItemType::Spar1));
          EXPECT_LE(cost[0].ItemId, static_cast<int>(ItemType::PlaneDebris5));
          EXPECT_EQ(cost[1].Type, ItemType::Coin);
          EXPECT_GT(cost[0].Amount, 0);
          EXPECT_GT(cost[1].Amount, 0);
        }
        // Upgrade and advance costs are checked independently, so a row can be subject to both.
        if (!row->CanAdvance()) continue;
        ++advances;
        const std::vector<Item>& advance = row->AdvanceItems();
        ASSERT_EQ(advance.size(), 2u);
        EXPECT_TRUE(advance[0].Type == ItemType::Coin || advance[0].Type == ItemType::Ruby);
        // A module's chip has the module's id plus 30000, so plane 1003 advances with item 31003.
        EXPECT_EQ(advance[1].ItemId, id + 30000);
        EXPECT_GT(advance[0].Amount, 0);
        EXPECT_GT(advance[1].Amount, 0);
      }
      // The checks inside the loop cannot notice rows that are absent. These two make a module
      // fail if it lacks its top level or has no advance at all.
      EXPECT_TRUE(hasMax) << kind << " " << id;
      EXPECT_GT(advances, 0) << kind << " " << id;
    }
  }

  static inline GameConfigLoader* loader = nullptr;
};

TEST_F(HangarContent, UpgradeAndAdvanceCostsHaveTheirTwoEntries) {
  Check(loader->AllPlaneData, "plane");
  Check(loader->AllArmorData, "armour");
  Check(loader->AllSecondWeaponData, "second weapon");
  Check(loader->AllWingmanData, "wingman");
}

}  // namespace
