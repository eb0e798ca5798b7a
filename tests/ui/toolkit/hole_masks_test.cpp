#include "ui/toolkit/effects/hole_masks.hpp"

#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/device.hpp"
#include "ui/toolkit/effects/mask_drivers.hpp"

namespace {

// An orthographic camera of size 5 at the origin on a 720 x 1280 screen: the view is
// 5.625 x 10 units, 128 pixels to the unit.
class HoleMaskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Device::SetScreenSize(720, 1280);
    engine::GameObject* camObject = engine::GameObject::Create("Camera");
    camera_ = camObject->AddComponent<engine::Camera>();
    maskObject_ = engine::GameObject::Create("Mask", camObject->transform());
  }
  void TearDown() override { engine::Input::SetSource(nullptr); }

  static void ExpectVertex(const engine::Vector3& v, float x, float y) {
    EXPECT_NEAR(v.x, x, 1e-4f);
    EXPECT_NEAR(v.y, y, 1e-4f);
    EXPECT_EQ(v.z, 0.0f);
  }

  engine::Engine engine_;
  engine::RecordingLogSink log_;
  engine::Camera* camera_ = nullptr;
  engine::GameObject* maskObject_ = nullptr;
};

TEST_F(HoleMaskTest, QuadMaskCutsTheScreenRectangleOutOfThePlane) {
  auto* mask = maskObject_->AddComponent<VelPlugin::QuadMask>();
  mask->Camera = camera_;
  engine_.Frame();  // starts the mask
  ASSERT_NE(mask->mesh(), nullptr);
  EXPECT_NEAR(maskObject_->transform()->localPosition().z, camera_->nearClipPlane(), 1e-6f);
  EXPECT_NEAR(mask->cornerScreen().x, 5.625f, 1e-4f);
  EXPECT_NEAR(mask->cornerScreen().y, 10.0f, 1e-4f);
  EXPECT_NEAR(mask->screenRate(), 128.0f, 1e-3f);
  EXPECT_EQ(mask->mesh()->triangles().size(), 24u);
  EXPECT_EQ(maskObject_->GetComponent<engine::MeshFilter>()->sharedMesh(), mask->mesh());
  ASSERT_NE(maskObject_->GetComponent<engine::MeshRenderer>(), nullptr);

  // A 128 x 256 pixel hole whose bottom-left corner is the screen centre.
  mask->Set({360, 640, 128, 256});
  const auto& v = mask->mesh()->vertices();
  ASSERT_EQ(v.size(), 8u);
  ExpectVertex(v[0], -2.8125f, -5);
  ExpectVertex(v[2], 2.8125f, 5);
  ExpectVertex(v[4], 0, 0);
  ExpectVertex(v[5], 0, 2);
  ExpectVertex(v[6], 1, 2);
  ExpectVertex(v[7], 1, 0);

  // A world point at the screen centre with a 100 x 100 pixel hole.
  mask->SetByWorld({0, 0, 10}, {100, 100});
  EXPECT_NEAR(mask->rect().x, -50 / 128.0f, 1e-4f);
  EXPECT_NEAR(mask->rect().y, -50 / 128.0f, 1e-4f);
  EXPECT_NEAR(mask->rect().width, 100 / 128.0f, 1e-4f);
  EXPECT_NEAR(mask->rect().height, 100 / 128.0f, 1e-4f);
}

TEST_F(HoleMaskTest, QuadMaskWithoutCameraLogsAndIgnoresSet) {
  auto* mask = maskObject_->AddComponent<VelPlugin::QuadMask>();
  engine_.Frame();
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "camera not found"));
  mask->Set({0, 0, 10, 10});
  EXPECT_EQ(mask->mesh(), nullptr);
  EXPECT_EQ(maskObject_->GetComponent<engine::MeshFilter>(), nullptr);
}

