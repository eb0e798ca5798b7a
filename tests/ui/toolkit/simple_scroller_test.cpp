/*
 * Drives a recycling list inside a live engine and checks which rows are on show, what each cell
 * view is given and how many cells get created. The fixture builds a list 1000 high over rows 100
 * high, so ten rows fill the viewport, and the two recording views on its template report every
 * fill through a static pointer into the fixture. Tests set the rows first and then scroll, where
 * 100 units are one row. Clearing `fills_` between steps leaves only the last step's fills to
 * compare.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/rect_transform.hpp"
#include "engine/core/templates.hpp"
#include "engine/math/color.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "ui/toolkit/list/my_cell.hpp"
#include "ui/toolkit/list/simple_scroller.hpp"

namespace {

using Scrovel::DataList;
using Scrovel::SimpleScroller;

struct Fill {
  std::string view;
  int index;
  int row;  // the row's value
  friend bool operator==(const Fill&, const Fill&) = default;
};

// A cell view that records what it is given.
class RecordingView : public Scrovel::SimpleCellView {
 public:
  static inline std::vector<Fill>* fills = nullptr;
  // Shared by all instances and not reset by the fixture, so a test that reads it sets it to 0
  // first.
  static inline int disables = 0;
  void OnDisable() override { ++disables; }
  void UpdateCell(Scrovel::SimpleViewHolder& holder, const std::any& data) override {
    // The cast throws unless the row holds exactly an int, so lists shown through this view must
    // be built from ints, as `Rows` does.
    if (fills) fills->push_back({name_, holder.itemIndex(), std::any_cast<int>(data)});
  }
  std::string name_;
};

constexpr const char* kCell = "Tests/ScrollerCell";

// A scroller of 300 x 1000 whose cell template is 300 x 200 at half height: rows of 100.
class SimpleScrollerTest : public ::testing::Test {
 protected:
  SimpleScrollerTest() {
    engine::Templates::Register(kCell, [](engine::GameObject& root) {
      engine::RectTransform* rect = engine::RectTransform::AddTo(&root);
      rect->SetSizeDelta({300, 200});
      // The scroller multiplies size by scale: 200 * 0.5 gives the row height of 100 that the
      // counts below rest on.
      rect->SetLocalScale({1, 0.5f, 1});
      root.AddComponent<RecordingView>()->name_ = "first";
      engine::GameObject* child = engine::GameObject::Create("Child", root.transform());
      child->AddComponent<RecordingView>()->name_ = "second";
    });
    RecordingView::fills = &fills_;
    engine::GameObject* go = engine::GameObject::Create("List");
    // The object stays inactive until its size and template path are set, because the scroller
    // prepares itself when it comes to life.
    go->SetActive(false);
    engine::RectTransform::AddTo(go)->SetSizeDelta({300, 1000});
    scroller_ = go->AddComponent<SimpleScroller>();
    scroller_->parameters().cellTemplatePath = kCell;
    go->SetActive(true);
  }
  ~SimpleScrollerTest() override {
    // Members die in reverse order, so `fills_` goes before `engine_`. Clearing the pointer here
    // keeps a late update from writing into a destroyed vector.
    RecordingView::fills = nullptr;
    engine::Templates::Unregister(kCell);
  }

  // Row i holds base + i. A base other than 0 makes value and index differ, so a fill that mixes
  // them up is noticed.
  static std::shared_ptr<DataList> Rows(int count, int base = 0) {
    auto rows = std::make_shared<DataList>();
    for (int i = 0; i < count; ++i) rows->emplace_back(base + i);
    return rows;
  }
  std::vector<int> Visible() const {
    std::vector<int> out;
    for (engine::ViewHolder* h : scroller_->VisibleHolders()) out.push_back(h->itemIndex());
    return out;
  }

  engine::Engine engine_;
  engine::RecordingLogSink log_;
  SimpleScroller* scroller_ = nullptr;
  std::vector<Fill> fills_;
};

TEST_F(SimpleScrollerTest, ItIsReadyWhenItComesToLifeAndMakesOneViewportOfCells) {
  ASSERT_TRUE(scroller_->initialized());
  ASSERT_NE(scroller_->cellTemplate(), nullptr);
  EXPECT_FALSE(scroller_->cellTemplate()->activeSelf());
  EXPECT_EQ(scroller_->parameters().cellSize, engine::Vector2(300, 100));
  engine::RectTransform* viewport = scroller_->parameters().viewport;
  ASSERT_NE(viewport, nullptr);
  EXPECT_EQ(viewport->gameObject()->name(), "ViewPort");
  EXPECT_EQ(viewport->rect().Size(), engine::Vector2(300, 1000));
  EXPECT_EQ(scroller_->parameters().content->gameObject()->name(), "Content");
  EXPECT_EQ(scroller_->parameters().content->parent(), viewport);

  scroller_->SetDatas(Rows(151, 1000));
  EXPECT_EQ(scroller_->createdHolderCount(), 10);
  ASSERT_EQ(fills_.size(), 20u);
  // Both cell views of a cell get its row, in component order.
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(fills_[2 * i], (Fill{"first", i, 1000 + i}));
    EXPECT_EQ(fills_[2 * i + 1], (Fill{"second", i, 1000 + i}));
  }
  fills_.clear();
  // 151 rows of 100 are 15100 high; less the viewport of 1000 that leaves 14100, with row 141 at
  // the top and 150 at the bottom.
  scroller_->SetScrollPosition(14100);  // the end
  EXPECT_EQ(scroller_->createdHolderCount(), 10);
  EXPECT_EQ(Visible().front(), 141);
  EXPECT_EQ(fills_.back(), (Fill{"second", 150, 1150}));
}

TEST_F(SimpleScrollerTest, ACellRecycledWhileScrollingStaysSwitchedOn) {
  scroller_->SetDatas(Rows(151));
  fills_.clear();
  RecordingView::disables = 0;  // the hidden template's
  scroller_->SetScrollPosition(500);  // rows 0 to 4 leave, 10 to 14 take their cells
  EXPECT_EQ(Visible(), (std::vector<int>{5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
  EXPECT_EQ(scroller_->createdHolderCount(), 10);
  // A cell must pass from one row to the next without being switched off in between, or both of
  // its views would count a disable.
  EXPECT_EQ(RecordingView::disables, 0);
  // Five rows come in and each has two views; rows 5 to 9 keep their cells and are not filled
  // again.
  EXPECT_EQ(fills_.size(), 10u);
  // Cells no row takes are hidden.
  scroller_->SetScrollPosition(14100);
  scroller_->SetDatas(Rows(3));
  int hidden = 0;
  for (engine::Transform* child : scroller_->parameters().content->children())
    if (!child->gameObject()->activeSelf()) ++hidden;
  // Ten cells exist and three rows need one, even though the list had been scrolled far past the
  // new end.
  EXPECT_EQ(hidden, 7);
}

TEST_F(SimpleScrollerTest, EmptyAndClearedListsShowNothingUntilRowsAreSet) {
  scroller_->SetDatas(Rows(0));
  EXPECT_TRUE(Visible().empty());
  scroller_->SetDatas(nullptr);
  EXPECT_TRUE(Visible().empty());
  EXPECT_EQ(scroller_->Data(), nullptr);

  auto rows = Rows(30);
  scroller_->SetDatas(rows);
  // Takes the cells away but keeps the list, so scrolling alone must not bring rows back; only
  // another `SetDatas` does.
  scroller_->ClearActive();
  EXPECT_EQ(scroller_->Data(), rows);
  fills_.clear();
  scroller_->SetScrollPosition(500);
  EXPECT_TRUE(Visible().empty());
  EXPECT_TRUE(fills_.empty());
  scroller_->SetDatas(Rows(3, 50));
  EXPECT_EQ(Visible(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(fills_.back(), (Fill{"second", 2, 52}));
}

TEST_F(SimpleScrollerTest, TheSameListChangedAndSetAgainRefillsEveryVisibleCell) {
  auto rows = Rows(20);
  scroller_->SetDatas(rows);
  // The values change inside the same list object, so the scroller cannot skip the refill because
  // the pointer is equal.
  for (auto& row : *rows) row = std::any_cast<int>(row) + 500;
  fills_.clear();
  scroller_->SetDatas(rows);
  ASSERT_EQ(fills_.size(), 20u);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(fills_[2 * i], (Fill{"first", i, 500 + i}));
}

TEST_F(SimpleScrollerTest, ARowPastTheEndOfAShrunkListLeavesItsCellEmpty) {
  auto rows = Rows(30);
  scroller_->SetDatas(rows);
  rows->resize(12);  // shrunk without setting it again
  fills_.clear();
  scroller_->SetScrollPosition(500);  // rows 5 to 14 show; 10 to 14 were never filled
  for (const Fill& f : fills_) EXPECT_LT(f.index, 12);
  // Rows 5 to 9 keep their cells, so only 10 and 11 are filled, once per view. Rows 12 to 14 warn
  // once per row, not once per view.
  EXPECT_EQ(fills_.size(), 2u * 2u);  // rows 10 and 11
  EXPECT_EQ(log_.Messages(engine::LogLevel::Warning).size(), 3u);  // rows 12, 13 and 14
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "row 12 is past the end of its list of 12 rows"));
}

TEST_F(SimpleScrollerTest, TheSampleCellsShowTheirIndexAndColour) {
  // Registering under the same path replaces the fixture's template for the scroller made below.
  engine::Templates::Register(kCell, [](engine::GameObject& root) {
    engine::RectTransform::AddTo(&root)->SetSizeDelta({300, 100});
    auto* cell = root.AddComponent<Scrovel::MyCell>();
    cell->background = root.AddComponent<engine::ui::Image>();
    engine::GameObject* title = engine::GameObject::Create("Title", root.transform());
    cell->title = title->AddComponent<engine::ui::Text>();
  });
  engine::GameObject* go = engine::GameObject::Create("Samples");
  go->SetActive(false);
  engine::RectTransform::AddTo(go)->SetSizeDelta({300, 1000});
  auto* samples = go->AddComponent<SimpleScroller>();
  samples->parameters().cellTemplatePath = kCell;
  go->AddComponent<Scrovel::MyController>();
  go->SetActive(true);
  engine_.Frame();  // MyController starts
  ASSERT_NE(samples->Data(), nullptr);
  ASSERT_EQ(samples->Data()->size(), 151u);
  const auto visible = samples->VisibleHolders();
  ASSERT_EQ(visible.size(), 10u);
  auto* cell = visible[3]->root()->GetComponent<Scrovel::MyCell>();
  EXPECT_EQ(cell->title->text(), " Item 3");
  // The test does not know the colours in advance, so it compares the cell with its own row and
  // below checks only the range of each channel.
  const auto color = std::any_cast<engine::Color>((*samples->Data())[3]);
  EXPECT_EQ(cell->background->color(), color);
  for (const std::any& row : *samples->Data()) {
    const auto c = std::any_cast<engine::Color>(row);
    EXPECT_EQ(c.a, 1.0f);
    EXPECT_TRUE(c.r >= 0 && c.r <= 1 && c.g >= 0 && c.g <= 1 && c.b >= 0 && c.b <= 1);
  }
}

}  // namespace
