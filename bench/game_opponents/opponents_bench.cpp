// The enemy side of the densest battle frame: the real formation 12 (two flyers firing a ring
// pattern 1002 every 0.3 s from 0.5 s) and two real side formations "MotionTrail_Other/ETEnemy_1"
// of two members firing 1002 every 5 s from their arrival, measured from 5.17 s to just before
// the flyers leave at 5.5 s, when about 9,000 enemy bullets live. A frame here is everything but
// the physics step and drawing: the formations and their members, the enemy-bullet updater, the
// weapons' volley runners and the rest of the engine's frame. Frames that start a pattern are
// among those measured; "allocs/frame" counts heap allocations in the measured frames.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/support/allocation_counter.hpp"
#include "engine/camera/camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/physics_2d.hpp"
#include "framework/util/pool.hpp"
#include "game/data/level_tables.hpp"
#include "game/opponents/boss/boss_bullets.hpp"
#include "game/opponents/boss/boss_templates.hpp"
#include "game/opponents/boss/boss_weapons.hpp"
#include "game/opponents/enemies/base_enemy.hpp"
#include "game/opponents/spawn/boss_spawn_controller.hpp"
#include "game/battle/play_scene.hpp"
#include "game/data/level_tables.hpp"
#include "game/opponents/enemies/base_enemy.hpp"
#include "game/opponents/enemies/enemy_bullets.hpp"
#include "game/opponents/enemies/enemy_templates.hpp"
#include "game/opponents/enemies/enemy_weapons.hpp"
#include "game/opponents/formations/motion_trail.hpp"

namespace {

GameClient::EnemyData Row(int id, int formation) {
  GameClient::EnemyData row;
  row.id = id;
  row.Prefab = "Enemies/Enemy_" + std::to_string(id);
  row.controlArgs = 2.0f;
  row.morionTrail = formation;
  row.weaponType = 1002;
  return row;
}

// A window of frames `from` to `to` of a scene, measured one frame an iteration: the scene is
// made anew and run to `from` (untimed) whenever the window has been used up; `Measure` times
// and counts the allocations of one step.
template <class Scene>
struct FrameWindow {
  int from = 0, to = 0;
  std::unique_ptr<Scene> scene;
  int frame = 0;
  std::uint64_t allocations = 0, measured = 0;

  FrameWindow(int first, int last) : from(first), to(last) {}
  // True when the scene has just been made.
  bool Ready() {
    if (scene && frame < to) return false;
    scene.reset();
    scene = std::make_unique<Scene>();
    for (frame = 1; frame < from; ++frame) scene->engine.Frame();
    return true;
  }
  template <class Step>
  void Measure(benchmark::State& state, Step step) {
    const std::uint64_t before = benchsupport::Allocations();
    state.ResumeTiming();
    step();
    state.PauseTiming();
    allocations += benchsupport::Allocations() - before;
    ++measured;
    ++frame;
  }
  double allocsPerFrame() const {
    return measured ? static_cast<double>(allocations) / static_cast<double>(measured) : 0.0;
  }
};

struct DenseBattle {
  engine::Engine engine;
  std::vector<engine::Ref<Game::MotionTrail>> formations;

  DenseBattle() {
    engine::Log::SetConsoleEnabled(false);
    Game::OpponentTemplates::Register();
    Game::OpponentTemplates::RegisterEnemies({12, 61});
    // The battle's layers: enemy bullets meet only the plane's layer.
    for (int layer = 0; layer < 32; ++layer)
      if (layer != Game::layers::kPlayer) engine::Physics2D::IgnoreLayerCollision(Game::layers::kEnemyBullet, layer);
    Game::EnemyBullets& bullets = Game::EnemyBullets::Get();
    bullets.Reserve(12000);
    // Warm: the pool holds what the densest frame needs.
    bullets.Prewarm(bullets.PoolOf("Enemies/EnemyBullet/enemyBullet_2"), 11000);
    auto make = [&](const char* path, const GameClient::EnemyData& row) {
      auto* formation = engine::Instantiate(path)->GetComponent<Game::MotionTrail>();
      formations.emplace_back(formation);
      formation->Init(row);
    };
    make("MotionTrail/MotionTrail_12", Row(12, 12));
    make("MotionTrail_Other/ETEnemy_1", Row(61, 1));
    make("MotionTrail_Other/ETEnemy_1", Row(61, 1));
    engine.Frame();
    for (const char* system : {"Physics2D", "Visibility", "Render"}) {
      engine.RemoveSystem(engine::FramePhase::Physics, system);
      engine.RemoveSystem(engine::FramePhase::Render, system);
    }
  }

