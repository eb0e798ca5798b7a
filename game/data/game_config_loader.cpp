/*
 * Loads the game's static tables into shared row objects and answers lookups on them. Init runs
 * OnLoad, which sends the XML tables through ReadConfig with handlers that file the rows, and then
 * picks the strongest equipment rows. A table that fails is noted by Unavailable and loading goes
 * on, so TableAvailable is what tells a failed table from an empty one. ReadLevels also builds the
 * index from item to levels that GetDropLevelInfos serves.
 */
#include "game/data/game_config_loader.hpp"

#include <algorithm>
#include <stdexcept>

#include "engine/core/log.hpp"
#include "game/data/json_table.hpp"

namespace {

// The level-50 row of the highest Id of an equipment table.
template <class Row>
std::shared_ptr<Row> StrongestRow(const GameConfigLoader::EquipmentTable<Row>& table, std::string_view path) {
  if (table.empty()) throw std::runtime_error("the equipment table " + std::string(path) + " has no rows");
  int highest = table.begin()->first;
  for (const auto& [id, levels] : table) highest = std::max(highest, id);
  // The id comes from the table's own keys, so the outer Find has a match; only level 50 can be
  // absent.
  const auto* row = table.Find(highest)->Find(50);
  if (!row) {
    throw std::runtime_error("the equipment table " + std::string(path) + " has no level-50 row for its highest id " +
                             std::to_string(highest));
  }
  return *row;
}

}  // namespace

GameConfigLoader::GameConfigLoader() : GameConfigLoader(game::tables::ResourceText()) {}

GameConfigLoader::GameConfigLoader(TextSource source) : source_(std::move(source)) {}

void GameConfigLoader::Init() {
  OnLoad();
  // All four or none: the hangar never meets some of them missing.
  auto plane = StrongestRow(AllPlaneData, kPlaneData);
  auto armor = StrongestRow(AllArmorData, kArmorData);
  auto second = StrongestRow(AllSecondWeaponData, kSecondWeaponData);
  auto wingman = StrongestRow(AllWingmanData, kWingmanData);
  // Nothing can raise from here on, as moving a shared_ptr does not, so the four are set together.
  MaxPlaneData = std::move(plane);
  MaxArmorData = std::move(armor);
  MaxSecondWeaponData = std::move(second);
  MaxWingmanData = std::move(wingman);
}

bool GameConfigLoader::TableAvailable(std::string_view path) const {
  // The list holds failures only, so a path that names no table, or any path before the first
  // OnLoad, counts as available.
  return std::find(unavailable_.begin(), unavailable_.end(), path) == unavailable_.end();
}

void GameConfigLoader::Unavailable(std::string_view path) {
  if (TableAvailable(path)) unavailable_.emplace_back(path);
}

void GameConfigLoader::OnLoad() {
  unavailable_.clear();
  if (!ReadConfig<GameClient::EnemyData>(kEnemies, [this](std::shared_ptr<GameClient::EnemyData> row) {
        // An enemy with id 12 gets "Enemies/Enemy_12".
        row->Prefab = "Enemies/Enemy_" + std::to_string(row->id);
        EnemyConfig.push_back(std::move(row));
      })) {
    Unavailable(kEnemies);
  }
  if (!ReadConfig<GameClient::BossData>(kBoss, [this](std::shared_ptr<GameClient::BossData> row) {
        // The key is copied out before the row is moved, here and in the handlers below, because
        // C++ does not fix the order in which arguments are evaluated.
        const int level = row->level;
        if (BossDatasConfig.Contains(level)) return;
        row->Prefab = "Boss/Boss_" + std::to_string(row->id);
        BossDatasConfig.TryAdd(level, std::move(row));
      })) {
    Unavailable(kBoss);
  }
  try {
    // There are two ways to fail: an unreadable table returns false, while a bad reward list
    // raises out of the row handler.
    if (!ReadLevels()) Unavailable(kLevelEnemyData);
  } catch (const std::exception& error) {
    // A level that cannot be read leaves the whole table out, not a part of it.
    levelEnemyData_.Clear();
    dropLevelInfos_.Clear();
    Unavailable(kLevelEnemyData);
    engine::Log::Error("Failed to read " + std::string(kLevelEnemyData) + ": " + error.what() +
                       "; the levels are unavailable");
  }
  if (!ReadConfig<TaskInfo>(kTaskInfos, [this](std::shared_ptr<TaskInfo> row) {
        const int type = row->Type;
        TaskInfos.TryAdd(type, std::move(row));
      })) {
    Unavailable(kTaskInfos);
  }
  if (!ReadConfig<AchievementInfo>(kAchievementInfos, [this](std::shared_ptr<AchievementInfo> row) {
        const std::string key = row->Key();
        AchievementInfos.TryAdd(key, std::move(row));
      })) {
    Unavailable(kAchievementInfos);
  }
  ReadEquipment(kPlaneData, AllPlaneData);
  ReadEquipment(kArmorData, AllArmorData);
  ReadEquipment(kSecondWeaponData, AllSecondWeaponData);
  ReadEquipment(kWingmanData, AllWingmanData);
  LoadEndlessModeData();
}

