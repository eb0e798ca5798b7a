/*
 * Tests how GameConfigLoader turns table texts into rows, keys and lookups. LoaderTest keeps the
 * texts in a map that the loader reads through a callback, so a test changes the map first and
 * calls Init after. A missing or broken table is logged and left empty while the others load, but
 * Init throws when an equipment table cannot give its strongest row. Those strongest rows are
 * static and so shared between loaders. PatchedTablesTest passes no callback and reads through the
 * resource manager.
 */
#include "game/data/game_config_loader.hpp"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "tests/framework/resources/resources_test_support.hpp"

namespace {

using engine::LogLevel;

// Equipment tables with one module that has its level-50 row.
std::string Equipment(int id) {
  return "<Table><Row Id=\"" + std::to_string(id) + "\" Level=\"1\" /><Row Id=\"" + std::to_string(id) +
         "\" Level=\"50\" /></Table>";
}

class LoaderTest : public testing::Test {
 protected:
  // The least that lets Init succeed: an equipment table needs a level 50 row, while the other
  // tables may be empty. A test replaces just the tables it is about.
  LoaderTest() {
    files = {
        {"Enemies", "<Table/>"},
        {"Boss", "<Table/>"},
        {"LevelEnemyData", "<Table/>"},
        {"TaskInfos", "<Table/>"},
        {"AchievementInfos", "<Table/>"},
        {"PlaneData", Equipment(1001)},
        {"ArmorData", Equipment(2001)},
        {"SecondWeaponData", Equipment(4001)},
        {"WingmanData", Equipment(5001)},
        {"EndlessModeData", "[]"},
    };
  }

  GameConfigLoader Loader() {
    // The callback looks into files at the moment of reading and holds this, so a loader must not
    // read after the test object is gone. An absent entry gives nullopt, which stands for a
    // missing table.
    return GameConfigLoader([this](std::string_view path) -> std::optional<std::string> {
      const auto it = files.find(std::string(path));
      if (it == files.end()) return std::nullopt;
      return it->second;
    });
  }

