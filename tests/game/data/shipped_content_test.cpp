// The shipped tables, read through the game's own loader: every table loads without an error and
// every reference a row makes holds.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "engine/assets/paths.hpp"
#include "engine/core/log.hpp"
#include "game/data/game_config_loader.hpp"
#include "game/data/json_table.hpp"

namespace {

using VelPlugin::Data::Json::JArray;
using VelPlugin::Data::Json::JTokenPtr;

// The loader is static because gtest builds a new fixture object for each test, while the tables
// are read once for the whole suite. Tests share the same rows, so a test that changed a row would
// change what the later ones see.
class ShippedContent : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    engine::Paths::SetResourcesDir(std::filesystem::path(SKYRAID_SOURCE_DIR) / "assets" / "resources");
    // The sink has to exist before the load to hear its errors, and it ends with this function, so
    // the messages are copied into loadErrors for the tests to read.
    engine::RecordingLogSink log;
    MiscConfig::Reset(game::tables::ShippedText());
    loader = new GameConfigLoader(game::tables::ShippedText());
    loader->Init();
    loadErrors = new std::vector<std::string>(log.Messages(engine::LogLevel::Error));
    const auto drops = Json("DropItemsData")->AsArray();
    for (const auto& element : *drops) {
      const int pool = (*element)["ID"]->AsInt();
      // Indexing creates a missing pool as (0, 0), and the two names are references into the map,
      // so the updates below land there. Rows weighing 10 and 20 give (2, 30).
      auto& [rows, weight] = (*pools)[pool];
      ++rows;
      // Once -1 is set it stays, because the other branch adds only to a weight that is not
      // negative. Weights 10, 0, 20 therefore end as (3, -1), and ExpectPool reports the pool.
      if ((*element)["Weigth"]->AsInt() <= 0) weight = -1;
      else if (weight >= 0) weight += (*element)["Weigth"]->AsInt();
      EXPECT_TRUE(IsItemType((*element)["ItemID"]->AsInt()) || (*element)["ItemID"]->AsInt() < 6000)
          << "pool " << pool << " names item " << (*element)["ItemID"]->AsInt();
      EXPECT_GT((*element)["Count"]->AsInt(), 0) << "pool " << pool;
    }
  }
  // The pool map is emptied rather than deleted: its initializer allocates it only once, and a
  // repeated suite would otherwise add the same rows to the old totals.
  static void TearDownTestSuite() {
    delete loader;
    delete loadErrors;
    pools->clear();
    MiscConfig::Reset();
    engine::Paths::SetResourcesDir({});
  }

  static JTokenPtr Json(std::string_view name) { return game::tables::LoadJsonTable(game::tables::ShippedText(), name); }

  // A pool that exists, has rows and only positive weights.
  static void ExpectPool(int pool, const std::string& where) {
    // A lookup with find leaves the map unchanged, where indexing would create the missing pool.
    // The fatal check returns from this helper only, so the calling test goes on to its next row.
    const auto it = pools->find(pool);
    ASSERT_NE(it, pools->end()) << where << ": no drop pool " << pool;
    EXPECT_GT(it->second.first, 0) << where;
    EXPECT_GT(it->second.second, 0) << where << ": pool " << pool << " has a weight that is not positive";
  }

  static inline GameConfigLoader* loader = nullptr;
  static inline std::vector<std::string>* loadErrors = nullptr;
  // pool id -> (rows, total weight or -1 when a weight is not positive)
  static inline std::map<int, std::pair<int, int>>* pools = new std::map<int, std::pair<int, int>>();
};

