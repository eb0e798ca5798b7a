// One frame of the home page in "Main" drawn offscreen at 720 x 1280 with the rasterizer's
// worker threads: the page with its top bar, fold-out group and red points, and the plane
// preview firing at weapon level 5 into the scene's bullet pool (warmed up, so the board holds
// its steady stream of bullets). Aim: under 12 ms per frame with 8 worker threads (the argument
// is the rasterizer's thread count; 1 shows the whole drawing cost).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "client/host/native_module.hpp"
#include "engine/assets/paths.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/desktop_native_side.hpp"
#include "engine/platform/device.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/render/render_backend.hpp"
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
#include "ui/screens/home/simple_display.hpp"

namespace {

namespace fs = std::filesystem;

void Frames(engine::Engine& engine, int n) {
  for (int i = 0; i < n; ++i) {
    if (auto* desktop = dynamic_cast<engine::DesktopNativeSide*>(&GameClient::NativeModule::Bridge().Side()))
      desktop->WaitIdle();
    engine.Frame();
  }
}

void BM_HomePageFrameFiringAtLevelFive(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  const fs::path data = fs::temp_directory_path() / ("home-bench-" + std::to_string(::getpid()));
  fs::remove_all(data);
  fs::create_directories(data);
  engine::PlayerPrefs::SetDefaultFolder(data);
  engine::Paths::SetPersistentDataDir(data);
  GameClient::NativeModule::ResetForTests();
  UI::Services::Reset();
  UI::TimeUtil::SetClock([] { return std::chrono::system_clock::time_point(std::chrono::seconds(1780304400)); });
  {
    engine::EngineConfig config;
    config.clockMode = engine::ClockMode::Headless;
    config.seed = 1;
    config.persistentDataPath = data.string();
    engine::Engine engine(config);
    engine::Device::SetScreenSize(720, 1280);
    engine::OffscreenTarget target;
    target.rasterizer().SetThreadCount(static_cast<int>(state.range(0)));
    engine::RenderSystem::Install(engine, target);
    VelPlugin::Data::Json::JObject record;
    record.Set("IsGuideDone", true);
    _Scripts::Utils::SaveJson(UI::CommonService::kRecord, record);
    Game::PlayScene::Register();
    GameMaster::RegisterTemplate();
    engine::SceneManager::LoadScene(game::scenes::kMain);
    for (int i = 0; i < 600; ++i) {
      Frames(engine, 1);
      const PlaneController* planes = PlaneController::Ins();
      if (UI::HomeController::Ins() && planes && planes->Loaded() && UI::Services::Driver()) break;
    }
    UI::HomeController* home = UI::HomeController::Ins();
    UI::SimpleDisplay* preview = home ? home->displayPlane.Get() : nullptr;
    if (!preview || !preview->weaponController) {
      state.SkipWithError("no home page with its preview");
    } else {
      preview->StopRoutine("LevelCycle");
      preview->weaponController->ChangeWeaponLevel(10);
      Frames(engine, 240);  // the stream of bullets reaches its steady length
      for (auto _ : state) Frames(engine, 1);
      state.counters["weaponLevel"] = preview->weaponController->MainLevel();
    }
    engine.Shutdown();
    engine::PlayerPrefs::CloseDefault();
    engine::RenderSystem::Uninstall(engine);
  }
  UI::TimeUtil::SetClock(nullptr);
  UI::Services::Reset();
  GameClient::NativeModule::ResetForTests();
  engine::Paths::SetPersistentDataDir({});
  fs::remove_all(data);
  engine::Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_HomePageFrameFiringAtLevelFive)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
