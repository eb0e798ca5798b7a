// The main weapon 2005 at level 5 (volleys, the 14-pair sweep and the ring of 36) firing for
// 10 s of game time per iteration, with its bullets ending by the 10 s end and going back to
// the bullet pool. Every allocation of the process is counted, so the counters show what the
// steady state allocates per frame.
#include <benchmark/benchmark.h>

#include "bench/support/allocation_counter.hpp"
#include "engine/core/engine.hpp"
#include "framework/util/pool.hpp"
#include "game/battle/weapons/main_weapons.hpp"
#include "game/battle/weapons/weapon_templates.hpp"

namespace {

constexpr int kFramesPerRun = 600;  // 10 s at the 1/60 s step

void BM_MainWeapon2005Level5_TenSeconds(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  Game::RegisterWeaponTemplates();
  engine::Engine engine;
  engine::GameObject::Create("BulletPool")->AddComponent<TevraUtility::BulletPool>();
  engine::GameObject* go = engine::Instantiate(Game::MainWeaponTemplatePath(2005));
  auto* weapon = go->GetComponent<Game::MainWeapon_2005>();
  weapon->ShootInterval = 0.2f;
  weapon->damageNow = 100;
  weapon->ChangeLevel(5);
  weapon->Shoot();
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
  state.counters["bullets out"] = benchmark::Counter(
      static_cast<double>(TevraUtility::BulletPool::Ins()->spawnedCount()));
  engine::Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_MainWeapon2005Level5_TenSeconds)->Unit(benchmark::kMillisecond);

}  // namespace

