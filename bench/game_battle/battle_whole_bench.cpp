// The battle as a whole, in the real scene "Play" booted from "Main" with the shipped tables:
//
// BM_WorstFrame: the densest enemy patterns (formation 12's two flyers firing the ring 1002
//   every 0.3 s, and side formations firing it too, each twice over) at about 9,000 live enemy
//   bullets (the count at the last measured frame is printed), 100
//   enemies on the board with life enough not to die, and the plane at level 5 with main weapon
//   2005 (waves and ring), second weapon 3007, wings 4004, shell and rage on. Each frame is the
//   engine's whole frame (physics and visibility included, no drawing); "fixed-step ms" is the
//   mean time of the measured frames that contain a fixed step, "allocs/frame" the heap
//   allocations per measured frame. Before the patterns open, the plane fires at the board for
//   30 s, as it has in a battle by the time the densest patterns come, so that the pools of its
//   bullets hold what its fire needs (a pool grows to the most instances out at once and then
//   only reuses them). The shell (10 s) and rage (3 s) are taken again every 2.5 s, as pickups
//   would give them, so both are on in every measured frame ("level 5, shell, rage" prints 1
//   when every measured frame had all weapons at level 5, the main weapon's rage and the shell).
//   The shooters, like the board's enemies, have life enough not to die while measured.
// BM_SteadyBattle: the same plane and enemies, with no kill, pickup, skill or explosion: the
//   allocations per frame over 10 s of play. The warm-up runs 10 s and until the level's wave
//   list has run out (the formations are left out, so each wave ends at once) and the level's
//   end has begun (it waits for a board that never clears), and those one-offs happen before
//   the measured frames: the pools and lists have grown to their peak, the HUD has shown its
//   progress texts, and the first alive stamp has been stored.
// BM_HeadlessLevelOne: level 1 flown by the automatic pilot from InitGame to its result: game
//   seconds over wall seconds, frames, the mean and the worst frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/support/allocation_counter.hpp"
#include "client/host/client.hpp"
#include "client/host/native_module.hpp"
#include "client/services/service_hosts.hpp"
#include "engine/assets/paths.hpp"
#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/platform/desktop_native_side.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "game/battle/autopilot.hpp"
#include "game/battle/game_manager.hpp"
#include "game/battle/pickups/player_buff_manager.hpp"
#include "game/battle/play_scene.hpp"
#include "game/battle/player.hpp"
#include "game/battle/weapons/weapon_controller.hpp"
#include "game/battle/wings/wings.hpp"
#include "game/data/common_service.hpp"
#include "game/data/driver_service.hpp"
#include "game/data/game_config_loader.hpp"
#include "game/data/game_data.hpp"
#include "game/data/game_master.hpp"
#include "game/data/scenes.hpp"
#include "game/data/services.hpp"
#include "game/opponents/enemies/base_enemy.hpp"
#include "game/opponents/enemies/enemy_bullets.hpp"
#include "game/opponents/enemies/enemy_templates.hpp"
#include "game/opponents/formations/formation_templates.hpp"
#include "game/opponents/formations/motion_trail.hpp"
#include "game/opponents/spawn/enemy_spawn.hpp"
#include "tests/support/temp_folder.hpp"
#include "ui/screens/dialog_calls/dialog_calls.hpp"
#include "ui/screens/home/home_controller.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// Counts the fixed steps, so a frame can tell whether it contained one.
struct FixedStepCounter : engine::Behaviour {
  static inline std::uint64_t steps = 0;
  void FixedUpdate() override { ++steps; }
};

// The game booted on "Main" and a level-1 battle started the way the home page starts one.
struct Battle {
  testsupport::TempFolder dir{"skyraid-bench"};
  std::unique_ptr<engine::Engine> engine;

