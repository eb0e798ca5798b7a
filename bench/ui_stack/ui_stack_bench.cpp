// Opening and closing a dialog on the screen stack: a backdrop and a 50-object dialog (panels
// with labels), overlaid on a page and closed again, 10,000 times. Reused: closed with
// Back(false), so the pool hands the same instances out again. Rebuilt: closed with
// Back(true), so every opening builds the dialog anew (a frame runs every 100 pairs to end the
// destroyed ones). Aim: a reused pair under 20 microseconds.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/rect_transform.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "ui/toolkit/stack/ui_stack.hpp"

namespace {

class Dialog : public VelUI::UIBehaviour {
 public:
  int shows = 0;
  void OnUIShow(const VelUI::UIArgs& args) override {
    VelUI::UIBehaviour::OnUIShow(args);
    ++shows;
  }
};

void RegisterTemplates() {
  engine::Templates::Register("Bench/AlphaBG", [](engine::GameObject& root) {
    engine::RectTransform::AddTo(&root);
    root.AddComponent<engine::ui::Image>();
  });
  engine::Templates::Register("Bench/Dialog", [](engine::GameObject& root) {
    engine::RectTransform::AddTo(&root);
    root.AddComponent<Dialog>();
    // 50 objects: 25 panels, each with a label.
    for (int i = 0; i < 25; ++i) {
      engine::GameObject* panel = engine::GameObject::Create("panel_" + std::to_string(i), root.transform());
      engine::RectTransform::AddTo(panel)->SetSizeDelta({100, 40});
      panel->AddComponent<engine::ui::Image>();
      engine::GameObject* label = engine::GameObject::Create("Label", panel->transform());
      engine::RectTransform::AddTo(label);
      label->AddComponent<engine::ui::Text>()->SetText("label");
    }
  });
}

void OpenAndClose(benchmark::State& state, bool destroy) {
  engine::Log::SetConsoleEnabled(false);
  RegisterTemplates();
  engine::Engine engine;
  engine::GameObject* host = engine::GameObject::Create("Stack");
  engine::RectTransform::AddTo(host);
  host->AddComponent<engine::ui::Canvas>();
  auto* stack = host->AddComponent<VelUI::UIStack>();
  stack->Overlay({"Bench/AlphaBG"});
  std::int64_t pairs = 0;
  for (auto _ : state) {
    VelUI::UIGroup* group = stack->Overlay({"Bench/AlphaBG", "Bench/Dialog"});
    benchmark::DoNotOptimize(group);
    stack->Back(destroy);
    if (++pairs % 100 == 0) engine.Frame();
  }
  state.SetItemsProcessed(pairs);
  engine::Templates::Unregister("Bench/AlphaBG");
  engine::Templates::Unregister("Bench/Dialog");
}

void BM_DialogReused(benchmark::State& state) { OpenAndClose(state, false); }
void BM_DialogRebuilt(benchmark::State& state) { OpenAndClose(state, true); }

BENCHMARK(BM_DialogReused)->Iterations(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DialogRebuilt)->Iterations(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
