// The battle HUD's per-frame work: the hit-point label's follow tween (one made every frame)
// and the texts of the top bar; time and allocations per frame.

#include <benchmark/benchmark.h>

#include "bench/support/allocation_counter.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/rect_transform.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/text.hpp"
#include "game/battle/event_manager.hpp"
#include "game/battle/hud/battle_hud.hpp"

namespace {

engine::ui::Text* MakeText(engine::Transform* parent, const char* name) {
  engine::GameObject* go = engine::GameObject::Create(name, parent);
  engine::RectTransform::AddTo(go)->SetSizeDelta({200, 40});
  return go->AddComponent<engine::ui::Text>();
}

// The label follows the plane beside it: a move tween of 25 frame steps each frame.
void BM_HpLabelFollow(benchmark::State& state) {
  const bool shown = state.range(0) != 0;
  engine::Engine engine;
  engine::GameObject* canvas = engine::GameObject::Create("HUD");
  engine::RectTransform::AddTo(canvas);
  canvas->AddComponent<engine::ui::Canvas>();
  engine::GameObject* holder = engine::GameObject::Create("PlayerHp", canvas->transform());
  engine::RectTransform::AddTo(holder);
  engine::GameObject* host = engine::GameObject::Create("PlayerHpController");
  host->SetActive(false);
  auto* hp = host->AddComponent<Game::PlayerHpController>();
  hp->hpObj = holder;
  hp->hpLabel = MakeText(holder->transform(), "Hp");
  host->SetActive(true);
  engine.Frame();
  hp->ChangeHp(shown, false);
  for (int i = 0; i < 30; ++i) engine.Frame();
  const std::uint64_t before = benchsupport::Allocations();
  for (auto _ : state) engine.Frame();
  state.counters["allocs/frame"] = benchmark::Counter(
      static_cast<double>(benchsupport::Allocations() - before) / static_cast<double>(state.iterations()));
}
// Argument 0: the label hidden (the frame alone), 1: shown and following.
BENCHMARK(BM_HpLabelFollow)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Every frame a new score, coin count and diamond count: the texts and their pops.
void BM_TopBarTexts(benchmark::State& state) {
  engine::Engine engine;
  engine::GameObject* canvas = engine::GameObject::Create("HUD");
  engine::RectTransform::AddTo(canvas);
  canvas->AddComponent<engine::ui::Canvas>();
  auto* top = canvas->AddComponent<Game::UITopScore>();
  top->scoreText = MakeText(canvas->transform(), "Score");
  top->coinText = MakeText(canvas->transform(), "Coin");
  top->diamondText = MakeText(canvas->transform(), "Diamond");
  top->CoinIcon = engine::RectTransform::AddTo(engine::GameObject::Create("CoinIcon", canvas->transform()));
  top->diamondIcon = engine::RectTransform::AddTo(engine::GameObject::Create("DiamondIcon", canvas->transform()));
  engine.Frame();
  GameClient::ClientEvent event;
  GameClient::EventArgs args(1);
  int n = 0;
  auto frame = [&] {
    ++n;
    args[0] = n;
    top->ReflashScoreUI(event, args);
    top->FreshDiamond(n);
    engine.Frame();
  };
  for (int i = 0; i < 30; ++i) frame();
  const std::uint64_t before = benchsupport::Allocations();
  for (auto _ : state) frame();
  state.counters["allocs/frame"] = benchmark::Counter(
      static_cast<double>(benchsupport::Allocations() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_TopBarTexts)->Unit(benchmark::kMicrosecond);

}  // namespace
