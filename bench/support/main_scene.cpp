/*
 * Brings the game up to its home page in a private data folder and takes it down again, so that a
 * benchmark starts from a known state. The constructor first clears what is shared by the process
 * (the preferences folder, the native module, the services, the clock), then makes the engine,
 * writes the profile and loads the scene. Frames drives the engine, both during that loading and
 * for the caller. The destructor puts the shared state back, so several scenes can follow one
 * another in one process, but two must not live at once.
 */
#include "bench/support/main_scene.hpp"

#include <unistd.h>

#include <chrono>
#include <string>

#include "client/host/native_module.hpp"
#include "engine/assets/paths.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/desktop_native_side.hpp"
#include "engine/platform/device.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "framework/json/json_token.hpp"
#include "framework/util/time_util.hpp"
#include "game/battle/play_scene.hpp"
#include "game/data/common_service.hpp"
#include "game/data/game_master.hpp"
#include "game/data/plane_controller.hpp"
#include "game/data/scenes.hpp"
#include "game/data/services.hpp"
#include "game/data/utils.hpp"
#include "ui/screens/home/home_controller.hpp"

namespace benchsupport {

namespace fs = std::filesystem;

MainScene::MainScene(const Options& options) {
  engine::Log::SetConsoleEnabled(false);
  // The process id keeps benchmarks running side by side out of each other's folder.
  data_ = fs::temp_directory_path() / (std::string(options.name) + "-" + std::to_string(::getpid()));
  fs::remove_all(data_);
  fs::create_directories(data_);
  engine::PlayerPrefs::SetDefaultFolder(data_);
  engine::Paths::SetPersistentDataDir(data_);
  GameClient::NativeModule::ResetForTests();
  UI::Services::Reset();
  UI::TimeUtil::SetClock([] { return std::chrono::system_clock::time_point(std::chrono::seconds(1780304400)); });
  engine::EngineConfig config;
  config.clockMode = engine::ClockMode::Headless;
  config.seed = 1;
  config.persistentDataPath = data_.string();
  engine_ = std::make_unique<engine::Engine>(config);
  if (options.drawThreads > 0) {
    engine::Device::SetScreenSize(720, 1280);
    target_.emplace();
    target_->rasterizer().SetThreadCount(options.drawThreads);
    engine::RenderSystem::Install(*engine_, *target_);
  }
  // Both records are written before the scene loads, so its objects find them when they start.
  VelPlugin::Data::Json::JObject record;
  record.Set("IsGuideDone", true);
  _Scripts::Utils::SaveJson(UI::CommonService::kRecord, record);
  if (options.unlockLevel > 0) {
    VelPlugin::Data::Json::JObject profile;
    profile.Set("UnlockLevel", options.unlockLevel);
    _Scripts::Utils::SaveJson("DataJson", profile);
  }
  Game::PlayScene::Register();
  GameMaster::RegisterTemplate();
  engine::SceneManager::LoadScene(game::scenes::kMain);
  // Running out of frames is not reported here, so callers check for the home page themselves.
  for (int i = 0; i < 600; ++i) {
    Frames(1);
    const PlaneController* planes = PlaneController::Ins();
    if (UI::HomeController::Ins() && planes && planes->Loaded() && UI::Services::Driver()) break;
  }
}

MainScene::~MainScene() {
  // The order matters: the engine shuts down first, the renderer is uninstalled while both engine
  // and target still exist, and the folder goes last, after the preferences are closed.
  engine_->Shutdown();
  engine::PlayerPrefs::CloseDefault();
  if (target_) engine::RenderSystem::Uninstall(*engine_);
  target_.reset();
  engine_.reset();
  UI::TimeUtil::SetClock(nullptr);
  UI::Services::Reset();
  GameClient::NativeModule::ResetForTests();
  engine::Paths::SetPersistentDataDir({});
  fs::remove_all(data_);
  engine::Log::SetConsoleEnabled(true);
}

void MainScene::Frames(int n) {
  for (int i = 0; i < n; ++i) {
    // The cast gives null when another kind of native side is installed, and the frame then runs
    // without waiting.
    if (auto* desktop = dynamic_cast<engine::DesktopNativeSide*>(&GameClient::NativeModule::Bridge().Side()))
      desktop->WaitIdle();
    engine_->Frame();
  }
}

}  // namespace benchsupport