  std::map<std::string, std::string> files;
};

TEST_F(LoaderTest, EnemiesKeepEveryRowWithItsTemplatePath) {
  // Only Row elements directly under Table count: Other, the nested Row and the loose text are
  // passed over. Enemies have no key, so both rows with id 4 stay.
  files["Enemies"] =
      "<Table><Row id=\"4\" controlArgs=\"1.5\" morionTrail=\"3\" weaponType=\"1002\" Prefab=\"ignored\"/>"
      "<Other id=\"9\"/><Row id=\"4\" morionTrail=\"7\"><Row id=\"8\"/></Row>text</Table>";
  GameConfigLoader loader = Loader();
  loader.Init();
  ASSERT_EQ(loader.EnemyConfig.size(), 2u);
  EXPECT_EQ(loader.EnemyConfig[0]->id, 4);  // a field of the base class
  EXPECT_FLOAT_EQ(loader.EnemyConfig[0]->controlArgs, 1.5f);
  EXPECT_EQ(loader.EnemyConfig[0]->morionTrail, 3);
  EXPECT_EQ(loader.EnemyConfig[0]->weaponType, 1002);
  // The path is built from the id and takes the place of the Prefab attribute in the text.
  EXPECT_EQ(loader.EnemyConfig[0]->Prefab, "Enemies/Enemy_4");
  EXPECT_EQ(loader.EnemyConfig[1]->morionTrail, 7);
  EXPECT_EQ(loader.EnemyConfig[1]->Prefab, "Enemies/Enemy_4");
}

TEST_F(LoaderTest, TheFirstRowOfAKeyWinsInTheXmlTables) {
  // Bosses are keyed by level, so ids 1 and 2 collide on 7 and the first stays. The path still
  // follows the id: key 8 holds Boss_3.
  files["Boss"] = "<Table><Row id=\"1\" level=\"7\"/><Row id=\"2\" level=\"7\"/><Row id=\"3\" level=\"8\"/></Table>";
  files["TaskInfos"] = "<Table><Row Type=\"1002\" Target=\"3\"/><Row Type=\"1002\" Target=\"9\"/></Table>";
  // The key is Type and Param written one after the other, and an absent Param counts as 0. Rows
  // a, b and c all give 10040, so a stays; d gives 10031.
  files["AchievementInfos"] =
      "<Table><Row Type=\"1004\" Param=\"0\" Name=\"a\"/><Row Type=\"1004\" Name=\"b\"/>"
      "<Row Type=\"100\" Param=\"40\" Name=\"c\"/><Row Type=\"1003\" Param=\"1\" Name=\"d\"/></Table>";
  files["PlaneData"] =
      "<Table><Row Id=\"1001\" Level=\"1\" Combat=\"10\"/><Row Id=\"1001\" Level=\"1\" Combat=\"99\"/>"
      "<Row Id=\"1001\" Level=\"-10\" Combat=\"20\"/><Row Id=\"1001\" Level=\"50\" Blood=\"900\"/></Table>";
  files["LevelEnemyData"] = "<Table><Row Level=\"1\" RecCombat=\"5\"/><Row Level=\"1\" RecCombat=\"6\"/></Table>";
  GameConfigLoader loader = Loader();
  loader.Init();

  ASSERT_EQ(loader.BossDatasConfig.size(), 2u);
  EXPECT_EQ(loader.BossDatasConfig.At(7)->id, 1);
  EXPECT_EQ(loader.BossDatasConfig.At(7)->Prefab, "Boss/Boss_1");
  EXPECT_EQ(loader.BossDatasConfig.At(8)->Prefab, "Boss/Boss_3");
  EXPECT_EQ(loader.TaskInfos.At(1002)->Target, 3);
  // "1004" + "0" and "100" + "40" make the same key.
  ASSERT_EQ(loader.AchievementInfos.size(), 2u);
  EXPECT_EQ(loader.AchievementInfos.At("10040")->Name, "a");
  EXPECT_EQ(loader.AchievementInfos.At("10031")->Name, "d");
  const auto& plane = *loader.AllPlaneData.Find(1001);
  EXPECT_EQ(plane.size(), 3u);
  EXPECT_EQ(plane.At(1)->Combat, 10);
  EXPECT_EQ(plane.At(-10)->Combat, 20);
  EXPECT_EQ(loader.LevelCount(), 1);
  EXPECT_EQ(loader.GetLevelEnemyData(1)->RecCombat, 5);
  // An unknown level gives null and no exception, so callers must test the result.
  EXPECT_EQ(loader.GetLevelEnemyData(2), nullptr);
}

TEST_F(LoaderTest, TheStrongestRowIsLevelFiftyOfTheHighestId) {
  // The higher id stands first in this table and last in the wingman table, so the choice cannot
  // depend on row order.
  files["ArmorData"] =
      "<Table><Row Id=\"2003\" Level=\"50\" Life=\"300\"/><Row Id=\"2001\" Level=\"50\" Life=\"100\"/></Table>";
  files["WingmanData"] = "<Table><Row Id=\"5002\" Level=\"50\"/><Row Id=\"5009\" Level=\"50\" Harm=\"8\"/></Table>";
  GameConfigLoader loader = Loader();
  loader.Init();
  EXPECT_EQ(GameConfigLoader::MaxArmorData->Life, 300);
  EXPECT_EQ(GameConfigLoader::MaxWingmanData->Harm, 8);
  EXPECT_EQ(GameConfigLoader::MaxPlaneData->Id, 1001);
  EXPECT_EQ(GameConfigLoader::MaxSecondWeaponData->Id, 4001);
}

TEST_F(LoaderTest, InitFailsWithoutALevelFiftyRowOrWithAnEmptyEquipmentTable) {
  // The rows are static and may still hold what an earlier test loaded. Without clearing them the
  // null checks at the end would prove nothing.
  GameConfigLoader::MaxPlaneData = nullptr;
  GameConfigLoader::MaxArmorData = nullptr;
  // The highest id, 4003, stops at level 49. The loader does not fall back to level 50 of 4002 but
  // throws.
  files["SecondWeaponData"] = "<Table><Row Id=\"4002\" Level=\"50\"/><Row Id=\"4003\" Level=\"49\"/></Table>";
  EXPECT_THROW(Loader().Init(), std::runtime_error);
  files["SecondWeaponData"] = "<Table/>";
  EXPECT_THROW(Loader().Init(), std::runtime_error);
  // None of the four rows is set when one cannot be.
  EXPECT_EQ(GameConfigLoader::MaxPlaneData, nullptr);
  EXPECT_EQ(GameConfigLoader::MaxArmorData, nullptr);
}

TEST_F(LoaderTest, AMissingOrBrokenTableIsLoggedAndSkippedAlone) {
  engine::RecordingLogSink log;
  // Three kinds of failure: no text at all, a document that ends before its closing tag, and a
  // document element other than Table.
  files.erase("TaskInfos");
  files["AchievementInfos"] = "<Table><Row Type=\"1002\" Param=\"0\"/>";
  files["Boss"] = "<Rows><Row id=\"1\" level=\"5\"/></Rows>";
  files["Enemies"] = "<Table><Row id=\"1\"/></Table>";
  GameConfigLoader loader = Loader();
  loader.Init();
  EXPECT_TRUE(loader.TaskInfos.empty());
  EXPECT_TRUE(loader.AchievementInfos.empty());
  EXPECT_TRUE(loader.BossDatasConfig.empty());
  EXPECT_EQ(loader.EnemyConfig.size(), 1u);
  EXPECT_EQ(loader.AllWingmanData.size(), 1u);
  const auto errors = log.Messages(LogLevel::Error);
  ASSERT_EQ(errors.size(), 3u);
  // The errors come in the order in which the tables are read: Boss, TaskInfos, AchievementInfos.
  EXPECT_EQ(errors[0], "Failed to read xml from Boss. (the document element is not Table)");
  EXPECT_EQ(errors[1], "Failed to load config from TaskInfos");
  EXPECT_EQ(errors[2].rfind("Failed to read xml from AchievementInfos. (", 0), 0u) << errors[2];
  EXPECT_FALSE(loader.TableAvailable(GameConfigLoader::kTaskInfos));
  EXPECT_FALSE(loader.TableAvailable(GameConfigLoader::kAchievementInfos));
  EXPECT_TRUE(loader.TableAvailable(GameConfigLoader::kEnemies));
  // This table was read and holds nothing, so it is available. TableAvailable tells that case from
  // a table that failed, which is empty too.
  EXPECT_TRUE(loader.TableAvailable(GameConfigLoader::kEndlessModeData));
}

TEST_F(LoaderTest, DocumentTypeDeclarationsAreNeverExpanded) {
  engine::RecordingLogSink log;
  // The document type declares one entity with a text and one that points to a file. The first id
  // keeps its entity as text, which is no number and reads as 0; character 51 in the second row is
  // the digit 3.
  files["Enemies"] =
      "<?xml version=\"1.0\"?><!DOCTYPE Table [<!ENTITY big \"12\"><!ENTITY ext SYSTEM \"file:///etc/passwd\">]>"
      "<Table><Row id=\"&big;\" Prefab=\"&ext;\"/><Row id=\"&#51;\"/></Table>";
  GameConfigLoader loader = Loader();
  loader.Init();
  // Declared entities stay unexpanded text (so "&big;" is no number); character references decode.
  ASSERT_EQ(loader.EnemyConfig.size(), 2u);
  EXPECT_EQ(loader.EnemyConfig[0]->id, 0);
  EXPECT_EQ(loader.EnemyConfig[1]->id, 3);
}

TEST_F(LoaderTest, TheDropIndexListsEachLevelOncePerItem) {
  // Level 1 names 3005 three times but is listed once for it. The second row of level 2 loses to
  // the first, so 3009 leads to no level. The rewards of level 3 are no JSON and count as none,
  // and its rare item alone puts it under 3005.
  files["LevelEnemyData"] =
      "<Table>"
      "<Row Level=\"1\" RewardsStr=\"[3001,3005,3005]\" RareItem=\"3005\"/>"
      "<Row Level=\"2\" RewardsStr=\"[3001]\" RareItem=\"31002\"/>"
      "<Row Level=\"2\" RewardsStr=\"[3009]\" RareItem=\"3009\"/>"
      "<Row Level=\"3\" RewardsStr=\"not json\" RareItem=\"3005\"/>"
      "</Table>";
  GameConfigLoader loader = Loader();
  loader.Init();
  const auto& coins = loader.GetDropLevelInfos(3001);
  ASSERT_EQ(coins.size(), 2u);
  EXPECT_EQ(coins[0]->Level, 1);
  EXPECT_EQ(coins[1]->Level, 2);
  EXPECT_EQ(&loader.GetDropLevelInfos(3001), &coins);
  const auto& spar = loader.GetDropLevelInfos(3005);
  ASSERT_EQ(spar.size(), 2u);
  EXPECT_EQ(spar[1]->Level, 3);
  EXPECT_TRUE(loader.GetDropLevelInfos(3009).empty());  // the dropped duplicate row adds nothing
  EXPECT_TRUE(loader.GetDropLevelInfos(4242).empty());
}

TEST_F(LoaderTest, ARewardArrayOfNonNumbersLeavesTheLevelsOutWhole) {
  engine::RecordingLogSink log;
  // Decoded, the second array is valid JSON with an entry that is no number. That refuses the
  // whole table, so level 1 goes as well, whereas a text that is no JSON costs just its own row's
  // rewards.
  files["LevelEnemyData"] =
      "<Table><Row Level=\"1\" RewardsStr=\"[3001]\"/><Row Level=\"2\" RewardsStr=\"[3001,&quot;x&quot;]\"/></Table>";
  files["TaskInfos"] = "<Table><Row Type=\"1002\" Target=\"3\"/></Table>";
  GameConfigLoader loader = Loader();
  loader.Init();
  EXPECT_EQ(loader.LevelCount(), 0);
  EXPECT_EQ(loader.GetLevelEnemyData(1), nullptr);
  EXPECT_TRUE(loader.GetDropLevelInfos(3001).empty());
  EXPECT_FALSE(loader.TableAvailable(GameConfigLoader::kLevelEnemyData));
  EXPECT_EQ(loader.TaskInfos.size(), 1u);
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST_F(LoaderTest, EndlessFloorsAreKeyedByIdAndTheLastWins) {
  // Floor 1 occurs twice and the later row replaces the earlier one, the opposite of the keyed XML
  // tables. DropItems and DropCount pair up by position, so floor 2 drops 200 of 3001.
  files["EndlessModeData"] =
      R"([{"ID": 1, "ControlArgs": 1.5, "Level": 3, "DropItems": "3001,3002", "DropCount": "100,5", "DropPool": 401},
          {"ID": 2, "ControlArgs": 2, "Level": 5, "DropItems": "3001", "DropCount": "200", "DropPool": 402},
          {"ID": 1, "ControlArgs": 9, "Level": 4, "DropItems": "3003", "DropCount": "1", "DropPool": 403}])";
  GameConfigLoader loader = Loader();
  loader.Init();
  ASSERT_EQ(loader.EndlessModeDatas.size(), 2u);
  const EndlessModeData& first = *loader.EndlessModeDatas.At(1);
  EXPECT_FLOAT_EQ(first.ControlArgs, 9.0f);
  EXPECT_EQ(first.Level, 4);
  EXPECT_EQ(loader.EndlessModeDatas.begin()->first, 1);
  const auto drops = loader.EndlessModeDatas.At(2)->GetDropItemByStr();
  ASSERT_EQ(drops.size(), 1u);
  EXPECT_EQ(drops[0].ItemId, 3001);
  EXPECT_EQ(drops[0].Amount, 200);
}

