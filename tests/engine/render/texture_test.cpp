/*
 * Checks how textures store pixels and how materials turn a texel into a drawn colour. A texture
 * keeps two sets of pixels: writes go to a working set, and Apply publishes it to the set that
 * sampling reads. Row 0 is the bottom row throughout, while decoded images arrive top row first
 * and are turned over. A material combines a texel with the vertex colour, and with its own tint
 * where the shader uses one, and moves texture coordinates by its scale and offset.
 */
#include "engine/render/texture.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/log.hpp"
#include "engine/render/material.hpp"

namespace engine {
namespace {

TEST(Texture2D, SetPixelsShowOnlyAfterApply) {
  Texture2D texture(4, 2, "t");
  EXPECT_EQ(texture.GetPixel(1, 1), Color32(0, 0, 0, 0));
  // The version grows when pixels are applied, so a holder of an older copy can tell that it is
  // out of date.
  const std::uint64_t before = texture.version();
  texture.SetPixel(1, 1, Color32(10, 20, 30, 40));
  EXPECT_EQ(texture.GetPixel(1, 1), Color32(10, 20, 30, 40));
  EXPECT_EQ(texture.AppliedPixel(1, 1), Color32(0, 0, 0, 0));
  EXPECT_TRUE(texture.dirty());
  texture.Apply();
  EXPECT_FALSE(texture.dirty());
  EXPECT_GT(texture.version(), before);
  EXPECT_EQ(texture.AppliedPixel(1, 1), Color32(10, 20, 30, 40));
  // (1.5 / 4, 1.5 / 2) is the middle of texel (1, 1), where neighbouring texels add nothing.
  EXPECT_EQ(texture.Sample(1.5f / 4, 1.5f / 2), Color32(10, 20, 30, 40)) << "texel centre samples exactly";
}

TEST(Texture2D, OutOfRangeWritesAreIgnoredAndReadsClamp) {
  Texture2D texture(2, 2);
  texture.SetPixel(0, 0, Color32(1, 2, 3, 4));
  texture.SetPixel(-1, 0, Color32(9, 9, 9, 9));
  texture.SetPixel(2, 0, Color32(9, 9, 9, 9));
  texture.SetPixel(0, 5, Color32(9, 9, 9, 9));
  // The read is clamped to (0, 0). Had the write at (-1, 0) been clamped in the same way, it would
  // have replaced this pixel with nines.
  EXPECT_EQ(texture.GetPixel(-3, -3), Color32(1, 2, 3, 4));
  EXPECT_EQ(texture.GetPixel(1, 1), Color32(0, 0, 0, 0));
}

TEST(Texture2D, SetPixelsChecksSizes) {
  RecordingLogSink log;
  Texture2D texture(3, 2);
  // A 3 x 2 texture needs six pixels; with five the whole call is refused.
  std::vector<Color32> wrong(5, Color32(1, 1, 1, 1));
  EXPECT_FALSE(texture.SetPixels(wrong));
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  std::vector<Color32> all(6);
  // Each red value is its own index, x + 3 * y, so pixel (0, 1) must hold 3.
  for (int i = 0; i < 6; ++i) all[static_cast<std::size_t>(i)] = Color32(static_cast<std::uint8_t>(i), 0, 0, 255);
  ASSERT_TRUE(texture.SetPixels(all));
  EXPECT_EQ(texture.GetPixel(2, 0).r, 2) << "row 0 is the bottom row";
  EXPECT_EQ(texture.GetPixel(0, 1).r, 3);
  std::vector<Color32> block(4, Color32(7, 7, 7, 7));
  // Columns 2 and 3 are asked for, but the last column is 2. Starting at column 1 the block fits
  // and leaves column 0 untouched.
  EXPECT_FALSE(texture.SetPixels(2, 0, 2, 2, block)) << "block leaves the texture";
  EXPECT_TRUE(texture.SetPixels(1, 0, 2, 2, block));
  EXPECT_EQ(texture.GetPixel(0, 0).r, 0);
  EXPECT_EQ(texture.GetPixel(2, 1), Color32(7, 7, 7, 7));
}

TEST(Texture2D, ImageRowsAreTurnedBottomUp) {
  Image image;
  image.width = 1;
  image.height = 2;
  // Four bytes per pixel, top row first: the red pixel must end up at y = 1.
  image.rgba = {255, 0, 0, 255, /* bottom row: */ 0, 0, 255, 255};
  auto texture = Texture2D::FromImage(image, "img");
  EXPECT_EQ(texture->AppliedPixel(0, 0), Color32(0, 0, 255, 255));
  EXPECT_EQ(texture->AppliedPixel(0, 1), Color32(255, 0, 0, 255));
}

TEST(Texture2D, SideOutOfRangeIsClampedWithWarning) {
  RecordingLogSink log;
  // Zero is raised to 1 and the height lowered to the limit, with one warning for each side.
  Texture2D texture(0, 100000);
  EXPECT_EQ(texture.width(), 1);
  EXPECT_EQ(texture.height(), static_cast<int>(kMaxImageSide));
  EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
}

TEST(Material, EffectsShadeAsNamed) {
  const Color32 texel(200, 100, 50, 128);
  // White vertices and an untouched tint change nothing, so differences in the results come from
  // the shader's effect. Grey gives 59.8 + 58.7 + 5.7 = 124.2, stored as 124, and opaque forces
  // alpha to 255.
  const Color32 white(255, 255, 255, 255);
  struct Case {
    const char* shader;
    Color32 expected;
  } cases[] = {
      {"Sprites/Default", Color32(200, 100, 50, 128)},
      {"UI/Default-Grey", Color32(124, 124, 124, 128)},  // 0.299*200 + 0.587*100 + 0.114*50
      {"Unlit/Sprite/Transparent", Color32(200, 100, 50, 128)},
      {"Unlit/Sprite/Opaque", Color32(200, 100, 50, 255)},
  };
  for (const auto& c : cases) {
    const Shader* shader = Shader::Find(c.shader);
    ASSERT_NE(shader, nullptr) << c.shader;
    Material material(shader);
    EXPECT_EQ(material.Shade(texel, white), c.expected) << c.shader;
  }
  EXPECT_EQ(Shader::Find("Missing/Shader"), nullptr);
}

TEST(Material, TintAndTextureOffsets) {
  Material material(&Shader::Default());
  material.SetColor(Color(0.5f, 1.0f, 1.0f, 1.0f));
  EXPECT_EQ(material.Shade(Color32(200, 200, 200, 255), Color32(255, 255, 255, 255)).r, 100);
  Material unlit(Shader::Find("Unlit/Sprite/Transparent"));
  // A black tint would turn the result black if this shader used it.
  unlit.SetColor(Color(0.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(unlit.Shade(Color32(200, 200, 200, 255), Color32(255, 0, 255, 255)), Color32(200, 0, 200, 255))
      << "unlit draws texture times vertex colour only";

  EXPECT_EQ(material.mainTextureOffset(), Vector2(0, 0));
  EXPECT_EQ(material.mainTextureScale(), Vector2(1, 1));
  // This name reaches the same offset as the main texture calls; other names are stored apart from
  // it.
  material.SetTextureOffset("_MainTex", {0.25f, 0.5f});
  material.SetMainTextureScale({2.0f, 1.0f});
  EXPECT_EQ(material.mainTextureOffset(), Vector2(0.25f, 0.5f));
  // Scale comes first, then offset: 0.5 * 2 + 0.25 = 1.25 and 0.5 * 1 + 0.5 = 1. The result is not
  // wrapped back into 0 to 1.
  EXPECT_EQ(material.TransformUV({0.5f, 0.5f}), Vector2(1.25f, 1.0f));
  material.SetTextureOffset("_Other", {1, 1});
  EXPECT_EQ(material.GetTextureOffset("_Other"), Vector2(1, 1));
  EXPECT_EQ(material.mainTextureOffset(), Vector2(0.25f, 0.5f));

  Material copy(material);
  // A copy takes over the values but gets its own id.
  EXPECT_NE(copy.id(), material.id());
  EXPECT_EQ(copy.mainTextureOffset(), Vector2(0.25f, 0.5f));
  EXPECT_EQ(Material::DefaultGrey()->effect(), ShaderEffect::Grey);
  // One instance is handed out to every caller, so changing it would affect all who use it.
  EXPECT_EQ(Material::DefaultGrey().get(), Material::DefaultGrey().get());
}

}  // namespace
}  // namespace engine
