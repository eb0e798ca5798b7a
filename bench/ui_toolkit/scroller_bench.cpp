// Scrolling a 10 000-row grid list through its recycled cells: the plain recycling grid with an
// empty fill (the engine's long-list case: a 300 x 1000 viewport, cells of 100 x 50, three to a
// line, 130 units a step), and the SimpleScroller on the same grid and step whose cells carry
// two cell views. Both report filled cells as items, so their times per item compare directly.
#include <benchmark/benchmark.h>

#include <any>
#include <memory>

#include "engine/core/engine.hpp"
#include "engine/core/rect_transform.hpp"
#include "engine/core/templates.hpp"
#include "engine/scroll/recycling_grid.hpp"
#include "ui/toolkit/list/simple_scroller.hpp"

namespace {

using namespace engine;

constexpr int kRows = 10000;
constexpr float kStep = 130;

void BM_GridScrollPerFilledCell(benchmark::State& state) {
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
  std::int64_t filled = 0;
  grid->SetFill([&](ViewHolder&) { ++filled; });
  grid->ResetItems(kRows);
  grid->Initialize();
  float at = 0;
  filled = 0;
  for (auto _ : state) {
    at += kStep;
    if (at > grid->maxScrollPosition()) at = 0;
    grid->SetScrollPosition(at);
  }
  state.SetItemsProcessed(filled);
}
BENCHMARK(BM_GridScrollPerFilledCell);

// A cell view that reads its row.
class CountingView : public Scrovel::SimpleCellView {
 public:
  static inline std::int64_t filled = 0;
  void UpdateCell(Scrovel::SimpleViewHolder& holder, const std::any& data) override {
    benchmark::DoNotOptimize(std::any_cast<int>(&data));
    benchmark::DoNotOptimize(holder.itemIndex());
    ++filled;
  }
};

void BM_SimpleScrollerScrollPerFilledCell(benchmark::State& state) {
  Engine engine;
  Templates::Register("Bench/ScrollerCell", [](GameObject& cell) {
    RectTransform::AddTo(&cell)->SetSizeDelta({100, 50});
    cell.AddComponent<CountingView>();
    GameObject::Create("Label", cell.transform())->AddComponent<CountingView>();
  });
  GameObject* root = GameObject::Create("list");
  root->SetActive(false);
  RectTransform::AddTo(root)->SetSizeDelta({300, 1000});
  auto* scroller = root->AddComponent<Scrovel::SimpleScroller>();
  scroller->parameters().cellTemplatePath = "Bench/ScrollerCell";
  scroller->parameters().cellsPerLine = 3;
  root->SetActive(true);
  auto rows = std::make_shared<Scrovel::DataList>();
  for (int i = 0; i < kRows; ++i) rows->emplace_back(i);
  scroller->SetDatas(rows);
  float at = 0;
  CountingView::filled = 0;
  for (auto _ : state) {
    at += kStep;
    if (at > scroller->maxScrollPosition()) at = 0;
    scroller->SetScrollPosition(at);
  }
  // Items are filled cells (each has two views).
  state.SetItemsProcessed(CountingView::filled / 2);
  Templates::Unregister("Bench/ScrollerCell");
}
BENCHMARK(BM_SimpleScrollerScrollPerFilledCell);

}  // namespace
