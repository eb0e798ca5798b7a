// Cost of a busy battle frame: 2,000 sprites (bullets, enemies, a background) and 200 screen
// quads standing in for UI graphics, built into draw lists and rasterized at 720 x 1280.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/support/allocation_counter.hpp"
#include "engine/camera/camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/device.hpp"
#include "engine/render/render_backend.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace engine {
namespace {

// Measures one fixed scene at two depths: building its draw lists alone, and building plus
// rasterizing them into an offscreen target. Each benchmark function sets up its own BattleScene,
// whose sprites and registered submitter supply the items, and times only the work in its state
// loop. The engine member exists before the constructor body creates objects, and the submitter is
// removed before that engine is destroyed.
struct BattleScene {
  BattleScene() {
    Log::SetConsoleEnabled(false);
    Device::SetScreenSize(720, 1280);
    GameObject* cam = GameObject::Create("camera");
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->SetOrthographicSize(6.4f);
    auto bullet = Sprites::Load("Bullet/player_bullet");
    auto enemy = Sprites::Load("Enemy/enemy_1");
    auto back = Sprites::Load("Background/bg_1");
    GameObject* bg = GameObject::Create("bg");
    bg->transform()->SetLocalScale({11.25f, 10.0f, 1});
    auto* bgr = bg->AddComponent<SpriteRenderer>();
    bgr->SetSprite(back);
    bgr->SetSortingOrder(-100);
    for (int i = 0; i < 2000; ++i) {
      GameObject* go = GameObject::Create("s");
      // Steps of 37 and 53 scatter the sprites: i = 20 gives 740 % 700 = 40, so x = -3.1, and
      // 1060, so y = 4.6. The pair repeats only after 8,400 steps, so no two of the 2,000 share a
      // position.
      const float x = static_cast<float>((i * 37) % 700) / 100.0f - 3.5f;
      const float y = static_cast<float>((i * 53) % 1200) / 100.0f - 6.0f;
      go->transform()->SetPosition({x, y, 0});
      auto* r = go->AddComponent<SpriteRenderer>();
      r->SetSprite(i % 20 == 0 ? enemy : bullet);
      r->SetSortingOrder(i % 20 == 0 ? 0 : 1);
    }
    submitter = RenderRegistry::AddSubmitter("ui", [](const RenderView& view, DrawList& list) {
      // Without this test the quads would be added to every view the submitter is called for.
      if (!view.overlay()) return;
      for (int i = 0; i < 200; ++i) {
        DrawItem& item = list.Emplace();
        item.key.order = i;
        // Ten columns by twenty rows: i = 37 gives x = 490, y = 180.
        const float x = static_cast<float>((i % 10) * 70), y = static_cast<float>((i / 10) * 60);
        const Color32 c(255, 255, 255, 200);
        item.mesh.AddQuad({{x, y, 0}, c, {0, 0}}, {{x, y + 40, 0}, c, {0, 1}}, {{x + 60, y + 40, 0}, c, {1, 1}},
                          {{x + 60, y, 0}, c, {1, 0}});
      }
    });
  }
  ~BattleScene() { RenderRegistry::RemoveSubmitter(submitter); }
  Engine engine;
  int submitter = 0;
};

void BM_BuildDrawLists(benchmark::State& state) {
  BattleScene scene;
  RenderFrame frame;
  // Warm-up builds on the reused frame come before the count is read, so first-time allocations
  // stay out of the per-frame figure.
  for (int i = 0; i < 3; ++i) RenderRegistry::BuildFrame(720, 1280, frame);
  const std::uint64_t before = benchsupport::Allocations();
  for (auto _ : state) {
    RenderRegistry::BuildFrame(720, 1280, frame);
    benchmark::DoNotOptimize(frame.views.data());
  }
  state.counters["items"] = static_cast<double>(frame.itemCount());
  state.counters["allocs/frame"] = benchmark::Counter(
      static_cast<double>(benchsupport::Allocations() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_BuildDrawLists)->Unit(benchmark::kMillisecond);

void BM_BuildAndRasterize(benchmark::State& state) {
  BattleScene scene;
  OffscreenTarget target;
  target.rasterizer().SetThreadCount(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    RenderSystem::RenderNow(target);
    benchmark::DoNotOptimize(target.framebuffer().data());
  }
  state.counters["pixels"] = static_cast<double>(target.rasterizer().stats().pixels);
}
// The argument is the thread count; wall time is used because the main thread's CPU time misses
// work done on other threads.
BENCHMARK(BM_BuildAndRasterize)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace engine
