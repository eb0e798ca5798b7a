/*
 * Checks a scrolling list that makes about one viewport of cells and moves them to other items as
 * the position changes. Resetting the items sets the count, the first frame creates the cells, and
 * each scroll places the visible ones and calls the fill function for those that took on a new
 * item. The first fixture drives the grid directly and counts created and filled cells; the second
 * sends pointer and wheel input through the event system. Layout settings such as columns and axis
 * are set before the first frame.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/rect_transform.hpp"
#include "engine/scroll/recycling_grid.hpp"
#include "engine/ui/image.hpp"
#include "tests/engine/ui/ui_test_support.hpp"

namespace engine {
namespace {

// A viewport of 300 x 1000 over cells of 100 x 100.
class RecyclingGridTest : public ::testing::Test {
 protected:
  RecyclingGridTest() {
    // Every frame lasts 0.1 s, so the tests can count time in frames: a scroll of 0.5 s is over
    // within six of them.
    engine_.SetHeadlessFrameStep(0.1);
    GameObject* root = GameObject::Create("list");
    RectTransform* viewport = RectTransform::AddTo(root);
    viewport->SetSizeDelta({300, 1000});
    GameObject* content = GameObject::Create("Content", viewport);
    grid_ = root->AddComponent<RecyclingGrid>();
    RecyclingGridParams& p = grid_->parameters();
    p.viewport = viewport;
    p.content = RectTransform::AddTo(content);
    p.cellSize = {100, 100};
    // The counter shows how many cells were really created, which is how the tests tell recycling
    // from making new ones.
    p.createCell = [this](Transform* parent) {
      ++made_;
      GameObject* cell = GameObject::Create("cell", parent);
      RectTransform::AddTo(cell);
      return cell;
    };
    grid_->SetFill([this](ViewHolder& h) { fills_.push_back(h.itemIndex()); });
  }

  // The count is set before the first frame, so the cells made in that frame already belong to
  // items.
  void Start(int count) {
    grid_->ResetItems(count);
    engine_.RunFrames(1);  // Start initializes
  }
  // Every visible cell sits where its item belongs.
  void ExpectPlaced() {
    const int cols = grid_->parameters().cellsPerLine;
    for (ViewHolder* h : grid_->VisibleHolders()) {
      const Vector2 at = h->rect()->anchoredPosition();
      EXPECT_FLOAT_EQ(at.y, -100.0f * static_cast<float>(h->itemIndex() / cols)) << h->itemIndex();
      EXPECT_FLOAT_EQ(at.x, 100.0f * static_cast<float>(h->itemIndex() % cols)) << h->itemIndex();
      EXPECT_TRUE(h->root()->activeSelf());
    }
  }
  std::vector<int> VisibleIndices() const {
    std::vector<int> out;
    for (ViewHolder* h : grid_->VisibleHolders()) out.push_back(h->itemIndex());
    return out;
  }
  // The end is excluded: Range(0, 10) is 0 to 9.
  static std::vector<int> Range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i < to; ++i) v.push_back(i);
    return v;
  }

  Engine engine_;
  RecordingLogSink log_;
  RecyclingGrid* grid_ = nullptr;
  int made_ = 0;
  // Item indices in the order they were filled; tests clear it to see just the fills caused by the
  // next step.
  std::vector<int> fills_;
};

TEST_F(RecyclingGridTest, MakesOneViewportOfCellsAndReusesThemWhileScrolling) {
  Start(151);
  EXPECT_EQ(made_, 10);
  EXPECT_EQ(VisibleIndices(), Range(0, 10));
  EXPECT_FLOAT_EQ(grid_->parameters().content->sizeDelta().y, 15100);
  // 15100 of content less the 1000 that the viewport shows.
  EXPECT_FLOAT_EQ(grid_->maxScrollPosition(), 14100);
  // The positions mix small steps, long jumps and one past the end, then return to the start.
  for (float at : {50.0f, 730.0f, 5000.0f, 9999.0f, 14100.0f, 20000.0f, 0.0f}) {
    grid_->SetScrollPosition(at);
    ExpectPlaced();
  }
  // Between cell edges the viewport cuts a cell at both ends, so 11 can be needed: at 5050 it
  // shows items 50 to 60.
  EXPECT_LE(made_, 11);
  grid_->SetScrollPosition(5050);
  EXPECT_EQ(VisibleIndices(), Range(50, 61));
  grid_->SetScrollPosition(99999);
  EXPECT_EQ(VisibleIndices(), Range(141, 151));
  EXPECT_FLOAT_EQ(grid_->parameters().content->anchoredPosition().y, 14100);
  // Each cell was filled for the item it took on.
  fills_.clear();
  // Moving back by one cell brings in item 140 alone; the other nine keep their cells and are not
  // filled again.
  grid_->SetScrollPosition(14000);
  EXPECT_EQ(fills_, std::vector<int>{140});
}

TEST_F(RecyclingGridTest, AGridOf151RowsFillsEachCellWithItsIndex) {
  grid_->parameters().cellsPerLine = 3;
  std::map<const ViewHolder*, int> shown;
  // Replaces the fixture's fill function and remembers, for each holder, the item it was last
  // filled for.
  grid_->SetFill([&](ViewHolder& h) { shown[&h] = h.itemIndex(); });
  Start(3 * 151);
  EXPECT_EQ(made_, 30);
  grid_->SetScrollPosition(7525);  // rows 75 to 85
  ExpectPlaced();
  // The view runs from 7525 to 8525, which touches 11 rows: items 75 * 3 = 225 to 257, so 33
  // cells.
  EXPECT_EQ(VisibleIndices(), Range(225, 258));
  for (ViewHolder* h : grid_->VisibleHolders()) EXPECT_EQ(shown[h], h->itemIndex());
  EXPECT_LE(made_, 33);
}

TEST_F(RecyclingGridTest, ADataChangeRefillsEveryVisibleCell) {
  Start(20);
  fills_.clear();
  // The count is unchanged, yet every visible cell is filled again, because the data behind the
  // items may differ.
  grid_->ResetItems(20);
  EXPECT_EQ(fills_, Range(0, 10));
  fills_.clear();
  // Three cells are 300 high, less than the viewport, so there is nowhere to scroll.
  grid_->ResetItems(3);
  EXPECT_EQ(fills_, Range(0, 3));
  EXPECT_EQ(VisibleIndices(), Range(0, 3));
  EXPECT_FLOAT_EQ(grid_->maxScrollPosition(), 0);
}

TEST_F(RecyclingGridTest, SmoothScrollLandsTheItemPivotAtTheViewportFraction) {
  Start(151);
  bool done = false;
  // The middle of item 40, at 4000 + 50, is to rest 0.8 down the viewport, 800 below its top,
  // which gives position 3250. After three frames 0.3 of the 0.5 s has passed; after six it is
  // done.
  grid_->SmoothScrollTo(40, 0.5f, 0.8f, 0.5f, [&] { done = true; });
  Time::SetTimeScale(0);  // lists scroll in unscaled time
  engine_.RunFrames(3);
  EXPECT_TRUE(grid_->isSmoothScrolling());
  engine_.RunFrames(3);
  // The time scale is shared by the process, so it goes back to normal for whatever runs next.
  Time::SetTimeScale(1);
  EXPECT_TRUE(done);
  EXPECT_FLOAT_EQ(grid_->scrollPosition(), 4000 + 50 - 800);
  ViewHolder* h = grid_->HolderOfItem(40);
  ASSERT_NE(h, nullptr);
  // The item's middle, measured from the viewport's top edge.
  const float middle = -(h->rect()->anchoredPosition().y - 50) - grid_->scrollPosition();
  EXPECT_FLOAT_EQ(middle, 800);
  // Near the end the scroll range limits where it can land.
  grid_->SmoothScrollTo(150, 0, 0, 0);
  EXPECT_FLOAT_EQ(grid_->scrollPosition(), 14100);
}

TEST_F(RecyclingGridTest, ARunningSmoothScrollIsKeptWhenNotOverriddenAndADragStopsIt) {
  Start(151);
  grid_->SmoothScrollTo(100, 1.0f);
  // The last argument says not to replace a running scroll; the empty result means that no new one
  // began.
  EXPECT_TRUE(grid_->SmoothScrollTo(10, 1.0f, 0, 0, nullptr, false).empty());
  engine_.RunFrames(3);
  const float before = grid_->scrollPosition();
  EXPECT_GT(before, 0);
  grid_->BeginDrag();
  engine_.RunFrames(3);
  EXPECT_FLOAT_EQ(grid_->scrollPosition(), before);
  EXPECT_FALSE(grid_->isSmoothScrolling());
}

TEST_F(RecyclingGridTest, SnappingAfterADragReportsTheIndex) {
  Start(151);
  auto* snapper = grid_->gameObject()->AddComponent<ScrollSnapper>();
  engine_.RunFrames(1);
  std::vector<std::string> events;
  int snapped = -1;
  snapper->SetOnSnapped([&](int i) { snapped = i; });
  grid_->AddBeginDragListener([&] { events.push_back("begin"); });
  grid_->AddEndDragListener([&] { events.push_back("end"); });
  grid_->BeginDrag();
  grid_->Drag({0, 300});
  grid_->Drag({0, 1030});  // 1330: item 18's middle (1850) is nearest the middle of the viewport (1830)
  grid_->EndDrag();
  EXPECT_EQ(events, (std::vector<std::string>{"begin", "end"}));
  // The target index is known as soon as the drag ends, before the list has moved there.
  EXPECT_EQ(snapper->NowIndex(), 18);
  engine_.RunFrames(5);
  EXPECT_EQ(snapped, 18);
  // The middle of item 18, 1850, now lies at the middle of the viewport: 1850 - 500 = 1350.
  EXPECT_FLOAT_EQ(grid_->scrollPosition(), 1350);
  EXPECT_EQ(snapper->NowIndex(), 18);
}

TEST_F(RecyclingGridTest, HorizontalListsRunLeftToRight) {
  grid_->parameters().axis = ScrollAxis::Horizontal;
  grid_->parameters().spacing = {20, 0};
  Start(10);  // 300 wide: cells at 0, 120, 240
  EXPECT_EQ(VisibleIndices(), Range(0, 3));
  grid_->BeginDrag();
  grid_->Drag({-130, 0});  // the finger moves left: the list moves on
  grid_->EndDrag();
  EXPECT_FLOAT_EQ(grid_->scrollPosition(), 130);
  // The view covers 130 to 430. Item 0 ended at 100, and item 3, starting at 3 * 120 = 360, has
  // come in.
  EXPECT_EQ(VisibleIndices(), Range(1, 4));
  EXPECT_FLOAT_EQ(grid_->HolderOfItem(3)->rect()->anchoredPosition().x, 360);
  EXPECT_FLOAT_EQ(grid_->parameters().content->anchoredPosition().x, -130);
}

TEST_F(RecyclingGridTest, EmptyListsAndBadIndicesAreHandled) {
  Start(0);
  EXPECT_EQ(made_, 0);
  EXPECT_TRUE(grid_->SmoothScrollTo(3, 0.2f).empty());
  grid_->ScrollTo(5);
  EXPECT_EQ(grid_->ItemAtViewportPoint(0.5f), -1);
  grid_->ResetItems(-4);
  EXPECT_EQ(grid_->itemCount(), 0);
  grid_->ResetItems(30);
  grid_->ScrollTo(99);
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "item 99 is outside 0..29"));
  // The index is limited to the last item, 29. Its start, 2900, is then limited to the end of the
  // range, 3000 - 1000 = 2000.
  EXPECT_FLOAT_EQ(grid_->scrollPosition(), 2000);
  grid_->ScrollTo(-1);
  EXPECT_FLOAT_EQ(grid_->scrollPosition(), 0);
}

TEST(RecyclingGridSetupTest, MissingPartsAreLoggedAndNothingIsMade) {
  Engine engine;
  RecordingLogSink log;
  auto* grid = GameObject::Create("list")->AddComponent<RecyclingGrid>();
  grid->ResetItems(5);
  engine.RunFrames(1);
  // The grid counts as initialized even though its setup failed, and later calls such as a scroll
  // leave it without cells.
  EXPECT_TRUE(grid->initialized());
  EXPECT_EQ(grid->createdHolderCount(), 0);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "a viewport and a content rectangle are needed"));
  grid->SetScrollPosition(100);
  EXPECT_TRUE(grid->VisibleHolders().empty());
}

// ---- Drags and the wheel through the UI's event system ----

// A list screen's override of the drag start and end, as screens write them: the grid's own
// handling first, then its own, with the pointer event.
class ScreenList : public RecyclingGrid {
 public:
  void OnBeginDrag(ui::PointerEventData& data) override {
    RecyclingGrid::OnBeginDrag(data);
    heard.push_back("begin at " + std::to_string(static_cast<int>(data.position.y)));
  }
  void OnEndDrag(ui::PointerEventData& data) override {
    RecyclingGrid::OnEndDrag(data);
    // The grid has ended the drag by now, so the text gets no suffix unless a drag is still
    // running or the event carries no event system.
    heard.push_back("end at " + std::to_string(static_cast<int>(data.position.y)) +
                    (isDragging() ? " dragging" : "") + (data.eventSystem() ? "" : " without events"));
  }
  std::vector<std::string> heard;
};

// An 800 x 600 screen with a canvas at scale 2; a list of 200 x 200 canvas units (400 x 400
// pixels) in its middle over cells of 100 x 100.
class GridEventsTest : public ui::testing::UiTest {
 protected:
  void SetUp() override {
    // The base fixture is set up first, then input and the event system, since pointer events
    // reach the list through them. The last frame lets the grid make its cells.
    UiTest::SetUp();
    UseScriptedInput();
    GameObject::Create("EventSystem")->AddComponent<ui::EventSystem>();
    ui::Canvas* canvas = MakeCanvas("Canvas");
    canvas->SetScaleFactor(2.0f);
    RectTransform* view = MakeRect("List", canvas->transform(), {200, 150}, {200, 200});
    view->gameObject()->AddComponent<ui::Image>();  // takes the pointer
    RectTransform* content = RectTransform::AddTo(GameObject::Create("Content", view));
    list_ = view->gameObject()->AddComponent<ScreenList>();
    RecyclingGridParams& p = list_->parameters();
    p.viewport = view;
    p.content = content;
    p.cellSize = {100, 100};
    p.createCell = [](Transform* parent) {
      GameObject* cell = GameObject::Create("cell", parent);
      RectTransform::AddTo(cell);
      return cell;
    };
    list_->ResetItems(30);
    Frame();
  }
  ScreenList* list_ = nullptr;
};

TEST_F(GridEventsTest, APointerDragMovesTheListInCanvasUnitsAndReachesTheOverrides) {
  auto* snapper = list_->gameObject()->AddComponent<ScrollSnapper>();
  // With both at zero, the start of an item is matched to the start of the viewport, in place of
  // the middles.
  snapper->viewportOffset = 0;
  snapper->itemPivot = 0;
  Frame();
  input_.PointerDown({400, 300});
  Frame();
  input_.PointerMove({400, 420});  // 120 pixels up: 60 canvas units
  Frame();
  EXPECT_TRUE(list_->isDragging());
  EXPECT_FLOAT_EQ(list_->scrollPosition(), 60);
  // Another 20 pixels at scale 2 are 10 units more, from 60 to 70.
  input_.PointerMove({400, 440});
  Frame();
  EXPECT_FLOAT_EQ(list_->scrollPosition(), 70);
  input_.PointerUp({400, 440});
  Frame();
  // The drag begins on the first move, not on the press, hence 420 and not 300.
  EXPECT_EQ(list_->heard, (std::vector<std::string>{"begin at 420", "end at 440"}));
  EXPECT_FALSE(list_->isDragging());
  // The end of the drag still snaps: item 1 lands on the viewport's start.
  for (int i = 0; i < 30; ++i) Frame();  // half a second: the 0.2 s snap has landed
  // At 70, item 1's start is 30 away and item 0's is 70 away, so the list settles at 100.
  EXPECT_FLOAT_EQ(list_->scrollPosition(), 100);
  EXPECT_EQ(snapper->NowIndex(), 1);

  // Drags from code reach the same overrides.
  list_->BeginDrag();
  // Drags from code are already in canvas units, so 30 is added whole: 100 + 30 = 130.
  list_->Drag({0, 30});
  list_->EndDrag();
  list_->EndDrag();  // no drag: nothing
  EXPECT_FLOAT_EQ(list_->scrollPosition(), 130);
  EXPECT_EQ(list_->heard.size(), 4u);
  // A drag from code carries position 0, and the missing suffix shows that its event still has an
  // event system.
  EXPECT_EQ(list_->heard.back(), "end at 0");
}

TEST_F(GridEventsTest, TheWheelOverTheListScrollsIt) {
  input_.PointerMove({400, 300});
  input_.Scroll({0, -3});  // towards the user: on towards the end
  Frame();
  // Three wheel steps make 60 units, 20 for each. Ten steps back would be 200, but the list stops
  // at 0.
  EXPECT_FLOAT_EQ(list_->scrollPosition(), 60);
  input_.Scroll({0, 10});
  Frame();
  EXPECT_FLOAT_EQ(list_->scrollPosition(), 0);
  // The list covers x from 200 to 600 on the screen.
  input_.PointerMove({700, 300});  // beside the list
  input_.Scroll({0, -3});
  Frame();
  EXPECT_FLOAT_EQ(list_->scrollPosition(), 0);
}

}  // namespace
}  // namespace engine