  // The weapons of the members alive now.
  std::vector<Game::EnemyWeapons*> Weapons() const {
    std::vector<Game::EnemyWeapons*> weapons;
    for (const auto& f : formations)
      if (f)
        for (const auto& m : f->motionsEnemys)
          if (m && m->weapon) weapons.push_back(m->weapon.Get());
    return weapons;
  }
};

void BM_DensestEnemyFrame(benchmark::State& state) {
  FrameWindow<DenseBattle> window(310, 329);  // 5.17 s to 5.48 s at 60 fps
  int bullets = 0;
  for (auto _ : state) {
    state.PauseTiming();
    window.Ready();
    window.Measure(state, [&] { window.scene->engine.Frame(); });
    bullets = Game::EnemyBullets::Get().liveCount();
    state.ResumeTiming();
  }
  state.counters["bullets"] = bullets;
  state.counters["made"] = window.scene ? Game::EnemyBullets::Get().madeCount() : 0;
  state.counters["allocs/frame"] = window.allocsPerFrame();
}
BENCHMARK(BM_DensestEnemyFrame)->Unit(benchmark::kMicrosecond)->Iterations(100);

// The same frames, timing only the weapons' own work: their volley runners (shots included) and the bullet updater's pass and end of frame. The engine's frame around them
// runs untimed, with the updater and the weapons switched off so that they run once.
void BM_DensestEnemyWork(benchmark::State& state) {
  FrameWindow<DenseBattle> window(310, 329);
  std::vector<Game::EnemyWeapons*> weapons;
  int bullets = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (window.Ready()) {
      weapons = window.scene->Weapons();
      for (Game::EnemyWeapons* weapon : weapons) weapon->SetEnabled(false);
      Game::EnemyBullets::Get().SetEnabled(false);
    }
    window.scene->engine.Frame();
    Game::EnemyBullets& updater = Game::EnemyBullets::Get();
    window.Measure(state, [&] {
      for (Game::EnemyWeapons* weapon : weapons) weapon->RunVolleys();
      updater.Advance();
      updater.Flush();
    });
    bullets = updater.liveCount();
    state.ResumeTiming();
  }
  state.counters["bullets"] = bullets;
  state.counters["allocs/frame"] = window.allocsPerFrame();
}
BENCHMARK(BM_DensestEnemyWork)->Unit(benchmark::kMicrosecond)->Iterations(100);

// A boss firing 1004, 1012 and 1013 every 0.5 s (patterns overlap: 1012 lasts 6.7 s), its
// bullets from the bullet pool, ending when they leave the play camera's view or after 10 s.
// Measured from 40 s to 50 s, once the pool holds what the fight needs (the random picks
// reach new peaks for a while); a frame here is the engine's
// whole frame without the physics step and drawing. "allocs/frame" counts heap allocations
// in the measured frames.
struct BossFight {
  engine::Engine engine;
  Game::Boss* boss = nullptr;

  BossFight() {
    engine::Log::SetConsoleEnabled(false);
    Game::OpponentTemplates::Register();
    Game::BossTemplates::RegisterBosses({1});
    engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(5.0f);
    cameraObject->transform()->SetPosition({0.0f, 0.0f, -10.0f});
    engine::GameObject::Create("BulletPool")->AddComponent<TevraUtility::BulletPool>();
    engine::GameObject::Create("BossSpawnController")->AddComponent<Game::BossSpawnController>();
    engine::GameObject* go = engine::Instantiate(Game::BossTemplates::PathOf(1), {0.0f, 5.0f, 0.0f},
                                                 engine::Quaternion::Euler(0.0f, 0.0f, 180.0f));
    boss = go->GetComponent<Game::Boss>();
    Game::BossSpawnController::Ins()->boss = engine::Ref<Game::Boss>(boss);
    GameClient::BossData row;
    row.id = 1;
    row.life = 1e9f;
    row.shootrate = 0.5f;
    row.SetBossUseWeapons({{BossWeaponType::Rotate, 30}, {BossWeaponType::RotateSelf, 30}, {BossWeaponType::SideWave, 30}});
    boss->Init(row);
    engine.Frame();
    for (const char* system : {"Physics2D", "Render"}) {
      engine.RemoveSystem(engine::FramePhase::Physics, system);
      engine.RemoveSystem(engine::FramePhase::Render, system);
    }
  }
};

void BM_BossFightFrame(benchmark::State& state) {
  FrameWindow<BossFight> window(2400, 3000);  // 40 s to 50 s at 60 fps
  std::size_t bullets = 0;
  for (auto _ : state) {
    state.PauseTiming();
    window.Ready();
    window.Measure(state, [&] { window.scene->engine.Frame(); });
    bullets = TevraUtility::BulletPool::Ins()->spawnedCount();
    state.ResumeTiming();
  }
  state.counters["bullets"] = static_cast<double>(bullets);
  state.counters["patterns"] =
      window.scene ? static_cast<double>(window.scene->boss->bossWeapon->patternsStarted()) : 0.0;
  state.counters["allocs/frame"] = window.allocsPerFrame();
}
BENCHMARK(BM_BossFightFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
