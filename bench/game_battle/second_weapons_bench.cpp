// The second weapon 3007 and two wingmen 4004 at level 5 firing beside the main weapon 2001 at
// level 5, 10 s of game time per iteration, their bullets ending by the 10 s end and going back
// to the bullet pool. Every allocation of the process is counted, so "allocs/frame" shows what
// a warm steady battle frame of these guns allocates.
#include <benchmark/benchmark.h>

#include "bench/support/allocation_counter.hpp"
#include "engine/core/engine.hpp"
#include "framework/util/pool.hpp"
#include "game/battle/second_weapons/second_weapons.hpp"
#include "game/battle/weapons/main_weapons.hpp"
#include "game/battle/weapons/weapon_templates.hpp"
#include "game/battle/wings/wings.hpp"

namespace {

constexpr int kFramesPerRun = 600;  // 10 s at the 1/60 s step

Game::Weapon* Gun(const std::string& path, float interval, engine::Vector3 at) {
  engine::GameObject* go = engine::Instantiate(path, at, engine::Quaternion::Identity());
  auto* weapon = go->GetComponent<Game::Weapon>();
  if (auto* wing = dynamic_cast<Game::Wing*>(weapon)) wing->SetOffet({0, 0, 0}, true);
  weapon->ShootInterval = interval;
  weapon->damageNow = 100;
  weapon->ChangeLevel(5);
  weapon->Shoot();
  return weapon;
}

void BM_SecondWeapon3007AndWings4004Level5_TenSeconds(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  Game::RegisterWeaponTemplates();
  engine::Engine engine;
  engine::GameObject::Create("BulletPool")->AddComponent<TevraUtility::BulletPool>();
  Gun(Game::MainWeaponTemplatePath(2001), 0.2f, {0, -3, 0});
  Gun(Game::SecondWeaponTemplatePath(3007), 0.5f, {0, -3, 0});
  auto* left = dynamic_cast<Game::Wing*>(Gun(Game::WingTemplatePath(4004), 0.5f, {-0.8f, -3.2f, 0}));
  auto* right = dynamic_cast<Game::Wing*>(Gun(Game::WingTemplatePath(4004), 0.5f, {0.8f, -3.2f, 0}));
  right->SetDir(Game::WingDirection::Right);
  left->Shoot();
  right->Shoot();
  // The pool grows until the first bullets end (10 s) and the engine settles.
  for (int i = 0; i < 2 * kFramesPerRun; ++i) engine.Frame();
  const std::uint64_t before = benchsupport::Allocations();
  std::uint64_t frames = 0;
  for (auto _ : state) {
    for (int i = 0; i < kFramesPerRun; ++i) engine.Frame();
    frames += kFramesPerRun;
  }
  const std::uint64_t allocs = benchsupport::Allocations() - before;
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(frames));
  state.counters["per frame"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["bullets out"] =
      benchmark::Counter(static_cast<double>(TevraUtility::BulletPool::Ins()->spawnedCount()));
  engine::Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_SecondWeapon3007AndWings4004Level5_TenSeconds)->Unit(benchmark::kMillisecond);

}  // namespace
