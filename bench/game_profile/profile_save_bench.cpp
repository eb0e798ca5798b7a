// Saving the whole player state: a profile with every module owned at its last level, every
// level starred and every item held, written and committed to disk; as it stands, and with a
// coin earned before each save.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "client/host/client.hpp"
#include "engine/core/engine.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "framework/json/json_token.hpp"
#include "framework/security/player_prefs_aes.hpp"
#include "game/data/game_config_loader.hpp"
#include "game/data/game_data.hpp"
#include "game/data/plane_controller.hpp"

namespace {

using VelPlugin::Data::Json::JArray;
using VelPlugin::Data::Json::JObject;
using VelPlugin::Security::PlayerPrefsAES;

// Builds the saved record of one equipment kind: an object keyed by the module's id as text,
// holding an entry at the last level, unlocked and with its advances done. Only the table's keys
// count; the rows are never read.
template <class Row>
std::shared_ptr<JObject> Owned(const GameConfigLoader::EquipmentTable<Row>& table) {
  auto kind = std::make_shared<JObject>();
  for (const auto& [id, rows] : table) {
    auto info = std::make_shared<JObject>();
    info->Set("Level", BaseData::kMaxLevel);
    info->Set("UnlockStatus", true);
    auto advanced = std::make_shared<JArray>();
    // Lists the multiples of 10 strictly below the last level, so a last level of 50 would give
    // 10, 20, 30 and 40.
    for (int level = 10; level < BaseData::kMaxLevel; level += 10) advanced->Add(level);
    info->Set("AdvanceArr", advanced);
    kind->Set(std::to_string(id), info);
  }
  return kind;
}

void BM_SaveGame(benchmark::State& state) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "skyraid-profile-bench";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  // The folder is emptied and set before the engine exists, so no save of an earlier run is picked
  // up.
  engine::PlayerPrefs::SetDefaultFolder(folder);
  {
    // The inner block ends the engine's life before CloseDefault and the removal of the folder
    // below.
    engine::Engine engine;
    GameClient::Client::Create()->Init(nullptr);
    GameConfigLoader tables;
    tables.Init();
    auto record = std::make_shared<JObject>();
    record->Set("PlaneInfoJson", Owned(tables.AllPlaneData));
    record->Set("ArmorInfoJson", Owned(tables.AllArmorData));
    record->Set("SecondWeaponInfoJson", Owned(tables.AllSecondWeaponData));
    record->Set("WingmanInfoJson", Owned(tables.AllWingmanData));
    // Stored before loadout->Load runs, so the owned modules are already in the preferences by
    // then.
    PlayerPrefsAES::SetString("AllInfoJson", record->ToString());

    GameData* profile = engine::GameObject::Create("GameData")->AddComponent<GameData>();
    PlaneController* loadout = engine::GameObject::Create("PlaneController")->AddComponent<PlaneController>();
    loadout->Load(tables);
    for (int level = 1; level < GameData::kUnlockLevelLimit; ++level) profile->SetLevelStar(level, 3);
    // Walks the whole id range and lets IsItemType drop the gaps, so only real item types are cast
    // and given.
    for (int id = 3000; id <= 36004; ++id)
      if (IsItemType(id)) profile->ChangeItemAmount(static_cast<ItemType>(id), 99);
    for (int skill = 1; skill <= 40; ++skill) profile->SetSkillCount(skill, 5);

    // range(0) 1: a coin is earned before each save, as after a battle.
    const bool changeCoin = state.range(0) != 0;
    for (auto _ : state) {
      if (changeCoin) profile->ChangeCoin(1);
      profile->SaveGame();
      // The flush is inside the timed loop, so the result covers the commit as well as SaveGame.
      benchmark::DoNotOptimize(PlayerPrefsAES::Flush());
    }
    // Counts the modules the controller really holds, which shows whether the record above was
    // taken in.
    state.counters["modules"] = static_cast<double>(loadout->PlaneInfos.size() + loadout->ArmorInfos.size() +
                                                    loadout->SecondWeaponInfos.size() + loadout->WingmanInfos.size());
  }
  engine::PlayerPrefs::CloseDefault();
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveGame)->ArgName("changed_coin")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
