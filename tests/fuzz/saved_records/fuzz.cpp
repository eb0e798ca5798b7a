// Arbitrary stored text for each saved record, then the start-up of the record's owners: every
// service must start (none left empty by a raising Init), the profile and the loadout load, and
// a save afterwards must not raise. The first byte picks the record; its lowest bit says
// whether the rest is the stored (encrypted) form itself or the text the game would encrypt.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/assets/paths.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "framework/security/md5_util.hpp"
#include "framework/security/player_prefs_aes.hpp"
#include "game/data/common_service.hpp"
#include "game/data/daily_task.hpp"
#include "game/data/game_data.hpp"
#include "game/data/plane_controller.hpp"
#include "game/data/services.hpp"

namespace {

constexpr std::string_view kKeys[] = {"CommonInfo",      "GuideInfo",       "DriverInfo",
                                      "DataJson",        "LevelDataJson",   "AllInfoJson",
                                      "TaskStatus",      "AchievementStatus", "LeaderBoardInfo",
                                      "LeaderBoardPendingReward"};

void Check(bool condition) {
  if (!condition) std::abort();
}

struct World {
  World() {
    engine::Log::SetConsoleEnabled(false);
    char pattern[] = "/tmp/skyraid-fuzz-records-XXXXXX";
    const char* made = mkdtemp(pattern);
    Check(made != nullptr);
    folder = made;
    engine::PlayerPrefs::SetDefaultFolder(folder);
    engine::Paths::SetPersistentDataDir(folder);
    engine::Paths::SetResourcesDir(std::filesystem::path(SKYRAID_SOURCE_DIR) / "assets/resources");
  }
  std::filesystem::path folder;
  engine::Engine engine;
};

void StopOwners() {
  UI::Services::Reset();
  if (GameData* profile = GameData::Ins()) engine::DestroyImmediate(profile->gameObject());
  if (PlaneController* loadout = PlaneController::Ins()) engine::DestroyImmediate(loadout->gameObject());
  if (DailyTask* tasks = DailyTask::Ins()) engine::DestroyImmediate(tasks->gameObject());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static World world;
  if (size == 0) return 0;
  const std::string_view key = kKeys[(data[0] >> 1) % std::size(kKeys)];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

  StopOwners();
  engine::PlayerPrefs::Default().DeleteAll();
  if (data[0] & 1) {
    engine::PlayerPrefs::Default().SetString(VelPlugin::Security::MD5Util::GetMD5(key), text);
  } else {
    VelPlugin::Security::PlayerPrefsAES::SetString(key, text);
  }

  UI::Services::LoadServices();
  engine::GameObject::Create("GameData")->AddComponent<GameData>();
  engine::GameObject::Create("PlaneController")->AddComponent<PlaneController>();
  engine::GameObject::Create("DailyTask")->AddComponent<DailyTask>();
  world.engine.Frame();

  // The guide service is there until the tutorial is done.
  Check(UI::Services::ServiceList().size() == (UI::Services::Common()->IsGuideDone() ? 6u : 7u));
  for (IService* service : UI::Services::ServiceList()) Check(service->Available());
  Check(GameData::Ins() != nullptr);
  Check(PlaneController::Ins() != nullptr && PlaneController::Ins()->Loaded());
  (void)GameData::Ins()->TotalCoin();
  (void)GameData::Ins()->GetLevelStar(1);
  UI::Services::SaveServices();
  GameData::Ins()->SaveGame();
  return 0;
}
