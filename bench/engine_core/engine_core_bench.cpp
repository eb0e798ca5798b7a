// Frame cost of the engine core, template creation and destruction, and the allocations of
// waiting routines. Every allocation of the process is counted through a replaced global
// operator new, so the counters show what a frame allocates.
#include <benchmark/benchmark.h>

#include <vector>


#include "bench/support/allocation_counter.hpp"
#include "engine/core/engine.hpp"

namespace {

using namespace engine;

struct Mover : Behaviour {
  float position = 0;
  float speed = 1;
  void Update() override { position += speed * Time::deltaTime(); }
};

struct Waiter : Behaviour {
  int resumed = 0;
  Routine LongWait() {
    for (;;) {
      co_await Wait::Seconds(1e9);
      ++resumed;
    }
  }
  Routine EveryFrame() {
    for (;;) {
      co_await Wait::NextFrame();
      ++resumed;
    }
  }
};

struct Quiet {
  Quiet() { Log::SetConsoleEnabled(false); }
  ~Quiet() { Log::SetConsoleEnabled(true); }
};

// Runs frames as the benchmark's iterations and reports the allocations per frame.
void MeasureFrames(benchmark::State& state, Engine& engine) {
  engine.RunFrames(3);
  const std::uint64_t before = benchsupport::Allocations();
  std::uint64_t frames = 0;
  for (auto _ : state) {
    engine.Frame();
    ++frames;
  }
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(benchsupport::Allocations() - before) / static_cast<double>(frames));
}

void StartRoutines(int count, Routine (Waiter::*routine)()) {
  for (int i = 0; i < count / 100; ++i) {
    auto* w = GameObject::Create("waiter")->AddComponent<Waiter>();
    for (int j = 0; j < 100; ++j) w->StartRoutine((w->*routine)());
  }
}

// 10,000 updating behaviours and 10,000 routines waiting on scaled time.
void BM_Frame_10kUpdates_10kWaitingRoutines(benchmark::State& state) {
  Quiet quiet;
  Engine engine;
  for (int i = 0; i < 10000; ++i) GameObject::Create("mover")->AddComponent<Mover>();
  StartRoutines(10000, &Waiter::LongWait);
  MeasureFrames(state, engine);
}
BENCHMARK(BM_Frame_10kUpdates_10kWaitingRoutines)->Unit(benchmark::kMicrosecond);

// The same count of routines, each resuming and waiting again every frame.
void BM_Frame_10kRoutinesResumingEachFrame(benchmark::State& state) {
  Quiet quiet;
  Engine engine;
  StartRoutines(10000, &Waiter::EveryFrame);
  MeasureFrames(state, engine);
}
BENCHMARK(BM_Frame_10kRoutinesResumingEachFrame)->Unit(benchmark::kMicrosecond);

// One routine that only waits and one that resumes every frame: allocations per frame.
void BM_WaitingRoutineAllocationsPerFrame(benchmark::State& state) {
  Quiet quiet;
  Engine engine;
  auto* w = GameObject::Create("waiter")->AddComponent<Waiter>();
  w->StartRoutine(w->LongWait());
  w->StartRoutine(w->EveryFrame());
  MeasureFrames(state, engine);
}
BENCHMARK(BM_WaitingRoutineAllocationsPerFrame);

// A 10-object template: a root with three branches of two leaves, a behaviour on each.
struct TenObjectTemplate {
  TenObjectTemplate() {
    Templates::Register("Bench/Ten", [](GameObject& root) {
      root.AddComponent<Mover>();
      for (int b = 0; b < 3; ++b) {
        GameObject* branch = GameObject::Create("branch", root.transform());
        branch->AddComponent<Mover>();
        for (int l = 0; l < 2; ++l) GameObject::Create("leaf", branch->transform())->AddComponent<Mover>();
      }
    });
  }
  ~TenObjectTemplate() { Templates::Unregister("Bench/Ten"); }
};