TEST_F(LoaderTest, AMissingOrMalformedEndlessTableIsLeftEmptyAndTheRestLoads) {
  files["TaskInfos"] = "<Table><Row Type=\"1002\" Target=\"3\"/></Table>";
  const std::string good = R"({"ID": 1, "ControlArgs": 1, "Level": 1, "DropItems": "", "DropCount": "", "DropPool": 1})";
  // In turn: an empty text, an object in place of the array, a floor without most members, an
  // array cut short, a good floor before one whose ID is text, and no table at all.
  const std::vector<std::optional<std::string>> cases{
      "", "{\"ID\": 1}", "[{\"ID\": 1}]", "[1,",
      // A good floor before a bad one is not kept either.
      "[" + good + R"(,{"ID": "2", "ControlArgs": 1, "Level": 1, "DropItems": "", "DropCount": "", "DropPool": 1}])",
      std::nullopt};
  for (const auto& text : cases) {
    const std::string name = text.value_or("<missing>");
    if (text) {
      files["EndlessModeData"] = *text;
    } else {
      files.erase("EndlessModeData");
    }
    // Cleared in each round, so a row found after Init was set by this Init. It shows that the
    // broken floors did not keep the equipment from being finished.
    GameConfigLoader::MaxWingmanData = nullptr;
    engine::RecordingLogSink log;
    GameConfigLoader loader = Loader();
    EXPECT_NO_THROW(loader.Init()) << name;
    EXPECT_TRUE(loader.EndlessModeDatas.empty()) << name;
    EXPECT_FALSE(loader.TableAvailable(GameConfigLoader::kEndlessModeData)) << name;
    EXPECT_TRUE(loader.TableAvailable(GameConfigLoader::kTaskInfos)) << name;
    EXPECT_EQ(loader.TaskInfos.size(), 1u) << name;
    EXPECT_NE(GameConfigLoader::MaxWingmanData, nullptr) << name;
    const auto errors = log.Messages(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u) << name;
    EXPECT_NE(errors[0].find("EndlessModeData"), std::string::npos) << errors[0];
  }
}