bool GameConfigLoader::ReadLevels() {
  return ReadConfig<LevelEnemyData>(kLevelEnemyData, [this](std::shared_ptr<LevelEnemyData> row) {
    const int level = row->Level;
    // The pointer is copied, not moved, because the drop index below needs the row too. A repeated
    // level stops here and adds nothing to the index.
    if (!levelEnemyData_.TryAdd(level, row)) return;
    std::vector<int> drops;
    const VelPlugin::Data::Json::JArrayPtr rewards = row->RewardIdArr();
    for (const auto& reward : *rewards) drops.push_back(reward->AsInt());
    drops.push_back(row->RareItem);
    // A level is listed once per item: rewards 5, 7, 5 with rare item 7 put it once under 5 and
    // once under 7.
    std::vector<int> seen;
    for (const int item : drops) {
      if (std::find(seen.begin(), seen.end(), item) != seen.end()) continue;
      seen.push_back(item);
      dropLevelInfos_.TryAdd(item, {});
      dropLevelInfos_.Find(item)->push_back(row);
    }
  });
}

bool GameConfigLoader::LoadEndlessModeData() {
  // Floors gather here first, so a failure halfway through adds none of them to EndlessModeDatas.
  OrderedMap<int, std::shared_ptr<EndlessModeData>> read;
  try {
    const VelPlugin::Data::Json::JArrayPtr floors = game::tables::LoadJsonTable(source_, kEndlessModeData)->AsArray();
    for (const auto& element : *floors) {
      auto floor = std::make_shared<EndlessModeData>(*element);
      const int id = floor->ID;
      // Set replaces an earlier floor of the same ID, where TryAdd would keep it.
      read.Set(id, std::move(floor));
    }
  } catch (const std::exception& error) {
    EndlessModeDatas.Clear();
    Unavailable(kEndlessModeData);
    engine::Log::Error("Failed to read " + std::string(kEndlessModeData) + ": " + error.what() +
                       "; the endless mode is unavailable");
    return false;
  }
  for (auto& [id, floor] : read) EndlessModeDatas.Set(id, std::move(floor));
  return true;
}

const std::vector<std::shared_ptr<LevelEnemyData>>& GameConfigLoader::GetDropLevelInfos(int itemId) const {
  // Static, so that a reference to it stays valid after the return.
  static const std::vector<std::shared_ptr<LevelEnemyData>> kNone;
  const auto* levels = dropLevelInfos_.Find(itemId);
  return levels ? *levels : kNone;
}

template <class Row>
void GameConfigLoader::ReadEquipment(std::string_view path, EquipmentTable<Row>& table) {
  const bool read = ReadConfig<Row>(path, [&table](std::shared_ptr<Row> row) {
    const int id = row->Id;
    const int level = row->Level;
    // Creates the level map at the first row of an id; for later rows this changes nothing.
    table.TryAdd(id, ByLevel<Row>{});
    table.Find(id)->TryAdd(level, std::move(row));
  });
  if (!read) Unavailable(path);
}

void GameConfigLoader::OnUnload() {
  // The drop index still shares the level rows, so GetDropLevelInfos keeps answering while
  // GetLevelEnemyData finds none.
  EnemyConfig.clear();
  levelEnemyData_.Clear();
}

// Missing text and broken XML give no document. A wrong document element gives one without rows,
// which ReadPlainXml reports as unread just the same.
std::optional<game::tables::XmlDocument> GameConfigLoader::GetDocument(std::string_view path) const {
  const std::string where(path);
  const std::optional<std::string> text = source_ ? source_(path) : std::nullopt;
  if (!text) {
    engine::Log::Error("Failed to load config from " + where);
    return std::nullopt;
  }
  std::string error;
  std::optional<game::tables::XmlDocument> document = game::tables::ParseXmlTable(*text, &error);
  if (!document) {
    engine::Log::Error("Failed to read xml from " + where + ". (" + error + ")");
    return std::nullopt;
  }
  if (!document->rows) engine::Log::Error("Failed to read xml from " + where + ". (the document element is not Table)");
  return document;
}

std::shared_ptr<LevelEnemyData> GameConfigLoader::GetLevelEnemyData(int level) const {
  const auto* row = levelEnemyData_.Find(level);
  return row ? *row : nullptr;
}
