// The hangar in "Main", headless (game work only, nothing drawn):
//   BM_OpenHangar              MagazineDialog::Show (the template, the plane list filled, the
//                              previews made and firing) and the frame after it. Aim: under
//                              16 ms per opening. The page is closed again outside the timing.
//   BM_HangarFrameAtLevelFive  one frame of the open hangar with every preview weapon held at
//                              level 5, once the stream of bullets has reached its steady
//                              length. Aim: under 2 ms per frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "client/host/native_module.hpp"
#include "engine/assets/paths.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/desktop_native_side.hpp"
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
#include "ui/screens/equipment/display_plane.hpp"
#include "ui/screens/hangar/magazine_dialog.hpp"
#include "ui/screens/home/home_controller.hpp"
#include "ui/screens/menu/mod_menu.hpp"

namespace {

namespace fs = std::filesystem;

void Frames(engine::Engine& engine, int n) {
  for (int i = 0; i < n; ++i) {
    if (auto* desktop = dynamic_cast<engine::DesktopNativeSide*>(&GameClient::NativeModule::Bridge().Side()))
      desktop->WaitIdle();
    engine.Frame();
  }
}

// A profile in a temporary folder and "Main" loaded with the home page; runs `body`.
template <class Body>
void InMain(benchmark::State& state, const char* name, Body body) {
  engine::Log::SetConsoleEnabled(false);
  const fs::path data = fs::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()));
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
    VelPlugin::Data::Json::JObject record;
    record.Set("IsGuideDone", true);
    _Scripts::Utils::SaveJson(UI::CommonService::kRecord, record);
    VelPlugin::Data::Json::JObject profile;
    profile.Set("UnlockLevel", 6);
    _Scripts::Utils::SaveJson("DataJson", profile);
    Game::PlayScene::Register();
    GameMaster::RegisterTemplate();
    engine::SceneManager::LoadScene(game::scenes::kMain);
    for (int i = 0; i < 600; ++i) {
      Frames(engine, 1);
      const PlaneController* planes = PlaneController::Ins();
      if (UI::HomeController::Ins() && planes && planes->Loaded() && UI::Services::Driver()) break;
    }
    if (!UI::HomeController::Ins() || !UI::ModMenu::Ins()) {
      state.SkipWithError("no home page");
    } else {
      UI::MagazineDialog::RegisterTemplates();
      body(engine);
    }
    engine.Shutdown();
    engine::PlayerPrefs::CloseDefault();
  }
  UI::TimeUtil::SetClock(nullptr);
  UI::Services::Reset();
  GameClient::NativeModule::ResetForTests();
  engine::Paths::SetPersistentDataDir({});
  fs::remove_all(data);
  engine::Log::SetConsoleEnabled(true);
}

void BM_OpenHangar(benchmark::State& state) {
  InMain(state, "hangar-open-bench", [&state](engine::Engine& engine) {
    // One opening first, so that later ones find what a first one loads.
    UI::MagazineDialog::Show();
    Frames(engine, 2);
    UI::ModMenu::Ins()->Back(true);
    Frames(engine, 2);
    for (auto _ : state) {
      UI::MagazineDialog::Show();
      Frames(engine, 1);
      state.PauseTiming();
      if (!UI::MagazineDialog::Ins()) {
        state.SkipWithError("the hangar did not open");
        break;
      }
      UI::ModMenu::Ins()->Back(true);
      Frames(engine, 1);
      state.ResumeTiming();
    }
  });
}
BENCHMARK(BM_OpenHangar)->Unit(benchmark::kMillisecond);

void BM_HangarFrameAtLevelFive(benchmark::State& state) {
  InMain(state, "hangar-frame-bench", [&state](engine::Engine& engine) {
    UI::MagazineDialog::Show();
    Frames(engine, 40);  // the plane has risen and fires
    UI::DisplayPlane* display = UI::MagazineDialog::Ins() ? UI::MagazineDialog::Ins()->displayPlane.Get() : nullptr;
    if (!display || !display->weaponController) {
      state.SkipWithError("no hangar with its preview");
      return;
    }
    display->StopAllRoutines();  // hold the level cycle
    display->weaponController->ChangeWeaponLevel(10);
    Frames(engine, 240);  // the stream of bullets reaches its steady length
    for (auto _ : state) Frames(engine, 1);
    state.counters["weaponLevel"] = display->weaponController->MainLevel();
  });
}
BENCHMARK(BM_HangarFrameAtLevelFive)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