  explicit Battle(bool waves) {
    engine::Log::SetConsoleEnabled(false);
    engine::PlayerPrefs::SetDefaultFolder(dir.path);
    engine::Paths::SetPersistentDataDir(dir.path);
    engine::EngineConfig config;
    config.seed = 7;
    engine = std::make_unique<engine::Engine>(config);
    GameClient::NativeModule::ResetForTests();
    GameClient::ServiceHosts::SetServices("");
    UI::Services::Reset();
    UI::DialogCalls::Clear();
    GameData::PlayLevel = 0;
    GameData::NowBossInfo.reset();
    Game::PlayScene::Register();
    GameMaster::RegisterTemplate();
    engine::Input::Reset();
    engine::SceneManager::LoadScene(game::scenes::kMain);
    for (int i = 0; i < 600 && !(GameClient::Client::IsInited() && UI::Services::GameConfigLoader()); ++i) Frame();
    UI::Services::Common()->SetIsGuideDone(true);
    if (UI::DriverInfo* pilot = UI::Services::Driver()->CurrentDriver()) pilot->ScoreGain = pilot->CoinGain = 0.0f;
    GameData::PlayLevel = 1;
    UI::HomeController::PlayGame(GameMode::Level);
    for (int i = 0; i < 60 && !Game::GameManager::Ins(); ++i) Frame();
    if (!waves)
      for (const std::string& path : Game::FormationTemplates::FormationPaths()) engine::Templates::Unregister(path);
  }
  ~Battle() {
    engine::Input::SetSource(nullptr);
    engine->Shutdown();
    Game::OpponentTemplates::Register();
    UI::Services::Reset();
    engine::PlayerPrefs::CloseDefault();
    GameClient::NativeModule::ResetForTests();
    GameClient::ServiceHosts::Reset();
    engine::Paths::SetPersistentDataDir({});
  }
  void Frame() {
    if (auto* desktop = dynamic_cast<engine::DesktopNativeSide*>(&GameClient::NativeModule::Bridge().Side()))
      desktop->WaitIdle();
    engine->Frame();
  }
  void UntilPlay() {
    for (int i = 0; i < 600; ++i) {
      const Game::GameManager* game = Game::GameManager::Ins();
      if (game && game->gameState == GameState::Play && Game::Player::Ins()->isGameInit) return;
      Frame();
    }
  }

  // The plane of the densest frame: level 5, 2005, 3007, 4004, shell and rage, and never dying.
  // The rows are picked by the weapon kind they carry (a row's id is not its kind), each the
  // last of its table.
  template <typename Row>
  static std::shared_ptr<Row> RowOf(const GameConfigLoader::EquipmentTable<Row>& table, WeaponType kind) {
    std::shared_ptr<Row> found;
    for (const auto& [id, levels] : table)
      for (const auto& [level, row] : levels)
        if (row && row->WeaponType() == kind) found = row;
    return found;
  }
  void ArmThePlane() {
    const GameConfigLoader* tables = UI::Services::GameConfigLoader();
    Game::Player& player = *Game::Player::Ins();
    player.weaponController->InitAllWeapon(RowOf(tables->AllPlaneData, WeaponType::MainWeapon2005),
                                           RowOf(tables->AllSecondWeaponData, WeaponType::SecondWeapon3007),
                                           RowOf(tables->AllWingmanData, WeaponType::Wing4004), 5, true);
    PowerUp();
    player.Hp = player.curHp = 1.0e30f;
    player.gameObject()->AddComponent<FixedStepCounter>();
  }

  // The shell (10 s) and rage (3 s) taken again, as the pickups give them: both run from now.
  static void PowerUp() {
    Game::PlayerBuffManager::Ins()->EnableShell();
    Game::PlayerBuffManager::Ins()->RevivalGiven();  // every weapon at the top, rage on
  }
  // Shell on, and every weapon at level 5 with the main weapon's rage.
  static bool PoweredUp() {
    const Game::PlayerBuffManager* buffs = Game::PlayerBuffManager::Ins();
    const Game::WeaponController* weapons = Game::Player::Ins()->weaponController.Get();
    const Game::WingController* wings = weapons ? weapons->wingController() : nullptr;
    return buffs && buffs->isShellActived && weapons && weapons->MainLevel() == 5 && weapons->SecondLevel() == 5 &&
           weapons->isRage() && wings && wings->wingLevel == 5 && !wings->Wings().empty();
  }

