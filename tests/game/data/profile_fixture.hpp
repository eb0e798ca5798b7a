#pragma once
// Shared fixture of the profile, loadout and pilot tests: a headless engine with a client host,
// a preferences store of the test's own, the configuration object, the pilot tables and the
// equipment tables given as text, and a recording of every analytics report.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/host/client.hpp"
#include "client/host/stat_event.hpp"
#include "engine/assets/paths.hpp"
#include "engine/core/engine.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "framework/localization/lang_item.hpp"
#include "framework/security/player_prefs_aes.hpp"
#include "game/data/common_service.hpp"
#include "game/data/driver_service.hpp"
#include "game/data/game_config_loader.hpp"
#include "game/data/game_data.hpp"
#include "game/data/json_table.hpp"
#include "game/data/plane_controller.hpp"
#include "game/data/profile_links.hpp"
#include "game/data/utils.hpp"
#include "tests/support/temp_folder.hpp"

namespace profiletest {

using VelPlugin::Security::PlayerPrefsAES;

// One report: the event id and its parameters as "name=value" texts.
struct Report {
  std::string id;
  std::vector<std::string> params;
  bool operator==(const Report&) const = default;
};

// The analytics module of the fixture's client: it keeps every report, with its parameters as
// the module hands them on, instead of sending it.
struct RecordingAnalytcs : GameClient::AnalytcsModule {
  static inline std::vector<Report>* sink = nullptr;
  void Init(Done onDone) override { onDone(); }
  void Event(const std::string& id, const std::string&, const GameClient::EventParams& param) override {
    Report report{id, {}};
    for (const auto& [name, value] : GameClient::NormalizeParams(param)) report.params.push_back(name + "=" + value.text());
    if (sink) sink->push_back(std::move(report));
  }
};

// The client host with its fixed modules, the analytics module recording.
class ProfileHost : public GameClient::Client {
 protected:
  void AddModules() override {
    AddModule(Native);
    AddModule(Event);
    AddModule(Ads);
    AddModule<RecordingAnalytcs>(Analytcs);
    AddModule(Login);
    AddModule(Notification);
  }
};

// Settings of the fixture's modules: 1002 unlocks for 800 coins, offers an advance at level 2
// and has its skill; 1001 has its skill; the armour 2002 is a boss reward.
inline const char* kConfig = R"({
  "PlaneConfig": {
    "1001": {"UltimateSkill": 7, "WeaponType": 2001, "MoveSpeed": 12.5},
    "1002": {"UnlockOption": 1, "UnlockAmount": 800, "UltimateSkill": 8,
             "Advance": {"2": {"AdvanceItems": [3002, 3003], "AdvanceAmounts": [50, 2]}}},
    "2001": {"BuffType": 6001},
    "2002": {"UnlockOption": 4},
    "4001": {"WeaponType": 3002}
  },
  "SignReward": []
})";

// Two pilots, listed out of numeric order; pilot 0 is free, pilot 1 costs 30 of its chips.
inline const char* kDriverData = R"([
  {"ID": 1, "SkillID": 2, "UnlockType": 2, "UnlockCost": 30, "UpgradeParam1": 1000, "UpgradeParam2": 200,
   "UpgradeParam3": 0.1, "AdvanceCost": "10,20,40",
   "ScoreGain": 0.1, "ScoreGrow": 0.01, "ScoreAdvanceGain": 0.05, "CoinGain": 0.1, "CoinGrow": 0.01,
   "CoinAdvanceGain": 0.05, "PlaneGain": 0.15, "PlaneGrow": 0.0, "PlaneAdvanceGain": 0.0,
   "WingmanGain": 0.02, "WingmanGrow": 0.002, "WingmanAdvanceGain": 0.01, "ArmorGain": 0.5,
   "ArmorGrow": 0.0, "ArmorAdvanceGain": 0.0, "SecondWeaponGain": 0.04, "SecondWeaponGrow": 0.004,
   "SecondWeaponAdvanceGain": 0.02},
  {"ID": 0, "SkillID": 0, "UnlockType": 0, "UnlockCost": 0, "UpgradeParam1": 500, "UpgradeParam2": 100,
   "UpgradeParam3": 0.2, "AdvanceCost": "5",
   "ScoreGain": 0.0, "ScoreGrow": 0.0, "ScoreAdvanceGain": 0.0, "CoinGain": 0.0, "CoinGrow": 0.0,
   "CoinAdvanceGain": 0.0, "PlaneGain": 0.0, "PlaneGrow": 0.0, "PlaneAdvanceGain": 0.0,
   "WingmanGain": 0.0, "WingmanGrow": 0.0, "WingmanAdvanceGain": 0.0, "ArmorGain": 0.0,
   "ArmorGrow": 0.0, "ArmorAdvanceGain": 0.0, "SecondWeaponGain": 0.0, "SecondWeaponGrow": 0.0,
   "SecondWeaponAdvanceGain": 0.0}
])";