TEST_F(ShippedContent, EveryTableLoadsWithoutAnError) {
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(loadErrors->empty()) << loadErrors->front();
  EXPECT_NO_THROW(MiscConfig::Get());
  EXPECT_EQ(loader->LevelCount(), 500);
  EXPECT_FALSE(loader->EnemyConfig.empty());
  EXPECT_EQ(loader->TaskInfos.size(), 3u);
  // With the size check above, these three types are exactly the tasks there are. Each one's
  // achievement is keyed by the type with a "0" appended, so 1002 looks up "10020".
  for (int type : {1002, 1003, 1004}) {
    ASSERT_TRUE(loader->TaskInfos.Contains(type)) << type;
    const TaskInfo& task = *loader->TaskInfos.At(type);
    EXPECT_GT(task.Target, 0);
    EXPECT_TRUE(IsItemType(task.RewardType)) << type;
    EXPECT_GT(task.RewardAmount, 0);
    ASSERT_TRUE(loader->AchievementInfos.Contains(std::to_string(type) + "0")) << type;
    const AchievementInfo& ladder = *loader->AchievementInfos.At(std::to_string(type) + "0");
    // Targets and rewards are kept as JSON text in two separate arrays, so nothing but equal
    // counts ties a reward to each target.
    const auto targets = JArray::Parse(ladder.Targets);
    EXPECT_GT(targets->Count(), 1);
    EXPECT_EQ(targets->Count(), JArray::Parse(ladder.Rewards)->Count());
    EXPECT_TRUE(IsItemType(ladder.RewardType));
  }
}

