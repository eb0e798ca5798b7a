// Scrolling a full leaderboard (50 rivals) in the page's list of "UI/LeaderBoardItem" cells:
// each iteration moves the list by a fifth of a cell and runs one frame. Only the cells in view
// exist (the counter "cells" reports how many were ever made). Aim: under 1 ms per frame of
// scrolling.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/rect_transform.hpp"
#include "game/data/leaderboard_service.hpp"
#include "ui/screens/leaderboard/leader_board.hpp"
#include "ui/toolkit/list/simple_scroller.hpp"

namespace {

void BM_ScrollAFullBoard(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  engine::Engine engine;
  UI::RegisterLeaderBoardTemplates();
  engine::GameObject* canvas = engine::GameObject::Create("Canvas");
  engine::RectTransform::AddTo(canvas)->SetSizeDelta({720, 1280});
  engine::GameObject* go = engine::GameObject::Create("List", canvas->transform());
  go->SetActive(false);
  engine::RectTransform::AddTo(go)->SetSizeDelta({680, 680});
  auto* scroller = go->AddComponent<Scrovel::SimpleScroller>();
  scroller->parameters().cellTemplatePath = UI::LeaderBoardItem::kTemplate;
  scroller->parameters().cellsPerLine = 1;
  go->SetActive(true);
  engine.Frame();
  auto rows = std::make_shared<Scrovel::DataList>();
  for (int rank = 1; rank <= 50; ++rank) rows->emplace_back(UI::LeaderBoardInfo(rank, 200000 - rank * 1000));
  scroller->SetDatas(rows);
  engine.Frame();
  const float end = scroller->maxScrollPosition();
  float position = 0.0f;
  for (auto _ : state) {
    position += 20.0f;
    if (position > end) position = 0.0f;
    scroller->SetScrollPosition(position);
    engine.Frame();
  }
  state.counters["cells"] = scroller->createdHolderCount();
  engine.Shutdown();
  engine::Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_ScrollAFullBoard)->Unit(benchmark::kMillisecond);

}  // namespace