inline const char* kDriverSkillData = R"([
  {"Level": 1, "ItemType": 3201, "Amount": 1, "Prob": 1.0, "Param_0": 0.1, "Param_1": 0.2, "Param_2": 0.25,
   "Param_3": 0.1, "Param_4": 0.3, "Duration_2": 5.0},
  {"Level": 2, "ItemType": 3201, "Amount": 2, "Prob": 0.0, "Param_0": 0.14, "Param_1": 0.25, "Param_2": 0.305,
   "Param_3": 0.14, "Param_4": 0.37, "Duration_2": 5.5},
  {"Level": 3, "ItemType": 3202, "Amount": 1, "Prob": 0.5, "Param_0": 0.2, "Param_1": 0.3, "Param_2": 0.4,
   "Param_3": 0.2, "Param_4": 0.4, "Duration_2": 6.0}
])";

inline const char* kMiscConfig = R"([
  {"Key": "AngerValue", "Value": 100}, {"Key": "AngerPerEnemy", "Value": 2},
  {"Key": "DecreaseAngerByBruise", "Value": 5}, {"Key": "DriverMaxLevel", "Value": 30},
  {"Key": "MaxRank", "Value": 99}, {"Key": "EndlessModeDisPlay", "Value": "1,2"},
  {"Key": "DailyCombatUnlock", "Value": 5}, {"Key": "AbyssTrailUnlock", "Value": 10},
  {"Key": "EndlessUnlock", "Value": 15}
])";

template <class Row>
std::shared_ptr<Row> MakeRow(int id, int level, int combat, std::string needItem = "[]", std::string amounts = "[]") {
  auto row = std::make_shared<Row>();
  row->Id = id;
  row->Level = level;
  row->Combat = combat;
  row->Harm = combat / 10;
  row->FireRate = 0.2f;
  row->NeedItem = std::move(needItem);
  row->NeedItemAmount = std::move(amounts);
  return row;
}

class ProfileTest : public ::testing::Test {
 protected:
  ProfileTest() {
    engine::PlayerPrefs::SetDefaultFolder(prefs_.path);
    engine::Paths::SetPersistentDataDir(prefs_.path);
    GameClient::NativeModule::ResetForTests();
    files_ = {{"Config", kConfig},
              {"DriverData", kDriverData},
              {"DriverSkillData", kDriverSkillData},
              {"MiscConfig", kMiscConfig}};
    const game::tables::TextSource source = [this](std::string_view path) -> std::optional<std::string> {
      const auto it = files_.find(std::string(path));
      if (it == files_.end()) return std::nullopt;
      return it->second;
    };
    GameData::SetConfigSource(source);
    _Scripts::Utils::SetLocalTextSource(source);
    MiscConfig::Reset(source);
    game::data::ProfileLinks::Reset();
    RecordingAnalytcs::sink = &reports_;
    StartClient();
    BuildTables();
  }

