/*
 * Checks how a sprite's geometry follows from its texture rectangle, and how a path or a name is
 * turned into a sprite. Loading by path looks for an image file and falls back to generated art,
 * keeping the result in a cache so that the same path gives the same object. An atlas answers with
 * the sprites added to it first and then goes through that same path loading. The cache and the
 * resources directory are shared by the whole process, so tests clear the cache before they rely
 * on it, and the one that changes the directory puts it back.
 */
#include "engine/render/sprite.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/paths.hpp"
#include "engine/core/log.hpp"
#include "engine/render/software_rasterizer.hpp"
#include "engine/render/placeholder_art.hpp"

namespace engine {
namespace {

TEST(Sprite, GeometryFromRectPivotAndBorder) {
  auto texture = std::make_shared<Texture2D>(200, 100);
  // At 50 pixels per unit the 100 x 50 rect is 2 x 1 units. The pivot is its top-left corner,
  // pixel (0, 50), so the centre lies 1 to the right and 0.5 below.
  auto sprite = Sprite::Create(texture, Rect(50, 0, 100, 50), {0.0f, 1.0f}, 50.0f, Vector4(10, 5, 10, 5));
  EXPECT_EQ(sprite->pivot(), Vector2(0, 50));
  EXPECT_EQ(sprite->worldSize(), Vector2(2, 1));
  EXPECT_EQ(sprite->bounds().center, Vector3(1.0f, -0.5f, 0.0f));
  EXPECT_EQ(sprite->outerUV(), Vector4(0.25f, 0.0f, 0.75f, 0.5f));
  // Borders run left, bottom, right, top and move the outer edges inwards: x from 60 / 200 = 0.3
  // to 140 / 200 = 0.7, y from 5 / 100 = 0.05 to 45 / 100 = 0.45.
  EXPECT_EQ(sprite->innerUV(), Vector4(0.3f, 0.05f, 0.7f, 0.45f));
  EXPECT_TRUE(sprite->hasBorder());

  // Rects are clamped into the texture, borders into the rect, bad scales fixed.
  auto clamped = Sprite::Create(texture, Rect(150, 50, 100, 100), {0.5f, 0.5f}, -1.0f, Vector4(80, -3, 80, 0));
  // Starting at x = 150 in a texture 200 wide leaves 50 pixels. Two borders of 80 cannot fit
  // there, so each gets half, 25, and the negative one becomes 0.
  EXPECT_EQ(clamped->rect().width, 50.0f);
  EXPECT_EQ(clamped->rect().height, 50.0f);
  EXPECT_EQ(clamped->pixelsPerUnit(), 100.0f);
  EXPECT_EQ(clamped->border(), Vector4(25, 0, 25, 0));
}

TEST(Sprites, MissingImageGivesTheSamePlaceholderForThePathWithOneWarning) {
  Sprites::ClearCache();
  RecordingLogSink log;
  auto a = Sprites::Load("Textures/Enemy/enemy_07");
  auto again = Sprites::Load("Textures/Enemy/enemy_07");
  EXPECT_EQ(a, again);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  EXPECT_TRUE(a->isPlaceholder());
  EXPECT_EQ(a->name(), "enemy_07");
  // TryLoad reports a missing image as null even though Load has already cached a placeholder for
  // the path.
  EXPECT_EQ(Sprites::TryLoad("Textures/Enemy/enemy_07"), nullptr);
  Sprites::ClearCache();
  // The first sprite is still held here, so the new object can be compared with it pixel by pixel.
  auto regenerated = Sprites::Load("Textures/Enemy/enemy_07");
  EXPECT_NE(regenerated, a);
  EXPECT_EQ(regenerated->texture()->appliedPixels(), a->texture()->appliedPixels()) << "deterministic by path";
  auto other = Sprites::Load("Textures/Enemy/enemy_08");
  EXPECT_NE(other->texture()->appliedPixels(), a->texture()->appliedPixels()) << "colour keyed by path";
  // Unsafe paths are refused by the resource layer and still give art, not a crash.
  EXPECT_TRUE(Sprites::Load("../../etc/passwd")->isPlaceholder());
}

TEST(Sprites, RealImageFilesWinOverPlaceholders) {
  const auto root = std::filesystem::temp_directory_path() / "skyraid_sprite_test_resources";
  std::filesystem::create_directories(root / "Plane");
  Framebuffer image(3, 2);
  image.Clear(Color32(10, 200, 30, 255));
  // Rows count upwards in the framebuffer, so y = 1 is the top of this image two pixels high.
  image.At(0, 1) = Color32(255, 0, 0, 255);  // top-left pixel of the file
  ASSERT_TRUE(image.SavePng(root / "Plane" / "plane_1.png"));
  Paths::SetResourcesDir(root);
  // Cleared after the directory changes, so nothing cached from the previous one can answer.
  Sprites::ClearCache();
  RecordingLogSink log;
  auto sprite = Sprites::Load("Plane/plane_1");
  EXPECT_FALSE(sprite->isPlaceholder());
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
  EXPECT_EQ(sprite->texture()->width(), 3);
  EXPECT_EQ(sprite->texture()->AppliedPixel(0, 1), Color32(255, 0, 0, 255));
  EXPECT_EQ(sprite->texture()->AppliedPixel(2, 0), Color32(10, 200, 30, 255));
  EXPECT_EQ(Sprites::TryLoad("Plane/plane_1"), sprite);
  // A damaged file: its decoding error and the missing-sprite line, then placeholder art.
  { std::ofstream(root / "Plane" / "broken.png") << "not an image"; }
  // The stream was closed at the end of its block, so the text is on disk before the load reads
  // it.
  auto broken = Sprites::Load("Plane/broken");
  EXPECT_TRUE(broken->isPlaceholder());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Sprite missing or unreadable: Plane/broken"));
  // Later tests must not look in the temporary folder, so it is let go before being deleted.
  Paths::SetResourcesDir({});
  Sprites::ClearCache();
  std::filesystem::remove_all(root);
}

TEST(Sprites, PlaceholderKindsFollowThePathWords) {
  struct Case {
    const char* path;
    PlaceholderKind kind;
  } cases[] = {
      {"Plane/plane_1001", PlaceholderKind::Plane},      {"Enemy/e_3", PlaceholderKind::Enemy},
      {"Boss/boss_2", PlaceholderKind::Boss},            {"Bullet/enemy_bullet_1", PlaceholderKind::Bullet},
      {"Drop/coin", PlaceholderKind::Pickup},            {"UI/Icon/icon_3001", PlaceholderKind::Icon},
      {"UI/Common/btn_yellow", PlaceholderKind::Panel},  {"Background/bg_1", PlaceholderKind::Background},
      {"Effect/explosion", PlaceholderKind::Effect},     {"misc/thing", PlaceholderKind::Generic},
      {"UI/Battle/BossHpBar", PlaceholderKind::Panel},
  };
  // Some paths hold words of several kinds, so precedence matters: a bullet named after an enemy
  // is still a bullet, and a boss health bar under UI is a panel.
  for (const auto& c : cases) EXPECT_EQ(ClassifyPlaceholder(c.path), c.kind) << c.path;
  // Panels slice; a plane has opaque pixels at its centre and clear corners.
  EXPECT_EQ(GeneratePlaceholder("UI/panel").border, Vector4(12, 12, 12, 12));
  auto plane = GeneratePlaceholder("Plane/plane_1001").texture;
  EXPECT_EQ(plane->AppliedPixel(48, 48).a, 255);
  EXPECT_EQ(plane->AppliedPixel(0, 95).a, 0);
}

TEST(SpriteAtlas, SpritesByNameFromCodeThenFolder) {
  Sprites::ClearCache();
  RecordingLogSink log;
  auto atlas = SpriteAtlas::Load("UI/Atlas/Common");
  EXPECT_EQ(atlas->name(), "Common");
  auto own = Sprite::Create(std::make_shared<Texture2D>(8, 8));
  own->SetName("star");
  atlas->Add(own);
  EXPECT_EQ(atlas->GetSprite("star"), own);
  EXPECT_TRUE(atlas->Contains("star"));
  // A name not added by code is loaded from the folder named by the atlas path, through the same
  // cache as a direct load.
  auto fromFolder = atlas->GetSprite("btn_ok");
  ASSERT_TRUE(fromFolder);
  EXPECT_TRUE(fromFolder->isPlaceholder());
  EXPECT_EQ(fromFolder, Sprites::Load("UI/Atlas/Common/btn_ok"));
  // Contains covers sprites that were added, not those fetched from the folder, even after a
  // successful GetSprite.
  EXPECT_FALSE(atlas->Contains("btn_ok"));
  // A name that climbs out of the folder, or an empty one, gives null and not a placeholder.
  EXPECT_EQ(atlas->GetSprite("../secret"), nullptr);
  EXPECT_EQ(atlas->GetSprite(""), nullptr);
}

}  // namespace
}  // namespace engine
