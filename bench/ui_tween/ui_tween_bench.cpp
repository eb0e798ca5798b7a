// Frames with many running UI tweens: a third position, a third scale and a third alpha
// tweens, ping-ponging for ever on images under one canvas (the canvas rebuilds what they
// change in the same frame). Compare with the engine package's BM_FrameWithTransformTweens.
// Aim: the steps of 1,000 tweens in a frame under 0.3 ms (BM_StepMemberTweens); the whole
// frame adds the canvas's layout and mesh passes over what they changed.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/rect_transform.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "ui/toolkit/tween/tween_alpha.hpp"
#include "ui/toolkit/tween/tween_position.hpp"
#include "ui/toolkit/tween/tween_scale.hpp"

namespace {

using namespace engine;

std::vector<VelUI::UITweener*> MakeTweens(int n, bool onCanvas) {
  std::vector<VelUI::UITweener*> tweens;
  Transform* parent = nullptr;
  if (onCanvas) parent = GameObject::Create("Canvas")->AddComponent<ui::Canvas>()->transform();
  for (int i = 0; i < n; ++i) {
    GameObject* go = GameObject::Create("Item", parent);
    RectTransform* rt = RectTransform::AddTo(go);
    rt->SetSizeDelta({20, 20});
    go->AddComponent<ui::Image>();
    VelUI::UITweener* tween = nullptr;
    switch (i % 3) {
      case 0: tween = VelUI::TweenPosition::Begin(go, 1.0f, {100, 50, 0}); break;
      case 1: tween = VelUI::TweenScale::Begin(go, 1.0f, {2, 2, 1}); break;
      default: tween = VelUI::TweenAlpha::Begin(go, 1.0f, 0.5f); break;
    }
    tween->style = VelUI::UITweener::Style::PingPong;
    tweens.push_back(tween);
  }
  return tweens;
}

// One frame of n member tweens on images under a canvas.
void BM_FrameWithMemberTweens(benchmark::State& state) {
  Engine engine;
  const auto n = static_cast<int>(state.range(0));
  MakeTweens(n, true);
  engine.Frame();
  for (auto _ : state) engine.Frame();
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameWithMemberTweens)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same tweens on objects outside any canvas: the tweens' own cost and the writes.
void BM_FrameWithMemberTweensNoCanvas(benchmark::State& state) {
  Engine engine;
  const auto n = static_cast<int>(state.range(0));
  MakeTweens(n, false);
  engine.Frame();
  for (auto _ : state) engine.Frame();
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameWithMemberTweensNoCanvas)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The tweens' own work alone: one step of each (clock, factor, ease, curve and the write),
// without the rest of the frame.
void BM_StepMemberTweens(benchmark::State& state) {
  Engine engine;
  const auto n = static_cast<int>(state.range(0));
  const std::vector<VelUI::UITweener*> tweens = MakeTweens(n, true);
  engine.Frame();
  for (auto _ : state)
    for (VelUI::UITweener* tween : tweens) tween->Update();
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_StepMemberTweens)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
