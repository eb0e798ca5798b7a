// Prints every template path the game registers, one a line: the game starts headless as it
// does for a player past the tutorial (the start-up, the scene "Main" with the home page; the
// tutorial's overlays registered too), then plays into a battle of level 1 (the scene "Play" and its tables' templates).

#include <cstdio>
#include <filesystem>
#include <string>

#include "client/host/client.hpp"
#include "client/host/native_module.hpp"
#include "client/services/service_hosts.hpp"
#include "engine/assets/paths.hpp"
#include "engine/core/engine.hpp"
#include "engine/platform/desktop_native_side.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "game/battle/play_scene.hpp"
#include "framework/json/json_token.hpp"
#include "game/data/common_service.hpp"
#include "game/data/game_data.hpp"
#include "game/data/utils.hpp"
#include "game/data/game_master.hpp"
#include "game/data/scenes.hpp"
#include "game/data/services.hpp"
#include "tests/support/temp_folder.hpp"
#include "ui/screens/guide/guide_templates.hpp"
#include "ui/screens/home/home_controller.hpp"
#include "ui/screens/kit/screen_shell.hpp"

namespace {

void Frames(engine::Engine& engine, int n) {
  for (int i = 0; i < n; ++i) {
    if (auto* desktop = dynamic_cast<engine::DesktopNativeSide*>(&GameClient::NativeModule::Bridge().Side()))
      desktop->WaitIdle();
    engine.Frame();
  }
}

}  // namespace

int main() {
  testsupport::TempFolder data("skyraid-registry");
  engine::PlayerPrefs::SetDefaultFolder(data.path);
  engine::Paths::SetPersistentDataDir(data.path);
  GameClient::ServiceHosts::SetServices("");
  int status = 0;
  {
    engine::EngineConfig config;
    config.persistentDataPath = data.path.string();
    engine::Engine engine(config);
    game::scenes::RegisterGameScenes();
    Game::PlayScene::Register();
    GameMaster::RegisterTemplate();
    UI::ScreenShell::RegisterTemplates();
    UI::RegisterGuideTemplates();
    VelPlugin::Data::Json::JObject record;  // a player past the tutorial: the home page opens
    record.Set("IsGuideDone", true);
    _Scripts::Utils::SaveJson(UI::CommonService::kRecord, record);
    engine::SceneManager::LoadScene(game::scenes::kMain);
    const auto ready = [] { return GameClient::Client::IsInited() && UI::HomeController::Ins(); };
    for (int i = 0; i < 600 && !ready(); ++i) Frames(engine, 1);
    if (!ready()) {
      std::fprintf(stderr, "the tables did not load\n");
      status = 1;
    } else {
      GameData::PlayLevel = 1;
      UI::HomeController::PlayGame(GameMode::Level);
      for (int i = 0; i < 600 && engine::SceneManager::GetActiveScene().name() != game::scenes::kPlay; ++i)
        Frames(engine, 1);
      Frames(engine, 30);
      if (engine::SceneManager::GetActiveScene().name() != game::scenes::kPlay) {
        std::fprintf(stderr, "the battle did not start\n");
        status = 1;
      }
    }
    for (const std::string& path : engine::Templates::Paths()) std::printf("%s\n", path.c_str());
    engine.Shutdown();
  }
  engine::PlayerPrefs::CloseDefault();
  GameClient::NativeModule::ResetForTests();
  GameClient::ServiceHosts::Reset();
  engine::Paths::SetPersistentDataDir({});
  return status;
}
