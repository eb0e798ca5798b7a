// The enemy side of the densest battle frame: two emitters at the pace of the two flyers of
// formation 12 (a ring pattern 1002 every 0.3 s from 0.5 s) and two side formations of two
// members firing 1002 every 5 s, measured around 5.5 s, when about 9,000 enemy bullets live.
// A frame here is everything but the physics step and drawing: the enemy-bullet updater,
// the weapons' volley runners and the rest of the engine's frame. Frames that start a pattern
// are among those measured; "allocs/frame" counts heap allocations in the measured frames.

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
#include "game/opponents/enemies/enemy_bullets.hpp"
#include "game/opponents/enemies/enemy_templates.hpp"
#include "game/opponents/enemies/enemy_weapons.hpp"

namespace {

struct Emitter {
  Game::EnemyWeapons* weapon = nullptr;
  double first = 0.0;
  double every = 0.0;
  double next = 0.0;
};

class Shooters : public engine::Behaviour {
 public:
  std::vector<Emitter> emitters;

 protected:
  void Update() override {
    const double now = engine::Time::time();
    for (Emitter& e : emitters)
      if (now + 1e-9 >= e.next) {
        e.weapon->StartShoot();
        e.next += e.every;
      }
  }
};

struct DenseBattle {
  engine::Engine engine;
  Shooters* shooters = nullptr;

  DenseBattle() {
    engine::Log::SetConsoleEnabled(false);
    Game::OpponentTemplates::Register();
    // The battle's layers: enemy bullets meet only the plane's layer.
    for (int layer = 0; layer < 32; ++layer)
      if (layer != Game::layers::kPlayer) engine::Physics2D::IgnoreLayerCollision(Game::layers::kEnemyBullet, layer);
    Game::EnemyBullets& bullets = Game::EnemyBullets::Get();
    bullets.Reserve(12000);
    // Warm: the pool holds what the densest frame needs.
    bullets.Prewarm(bullets.PoolOf("Enemies/EnemyBullet/enemyBullet_2"), 11000);
    shooters = engine::GameObject::Create("Shooters")->AddComponent<Shooters>();
    auto add = [&](engine::Vector3 at, double first, double every) {
      engine::GameObject* go = engine::Instantiate("Enemies/EnemyWeapon");
      go->transform()->SetPosition(at);
      auto* weapon = go->GetComponent<Game::EnemyWeapons>();
      weapon->AnalyzingWeapon("1002,20");
      shooters->emitters.push_back({weapon, first, every, first});
    };
    add({-1.0f, 2.0f, 0.0f}, 0.5, 0.3);
    add({1.0f, 2.0f, 0.0f}, 0.5, 0.3);
    add({-2.0f, 3.0f, 0.0f}, 0.0, 5.0);
    add({-1.2f, 3.5f, 0.0f}, 0.0, 5.0);
    add({1.2f, 3.5f, 0.0f}, 0.0, 5.0);
    add({2.0f, 3.0f, 0.0f}, 0.0, 5.0);
    engine.Frame();
    for (const char* system : {"Physics2D", "Visibility", "Render"}) {
      engine.RemoveSystem(engine::FramePhase::Physics, system);
      engine.RemoveSystem(engine::FramePhase::Render, system);
    }
  }
};

void BM_DensestEnemyFrame(benchmark::State& state) {
  std::unique_ptr<DenseBattle> battle;
  int frame = 0;
  constexpr int kFrom = 320, kTo = 340;  // 5.33 s to 5.67 s at 60 fps
  std::uint64_t allocations = 0, measured = 0;
  int bullets = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!battle || frame >= kTo) {
      battle.reset();
      battle = std::make_unique<DenseBattle>();
      for (frame = 1; frame < kFrom; ++frame) battle->engine.Frame();
    }
    const std::uint64_t before = benchsupport::Allocations();
    state.ResumeTiming();
    battle->engine.Frame();
    state.PauseTiming();
    allocations += benchsupport::Allocations() - before;
    ++measured;
    ++frame;
    bullets = Game::EnemyBullets::Get().liveCount();
    state.ResumeTiming();
  }
  state.counters["bullets"] = bullets;
  state.counters["made"] = battle ? Game::EnemyBullets::Get().madeCount() : 0;
  state.counters["allocs/frame"] = measured ? static_cast<double>(allocations) / static_cast<double>(measured) : 0.0;
}
BENCHMARK(BM_DensestEnemyFrame)->Unit(benchmark::kMicrosecond)->Iterations(100);

// The same frames, timing only the enemies' own work: the weapons' volley runners (shots
// included) and the bullet updater's pass and end of frame. The engine's frame around them
// runs untimed, with the updater and the weapons switched off so that they run once.
void BM_DensestEnemyWork(benchmark::State& state) {
  std::unique_ptr<DenseBattle> battle;
  std::vector<Game::EnemyWeapons*> weapons;
  int frame = 0;
  constexpr int kFrom = 320, kTo = 340;
  std::uint64_t allocations = 0, measured = 0;
  int bullets = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!battle || frame >= kTo) {
      battle.reset();
      battle = std::make_unique<DenseBattle>();
      for (frame = 1; frame < kFrom; ++frame) battle->engine.Frame();
      weapons.clear();
      for (const Emitter& e : battle->shooters->emitters) {
        e.weapon->SetEnabled(false);
        weapons.push_back(e.weapon);
      }
      Game::EnemyBullets::Get().SetEnabled(false);
    }
    battle->engine.Frame();
    Game::EnemyBullets& updater = Game::EnemyBullets::Get();
    const std::uint64_t before = benchsupport::Allocations();
    state.ResumeTiming();
    for (Game::EnemyWeapons* weapon : weapons) weapon->RunVolleys();
    updater.Advance();
    updater.Flush();
    state.PauseTiming();
    allocations += benchsupport::Allocations() - before;
    ++measured;
    ++frame;
    bullets = updater.liveCount();
    state.ResumeTiming();
  }
  state.counters["bullets"] = bullets;
  state.counters["allocs/frame"] = measured ? static_cast<double>(allocations) / static_cast<double>(measured) : 0.0;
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
  std::unique_ptr<BossFight> fight;
  int frame = 0;
  constexpr int kFrom = 2400, kTo = 3000;  // 40 s to 50 s at 60 fps
  std::uint64_t allocations = 0, measured = 0;
  std::size_t bullets = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!fight || frame >= kTo) {
      fight.reset();
      fight = std::make_unique<BossFight>();
      for (frame = 1; frame < kFrom; ++frame) fight->engine.Frame();
    }
    const std::uint64_t before = benchsupport::Allocations();
    state.ResumeTiming();
    fight->engine.Frame();
    state.PauseTiming();
    allocations += benchsupport::Allocations() - before;
    ++measured;
    ++frame;
    bullets = TevraUtility::BulletPool::Ins()->spawnedCount();
    state.ResumeTiming();
  }
  state.counters["bullets"] = static_cast<double>(bullets);
  state.counters["patterns"] = fight ? static_cast<double>(fight->boss->bossWeapon->patternsStarted()) : 0.0;
  state.counters["allocs/frame"] = measured ? static_cast<double>(allocations) / static_cast<double>(measured) : 0.0;
}
BENCHMARK(BM_BossFightFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
