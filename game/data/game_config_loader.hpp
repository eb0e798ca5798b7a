#pragma once
// GameConfigLoader: the service that reads the static tables once at start-up into their row
// classes and keeps them in lookup collections. Rows are shared: every reader gets the same
// objects (std::shared_ptr), none copies them.
//
// Tables, in the order they are read, and how repeated keys are handled:
//   "Enemies"           EnemyConfig, every row in table order (ids may repeat)
//   "Boss"              BossDatasConfig by level, the first row of a level wins
//   "LevelEnemyData"    the level rows by Level, the first row wins
//   "TaskInfos"         TaskInfos by Type, the first row wins
//   "AchievementInfos"  AchievementInfos by key (Type then Param as decimal text), first wins
//   "PlaneData", "ArmorData", "SecondWeaponData", "WingmanData"
//                       by Id, then by Level; the first row of an (Id, Level) wins
//   "EndlessModeData"   (JSON) EndlessModeDatas by ID, the last floor of an ID wins
// A table whose text is missing or does not parse, a level whose reward array is not a JSON
// array of numbers, and an "EndlessModeData" that is missing or malformed (read strictly) are
// logged, and that table is left empty and reads as not TableAvailable; the other tables are
// still read. Init raises (std::runtime_error) only when an equipment table is empty or its
// highest Id has no level-50 row, and then sets none of the four Max*Data rows.
//
// Text assets come from a text source, by default the resource manager (UResources): a
// downloaded patch before the shipped resources.

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/equipment_rows.hpp"
#include "game/data/json_table.hpp"
#include "game/data/level_tables.hpp"
#include "game/data/ordered_map.hpp"
#include "game/data/service.hpp"
#include "game/data/task_rows.hpp"
#include "game/data/xml_table.hpp"
#include "game/opponents/endless_mode_data.hpp"

class GameConfigLoader : public IService {
 public:
  using TextSource = game::tables::TextSource;

  template <class Row>
  using ByLevel = OrderedMap<int, std::shared_ptr<Row>>;
  template <class Row>
  using EquipmentTable = OrderedMap<int, ByLevel<Row>>;

  // Reads through the resource manager (a downloaded patch before the shipped resources).
  GameConfigLoader();
  explicit GameConfigLoader(TextSource source);

  // OnLoad, then the four Max*Data. Called once by the registry.
  void Init() override;
  // The tables are never written.
  void Save() override {}

  // Reads every table in the fixed order above.
  void OnLoad();
  // Empties EnemyConfig and the level rows (and nothing else).
  void OnUnload();

  // Reads the XML table at `path` into new rows of T and hands each to `rowHandler`, in document
  // order; false when the table could not be read.
  template <class T, class Handler>
  bool ReadConfig(std::string_view path, Handler&& rowHandler) {
    return ReadPlainXml<T>(path, std::forward<Handler>(rowHandler));
  }
  template <class T, class Handler>
  bool ReadPlainXml(std::string_view path, Handler&& rowHandler) {
    const std::optional<game::tables::XmlDocument> document = GetDocument(path);
    if (!document || !document->rows) return false;
    const auto& columns = T::Columns();
    for (const game::tables::XmlRow& cells : *document->rows) {
      auto row = std::make_shared<T>();
      for (const game::tables::XmlCell& cell : cells) columns.SetField(*row, cell.name, cell.value);
      rowHandler(std::move(row));
    }
    return true;
  }

  // The parsed table at `path`, or none (logged) when the asset is missing or is not XML. A
  // document whose element is not <Table> is logged too and has no rows.
  std::optional<game::tables::XmlDocument> GetDocument(std::string_view path) const;

  // The row of that level, or none.
  std::shared_ptr<LevelEnemyData> GetLevelEnemyData(int level) const;
  // The number of level rows.
  int LevelCount() const { return static_cast<int>(levelEnemyData_.size()); }
  // The level rows whose rewards or rare item name the item, in table order: the same list on
  // every call, or an empty list when no level drops it.
  const std::vector<std::shared_ptr<LevelEnemyData>>& GetDropLevelInfos(int itemId) const;
  // Reads "EndlessModeData" into EndlessModeDatas; false (logged, the table left empty) when it
  // is missing or malformed.
  bool LoadEndlessModeData();
  // False when the table at `path` (one of the paths below) could not be read by the last
  // OnLoad: its collection is empty, and the features that need it are unavailable.
  bool TableAvailable(std::string_view path) const;

  std::vector<std::shared_ptr<GameClient::EnemyData>> EnemyConfig;
  OrderedMap<int, std::shared_ptr<GameClient::BossData>> BossDatasConfig;
  OrderedMap<int, std::shared_ptr<TaskInfo>> TaskInfos;
  OrderedMap<std::string, std::shared_ptr<AchievementInfo>> AchievementInfos;
  EquipmentTable<PlaneData> AllPlaneData;
  EquipmentTable<ArmorData> AllArmorData;
  EquipmentTable<SecondWeaponData> AllSecondWeaponData;
  EquipmentTable<WingmanData> AllWingmanData;
  OrderedMap<int, std::shared_ptr<EndlessModeData>> EndlessModeDatas;

  // For each equipment table, the level-50 row of its highest Id (set by Init): the full scale
  // of the hangar's stat bars.
  static inline std::shared_ptr<PlaneData> MaxPlaneData;
  static inline std::shared_ptr<ArmorData> MaxArmorData;
  static inline std::shared_ptr<BaseData> MaxSecondWeaponData;
  static inline std::shared_ptr<BaseData> MaxWingmanData;

  // Table paths.
  static constexpr std::string_view kEnemies = "Enemies";
  static constexpr std::string_view kBoss = "Boss";
  static constexpr std::string_view kLevelEnemyData = "LevelEnemyData";
  static constexpr std::string_view kTaskInfos = "TaskInfos";
  static constexpr std::string_view kAchievementInfos = "AchievementInfos";
  static constexpr std::string_view kPlaneData = "PlaneData";
  static constexpr std::string_view kArmorData = "ArmorData";
  static constexpr std::string_view kSecondWeaponData = "SecondWeaponData";
  static constexpr std::string_view kWingmanData = "WingmanData";
  static constexpr std::string_view kEndlessModeData = "EndlessModeData";

 private:
  template <class Row>
  void ReadEquipment(std::string_view path, EquipmentTable<Row>& table);
  // Reads "LevelEnemyData" and its drop index; raises on a level whose rewards do not read.
  bool ReadLevels();

  // Marks the table as not read.
  void Unavailable(std::string_view path);

  TextSource source_;
  std::vector<std::string> unavailable_;
  OrderedMap<int, std::shared_ptr<LevelEnemyData>> levelEnemyData_;
  OrderedMap<int, std::vector<std::shared_ptr<LevelEnemyData>>> dropLevelInfos_;
};