  // 100 enemies in rows over the top half, each with life enough for the whole run.
  static void FillTheBoard() {
    for (int i = 0; i < 100; ++i) {
      engine::GameObject* go = engine::GameObject::Create("BenchEnemy");
      go->SetTag("Enemy");
      go->SetLayer(Game::layers::kEnemy);
      go->transform()->SetPosition({-2.7f + 0.6f * static_cast<float>(i % 10), 0.5f + 0.4f * static_cast<float>(i / 10), 0.0f});
      auto* enemy = go->AddComponent<Game::Enemy>();
      enemy->life = enemy->fullLife = 1.0e30f;
      enemy->isInSceneView = true;
      auto* box = go->AddComponent<engine::BoxCollider2D>();
      box->SetSize({0.5f, 0.5f});
      box->SetIsTrigger(true);
      Game::EnemySpawn::Ins()->AddEnemyToBoardEnemy(enemy);
    }
  }

  // The densest enemy patterns: formation 12 and two side formations, all firing 1002.
  static void OpenFire() {
    Game::OpponentTemplates::Register();
    Game::OpponentTemplates::RegisterEnemies({12, 61});
    Game::EnemyBullets& bullets = Game::EnemyBullets::Get();
    bullets.Reserve(12000);
    bullets.Prewarm(bullets.PoolOf("Enemies/EnemyBullet/enemyBullet_2"), 11000);
    auto row = [](int id, int formation) {
      GameClient::EnemyData r;
      r.id = id;
      r.Prefab = "Enemies/Enemy_" + std::to_string(id);
      r.controlArgs = 1.0e6f;  // the shooters live through the run like the board's enemies
      r.morionTrail = formation;
      r.weaponType = 1002;
      return r;
    };
    auto make = [](const char* path, const GameClient::EnemyData& r) {
      if (engine::GameObject* go = engine::Instantiate(path))
        if (auto* formation = go->GetComponent<Game::MotionTrail>()) formation->Init(r);
    };
    // In the play scene bullets also end on leaving the view, so the flyers and the side formations come twice to hold
    // the count the patterns reach on a board without a view.
    make("MotionTrail/MotionTrail_12", row(12, 12));
    make("MotionTrail/MotionTrail_12", row(12, 12));
    make("MotionTrail_Other/ETEnemy_1", row(61, 1));
    make("MotionTrail_Other/ETEnemy_1", row(61, 1));
    make("MotionTrail_Other/ETEnemy_1", row(61, 1));
  }
};

// The measured frames run in functions of their own, so a profile can pick them out by their
// callers (perf report --parent=Measured -x).
// The barrier after the frame keeps the call out of tail position, so the function stays on the stack.
[[gnu::noinline]] void MeasuredFrame(Battle& battle) {
  battle.Frame();
  benchmark::ClobberMemory();
}
[[gnu::noinline]] void MeasuredFrames(Battle& battle, int frames) {
  for (int i = 0; i < frames; ++i) battle.Frame();
}