TEST_F(LoaderTest, OnUnloadEmptiesEnemiesAndLevelsOnly) {
  files["Enemies"] = "<Table><Row id=\"1\"/></Table>";
  files["LevelEnemyData"] = "<Table><Row Level=\"1\"/></Table>";
  files["Boss"] = "<Table><Row level=\"5\"/></Table>";
  GameConfigLoader loader = Loader();
  loader.Init();
  loader.OnUnload();
  EXPECT_TRUE(loader.EnemyConfig.empty());
  EXPECT_EQ(loader.LevelCount(), 0);
  EXPECT_EQ(loader.BossDatasConfig.size(), 1u);
}

// By default the tables come through the resource manager: a downloaded patch wins over the
// shipped table.
class PatchedTablesTest : public resources_test::ResourcesTest {
 protected:
  static std::vector<int> BossIds(GameConfigLoader& loader) {
    std::vector<int> ids;
    // ReadConfig hands the rows of one table to the callback and needs no Init, so these tests do
    // without the other tables.
    loader.ReadConfig<GameClient::BossData>("Boss", [&](std::shared_ptr<GameClient::BossData> row) { ids.push_back(row->id); });
    return ids;
  }
  // AngerValue is the one entry that varies, so its value tells which copy of the table was read.
  static std::string Misc(int anger) {
    std::string text = "[";
    for (const char* key : {"AngerPerEnemy", "DecreaseAngerByBruise", "DriverMaxLevel", "MaxRank", "DailyCombatUnlock",
                            "AbyssTrailUnlock", "EndlessUnlock"})
      text += "{\"Key\":\"" + std::string(key) + "\",\"Value\":1},";
    return text + "{\"Key\":\"EndlessModeDisPlay\",\"Value\":\"3001\"},{\"Key\":\"AngerValue\",\"Value\":" +
           std::to_string(anger) + "}]";
  }
  void TearDown() override {
    // The settings are static and would otherwise carry the patched values into later tests.
    MiscConfig::Reset();
    ResourcesTest::TearDown();
  }
};

