/*
 * Exercises a camera through its public calls: which cameras are found, how points move between
 * world, viewport and screen space, what it sees, and which settings it refuses. The fixture fixes
 * the screen at 1080 by 1920 and places cameras at z = -10, so a point at z = 0 lies 10 in front.
 * Expected numbers follow from that setup and the default half height of 5. Refusals are checked
 * twice, by the value that stays and by the errors counted in the log.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/platform/device.hpp"

namespace engine {
namespace {

// Compares each axis with a tolerance of 1e-3, since the conversions go through float arithmetic,
// and prints both whole vectors when one axis fails.
void ExpectNear(Vector3 a, Vector3 e) {
  EXPECT_NEAR(a.x, e.x, 1e-3f) << a.ToString() << " vs " << e.ToString();
  EXPECT_NEAR(a.y, e.y, 1e-3f) << a.ToString() << " vs " << e.ToString();
  EXPECT_NEAR(a.z, e.z, 1e-3f) << a.ToString() << " vs " << e.ToString();
}

class CameraTest : public ::testing::Test {
 protected:
  // The size is set through a static call and not on engine_, so it would outlast the test;
  // TearDown sets 720 by 1280 again for whatever runs next.
  void SetUp() override { Device::SetScreenSize(1080, 1920); }
  void TearDown() override { Device::SetScreenSize(720, 1280); }

  Camera* MakeCamera(const char* name, bool main = true) {
    GameObject* go = GameObject::Create(name);
    // The tag is what Camera::main() looks for, so a camera made with main = false is listed in
    // allCameras() but is not returned as the main one.
    if (main) go->SetTag("MainCamera");
    go->transform()->SetPosition({0, 0, -10});
    return go->AddComponent<Camera>();
  }

  Engine engine_;
  RecordingLogSink log_;
};

TEST_F(CameraTest, MainCameraAndAllCameras) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* ui = MakeCamera("ui", false);
  // The list is ordered by depth and not by creation: ui is made first, yet its depth of 5 puts it
  // behind world, whose depth is left alone.
  ui->SetDepth(5);
  Camera* world = MakeCamera("world");
  EXPECT_EQ(Camera::main(), world);
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{world, ui}));
  world->SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{ui}));
  world->SetEnabled(true);
  world->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  // Activated again before the destruction, so that the null main camera below comes from the
  // destruction and not from the inactive object.
  world->gameObject()->SetActive(true);
  DestroyImmediate(world->gameObject());
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_EQ(Camera::allCameras().size(), 1u);
}

TEST_F(CameraTest, OrthographicConversions) {
  Camera* cam = MakeCamera("cam");
  EXPECT_EQ(cam->pixelWidth(), 1080);
  // 1080 / 1920 = 0.5625, which makes the half width 5 * 0.5625 = 2.8125 in the checks below.
  EXPECT_FLOAT_EQ(cam->aspect(), 0.5625f);
  ExpectNear(cam->WorldToViewportPoint({0, 0, 0}), {0.5f, 0.5f, 10});
  ExpectNear(cam->WorldToScreenPoint({0, 0, 0}), {540, 960, 10});
  ExpectNear(cam->WorldToScreenPoint({2.8125f, 5, 0}), {1080, 1920, 10});
  // The pointer's world point: screen to world keeps the camera's depth unless z is given.
  ExpectNear(cam->ScreenToWorldPoint({1080, 0, 0}), {2.8125f, -5, -10});
  // A quarter of the way across and up: (0.25 * 2 - 1) * 2.8125 = -1.40625 and (0.25 * 2 - 1) * 5
  // = -2.5. The z of 10 is a distance from the camera, so the result lies at -10 + 10 = 0.
  ExpectNear(cam->ScreenToWorldPoint({270, 480, 10}), {-1.40625f, -2.5f, 0});
  ExpectNear(cam->ViewportToWorldPoint({0, 1, 10}), {-2.8125f, 5, 0});
  ExpectNear(cam->ScreenToViewportPoint({540, 1920, 3}), {0.5f, 1, 3});
  // Moved and turned cameras carry their view along.
  cam->transform()->SetPosition({1, 2, -10});
  cam->transform()->SetEulerAngles({0, 0, 180});
  // The point is 5 above the camera's centre. After the half turn that is the bottom edge, so y is
  // 0 and not 1.
  ExpectNear(cam->WorldToViewportPoint({1, 7, 0}), {0.5f, 0, 10});
  // A camera drawing into the right half of the screen.
  cam->transform()->SetEulerAngles({0, 0, 0});
  cam->SetRect({0.5f, 0, 0.5f, 1});
  EXPECT_EQ(cam->pixelRect(), Rect(540, 0, 540, 1920));
  // The point is straight ahead, so it lands in the middle of the camera's own rectangle: 540 +
  // 540 / 2 = 810.
  ExpectNear(cam->WorldToScreenPoint({1, 2, 0}), {810, 960, 10});
  ExpectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint({1.3f, -0.4f, 0})), {1.3f, -0.4f, 0});
}

TEST_F(CameraTest, PerspectiveConversions) {
  Device::SetScreenSize(1000, 1000);
  Camera* cam = MakeCamera("cam");
  cam->transform()->SetPosition({0, 0, 0});
  cam->SetOrthographic(false);
  // At 90 degrees on a square screen the half extent of the view equals the depth. So x = 1 at
  // depth 1 is the right edge, and y = -2 at depth 4 gives 0.5 - 0.5 * 2 / 4 = 0.25.
  cam->SetFieldOfView(90);
  ExpectNear(cam->WorldToViewportPoint({1, 0, 1}), {1, 0.5f, 1});
  ExpectNear(cam->WorldToViewportPoint({0, -2, 4}), {0.5f, 0.25f, 4});
  ExpectNear(cam->ViewportToWorldPoint({0, 0, 2}), {-2, -2, 2});
  ExpectNear(cam->ViewportToWorldPoint(cam->WorldToViewportPoint({0.3f, 0.2f, 5})), {0.3f, 0.2f, 5});
  EXPECT_TRUE(cam->Sees(Bounds({0, 0, 5}, {1, 1, 1})));
  EXPECT_FALSE(cam->Sees(Bounds({0, 0, -5}, {1, 1, 1})));
  // At depth 5 the view reaches only about 5 to the side, far short of 20.
  EXPECT_FALSE(cam->Sees(Bounds({20, 0, 5}, {1, 1, 1})));
}

TEST_F(CameraTest, BadSettingsAreRefused) {
  Camera* cam = MakeCamera("cam");
  cam->SetOrthographicSize(0);
  cam->SetOrthographicSize(-3);
  cam->SetFieldOfView(180);
  cam->SetClipPlanes(5, 1);
  cam->SetRect({0, 0, 0, 1});
  EXPECT_EQ(cam->orthographicSize(), 5.0f);
  EXPECT_EQ(cam->fieldOfView(), 60.0f);
  EXPECT_EQ(cam->farClipPlane(), 1000.0f);
  EXPECT_EQ(cam->rect(), Rect(0, 0, 1, 1));
  // One error for each of the five refused calls; a setter that fails leaves its old value in
  // place.
  EXPECT_EQ(log_.Count(LogLevel::Error), 5u);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(CameraTest, LayerCullDistancesFallBackToTheFarPlane) {
  Camera* cam = MakeCamera("cam");
  EXPECT_FLOAT_EQ(cam->CullDistanceForLayer(8), cam->farClipPlane());
  std::array<float, 32> d{};
  // The other entries stay 0, which means no distance of their own: layer 9 falls back to the far
  // plane, as do the indexes -1 and 32 outside the array.
  d[8] = 40;
  cam->SetLayerCullDistances(d);
  EXPECT_FLOAT_EQ(cam->CullDistanceForLayer(8), 40);
  EXPECT_FLOAT_EQ(cam->CullDistanceForLayer(9), cam->farClipPlane());
  EXPECT_FLOAT_EQ(cam->CullDistanceForLayer(-1), cam->farClipPlane());
  EXPECT_FLOAT_EQ(cam->CullDistanceForLayer(32), cam->farClipPlane());
  const Bounds near({0, 0, 30}, {1, 1, 1}), far({0, 0, 60}, {1, 1, 1});  // 40 and 70 in front
  EXPECT_TRUE(cam->Sees(near, 8));
  EXPECT_FALSE(cam->Sees(far, 8));
  EXPECT_TRUE(cam->Sees(far, 9));
  EXPECT_TRUE(cam->Sees(far));
  // A negative distance is stored without an error and read as the far plane. The NaN below is
  // refused with one error and the array set before it stays, so entry 3 still holds -1.
  d[3] = -1;
  cam->SetLayerCullDistances(d);
  EXPECT_FLOAT_EQ(cam->CullDistanceForLayer(3), cam->farClipPlane());
  d[3] = std::nanf("");
  cam->SetLayerCullDistances(d);
  EXPECT_EQ(log_.Count(LogLevel::Error), 1u);
  EXPECT_FLOAT_EQ(cam->layerCullDistances()[3], -1);
}

}  // namespace
}  // namespace engine