TEST_F(ShippedContent, EveryLevelHasPlayableStagesOfExistingEnemies) {
  // An enemy id can have several rows, and the set gathers the distinct formation numbers of them
  // all. Ids absent from this map count as unknown enemies below.
  std::map<int, std::set<int>> formations;  // enemy id -> formation numbers of its rows
  for (const auto& enemy : loader->EnemyConfig) formations[enemy->id].insert(enemy->morionTrail);
  int previousCombat = 0;
  for (int level = 1; level <= 500; ++level) {
    const std::string where = "level " + std::to_string(level);
    const auto row = loader->GetLevelEnemyData(level);
    ASSERT_NE(row, nullptr) << where;
    // Enemies, side enemies and waves are three parallel lists with one entry for each stage.
    // Comparing the raw texts shows a list that is too short before StageData() joins them.
    EXPECT_EQ(JArray::Parse(row->EnemiesStr)->Count(), JArray::Parse(row->ETEnemiesStr)->Count()) << where;
    EXPECT_EQ(JArray::Parse(row->EnemiesStr)->Count(), JArray::Parse(row->WavesStr)->Count()) << where;
    const auto stages = row->StageData();
    EXPECT_GE(stages.size(), 2u) << where;
    for (std::size_t s = 0; s < stages.size(); ++s) {
      std::set<int> stageFormations;
      for (int id : stages[s].EnemyIds) {
        // This must stop the test before the next line indexes the map: indexing an unknown id
        // would insert an empty set, and later contains() checks for that id would then pass.
        ASSERT_TRUE(formations.contains(id)) << where << " stage " << s << ": no enemy " << id;
        stageFormations.insert(formations[id].begin(), formations[id].end());
      }
      // The stage as a whole needs two different formation numbers. One enemy id whose rows carry
      // two numbers is enough, while ten ids sharing one number are not.
      EXPECT_GE(stageFormations.size(), 2u) << where << " stage " << s;
      EXPECT_FALSE(stages[s].ETEnemyIds.empty()) << where;
      for (int id : stages[s].ETEnemyIds) EXPECT_TRUE(formations.contains(id)) << where << ": no side enemy " << id;
      EXPECT_GT(stages[s].Waves, 0) << where;
    }
    const auto tasks = JArray::Parse(row->TasksStr)->Count();
    EXPECT_EQ(tasks, 3) << where;
    EXPECT_EQ(JArray::Parse(row->RewardsStr)->Count(), tasks) << where;
    EXPECT_EQ(JArray::Parse(row->AmountsStr)->Count(), tasks) << where;
    // A new sink for each level ties an error logged by LevelTask() to the level being checked.
    engine::RecordingLogSink log;
    for (const LevelTaskData& task : row->LevelTask()) {
      EXPECT_NE(task.Type, LevelTaskType::None) << where;
      EXPECT_TRUE(IsItemType(task.Reward.ItemId)) << where;
      EXPECT_GT(task.Reward.Amount, 0) << where;
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << where;
    EXPECT_TRUE(IsItemType(row->RareItem)) << where;
    ExpectPool(row->WarehouseID, where);
    EXPECT_GT(row->BloodArgs, 0) << where;
    // Equal values pass, so neighbouring levels may recommend the same combat, but a drop anywhere
    // fails. The start value 0 lets level 1 be any value that is not negative.
    EXPECT_GE(row->RecCombat, previousCombat) << where << ": the recommended combat falls";
    previousCombat = row->RecCombat;
    // Levels 5, 10 and so on up to 500 need a boss, which makes 100 of them. Bosses on other
    // levels are not looked for.
    if (level % 5 == 0) {
      ASSERT_TRUE(loader->BossDatasConfig.Contains(level)) << where << " has no boss";
      auto& boss = *loader->BossDatasConfig.At(level);
      EXPECT_GT(boss.life, 0) << where;
      const auto& weapons = boss.BossUseWeapons();
      EXPECT_FALSE(weapons.empty());
      for (const BossWeaponData& weapon : weapons) {
        EXPECT_GE(static_cast<int>(weapon.weaponType), 1001) << where;
        EXPECT_LE(static_cast<int>(weapon.weaponType), 1015) << where;
        EXPECT_GT(weapon.damage, 0) << where;
      }
    }
  }
}

// Checks one equipment table whatever its row type. It returns void because gtest's fatal checks
// need that, and such a failure ends only this table's checks, so the caller still reaches the
// next table.
template <class Row>
void ExpectEquipment(const GameConfigLoader::EquipmentTable<Row>& table, const std::string& name, int kind) {
  ASSERT_GE(table.size(), 3u) << name;
  for (const auto& [id, levels] : table) {
    // Integer division leaves the thousands of the id as its kind: 1001 / 1000 is 1 for a plane,
    // 5001 / 1000 is 5 for a wingman.
    EXPECT_EQ(id / 1000, kind) << name;
    for (int level = 1; level <= 50; ++level) {
      const auto* row = levels.Find(level);
      ASSERT_NE(row, nullptr) << name << " " << id << " has no level " << level;
      const auto items = JArray::OptParse((*row)->NeedItem);
      const auto amounts = JArray::OptParse((*row)->NeedItemAmount);
      EXPECT_EQ(items->Count(), amounts->Count()) << id << " level " << level;
      // Each row holds the price of going on from its level, so levels 1 to 49 name two items and
      // level 50, the last, names none.
      EXPECT_EQ(items->Count(), level == 50 ? 0 : 2) << id << " level " << level;
      for (int i = 0; i < items->Count(); ++i) {
        EXPECT_TRUE(IsItemType((*items)[i]->AsInt())) << id << " level " << level;
        EXPECT_GT((*amounts)[i]->AsInt(), 0) << id << " level " << level;
      }
      // Guards the index: level 50 has no second item, and a wrong count is already reported
      // above.
      if (items->Count() == 2) {
        EXPECT_EQ((*items)[1]->AsInt(), 3001) << "coins are paid second";
      }
    }
    // The second pass sees keys the first could not. Advanced rows use the negated level, so -10
    // belongs to level 10 and needs that row too, while 0 and anything beyond 50 either way is
    // rejected.
    for (const auto& [level, row] : levels) {
      EXPECT_TRUE((level >= 1 && level <= 50) || (level <= -1 && level >= -50)) << id << " level " << level;
      if (level < 0) {
        EXPECT_NE(levels.Find(-level), nullptr) << id << " advanced level " << level;
      }
    }
  }
}

TEST_F(ShippedContent, EveryModuleHasFiftyContiguousLevels) {
  ExpectEquipment(loader->AllPlaneData, "PlaneData", 1);
  ExpectEquipment(loader->AllArmorData, "ArmorData", 2);
  ExpectEquipment(loader->AllSecondWeaponData, "SecondWeaponData", 4);
  ExpectEquipment(loader->AllWingmanData, "WingmanData", 5);
  ASSERT_NE(GameConfigLoader::MaxPlaneData, nullptr);
  EXPECT_EQ(GameConfigLoader::MaxPlaneData->Level, 50);
  EXPECT_EQ(GameConfigLoader::MaxWingmanData->Level, 50);

  // Every advance offer of the settings has its advanced row, and pays currency then material.
  const JTokenPtr config = Json("Config")->Get("PlaneConfig");
  // Counts the offers found, so that the test cannot pass merely because every level was skipped.
  int offers = 0;
  // The parameter is generic because the four tables have different row types.
  const auto check = [&](const auto& table) {
    for (const auto& [id, levels] : table) {
      const JTokenPtr advance = (*config)[std::to_string(id)]->Get("Advance");
      ASSERT_TRUE(advance->IsObject()) << id;
      for (int level = 1; level <= 50; ++level) {
        const JTokenPtr offer = (*advance)[std::to_string(level)];
        if (!offer->IsValid()) continue;
        ++offers;
        EXPECT_NE(levels.Find(-level), nullptr) << id << " offers an advance at " << level << " without its row";
        const auto items = (*offer)["AdvanceItems"]->AsArray();
        ASSERT_EQ(items->Count(), 2);
        EXPECT_TRUE((*items)[0]->AsInt() == 3001 || (*items)[0]->AsInt() == 3002) << id;
        // The material's id is derived from the equipment's own: plane 1001 must ask for item
        // 31001.
        EXPECT_EQ((*items)[1]->AsInt(), id + 30000) << id;
        EXPECT_EQ((*offer)["AdvanceAmounts"]->AsArray()->Count(), 2);
      }
    }
  };
  check(loader->AllPlaneData);
  check(loader->AllArmorData);
  check(loader->AllSecondWeaponData);
  check(loader->AllWingmanData);
  EXPECT_GT(offers, 0);
}

TEST_F(ShippedContent, EndlessFloorsAndTheirPoolsExist) {
  ASSERT_FALSE(loader->EndlessModeDatas.empty());
  // Floors must be numbered 1, 2, 3 without a gap in the order the table is walked. With 1, 2, 4
  // the third step compares 4 with 3 and fails.
  int expected = 1;
  for (const auto& [id, floor] : loader->EndlessModeDatas) {
    EXPECT_EQ(id, expected++);
    EXPECT_GT(floor->ControlArgs, 0);
    EXPECT_NE(loader->GetLevelEnemyData(floor->Level), nullptr) << "floor " << id;
    for (const Item& item : floor->GetDropItemByStr()) {
      EXPECT_TRUE(IsItemType(item.ItemId)) << "floor " << id;
      EXPECT_GT(item.Amount, 0) << "floor " << id;
    }
    ExpectPool(floor->DropPool, "floor " + std::to_string(id));
  }
}

TEST_F(ShippedContent, TheLevelTablesDropIndexCoversEveryRareItem) {
  for (int level = 1; level <= 500; ++level) {
    const auto row = loader->GetLevelEnemyData(level);
    const auto& levels = loader->GetDropLevelInfos(row->RareItem);
    // The pointers are compared, not the contents, so the index has to hold the very row that the
    // level lookup returns.
    EXPECT_NE(std::find(levels.begin(), levels.end(), row), levels.end()) << "level " << level;
  }
}

}  // namespace

