/*
 * Checks that layout groups and content size fitters give rectangles the sizes and positions
 * worked out by hand. The fixture builds a canvas with a 300 x 100 panel, and each test turns that
 * panel into a group or a label. A test sets its properties, runs Canvas::ForceUpdateCanvases and
 * only then reads the rectangles, because it is that update which applies the layout.
 */
#include <gtest/gtest.h>

#include "engine/ui/image.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/text.hpp"
#include "ui_test_support.hpp"

namespace engine::ui {
namespace {

using testing::UiTest;

class LayoutTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas_ = MakeCanvas("Canvas");
    panel_ = MakeRect("Panel", canvas_->transform(), {200, 200}, {300, 100});
  }
  // The rectangle and its LayoutElement get the same size, so the expected numbers hold whether a
  // group resizes the child or only places it.
  RectTransform* Child(const char* name, float w, float h) {
    RectTransform* rt = MakeRect(name, panel_, {0, 0}, {w, h});
    auto* e = rt->gameObject()->AddComponent<LayoutElement>();
    e->SetPreferredWidth(w);
    e->SetPreferredHeight(h);
    return rt;
  }
  // Position of a child's rectangle relative to the panel's bottom-left corner.
  Rect InPanel(RectTransform* rt) const {
    // Corner 0 is the bottom-left and corner 2 the top-right, so these two describe the whole
    // rectangle.
    auto c = rt->GetWorldCorners();
    auto p = panel_->GetWorldCorners();
    return Rect::MinMaxRect(c[0].x - p[0].x, c[0].y - p[0].y, c[2].x - p[0].x, c[2].y - p[0].y);
  }
  Canvas* canvas_ = nullptr;
  RectTransform* panel_ = nullptr;
};

TEST_F(LayoutTest, HorizontalGroupPlacesChildrenWithPaddingSpacingAndAlignment) {
  auto* group = panel_->gameObject()->AddComponent<HorizontalLayoutGroup>();
  group->SetPadding({10, 10, 5, 5});
  group->SetSpacing(4);
  group->SetChildForceExpandWidth(false);
  group->SetChildForceExpandHeight(false);
  group->SetChildAlignment(TextAnchor::MiddleLeft);
  RectTransform* a = Child("A", 50, 20);
  RectTransform* b = Child("B", 30, 40);
  Canvas::ForceUpdateCanvases();
  // Padding leaves 90 units of height, so A sits at 5 + (90 - 20) / 2 = 40 and B at 5 + (90 - 40)
  // / 2 = 30. B's x is 10 + 50 + 4 = 64.
  EXPECT_EQ(InPanel(a), Rect(10, 40, 50, 20));
  EXPECT_EQ(InPanel(b), Rect(64, 30, 30, 40));
  EXPECT_FLOAT_EQ(group->preferredWidth(), 10 + 50 + 4 + 30 + 10);
  EXPECT_FLOAT_EQ(group->preferredHeight(), 40 + 10);

  // Flexible space: forced expansion shares the surplus width.
  group->SetChildForceExpandWidth(true);
  Canvas::ForceUpdateCanvases();
  // The surplus of 276 - 80 = 196 is split evenly: A becomes 148 and B 128, which keeps their
  // difference at 20.
  EXPECT_FLOAT_EQ(InPanel(a).width + InPanel(b).width, 300 - 20 - 4);
  EXPECT_FLOAT_EQ(InPanel(a).width - InPanel(b).width, 20.0f);

  // An ignored or inactive child takes no place.
  a->gameObject()->GetComponent<LayoutElement>()->SetIgnoreLayout(true);
  group->SetChildForceExpandWidth(false);
  Canvas::ForceUpdateCanvases();
  EXPECT_FLOAT_EQ(InPanel(b).x, 10.0f);
}

TEST_F(LayoutTest, VerticalGroupWithAContentSizeFitterGrowsToItsChildren) {
  panel_->SetPivot({0.5f, 1.0f});
  auto* group = panel_->gameObject()->AddComponent<VerticalLayoutGroup>();
  group->SetSpacing(10);
  group->SetChildControlHeight(true);
  group->SetChildForceExpandHeight(false);
  auto* fitter = panel_->gameObject()->AddComponent<ContentSizeFitter>();
  fitter->SetVerticalFit(FitMode::PreferredSize);
  RectTransform* rows[3] = {Child("R0", 100, 30), Child("R1", 100, 30), Child("R2", 100, 30)};
  Canvas::ForceUpdateCanvases();
  // Three rows of 30 and two gaps of 10 make 110. The first row is on top, so its lower edge is at
  // 110 - 30 = 80.
  EXPECT_FLOAT_EQ(panel_->rect().height, 110.0f);
  EXPECT_EQ(InPanel(rows[0]), Rect(0, 80, 300, 30));  // forced to the full width
  EXPECT_EQ(InPanel(rows[2]), Rect(0, 0, 300, 30));

  rows[1]->gameObject()->SetActive(false);
  Canvas::ForceUpdateCanvases();
  // An inactive row gives up its height and one gap: 30 + 10 + 30 = 70.
  EXPECT_FLOAT_EQ(panel_->rect().height, 70.0f);
}

TEST_F(LayoutTest, FitterSizesALabelToItsText) {
  auto* text = panel_->gameObject()->AddComponent<Text>();
  text->SetFontSize(20);
  // With no wrapping the text stays on one line, so twice the characters should take about twice
  // the width.
  text->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
  auto* fitter = panel_->gameObject()->AddComponent<ContentSizeFitter>();
  fitter->SetHorizontalFit(FitMode::PreferredSize);
  fitter->SetVerticalFit(FitMode::PreferredSize);
  text->SetText("ab");
  Canvas::ForceUpdateCanvases();
  const float two = panel_->rect().width;
  EXPECT_GT(two, 0.0f);
  EXPECT_GT(panel_->rect().height, 10.0f);
  text->SetText("abab");
  Canvas::ForceUpdateCanvases();
  EXPECT_NEAR(panel_->rect().width, 2 * two, 1.0f);
  // Layout leaves the label ready to draw: no rebuild is pending.
  EXPECT_FALSE(text->verticesDirty());
}

}  // namespace
}  // namespace engine::ui