// Instantiate the template and destroy it at once.
void BM_Template10_CreateDestroy(benchmark::State& state) {
  Quiet quiet;
  TenObjectTemplate registered;
  Engine engine;
  const std::uint64_t before = benchsupport::Allocations();
  std::uint64_t rounds = 0;
  for (auto _ : state) {
    DestroyImmediate(Instantiate("bench/ten"));
    ++rounds;
  }
  state.counters["allocs/round"] =
      benchmark::Counter(static_cast<double>(benchsupport::Allocations() - before) / static_cast<double>(rounds));
}
BENCHMARK(BM_Template10_CreateDestroy)->Unit(benchmark::kMicrosecond);

// The deferred path: 100 copies made and given to Destroy, then one frame destroys them.
void BM_Template10_CreateDestroyDeferred(benchmark::State& state) {
  Quiet quiet;
  TenObjectTemplate registered;
  Engine engine;
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) Destroy(Instantiate("Bench/Ten"));
    engine.Frame();
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_Template10_CreateDestroyDeferred)->Unit(benchmark::kMicrosecond);

}  // namespace

// ---------------------------------------------------------------- churn at bullet-hell density

struct Volley : Behaviour {
  int fired = 0;
  Routine Shot() {
    co_await Wait::NextFrame();
    ++fired;
  }
  Routine LongShot(int spins) {
    for (int i = 0; i < spins; ++i) co_await Wait::Seconds(0.01 * i);
    ++fired;
  }
};

// Every frame 100 named routines start and each ends one frame later.
void BM_RoutineChurn(benchmark::State& state) {
  Quiet quiet;
  Engine engine;
  auto* v = GameObject::Create("gun")->AddComponent<Volley>();
  auto frame = [&] {
    for (int i = 0; i < 100; ++i) v->StartRoutine("VolleyOfTheBoss", v->Shot());
    engine.Frame();
  };
  for (int i = 0; i < 5; ++i) frame();
  const std::uint64_t before = benchsupport::Allocations();
  std::uint64_t frames = 0;
  for (auto _ : state) {
    frame();
    ++frames;
  }
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(benchsupport::Allocations() - before) / static_cast<double>(frames));
}
BENCHMARK(BM_RoutineChurn)->Unit(benchmark::kMicrosecond);

// Every frame 100 invocations are scheduled, 50 of them cancelled, the rest run.
void BM_InvokeChurn(benchmark::State& state) {
  Quiet quiet;
  Engine engine;
  std::vector<Volley*> owners;
  for (int i = 0; i < 100; ++i) owners.push_back(GameObject::Create("bullet")->AddComponent<Volley>());
  auto frame = [&] {
    for (Volley* o : owners) o->Invoke("Expire", 0.01, [o] { ++o->fired; });
    for (std::size_t i = 0; i < owners.size(); i += 2) owners[i]->CancelInvoke("Expire");
    engine.Frame();
  };
  for (int i = 0; i < 5; ++i) frame();
  const std::uint64_t before = benchsupport::Allocations();
  std::uint64_t frames = 0;
  for (auto _ : state) {
    frame();
    ++frames;
  }
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(benchsupport::Allocations() - before) / static_cast<double>(frames));
}
BENCHMARK(BM_InvokeChurn)->Unit(benchmark::kMicrosecond);

// 9,000 bullets, each with a pending timed end; every frame 100 of them are cancelled and
// scheduled again (a bullet hit and handed out anew).
void BM_CancelAmongPendingInvocations(benchmark::State& state) {
  Quiet quiet;
  Engine engine;
  std::vector<Volley*> owners;
  for (int i = 0; i < 9000; ++i) {
    owners.push_back(GameObject::Create("bullet")->AddComponent<Volley>());
    owners.back()->Invoke("Expire", 1e6, [] {});
  }
  engine.RunFrames(3);
  std::size_t next = 0;
  const std::uint64_t before = benchsupport::Allocations();
  std::uint64_t frames = 0;
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) {
      Volley* o = owners[next];
      next = (next + 1) % owners.size();
      o->CancelInvoke("Expire");
      o->Invoke("Expire", 1e6, [] {});
    }
    engine.Frame();
    ++frames;
  }
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(benchsupport::Allocations() - before) / static_cast<double>(frames));
}
BENCHMARK(BM_CancelAmongPendingInvocations)->Unit(benchmark::kMicrosecond);