  ~ProfileTest() override {
    engine_.reset();
    RecordingAnalytcs::sink = nullptr;
    GameClient::NativeModule::ResetForTests();
    engine::Paths::SetPersistentDataDir({});
    game::data::ProfileLinks::Reset();
    UI::CommonService::UnlockLevel = nullptr;
    VelPlugin::Localization::LanguageSwitch::SaveProfile = nullptr;
    GameData::SetConfigSource(nullptr);
    _Scripts::Utils::SetLocalTextSource(nullptr);
    MiscConfig::Reset();
    GameData::PlayLevel = 0;
    engine::PlayerPrefs::CloseDefault();
  }

  // Planes 1002 and 1001 (in this table order) with levels 1 to 3 and the advanced row -2 of
  // 1002; armours 2001, 2002; one second weapon and one wingman.
  void BuildTables() {
    auto& planes = tables_.AllPlaneData;
    GameConfigLoader::ByLevel<PlaneData> p1002;
    p1002.Set(1, MakeRow<PlaneData>(1002, 1, 100, "[3001,3003]", "[1000,2]"));
    p1002.Set(2, MakeRow<PlaneData>(1002, 2, 200, "[3001]", "[300]"));
    p1002.Set(-2, MakeRow<PlaneData>(1002, -2, 250, "[3001]", "[400]"));
    p1002.Set(3, MakeRow<PlaneData>(1002, 3, 333));
    planes.Set(1002, p1002);
    GameConfigLoader::ByLevel<PlaneData> p1001;
    p1001.Set(1, MakeRow<PlaneData>(1001, 1, 1000, "[3001]", "[100]"));
    p1001.Set(2, MakeRow<PlaneData>(1001, 2, 1100));
    planes.Set(1001, p1001);
    for (int id : {2001, 2002}) {
      GameConfigLoader::ByLevel<ArmorData> rows;
      rows.Set(1, MakeRow<ArmorData>(id, 1, id == 2001 ? 50 : 70));
      tables_.AllArmorData.Set(id, rows);
    }
    GameConfigLoader::ByLevel<SecondWeaponData> second;
    second.Set(1, MakeRow<SecondWeaponData>(4001, 1, 30));
    tables_.AllSecondWeaponData.Set(4001, second);
    GameConfigLoader::ByLevel<WingmanData> wing;
    wing.Set(1, MakeRow<WingmanData>(5001, 1, 20));
    tables_.AllWingmanData.Set(5001, wing);
  }

  // The profile and the loadout on their own objects, as the scene places them.
  GameData* MakeProfile() { return engine::GameObject::Create("GameData")->AddComponent<GameData>(); }
  PlaneController* MakeLoadout() {
    PlaneController* loadout = engine::GameObject::Create("PlaneController")->AddComponent<PlaneController>();
    loadout->Load(tables_);
    return loadout;
  }
  std::unique_ptr<UI::DriverService> MakePilots() {
    auto service = std::make_unique<UI::DriverService>();
    service->Init();
    return service;
  }
  // The stored text of a record.
  static std::string Stored(std::string_view key) { return PlayerPrefsAES::GetString(key).value_or("<none>"); }

  // Ends the run as a quit would (everything saved by its owners), then starts a new engine on
  // the same store, read back from disk.
  void Restart() {
    engine_->Shutdown();
    engine_.reset();
    engine::PlayerPrefs::CloseDefault();
    engine::PlayerPrefs::SetDefaultFolder(prefs_.path);
    engine_ = std::make_unique<engine::Engine>();
    StartClient();
  }

  // The client host with its modules, as the start-up makes it before the profile.
  void StartClient() {
    client_ = GameClient::Client::Create<ProfileHost>();
    client_->Init(nullptr);
  }

  testsupport::TempFolder prefs_{"skyraid-profile"};
  std::unique_ptr<engine::Engine> engine_ = std::make_unique<engine::Engine>();
  engine::RecordingLogSink log_;
  std::map<std::string, std::string> files_;
  std::vector<Report> reports_;
  GameClient::Client* client_ = nullptr;
  GameConfigLoader tables_{[](std::string_view) -> std::optional<std::string> { return std::nullopt; }};
};

}  // namespace profiletest
