// The game executable. For now it boots headless through the start-up object on the scene
// "Main", runs the given number of frames and exits.
#include <charconv>
#include <cstdio>
#include <cstdint>
#include <string>
#include <string_view>

#include "client/host/client.hpp"
#include "engine/assets/paths.hpp"
#include "engine/core/engine.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "framework/localization/localization.hpp"
#include "game/data/common_service.hpp"
#include "game/data/game_config_loader.hpp"
#include "game/data/game_master.hpp"
#include "game/data/scenes.hpp"
#include "game/data/services.hpp"

namespace {

void PrintUsage() {
  std::puts(
      "usage: skyraid [--frames N] [--seed S] [--data-dir DIR]\n"
      "  --frames N     run N frames headless, then exit (default 600)\n"
      "  --seed S       seed of the gameplay random stream (default 1)\n"
      "  --data-dir DIR folder for the player's saved data");
}

template <typename T>
bool ParseNumber(std::string_view text, T& out) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size();
}

// What the start-up brought up, in one line.
std::string StartUpSummary() {
  if (!GameClient::Client::IsInited()) return "start-up: client not initialised";
  const auto& services = UI::Services::ServiceList();
  std::string text = "language " + std::string(VelPlugin::Localization::ToString(
                                        VelPlugin::Localization::Localization::Language()));
  text += ", " + std::to_string(services.size()) + " services";
  if (const GameConfigLoader* tables = UI::Services::GameConfigLoader()) {
    text += ", tables: " + std::to_string(tables->LevelCount()) + " levels, " +
            std::to_string(tables->EnemyConfig.size()) + " enemies, " + std::to_string(tables->AllPlaneData.size()) +
            " planes, " + std::to_string(tables->EndlessModeDatas.size()) + " endless floors";
  }
  if (const UI::CommonService* common = UI::Services::Common())
    text += common->IsGuideDone() ? ", tutorial done" : ", tutorial pending";
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  std::uint64_t frames = 600;
  std::uint64_t seed = 1;
  std::string dataDir;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    auto value = [&](std::string_view name) -> std::string_view {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "skyraid: %.*s needs a value\n", static_cast<int>(name.size()), name.data());
        std::exit(2);
      }
      return argv[++i];
    };
    if (arg == "--help" || arg == "-h") {
      PrintUsage();
      return 0;
    } else if (arg == "--frames") {
      if (!ParseNumber(value(arg), frames)) {
        std::fprintf(stderr, "skyraid: --frames takes a whole number\n");
        return 2;
      }
    } else if (arg == "--seed") {
      if (!ParseNumber(value(arg), seed)) {
        std::fprintf(stderr, "skyraid: --seed takes a whole number\n");
        return 2;
      }
    } else if (arg == "--data-dir") {
      dataDir = value(arg);
    } else {
      std::fprintf(stderr, "skyraid: unknown argument '%s'\n", argv[i]);
      PrintUsage();
      return 2;
    }
  }
  engine::EngineConfig config;
  config.clockMode = engine::ClockMode::Headless;
  config.seed = seed;
  // One data folder for every module: the command line's, else the platform default.
  if (!dataDir.empty()) engine::Paths::SetPersistentDataDir(dataDir);
  config.persistentDataPath = engine::Paths::PersistentDataDir().string();
  engine::PlayerPrefs::SetDefaultFolder(engine::Paths::PersistentDataDir());
  engine::Engine engine(config);
  game::scenes::RegisterGameScenes();
  GameMaster::RegisterTemplate();
  engine::SceneManager::LoadScene(game::scenes::kMain);
  const std::uint64_t ran = engine.RunFrames(frames);
  const double gameTime = engine::Time::time();
  const std::size_t objects = engine.objectCount();
  const std::string summary = StartUpSummary();
  engine.Shutdown();
  engine::PlayerPrefs::CloseDefault();
  std::printf("skyraid: headless, %llu frames, %.3f s game time, seed %llu, %zu objects; %s\n",
              static_cast<unsigned long long>(ran), gameTime, static_cast<unsigned long long>(seed), objects,
              summary.c_str());
  return 0;
}