TEST_F(HoleMaskTest, DarkHoleRewritesCornersAndBothHoleCopiesOfItsMesh) {
  auto* filter = maskObject_->AddComponent<engine::MeshFilter>();
  auto asset = std::make_shared<engine::Mesh>();
  asset->SetVertices(std::vector<engine::Vector3>(12, engine::Vector3{9, 9, 9}));
  ASSERT_TRUE(asset->SetTriangles({0, 1, 2}));
  filter->SetSharedMesh(asset);
  auto* hole = maskObject_->AddComponent<Game::DarkHole>();
  hole->cam = camera_;
  EXPECT_EQ(Game::DarkHole::ins.Get(), hole);
  engine_.Frame();

  hole->Set({360, 640, 128, 256});
  const auto& v = asset->vertices();
  ASSERT_EQ(v.size(), 12u);
  ExpectVertex(v[0], 2.8125f, 5);    // top-right
  ExpectVertex(v[3], -2.8125f, -5);  // bottom-left
  for (std::size_t first : {4u, 8u}) {
    ExpectVertex(v[first + 0], 1, 2);  // top-right
    ExpectVertex(v[first + 1], 0, 2);  // top-left
    ExpectVertex(v[first + 2], 0, 0);  // bottom-left
    ExpectVertex(v[first + 3], 1, 0);  // bottom-right
  }
  EXPECT_EQ(asset->triangles().size(), 3u);  // the asset's triangles stay
  ASSERT_EQ(asset->colors().size(), 12u);
  EXPECT_EQ(asset->colors()[11], (engine::Color32{255, 255, 255, 128}));
  EXPECT_NEAR(maskObject_->transform()->localPosition().z, camera_->nearClipPlane() + 1, 1e-6f);
}

TEST_F(HoleMaskTest, DarkHoleWithoutCameraLogsAtStartAndAtEverySet) {
  auto* hole = maskObject_->AddComponent<Game::DarkHole>();
  engine_.Frame();
  hole->Set({0, 0, 10, 10});
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 2u);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "camera is null ,darkhole will be disable!"));
}

TEST_F(HoleMaskTest, DriversPutTheHoleAroundTheInjectedPointer) {
  engine::ScriptedInputSource input;
  engine::Input::SetSource(&input);
  auto* mask = maskObject_->AddComponent<VelPlugin::QuadMask>();
  mask->Camera = camera_;
  auto* quadDriver = maskObject_->AddComponent<Game::QuadMaskTest>();

  engine::GameObject* holeObject = engine::GameObject::Create("Hole", camera_->transform());
  auto* hole = holeObject->AddComponent<Game::DarkHole>();
  hole->cam = camera_;
  holeObject->AddComponent<Game::DarkHoleTest>();

  // The pointer at the screen centre: a 50-pixel square centred there.
  input.PointerMove({360, 640});
  engine_.Frame();
  const float half = 25 / 128.0f;
  EXPECT_NEAR(mask->rect().x, -half, 1e-4f);
  EXPECT_NEAR(mask->rect().width, 2 * half, 1e-4f);
  EXPECT_NEAR(hole->rect().y, -half, 1e-4f);
  EXPECT_NEAR(hole->rect().height, 2 * half, 1e-4f);

  // It follows the pointer the next frame: 128 pixels right is one unit.
  input.PointerMove({488, 640});
  engine_.Frame();
  EXPECT_NEAR(mask->rect().x, 1 - half, 1e-4f);
  EXPECT_NEAR(hole->rect().x, 1 - half, 1e-4f);

  // Off the pointer, the quad mask driver holds the hole around its world point.
  quadDriver->followMouse = false;
  quadDriver->worldPos = {1, 0, 10};
  engine_.Frame();
  EXPECT_NEAR(mask->rect().x, 1 - 50 / 128.0f, 1e-4f);
  EXPECT_NEAR(mask->rect().width, 100 / 128.0f, 1e-4f);
}

}  // namespace
