// One offscreen frame of a ring, two clipped images and a lightning line, checked at a few
// pixels. SKYRAID_EFFECTS_SHOT=<file.png> also writes the frame to that file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/camera/camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/platform/device.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/render_backend.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "ui/toolkit/effects/circle_image.hpp"
#include "ui/toolkit/effects/clip_image_by_move_vert.hpp"
#include "ui/toolkit/effects/soul_stone_clip_effect.hpp"
#include "ui/toolkit/effects/uv_chain_lightning.hpp"

namespace {

// A 64 x 64 texture running from orange at the bottom left to violet at the top right.
std::shared_ptr<engine::Sprite> GradientSprite() {
  auto texture = std::make_shared<engine::Texture2D>(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      texture->SetPixel(x, y, engine::Color32(static_cast<std::uint8_t>(255 - x * 2), static_cast<std::uint8_t>(90 + y),
                                              static_cast<std::uint8_t>(40 + x * 3), 255));
  texture->Apply();
  return engine::Sprite::Create(texture);
}

class EffectsScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Device::SetScreenSize(480, 240);
    engine::GameObject* cam = engine::GameObject::Create("Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>()->SetOrthographicSize(5.0f);  // 24 pixels a unit
    engine::RenderSystem::Install(engine_, target_);
    canvas_ = engine::GameObject::Create("Canvas");
    canvas_->AddComponent<engine::ui::Canvas>();
  }
  void TearDown() override {
    engine::RenderSystem::Uninstall(engine_);
    engine::Device::SetScreenSize(720, 1280);
  }

  // An element of `size` pixels centred at `centre` on the screen.
  engine::GameObject* Element(const char* name, engine::Vector2 centre, engine::Vector2 size) {
    engine::GameObject* go = engine::GameObject::Create(name, canvas_->transform());
    engine::RectTransform* rt = engine::RectTransform::AddTo(go);
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(centre);
    return go;
  }

  engine::Color32 Pixel(int x, int y) const { return target_.framebuffer().At(x, y); }
  static bool IsBackground(engine::Color32 c) { return c.r < 20 && c.g < 20 && c.b < 20; }

  engine::Engine engine_;
  engine::OffscreenTarget target_;
  engine::GameObject* canvas_ = nullptr;
};

TEST_F(EffectsScreenshotTest, RingClippedImagesAndLightningDraw) {
  auto* ring = Element("Ring", {90, 140}, {140, 140})->AddComponent<CircleImage>();
  ring->SetSprite(GradientSprite());
  ring->fill = false;
  ring->thickness = 24;
  ring->segements = 48;
  ring->fillPercent = 0.75f;

  auto* soul = Element("SoulStone", {240, 140}, {120, 140})->AddComponent<engine::ui::Image>();
  soul->SetSprite(GradientSprite());
  soul->gameObject()->AddComponent<SoulStoneClipEffect>();

  auto* moved = Element("Moved", {390, 140}, {120, 140})->AddComponent<engine::ui::Image>();
  moved->SetSprite(GradientSprite());
  auto* clip = moved->gameObject()->AddComponent<ClipImageByMoveVert>();
  clip->LT = {30, 0};
  clip->RB = {-30, 0};

  // Across the bottom of the screen: world x -9..9 at y -4 (pixel row 24).
  engine::GameObject* bolt = engine::GameObject::Create("Bolt");
  auto* line = bolt->AddComponent<engine::LineRenderer>();
  line->SetWidth(0.12f, 0.12f);
  line->SetColors({0.5f, 0.9f, 1, 1}, {0.8f, 0.6f, 1, 1});
  auto* lightning = bolt->AddComponent<UVChainLightning>();
  engine::GameObject* from = engine::GameObject::Create("From");
  from->transform()->SetPosition({-9, -4, 0});
  engine::GameObject* to = engine::GameObject::Create("To");
  to->transform()->SetPosition({9, -4, 0});
  lightning->start = from->transform();
  lightning->target = to->transform();
  lightning->displacement = 3.0f;
  lightning->detail = 0.05f;

  engine_.Frame();
  if (const char* file = std::getenv("SKYRAID_EFFECTS_SHOT")) {
    ASSERT_TRUE(target_.SavePng(file));
  }

  // The ring: its band drawn, its hole and the missing quarter (below the centre, to the
  // right) not.
  EXPECT_FALSE(IsBackground(Pixel(90 - 58, 140)));
  EXPECT_FALSE(IsBackground(Pixel(90, 140 + 58)));
  EXPECT_TRUE(IsBackground(Pixel(90, 140))) << "inside the inner radius";
  EXPECT_TRUE(IsBackground(Pixel(90 + 30, 140 - 40))) << "the part of the turn left out";
  // The corner-cut image: its middle drawn, its top-right and bottom-left corners cut.
  EXPECT_FALSE(IsBackground(Pixel(240, 140)));
  EXPECT_TRUE(IsBackground(Pixel(240 + 55, 140 + 65)));
  EXPECT_TRUE(IsBackground(Pixel(240 - 55, 140 - 65)));
  EXPECT_FALSE(IsBackground(Pixel(240 - 55, 140 + 65)));
  // The corner-moved image: a parallelogram leaning right.
  EXPECT_TRUE(IsBackground(Pixel(390 - 55, 140 + 65)));
  EXPECT_FALSE(IsBackground(Pixel(390 + 55, 140 + 65)));
  EXPECT_TRUE(IsBackground(Pixel(390 + 55, 140 - 65)));
  // The lightning: lit pixels in most columns of the bottom band, nothing in the image rows.
  int litColumns = 0;
  for (int x = 20; x < 460; ++x) {
    bool lit = false;
    for (int y = 0; y < 66; ++y) lit = lit || !IsBackground(Pixel(x, y));
    litColumns += lit ? 1 : 0;
  }
  EXPECT_GT(litColumns, 400);
}

}  // namespace
