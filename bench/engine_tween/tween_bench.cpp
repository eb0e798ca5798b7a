// Frames with many running tweens, and a long list scrolled through its recycled cells.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/allocation_counter.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/rect_transform.hpp"
#include "engine/scroll/recycling_grid.hpp"
#include "engine/tween/shortcuts.hpp"
#include "engine/tween/tween.hpp"

namespace {

using namespace engine;

// One frame with `n` transform tweens that loop for ever.
void BM_FrameWithTransformTweens(benchmark::State& state) {
  Engine engine;
  const auto n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    GameObject* go = GameObject::Create("thing");
    tweens::LocalMove(go->transform(), {1, 2, 0}, 1).SetLoops(-1, LoopType::Yoyo);
  }
  for (auto _ : state) engine.Frame();
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameWithTransformTweens)->Arg(100)->Arg(1000);

// Making and finishing short tweens, as hit flashes do.
void BM_ShortLivedTweens(benchmark::State& state) {
  Engine engine;
  float x = 0;
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i)
      Tweens::To<float>([&] { return x; }, [&](const float& v) { x = v; }, 1, 0.0f);
    engine.Frame();
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_ShortLivedTweens);

// Churn: each frame 100 tweens are made, half of them killed at once, the rest complete
// within a frame; allocations per frame.
void BM_TweenChurn(benchmark::State& state) {
  Engine engine;
  float x = 0;
  auto frame = [&] {
    for (int i = 0; i < 100; ++i) {
      Tween t = Tweens::To<float>([&x] { return x; }, [&x](const float& v) { x = v; }, 1, 0.01f);
      if (i % 2 == 0) t.Kill();
    }
    engine.Frame();
  };
  for (int i = 0; i < 5; ++i) frame();
  const std::uint64_t before = benchsupport::Allocations();
  for (auto _ : state) frame();
  state.counters["allocs/frame"] = benchmark::Counter(
      static_cast<double>(benchsupport::Allocations() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_TweenChurn)->Unit(benchmark::kMicrosecond);

// Scrolling a list of 10 000 items by a few cells each step.
void BM_ScrollLongList(benchmark::State& state) {
  Engine engine;
  GameObject* root = GameObject::Create("list");
  RectTransform* viewport = RectTransform::AddTo(root);
  viewport->SetSizeDelta({300, 1000});
  auto* grid = root->AddComponent<RecyclingGrid>();
  RecyclingGridParams& p = grid->parameters();
  p.viewport = viewport;
  p.content = RectTransform::AddTo(GameObject::Create("Content", viewport));
  p.cellSize = {100, 50};
  p.cellsPerLine = 3;
  p.createCell = [](Transform* parent) {
    GameObject* cell = GameObject::Create("cell", parent);
    RectTransform::AddTo(cell);
    return cell;
  };
  int filled = 0;
  grid->SetFill([&](ViewHolder&) { ++filled; });
  grid->ResetItems(10000);
  grid->Initialize();
  float at = 0;
  for (auto _ : state) {
    at += 130;
    if (at > grid->maxScrollPosition()) at = 0;
    grid->SetScrollPosition(at);
  }
  benchmark::DoNotOptimize(filled);
}
BENCHMARK(BM_ScrollLongList);

}  // namespace
