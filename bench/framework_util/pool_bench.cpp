// Pooled bullets: 10,000 handed out and returned every frame. Every allocation of the process
// is counted through a replaced global operator new, so the counters show what the steady
// state allocates (nothing, once the pool has grown).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/allocation_counter.hpp"
#include "engine/core/engine.hpp"
#include "framework/util/pool.hpp"

namespace {

using namespace engine;

constexpr int kBullets = 10000;

// A bullet that moves while it is out.
struct Bullet : Behaviour {
  float y = 0;
  float speed = 10;
  void OnEnable() override { y = 0; }
  void Update() override { y += speed * Time::deltaTime(); }
};

struct Setup {
  Setup() {
    Log::SetConsoleEnabled(false);
    Templates::Register("Bench/Bullet", [](GameObject& root) { root.AddComponent<Bullet>(); });
  }
  ~Setup() {
    Templates::Unregister("Bench/Bullet");
    Log::SetConsoleEnabled(true);
  }
};

// Each bullet handed out at its own muzzle position and heading, as a weapon does.
void SpawnAll(TevraUtility::Pool& pool, std::vector<GameObject*>& out) {
  out.clear();
  const Quaternion heading = Quaternion::Euler(0, 0, 15);
  for (int i = 0; i < kBullets; ++i)
    out.push_back(pool.Spawn("Bench/Bullet", Vector3{static_cast<float>(i % 100) * 0.1f, -4.0f, 0.0f}, heading));
}

void ReturnAll(TevraUtility::Pool& pool, const std::vector<GameObject*>& out) {
  for (GameObject* go : out) pool.Despawn(go);
}

void Report(benchmark::State& state, std::uint64_t allocs, std::uint64_t frames) {
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(frames));
  state.counters["per spawn"] = benchmark::Counter(static_cast<double>(frames) * kBullets,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetItemsProcessed(static_cast<std::int64_t>(frames) * kBullets);
}

// Hand out 10,000 bullets, run a frame with them flying, take them all back.
void BM_Pool_10kBulletsOutAndBackPerFrame(benchmark::State& state) {
  Setup setup;
  Engine engine;
  auto* pool = GameObject::Create("BulletPool")->AddComponent<TevraUtility::BulletPool>();
  std::vector<GameObject*> out;
  out.reserve(kBullets);
  for (int warm = 0; warm < 3; ++warm) {  // the pool grows to 10,000 and the engine settles
    SpawnAll(*pool, out);
    engine.Frame();
    ReturnAll(*pool, out);
    engine.Frame();
  }
  const std::uint64_t before = benchsupport::Allocations();
  std::uint64_t frames = 0;
  for (auto _ : state) {
    SpawnAll(*pool, out);
    engine.Frame();
    ReturnAll(*pool, out);
    ++frames;
  }
  Report(state, benchsupport::Allocations() - before, frames);
}
BENCHMARK(BM_Pool_10kBulletsOutAndBackPerFrame)->Unit(benchmark::kMillisecond);

// Only the hand-out and the return of 10,000 bullets (no frame in between).
void BM_Pool_10kSpawnAndDespawn(benchmark::State& state) {
  Setup setup;
  Engine engine;
  auto* pool = GameObject::Create("BulletPool")->AddComponent<TevraUtility::BulletPool>();
  std::vector<GameObject*> out;
  out.reserve(kBullets);
  SpawnAll(*pool, out);
  ReturnAll(*pool, out);
  engine.Frame();
  const std::uint64_t before = benchsupport::Allocations();
  std::uint64_t rounds = 0;
  for (auto _ : state) {
    SpawnAll(*pool, out);
    ReturnAll(*pool, out);
    ++rounds;
  }
  Report(state, benchsupport::Allocations() - before, rounds);
}
BENCHMARK(BM_Pool_10kSpawnAndDespawn)->Unit(benchmark::kMillisecond);

// For comparison: 10,000 copies made and destroyed without a pool.
void BM_NoPool_10kInstantiateAndDestroy(benchmark::State& state) {
  Setup setup;
  Engine engine;
  std::vector<GameObject*> out;
  out.reserve(kBullets);
  const std::uint64_t before = benchsupport::Allocations();
  std::uint64_t frames = 0;
  for (auto _ : state) {
    out.clear();
    for (int i = 0; i < kBullets; ++i) out.push_back(Instantiate("Bench/Bullet"));
    engine.Frame();
    for (GameObject* go : out) Destroy(go);
    engine.Frame();
    ++frames;
  }
  Report(state, benchsupport::Allocations() - before, frames);
}
BENCHMARK(BM_NoPool_10kInstantiateAndDestroy)->Unit(benchmark::kMillisecond);

}  // namespace
