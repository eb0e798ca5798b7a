#pragma once
// Shared fixture of the battle tests: a headless engine at the 1/60 s step, a fresh data
// folder, the game booted on "Main" with the shipped tables, and a battle started the way the
// home page starts one (HomeController.PlayGame), with the tutorial done unless a test keeps
// it, and the pilot's score and coin gains at 0. Input comes from a scripted source.

#include <gtest/gtest.h>

#include <functional>

#include "client/host/client.hpp"
#include "client/services/service_hosts.hpp"
#include "client/host/native_module.hpp"
#include "engine/assets/paths.hpp"
#include "engine/camera/camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/desktop_native_side.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "game/battle/game_manager.hpp"
#include "game/battle/hud/battle_hud.hpp"
#include "game/battle/play_scene.hpp"
#include "game/battle/player.hpp"
#include "game/data/common_service.hpp"
#include "game/data/driver_service.hpp"
#include "game/data/game_data.hpp"
#include "game/data/game_master.hpp"
#include "game/data/scenes.hpp"
#include "game/data/services.hpp"
#include "game/opponents/spawn/enemy_spawn.hpp"
#include "tests/support/temp_folder.hpp"
#include "ui/screens/dialog_calls/dialog_calls.hpp"
#include "ui/screens/home/home_controller.hpp"

namespace battletest {

class BattleTest : public ::testing::Test {
 protected:
  explicit BattleTest(std::uint64_t seed = 7) : engine_(Config(seed)) {
    engine::PlayerPrefs::SetDefaultFolder(dir_.path);
    engine::Paths::SetPersistentDataDir(dir_.path);
    GameClient::NativeModule::ResetForTests();
    GameClient::ServiceHosts::SetServices("");  // no remote service is asked during a test
    UI::Services::Reset();
    UI::DialogCalls::Clear();
    GameData::PlayLevel = 0;
    GameData::NowBossInfo.reset();
    Game::PlayScene::Register();
    GameMaster::RegisterTemplate();
    engine::Input::Reset();
    engine::Input::SetSource(&input);
  }
  ~BattleTest() override {
    engine::Input::SetSource(nullptr);
    engine::Input::Reset();
    engine_.Shutdown();
    UI::Services::Reset();
    UI::DialogCalls::Clear();
    GameData::NowBossInfo.reset();
    engine::PlayerPrefs::CloseDefault();
    GameClient::NativeModule::ResetForTests();
    GameClient::ServiceHosts::Reset();
    engine::Paths::SetPersistentDataDir({});
  }

  static engine::EngineConfig Config(std::uint64_t seed) {
    engine::EngineConfig config;
    config.seed = seed;
    return config;
  }

  void Frame() {
    if (auto* desktop = dynamic_cast<engine::DesktopNativeSide*>(&GameClient::NativeModule::Bridge().Side()))
      desktop->WaitIdle();
    engine_.Frame();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Frames until `done` holds (at most `limit`); the frames it took.
  int FramesUntil(const std::function<bool()>& done, int limit = 20000) {
    int n = 0;
    while (!done() && n < limit) {
      Frame();
      ++n;
    }
    return n;
  }

  // Boots "Main" and starts a battle of `level` in `mode`; the frame after the battle's
  // InitGame. With `tutorialDone` the basic tutorial counts as done.
  void Boot() {
    if (booted_) return;
    booted_ = true;
    engine::SceneManager::LoadScene(game::scenes::kMain);
    ASSERT_LT(FramesUntil([] { return GameClient::Client::IsInited() && UI::Services::GameConfigLoader(); }, 600), 600);
  }
  void StartBattle(int level = 1, GameMode mode = GameMode::Level, bool tutorialDone = true) {
    Boot();
    if (tutorialDone) UI::Services::Common()->SetIsGuideDone(true);
    // The pilot in use adds nothing to scores and coins unless a test says so.
    if (UI::DriverInfo* pilot = UI::Services::Driver()->CurrentDriver()) pilot->ScoreGain = pilot->CoinGain = 0.0f;
    GameData::PlayLevel = level;
    ASSERT_TRUE(UI::HomeController::PlayGame(mode));
    ASSERT_LT(FramesUntil([] {
                const Game::GameManager* game = Game::GameManager::Ins();
                return game && IsGameMode(static_cast<int>(game->gameMode()));
              }, 60),
              60);
  }
  // Until the fly-in has ended and the plane takes input.
  void UntilPlay() {
    ASSERT_LT(FramesUntil([] {
                return Game::GameManager::Ins()->gameState == GameState::Play && Game::Player::Ins()->isGameInit;
              }, 600),
              600);
  }

  static Game::GameManager& Gm() { return *Game::GameManager::Ins(); }
  static Game::Player& Plane() { return *Game::Player::Ins(); }

  // An enemy on the board at `at` with `score`.
  static Game::Enemy* AddEnemy(engine::Vector3 at = {0, 3, 0}, int score = 100) {
    engine::GameObject* go = engine::GameObject::Create("TestEnemy");
    go->SetTag("Enemy");
    go->transform()->SetPosition(at);
    auto* enemy = go->AddComponent<Game::Enemy>();
    enemy->Score = score;
    enemy->life = enemy->fullLife = 10.0f;
    Game::EnemySpawn::Ins()->AddEnemyToBoardEnemy(enemy);
    return enemy;
  }

  bool booted_ = false;
  testsupport::TempFolder dir_{"skyraid-battle"};
  engine::Engine engine_;
  engine::RecordingLogSink log_;
  engine::ScriptedInputSource input;
};

}  // namespace battletest
