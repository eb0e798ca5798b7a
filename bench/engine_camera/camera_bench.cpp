// The visibility pass at bullet-hell density: 9,000 sprite renderers and one orthographic
// camera, still and moving, with the allocations of a pass.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/allocation_counter.hpp"
#include "engine/camera/camera.hpp"
#include "engine/camera/visibility.hpp"
#include "engine/core/engine.hpp"
#include "engine/platform/device.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace engine {
namespace {

struct Field {
  Field() {
    Log::SetConsoleEnabled(false);
    Device::SetScreenSize(720, 1280);
    GameObject* cam = GameObject::Create("camera");
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->SetOrthographicSize(6.4f);
    auto bullet = Sprites::Load("Bullet/player_bullet");
    for (int i = 0; i < 9000; ++i) {
      GameObject* go = GameObject::Create("bullet");
      // About a third of them outside the view.
      const float x = static_cast<float>((i * 37) % 1000) / 100.0f - 5.0f;
      const float y = static_cast<float>((i * 53) % 1800) / 100.0f - 9.0f;
      go->transform()->SetPosition({x, y, 0});
      go->AddComponent<SpriteRenderer>()->SetSprite(bullet);
      bullets.push_back(go->transform());
    }
    VisibilitySystem::Update();
  }
  ~Field() { Log::SetConsoleEnabled(true); }
  Engine engine;
  std::vector<Transform*> bullets;
};

void Report(benchmark::State& state, std::uint64_t before) {
  state.counters["allocs/pass"] = benchmark::Counter(
      static_cast<double>(benchsupport::Allocations() - before) / static_cast<double>(state.iterations()));
}

// Nothing moves: bounds from cached matrices.
void BM_Visibility9000Still(benchmark::State& state) {
  Field field;
  const std::uint64_t before = benchsupport::Allocations();
  for (auto _ : state) VisibilitySystem::Update();
  Report(state, before);
}
BENCHMARK(BM_Visibility9000Still)->Unit(benchmark::kMicrosecond);

// Every bullet moves each pass, back and forth across the view's edge (the moves are part of
// the figure).
void BM_Visibility9000Moving(benchmark::State& state) {
  Field field;
  float step = 0.05f;
  const std::uint64_t before = benchsupport::Allocations();
  for (auto _ : state) {
    step = -step;
    for (Transform* t : field.bullets) t->Translate(Vector3{step, 0, 0}, Space::World);
    VisibilitySystem::Update();
  }
  Report(state, before);
}
BENCHMARK(BM_Visibility9000Moving)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