TEST_F(PatchedTablesTest, ADownloadedTableWinsOverTheShippedOne) {
  testsupport::WriteFile(Shipped("Boss.xml"), "<Table><Row id=\"1\" level=\"7\"/><Row id=\"3\" level=\"8\"/></Table>");
  testsupport::WriteFile(Shipped("MiscConfig.json"), Misc(100));
  testsupport::WriteFile(Shipped("Enemies.xml"), "<Table><Row id=\"5\"/></Table>");
  // Downloaded before the resource manager starts, as the update manager leaves them.
  resources_test::WriteBundle(Downloaded("Boss"), {{"Boss.xml", "<Table><Row id=\"2\" level=\"7\"/></Table>"}});
  resources_test::WriteBundle(Downloaded("MiscConfig"), {{"MiscConfig.json", Misc(250)}});
  GameConfigLoader loader;
  // The patch replaces the shipped table as a whole: bosses 1 and 3 are not merged in.
  EXPECT_EQ(BossIds(loader), std::vector<int>{2});
  // A table without a patch still comes from the shipped resources.
  std::vector<int> enemies;
  loader.ReadConfig<GameClient::EnemyData>("Enemies", [&](std::shared_ptr<GameClient::EnemyData> row) { enemies.push_back(row->id); });
  EXPECT_EQ(enemies, std::vector<int>{5});
  // Drops settings that may already be loaded, so that the next call reads the table anew and
  // finds 250 instead of the shipped 100.
  MiscConfig::Reset();
  EXPECT_EQ(MiscConfig::AngerValue(), 250);
  EXPECT_EQ(log_.Count(LogLevel::Error), 0u);
}

}  // namespace