void BM_WorstFrame(benchmark::State& state) {
  std::unique_ptr<Battle> battle;
  int frame = 0;
  constexpr int kFrom = 310, kTo = 329;  // 5.17 s to 5.48 s after the patterns open
  constexpr int kPlaneFire = 1800;       // 30 s of the plane's fire before the patterns open
  constexpr int kPowerUpEvery = 150;     // 2.5 s: rage lasts 3 s
  static_assert(kPlaneFire % kPowerUpEvery == 0 && kFrom % kPowerUpEvery > 0 && kTo - kFrom < 180);
  std::uint64_t allocations = 0, measured = 0, fixedFrames = 0;
  double fixedSeconds = 0, worst = 0;
  int bullets = 0;
  bool poweredUp = true;
  for (auto _ : state) {
    if (!battle || frame >= kTo) {
      battle.reset();
      battle = std::make_unique<Battle>(false);
      battle->UntilPlay();
      battle->ArmThePlane();
      Battle::FillTheBoard();
      for (int i = 1; i <= kPlaneFire; ++i) {  // ends with a power-up: kPlaneFire is a multiple of kPowerUpEvery
        battle->Frame();
        if (i % kPowerUpEvery == 0) Battle::PowerUp();
      }
      Battle::OpenFire();
      for (frame = 1; frame < kFrom; ++frame) {
        battle->Frame();
        if (frame % kPowerUpEvery == 0) Battle::PowerUp();
      }
    }
    const std::uint64_t steps = FixedStepCounter::steps;
    const std::uint64_t before = benchsupport::Allocations();
    const Clock::time_point start = Clock::now();
    MeasuredFrame(*battle);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    allocations += benchsupport::Allocations() - before;
    ++measured;
    ++frame;
    if (FixedStepCounter::steps != steps) {
      ++fixedFrames;
      fixedSeconds += seconds;
    }
    worst = std::max(worst, seconds);
    bullets = Game::EnemyBullets::Get().liveCount();
    poweredUp = poweredUp && Battle::PoweredUp();
  }
  state.counters["enemy bullets"] = bullets;
  state.counters["level 5, shell, rage"] = poweredUp ? 1 : 0;
  state.counters["enemies"] = static_cast<double>(Game::EnemySpawn::Ins() ? Game::EnemySpawn::Ins()->BoardCount() : 0);
  state.counters["fixed-step ms"] = fixedFrames ? 1000.0 * fixedSeconds / static_cast<double>(fixedFrames) : 0.0;
  state.counters["worst ms"] = 1000.0 * worst;
  state.counters["allocs/frame"] = measured ? static_cast<double>(allocations) / static_cast<double>(measured) : 0.0;
  battle.reset();
}
BENCHMARK(BM_WorstFrame)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(95);

void BM_SteadyBattle(benchmark::State& state) {
  constexpr int kFrames = 600;  // 10 s at the 1/60 s step
  std::uint64_t allocations = 0, frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Battle battle(false);
    battle.UntilPlay();
    battle.ArmThePlane();
    Battle::FillTheBoard();
    // Pools and lists grow to their peak, and the one-offs of the level's course pass.
    // The last wave step stops the spawner and begins the level's end ("GoToEnd"); a second
    // later the end's progress text has been shown.
    const Game::EnemySpawn* spawn = Game::EnemySpawn::Ins();
    int warm = 0;
    for (; warm < kFrames || (warm < 10 * kFrames && !spawn->stopSpawnEnemy); ++warm) battle.Frame();
    for (int i = 0; i < 60; ++i, ++warm) battle.Frame();
    state.counters["warm-up s"] = warm / 60.0;
    const std::uint64_t before = benchsupport::Allocations();
    state.ResumeTiming();
    MeasuredFrames(battle, kFrames);
    state.PauseTiming();
    allocations += benchsupport::Allocations() - before;
    frames += kFrames;
    state.ResumeTiming();
  }
  state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  state.counters["per frame"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SteadyBattle)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_HeadlessLevelOne(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Battle battle(true);
    Game::AutoPilot pilot;
    engine::Input::SetSource(&pilot);
    const double gameStart = engine::Time::time();
    const Clock::time_point wallStart = Clock::now();
    double worst = 0;
    std::uint64_t frames = 0;
    state.ResumeTiming();
    while (!UI::DialogCalls::Last("OverDialog") && frames < 40000) {
      const Clock::time_point start = Clock::now();
      MeasuredFrame(battle);
      worst = std::max(worst, std::chrono::duration<double>(Clock::now() - start).count());
      ++frames;
    }
    state.PauseTiming();
    const double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
    const double game = engine::Time::time() - gameStart;
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["game s"] = game;
    state.counters["wall s"] = wall;
    state.counters["game/wall"] = wall > 0 ? game / wall : 0.0;
    state.counters["mean ms"] = frames ? 1000.0 * wall / static_cast<double>(frames) : 0.0;
    state.counters["worst ms"] = 1000.0 * worst;
    const UI::DialogCall* over = UI::DialogCalls::Last("OverDialog");
    state.counters["won"] = over && over->args == "true" ? 1 : 0;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_HeadlessLevelOne)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
