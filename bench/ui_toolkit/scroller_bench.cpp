// Scrolling a 10 000-row grid list through its recycled cells, 130 units a step, over a 300 x 1000
// viewport of cells of 100 x 50, three to a line:
//   BM_GridScrollPerFilledCell/0   the plain recycling grid with an empty fill (the engine's
//                                  long-list case); /1 the same with two idle components on
//                                  each cell;
//   BM_SimpleScrollerScrollPerFilledCell   the SimpleScroller on the same grid (the list's own
//                                  rectangle as the viewport) whose cells carry two cell views:
//                                  /0 both on the cell's root, /1 the second on a child object,
//                                  as a label is.
// All report filled cells as items, so their times per item compare directly.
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

// Argument 1 gives each cell two components that do nothing, the engine's own cost of cells that
// carry behaviours (switching them on and off, placing), without any cell view work.
class Idle : public Behaviour {};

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
  const bool behaviours = state.range(0) == 1;
  p.createCell = [behaviours](Transform* parent) {
    GameObject* cell = GameObject::Create("cell", parent);
    RectTransform::AddTo(cell);
    if (behaviours) {
      cell->AddComponent<Idle>();
      cell->AddComponent<Idle>();
    }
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
BENCHMARK(BM_GridScrollPerFilledCell)->Arg(0)->Arg(1);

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
  const bool child = state.range(0) == 1;
  Templates::Register("Bench/ScrollerCell", [child](GameObject& cell) {
    RectTransform::AddTo(&cell)->SetSizeDelta({100, 50});
    cell.AddComponent<CountingView>();
    if (child) {
      GameObject::Create("Label", cell.transform())->AddComponent<CountingView>();
    } else {
      cell.AddComponent<CountingView>();
    }
  });
  // The same hierarchy as the grid's: the list's own rectangle is the viewport.
  GameObject* root = GameObject::Create("list");
  root->SetActive(false);
  RectTransform* viewport = RectTransform::AddTo(root);
  viewport->SetSizeDelta({300, 1000});
  auto* scroller = root->AddComponent<Scrovel::SimpleScroller>();
  scroller->parameters().viewport = viewport;
  scroller->parameters().content = RectTransform::AddTo(GameObject::Create("Content", viewport));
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
BENCHMARK(BM_SimpleScrollerScrollPerFilledCell)->Arg(0)->Arg(1);

}  // namespace
