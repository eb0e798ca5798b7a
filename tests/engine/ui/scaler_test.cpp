/*
 * Checks how a canvas gets its scale, size and place, and which canvas decides its sorting. The
 * scale factor is first tested as plain arithmetic through a static function, with no scene. The
 * fixture tests then set up real canvases and check that the factor reaches the canvas rectangle,
 * that a nested canvas follows its root, that a camera canvas fills the camera's view, and that an
 * unknown sorting layer falls back to the default one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/camera.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/image.hpp"
#include "ui_test_support.hpp"

namespace engine::ui {
namespace {

using testing::UiTest;

struct ScaleCase {
  Vector2 screen;
  Vector2 reference;
  ScreenMatchMode mode;
  // 0 follows the width ratio and 1 the height ratio. A screen of 540 x 1920 against 1080 x 1920
  // has the ratios 0.5 and 1, so a match of 0.5 gives sqrt(0.5 * 1), about 0.707, and not the
  // plain average of 0.75.
  float match;
  float expected;
};

TEST(CanvasScaler, ScaleFactorArithmetic) {
  const ScaleCase cases[] = {
      // Match width, height, or half way (geometric mean).
      {{1080, 1920}, {1080, 1920}, ScreenMatchMode::MatchWidthOrHeight, 0.0f, 1.0f},
      {{540, 1920}, {1080, 1920}, ScreenMatchMode::MatchWidthOrHeight, 0.0f, 0.5f},
      {{540, 1920}, {1080, 1920}, ScreenMatchMode::MatchWidthOrHeight, 1.0f, 1.0f},
      {{540, 1920}, {1080, 1920}, ScreenMatchMode::MatchWidthOrHeight, 0.5f, std::sqrt(0.5f)},
      {{540, 1920}, {1080, 1920}, ScreenMatchMode::MatchWidthOrHeight, 7.0f, 1.0f},  // limited to 1
      // Expand keeps the whole reference area visible: the smaller factor.
      {{1080, 2400}, {1080, 1920}, ScreenMatchMode::Expand, 0.0f, 1.0f},
      {{1920, 1080}, {1080, 1920}, ScreenMatchMode::Expand, 0.0f, 0.5625f},
      {{1536, 2048}, {1080, 1920}, ScreenMatchMode::Expand, 0.0f, 2048.0f / 1920.0f},
      // Shrink: the larger factor.
      {{1920, 1080}, {1080, 1920}, ScreenMatchMode::Shrink, 0.0f, 1920.0f / 1080.0f},
      // Degenerate sizes give 1.
      {{0, 1080}, {1080, 1920}, ScreenMatchMode::Expand, 0.0f, 1.0f},
      {{1080, 1920}, {0, 0}, ScreenMatchMode::MatchWidthOrHeight, 0.0f, 1.0f},
  };
  for (const ScaleCase& c : cases) {
    EXPECT_NEAR(CanvasScaler::ComputeScaleFactor(c.screen, c.reference, c.mode, c.match), c.expected, 1e-5f)
        << c.screen.ToString() << " ref " << c.reference.ToString() << " mode " << static_cast<int>(c.mode);
  }
}

// Adds nothing to UiTest; it gives the tests that need a scene a suite name of their own.
class ScalerTest : public UiTest {};

TEST_F(ScalerTest, ExpandCanvasCoversTheScreenInCanvasUnits) {
  Device::SetScreenSize(1080, 2400);
  Canvas* canvas = MakeCanvas("Canvas");
  auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
  scaler->SetUiScaleMode(ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({1080, 1920});
  scaler->SetScreenMatchMode(ScreenMatchMode::Expand);
  // No frame has run yet, so the scaler's setters must have applied the factor themselves. The
  // ratios are 1 and 2400 / 1920 = 1.25, and Expand takes the smaller.
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
  EXPECT_EQ(canvas->rectTransform()->rect().Size(), Vector2(1080, 2400));

  Device::SetScreenSize(1920, 1080);
  Frame();
  // The ratios are now 1920 / 1080, about 1.78, and 1080 / 1920 = 0.5625. The canvas height
  // becomes 1080 / 0.5625 = 1920, the full reference height, and the width grows beyond the
  // reference to about 3413.
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5625f);
  // The canvas is the screen divided by the factor, centred on the screen: world units are pixels.
  EXPECT_TRUE(Vector2::ApproxEqual(canvas->rectTransform()->rect().Size(), {1920 / 0.5625f, 1920}, 1e-2f));
  auto corners = canvas->rectTransform()->GetWorldCorners();
  EXPECT_TRUE(Vector3::ApproxEqual(corners[0], {0, 0, 0}, 1e-2f));
  EXPECT_TRUE(Vector3::ApproxEqual(corners[2], {1920, 1080, 0}, 1e-2f));
}

TEST_F(ScalerTest, NestedCanvasesTakeTheRootsModeAndScale) {
  Canvas* root = MakeCanvas("Root");
  // Set to something other than 1, so that the nested canvas can only show 2 by taking it from the
  // root.
  root->SetScaleFactor(2.0f);
  root->SetSortingOrder(5);
  RectTransform* child = MakeRect("Child", root->transform(), {10, 10}, {10, 10});
  Canvas* nested = child->gameObject()->AddComponent<Canvas>();
  nested->SetRenderMode(RenderMode::WorldSpace);  // ignored below a root
  EXPECT_FALSE(nested->isRootCanvas());
  EXPECT_EQ(nested->rootCanvas(), root);
  EXPECT_EQ(nested->renderMode(), RenderMode::ScreenSpaceOverlay);
  EXPECT_FLOAT_EQ(nested->scaleFactor(), 2.0f);
  EXPECT_EQ(nested->sortingCanvas(), root);
  // Sorting is the one setting here that a nested canvas can take over; until then it sorts with
  // its root.
  nested->SetOverrideSorting(true);
  EXPECT_EQ(nested->sortingCanvas(), nested);
}

TEST_F(ScalerTest, CameraCanvasCoversTheCameraView) {
  GameObject* camGo = GameObject::Create("Camera");
  camGo->transform()->SetPosition({0, 0, -10});
  Camera* cam = camGo->AddComponent<Camera>();
  cam->SetOrthographicSize(3.0f);  // 6 units high over 600 pixels
  Canvas* canvas = MakeCanvas("Canvas");
  canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(cam);
  canvas->SetPlaneDistance(5.0f);
  // Places the canvas directly, so the test needs no frame.
  canvas->UpdatePlacement();
  auto corners = canvas->rectTransform()->GetWorldCorners();
  // The view is 6 high and, with a 4:3 screen, 8 wide, which gives x from -4 to 4 and y from -3 to
  // 3. The plane lies 5 in front of the camera: -10 + 5 = -5.
  EXPECT_TRUE(Vector3::ApproxEqual(corners[0], {-4, -3, -5}, 1e-3f)) << corners[0].ToString();
  EXPECT_TRUE(Vector3::ApproxEqual(corners[2], {4, 3, -5}, 1e-3f)) << corners[2].ToString();
  EXPECT_EQ(canvas->eventCamera(), cam);
}

TEST_F(ScalerTest, UnknownSortingLayerIsLoggedAndSortsAsDefault) {
  Canvas* canvas = MakeCanvas("Canvas");
  canvas->SetSortingLayerName("NoSuchLayer");
  EXPECT_EQ(log_.Count(LogLevel::Warning), 1u);
  // Compared with a lookup rather than a fixed number, because a layer's value depends on the
  // layers defined.
  EXPECT_EQ(canvas->sortingLayerValue(), SortingLayer::GetLayerValueFromName("Default"));
  SortingLayer::Define({"Back", "Default", "UI"});
  canvas->SetSortingLayerName("UI");
  // A layer's value is its place in the defined list, counted from 0: Back, Default, UI.
  EXPECT_EQ(canvas->sortingLayerValue(), 2);
}

}  // namespace
}  // namespace engine::ui
