/*
 * Checks how a screen's layout is fitted to displays of different shapes: the game area is held
 * between a tallest and a widest ratio, bars cover what is left over, and a safe area inside it
 * avoids notches. Each test sets the device's size, builds the whole hierarchy, runs a frame in
 * which the fit happens, and then reads the rectangles in canvas units. Values set between
 * building and the frame still count. The log outlives a rebuilt hierarchy within one test, so
 * later checks see earlier lines as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/rect_transform.hpp"
#include "engine/platform/device.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "ui/toolkit/fit/screen_fit.hpp"

namespace {

using engine::RectTransform;
using engine::Vector2;
using UI::ScreenFit;

// A canvas designed for 1080 x 1920 with a centred game area, its four bars and a centred safe
// area inside the game area.
class ScreenFitTest : public ::testing::Test {
 protected:
  // The screen size belongs to the device and not to the fixture, so it would otherwise carry over
  // into the next test.
  void TearDown() override { engine::Device::SetScreenSize(720, 1280); }

  // The root stays inactive until every reference is assigned, so the fitter never wakes up half
  // filled. The returned pointer belongs to the hierarchy; a test that builds twice destroys the
  // old root first.
  ScreenFit* Build(int w, int h, bool withSafeArea = true) {
    engine::Device::SetScreenSize(w, h);
    engine::GameObject* root = engine::GameObject::Create("UIRoot");
    root->SetActive(false);
    auto* canvas = root->AddComponent<engine::ui::Canvas>();
    auto* scaler = root->AddComponent<engine::ui::CanvasScaler>();
    scaler->SetUiScaleMode(engine::ui::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1080, 1920});
    game_ = Rect("GameArea", root->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f});
    // The edge bars are anchored along their whole side with the pivot on the screen's edge, so
    // setting the thickness makes them grow inwards.
    left_ = Rect("LeftEdge", root->transform(), {0, 0}, {0, 1}, {0, 0.5f});
    right_ = Rect("RightEdge", root->transform(), {1, 0}, {1, 1}, {1, 0.5f});
    top_ = Rect("TopEdge", root->transform(), {0, 1}, {1, 1}, {0.5f, 1});
    bottom_ = Rect("BottomEdge", root->transform(), {0, 0}, {1, 0}, {0.5f, 0});
    if (withSafeArea) safe_ = Rect("SafeArea", game_, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f});
    fit_ = root->AddComponent<ScreenFit>();
    fit_->Canvas = canvas;
    fit_->GameArea = game_;
    fit_->SafeArea = safe_;
    fit_->LeftEdge = left_;
    fit_->RightEdge = right_;
    fit_->TopEdge = top_;
    fit_->BottomEdge = bottom_;
    root->SetActive(true);
    return fit_;
  }
  static RectTransform* Rect(const std::string& name, engine::Transform* parent, Vector2 min, Vector2 max, Vector2 pivot) {
    RectTransform* r = RectTransform::AddTo(engine::GameObject::Create(name, parent));
    r->SetAnchorMin(min);
    r->SetAnchorMax(max);
    r->SetPivot(pivot);
    // Areas with a single anchor point start with no size and the bars with no thickness, so a
    // size measured later must come from the fitter.
    r->SetSizeDelta({0, 0});
    return r;
  }
  // Keeps only the lines that begin with the fitter's prefix. Its lines about the safe area are
  // also at info level and would upset the counts.
  std::vector<std::string> FitLines() const {
    std::vector<std::string> out;
    for (const std::string& m : log_.Messages(engine::LogLevel::Info))
      if (m.rfind("ScreenFit: ", 0) == 0) out.push_back(m);
    return out;
  }

  engine::Engine engine_;
  engine::RecordingLogSink log_;
  ScreenFit* fit_ = nullptr;
  RectTransform *game_ = nullptr, *safe_ = nullptr, *left_ = nullptr, *right_ = nullptr, *top_ = nullptr,
                *bottom_ = nullptr;
};

// Width and height are screen pixels, while the area and the bars are canvas units; a bar value is
// the thickness of one bar, not of the pair.
struct FitCase {
  int w, h;
  Vector2 area;
  float topBars, sideBars;  // 0: hidden
};

// At 1080 x 2400 the tallest ratio, 2436 / 1125, allows a height of 2338.56, leaving 61.44, or
// 30.72 a side, which is expected as 31. At 1920 x 1080 the scale is 1080 / 1920 = 0.5625, so the
// canvas is about 3413.33 wide; less the 1440 of the game area that leaves 986.67 a side, expected
// as 987.
TEST_F(ScreenFitTest, TheGameAreaKeepsBetweenTheLimitsWithBarsOnTheUncoveredSides) {
  const float tall = 2436.0f / 1125.0f;
  for (const FitCase& c : {FitCase{1080, 2400, {1080, tall * 1080.0f}, 31, 0}, FitCase{1080, 2160, {1080, 2160}, 0, 0},
                           FitCase{1536, 2048, {1440, 1920}, 0, 0}, FitCase{1920, 1080, {1440, 1920}, 0, 987}}) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    Build(c.w, c.h);
    engine_.Frame();
    ASSERT_TRUE(fit_->fited());
    EXPECT_FLOAT_EQ(game_->rect().width, c.area.x);
    EXPECT_FLOAT_EQ(game_->rect().height, c.area.y);
    EXPECT_EQ(top_->gameObject()->activeSelf(), c.topBars > 0);
    EXPECT_EQ(bottom_->gameObject()->activeSelf(), c.topBars > 0);
    EXPECT_EQ(left_->gameObject()->activeSelf(), c.sideBars > 0);
    EXPECT_EQ(right_->gameObject()->activeSelf(), c.sideBars > 0);
    if (c.topBars > 0) {
      EXPECT_FLOAT_EQ(top_->rect().height, c.topBars);
      EXPECT_FLOAT_EQ(bottom_->rect().height, c.topBars);
    }
    if (c.sideBars > 0) {
      EXPECT_FLOAT_EQ(left_->rect().width, c.sideBars);
      EXPECT_FLOAT_EQ(right_->rect().width, c.sideBars);
    }
    EXPECT_EQ(ScreenFit::Ins(), fit_);
    // Only the last line is compared because the log still holds those of the earlier cases.
    EXPECT_EQ(FitLines().back(), "ScreenFit: " + std::to_string(c.w) + " x " + std::to_string(c.h));
    // Destroyed at once, so that the instance is already empty on the next line and the next case
    // starts without a second fitter.
    engine::DestroyImmediate(fit_->gameObject());
    EXPECT_EQ(ScreenFit::Ins(), nullptr);
  }
}

TEST_F(ScreenFitTest, TheSafeAreaHoldsTheDesignSizeShrunkToTheSafePart) {
  // The whole screen is safe: the safe area is the game area, larger than the design.
  Build(1080, 2400);
  engine_.Frame();
  EXPECT_FLOAT_EQ(safe_->localScale().x, 1);
  EXPECT_FLOAT_EQ(safe_->rect().width, 1080);
  EXPECT_FLOAT_EQ(safe_->rect().height, game_->rect().height);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Info, "SafeArea: (x:0.00, y:0.00, width:1080.00, height:2400.00)"));
  engine::DestroyImmediate(fit_->gameObject());

  // A notch of 120 pixels at the top of a screen of the design size: 1800 of 1920 are safe,
  // so the design shrinks by 1800 / 1920 and widens to keep the safe width.
  Build(1080, 1920);
  // The rectangle's origin is the bottom left corner, so a height of 1800 from y = 0 leaves out
  // the top 120 pixels.
  engine::Device::SetSafeArea({0, 0, 1080, 1800});
  engine_.Frame();
  const float k = 1800.0f / 1920.0f;
  EXPECT_FLOAT_EQ(safe_->localScale().x, k);
  EXPECT_FLOAT_EQ(safe_->localScale().y, k);
  // 1080 / 0.9375 is 1152, which drawn at that scale covers 1080 again; likewise 1920 shrinks to
  // 1800.
  EXPECT_FLOAT_EQ(safe_->rect().width, 1080 / k);
  EXPECT_FLOAT_EQ(safe_->rect().height, 1920);
  // The safe part's centre is at 900 from the bottom and the screen's at 960, hence 60 below the
  // middle.
  EXPECT_FLOAT_EQ(safe_->anchoredPosition().y, -60);
}

// The canvas is 2160 high and measured from its centre, so its bottom is at -1080 and an inset of
// 100 moves that to -980. The 2060 that remain still exceed the design's 1920, so no shrinking is
// needed in either case.
TEST_F(ScreenFitTest, ABottomInsetIsKeptOnlyWithBottomMargin) {
  for (bool margin : {true, false}) {
    SCOPED_TRACE(margin);
    Build(1080, 2160);
    fit_->BottomMargin = margin;
    engine::Device::SetSafeArea({0, 100, 1080, 2060});
    engine_.Frame();
    const float bottom = safe_->anchoredPosition().y - safe_->rect().height * 0.5f;
    EXPECT_FLOAT_EQ(bottom, margin ? -980.0f : -1080.0f);
    EXPECT_FLOAT_EQ(safe_->localScale().x, 1);
    engine::DestroyImmediate(fit_->gameObject());
  }
}

TEST_F(ScreenFitTest, ASafeAreaOffTheGameAreaTakesTheGameAreaAtScaleOne) {
  Build(1080, 2400);
  // The game area begins 30.72 above the bottom of the screen, so a safe part only 20 high doesn't
  // touch it. The fitter then warns and uses the whole game area rather than a size of zero or
  // less.
  engine::Device::SetSafeArea({0, 0, 1080, 20});  // inside the bottom bar
  engine_.Frame();
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "the safe area misses the game area"));
  EXPECT_FLOAT_EQ(safe_->localScale().x, 1);
  EXPECT_FLOAT_EQ(safe_->rect().width, game_->rect().width);
  EXPECT_FLOAT_EQ(safe_->rect().height, game_->rect().height);
  EXPECT_FLOAT_EQ(safe_->anchoredPosition().y, 0);
}

TEST_F(ScreenFitTest, BadFieldsGiveNoFit) {
  // Limits in the wrong order: an error every frame, never a fit.
  Build(1080, 2400);
  // The two limits are swapped: 4 / 3 is about 1.33 and lies below 2436 / 1125, about 2.17, so no
  // ratio could satisfy both.
  fit_->Tall = {3, 4};
  fit_->Wide = {1125, 2436};
  engine_.RunFrames(3);
  EXPECT_EQ(log_.Messages(engine::LogLevel::Error),
            std::vector<std::string>(3, "ScreenFit: Tall rate < Wide rate!"));
  EXPECT_FALSE(fit_->fited());
  engine::DestroyImmediate(fit_->gameObject());

  // A missing edge: no fit and nothing logged.
  Build(1080, 2400);
  fit_->TopEdge = nullptr;
  engine_.RunFrames(3);
  EXPECT_FALSE(fit_->fited());
  EXPECT_TRUE(FitLines().empty());
  // The three errors are those of the first half, still in the log; the missing edge has added
  // none.
  EXPECT_EQ(log_.Messages(engine::LogLevel::Error).size(), 3u);
}

TEST_F(ScreenFitTest, ItFitsAgainOnlyWhenTheScreenSizeChanges) {
  Build(1080, 2400);
  engine_.RunFrames(3);
  EXPECT_EQ(FitLines(), std::vector<std::string>{"ScreenFit: 1080 x 2400"});
  // An explicit call with an unchanged size is ignored too, so the log still shows a single fit.
  fit_->Resize();
  EXPECT_EQ(FitLines().size(), 1u);
  // The canvas follows the new screen in the next frame's canvas update, which tells the fitter.
  engine::Device::SetScreenSize(1920, 1080);
  engine_.RunFrames(3);
  EXPECT_EQ(FitLines(), (std::vector<std::string>{"ScreenFit: 1080 x 2400", "ScreenFit: 1920 x 1080"}));
  EXPECT_FLOAT_EQ(left_->rect().width, 987);
  // The top bar was visible at the first size, so this shows that a new fit also hides bars that
  // are no longer needed.
  EXPECT_FALSE(top_->gameObject()->activeSelf());
  // The remembered size is in screen pixels, not in the canvas units used for the bars.
  EXPECT_EQ(fit_->lastSize(), (Vector2{1920, 1080}));
}

}  // namespace