// N updating behaviours, each with a routine that waits a long time: the frame's cost should
// follow the behaviours that update, not the routines that only wait.
void BM_Frame_BehavioursWithWaitingRoutines(benchmark::State& state) {
  Quiet quiet;
  Engine engine;
  const auto count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    auto* w = GameObject::Create("waiter")->AddComponent<Waiter>();
    w->StartRoutine(w->LongWait());
  }
  MeasureFrames(state, engine);
}
BENCHMARK(BM_Frame_BehavioursWithWaitingRoutines)->Arg(10000)->Arg(40000)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- moves of 9,000 root objects

struct Roots {
  Roots() {
    for (int i = 0; i < 9000; ++i) {
      Transform* t = GameObject::Create("bullet")->transform();
      t->SetLocalPosition({static_cast<float>(i % 100), static_cast<float>(i / 100), 0});
      t->SetLocalEulerAngles({0, 0, static_cast<float>(i % 360)});
      transforms.push_back(t);
    }
  }
  std::vector<Transform*> transforms;
};

void BM_RootTranslateSelf(benchmark::State& state) {
  Quiet quiet;
  Engine engine;
  Roots roots;
  for (auto _ : state)
    for (Transform* t : roots.transforms) t->Translate(Vector3{0.01f, 0.02f, 0}, Space::Self);
}
BENCHMARK(BM_RootTranslateSelf)->Unit(benchmark::kMicrosecond);

void BM_RootWorldGetSet(benchmark::State& state) {
  Quiet quiet;
  Engine engine;
  Roots roots;
  for (auto _ : state)
    for (Transform* t : roots.transforms) t->SetPosition(t->position() + Vector3{0.01f, 0.02f, 0});
}
BENCHMARK(BM_RootWorldGetSet)->Unit(benchmark::kMicrosecond);

void BM_RootLocalGetSet(benchmark::State& state) {
  Quiet quiet;
  Engine engine;
  Roots roots;
  for (auto _ : state)
    for (Transform* t : roots.transforms) t->SetLocalPosition(t->localPosition() + Vector3{0.01f, 0.02f, 0});
}
BENCHMARK(BM_RootLocalGetSet)->Unit(benchmark::kMicrosecond);

// 9,000 bullets handed out under a pool object at the origin: world get and set.
void BM_PooledChildWorldGetSet(benchmark::State& state) {
  Quiet quiet;
  Engine engine;
  Transform* pool = GameObject::Create("pool")->transform();
  std::vector<Transform*> bullets;
  for (int i = 0; i < 9000; ++i) {
    Transform* t = GameObject::Create("bullet")->transform();
    t->SetParent(pool, false);
    bullets.push_back(t);
  }
  for (auto _ : state)
    for (Transform* t : bullets) t->SetPosition(t->position() + Vector3{0.01f, 0.02f, 0});
}
BENCHMARK(BM_PooledChildWorldGetSet)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- first handles to pooled objects

// The first Ref to each of 1,000 objects made before the frame (as a pool's Release, a
// visibility change or an event hands them out): allocations of the handles per round. The
// time is that of the whole round (making, handles, destroying).
void BM_FirstRefsToPooledObjects(benchmark::State& state) {
  Quiet quiet;
  Engine engine;
  std::uint64_t allocations = 0, rounds = 0;
  std::vector<GameObject*> pool;
  std::vector<Ref<GameObject>> refs;
  pool.reserve(1000);
  refs.reserve(1000);
  for (auto _ : state) {
    pool.clear();
    for (int i = 0; i < 1000; ++i) pool.push_back(GameObject::Create("bullet"));
    refs.clear();
    const std::uint64_t before = benchsupport::Allocations();
    for (GameObject* go : pool) refs.emplace_back(go);
    allocations += benchsupport::Allocations() - before;
    ++rounds;
    refs.clear();
    for (GameObject* go : pool) DestroyImmediate(go);
  }
  state.counters["allocs/round"] = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(rounds));
}
BENCHMARK(BM_FirstRefsToPooledObjects)->Unit(benchmark::kMicrosecond);
