// Focus navigation with the switch on.
//   BM_ArrowKeyOver500Candidates   one arrow key (alternately Right and Left) handled by the
//                                  manager with 500 registered items of one root (a 25 x 20
//                                  grid of buttons with an image each): the candidate list, one
//                                  direction search over it and the focus change. Aim: under
//                                  50 microseconds a key.
//   BM_FrameWithoutKeys            one whole headless frame with the manager, its key listener
//                                  and a gliding finger, 20 registered items and no key. Aim:
//                                  under 5 microseconds a frame (the engine's own frame work
//                                  included).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/rect_transform.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/image.hpp"
#include "ui/toolkit/focus/focus_finger.hpp"
#include "ui/toolkit/focus/focus_item.hpp"
#include "ui/toolkit/focus/focus_manager.hpp"

namespace {

using namespace VelPlugin::Focus;
using engine::GameObject;
using engine::RectTransform;

struct Scene {
  engine::Engine engine;
  engine::ScriptedInputSource input;
  FocusManager* manager = nullptr;

  explicit Scene(int items) {
    engine::Log::SetConsoleEnabled(false);
    engine::Input::SetSource(&input);
    manager = FocusManager::Ins();
    manager->SetEnable(true);
    GameObject* finger = GameObject::Create("Finger");
    finger->AddComponent<FocusFinger>()->traContent = RectTransform::AddTo(finger);
    GameObject* root = GameObject::Create("Screen");
    RectTransform::AddTo(root)->SetSizeDelta({2000, 2000});
    root->AddComponent<FocusRoot>();
    for (int i = 0; i < items; ++i) {
      GameObject* go = GameObject::Create("Button" + std::to_string(i), root->transform());
      RectTransform* rect = RectTransform::AddTo(go);
      rect->SetSizeDelta({60, 40});
      rect->SetAnchoredPosition({static_cast<float>(i % 25) * 70.0f - 840.0f, static_cast<float>(i / 25) * 50.0f - 475.0f});
      go->AddComponent<engine::ui::Image>();
      go->AddComponent<FocusItem>();
    }
    engine.RunFrames(4);
  }
  ~Scene() {
    engine::Input::SetSource(nullptr);
    engine::Log::SetConsoleEnabled(true);
  }
};

void BM_ArrowKeyOver500Candidates(benchmark::State& state) {
  Scene scene(500);
  FocusManager* m = scene.manager;
  m->Focus(m->Containers.front().Items[262].Get());  // inside the grid: both ways lead somewhere
  bool right = true;
  for (auto _ : state) {
    if (right)
      m->OnRight();
    else
      m->OnLeft();
    right = !right;
    benchmark::DoNotOptimize(m->CurrentFocusItem());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ArrowKeyOver500Candidates);

void BM_FrameWithoutKeys(benchmark::State& state) {
  Scene scene(20);
  for (auto _ : state) scene.engine.Frame();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameWithoutKeys);

}  // namespace