namespace {

// The tutorial upgrades the first plane and the first wingman right after level 1: that
// level's task rewards pay the materials of both upgrades (the player's coins pay the rest).
TEST_F(ShippedContent, TheFirstLevelPaysTheTutorialsUpgrades) {
  const auto level = loader->GetLevelEnemyData(1);
  ASSERT_NE(level, nullptr);
  std::map<ItemType, int> paid;
  // Amounts are added up by type, since two tasks of the level may pay the same material.
  for (const LevelTaskData& task : level->LevelTask()) paid[task.Reward.Type] += task.Reward.Amount;
  // Both rows are held as their common base, so one loop can read the needs of a plane and a
  // wingman.
  const std::pair<const char*, std::shared_ptr<BaseData>> firsts[] = {
      {"plane 1001", *loader->AllPlaneData.Find(1001)->Find(1)},
      {"wingman 5001", *loader->AllWingmanData.Find(5001)->Find(1)}};
  std::map<ItemType, int> needed;
  for (const auto& [what, row] : firsts) {
    ASSERT_NE(row, nullptr) << what;
    for (const Item& item : row->NeedItems())
      if (item.Type != ItemType::Coin) needed[item.Type] += item.Amount;
  }
  ASSERT_FALSE(needed.empty());
  // A material that no task pays is created in the map with 0, so it fails here against any
  // positive need.
  for (const auto& [type, amount] : needed) EXPECT_GE(paid[type], amount) << static_cast<int>(type);
}

}  // namespace
