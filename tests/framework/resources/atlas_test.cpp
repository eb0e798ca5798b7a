/*
 * Checks an atlas that pairs an array of sprites with an array of names by position and looks
 * sprites up by name. Two tests build it directly from arrays; the third writes JSON manifests and
 * loads them by path. The name map is built once per atlas, so repeated lookups add no further
 * errors. Sprites made here are told apart by their width.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/sprite.hpp"
#include "engine/render/texture.hpp"
#include "framework/resources/atlas.hpp"
#include "framework/resources/uresources.hpp"
#include "tests/framework/resources/resources_test_support.hpp"

namespace {

using VelPlugin::UI::Atlas;

std::shared_ptr<engine::Sprite> SpriteOf(int width, const std::string& name) {
  auto texture = std::make_shared<engine::Texture2D>(width, 1);
  auto sprite = engine::Sprite::Create(std::move(texture));
  sprite->SetName(name);
  return sprite;
}

class AtlasTest : public resources_test::ResourcesTest {};

TEST_F(AtlasTest, TheFirstSpriteOfANameWinsAndUnknownOrEmptyEntriesGiveNone) {
  // Two sprites claim "a", with widths 1 and 3, and width 1 must win. The null in last place
  // belongs to "gone".
  Atlas atlas({SpriteOf(1, "a"), SpriteOf(2, "b"), SpriteOf(3, "a"), nullptr}, {"a", "b", "a", "gone"});
  ASSERT_NE(atlas.GetSprite("a"), nullptr);
  EXPECT_EQ(atlas.GetSprite("a")->rect().width, 1);
  EXPECT_EQ(atlas.GetSprite("b")->rect().width, 2);
  EXPECT_EQ(atlas.GetSprite("unknown"), nullptr);
  EXPECT_EQ(atlas.GetSprite("gone"), nullptr);
  EXPECT_EQ(log_.Messages(engine::LogLevel::Error), std::vector<std::string>{"null sprite for gone"});
  // The map is built once: a second walk logs nothing more.
  EXPECT_EQ(atlas.GetSprite("gone"), nullptr);
  EXPECT_EQ(log_.Messages(engine::LogLevel::Error).size(), 1u);
}

TEST_F(AtlasTest, ArraysOfUnequalLengthAreReadToTheShorterOne) {
  Atlas moreNames({SpriteOf(1, "a")}, {"a", "b"});
  EXPECT_NE(moreNames.GetSprite("a"), nullptr);
  EXPECT_EQ(moreNames.GetSprite("b"), nullptr);
  Atlas moreSprites({SpriteOf(1, "a"), SpriteOf(2, "b")}, {"a"});
  EXPECT_EQ(moreSprites.mappedCount(), 1u);
  EXPECT_EQ(log_.Messages(engine::LogLevel::Warning).size(), 2u);
  // One sprite against two names: the smaller count, 1, is used, so "b" has no sprite. Both
  // atlases here log such a warning.
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "1 sprites and 2 names; the first 1 are used"));
  Atlas empty;
  EXPECT_EQ(empty.GetSprite("a"), nullptr);
}

TEST_F(AtlasTest, ABadManifestLoadsNoAtlas) {
  testsupport::WriteFile(Shipped("Atlas/NotJson.json"), "[1, 2");
  // Well-formed JSON, but without the "Sprites" array.
  testsupport::WriteFile(Shipped("Atlas/NoArrays.json"), R"({"SpriteNames": ["a"]})");
  using VelPlugin::Update::UResources;
  EXPECT_EQ(UResources::Load<Atlas>("Atlas/NotJson"), nullptr);
  EXPECT_EQ(UResources::Load<Atlas>("Atlas/NoArrays"), nullptr);
  EXPECT_EQ(log_.Messages(engine::LogLevel::Error).size(), 2u);
  // Entries that are not texts count as entries without a sprite.
  testsupport::WriteFile(Shipped("Atlas/Odd.json"), R"({"SpriteNames": ["x", "y"], "Sprites": [7, "Atlas/Odd/y"]})");
  auto odd = UResources::Load<Atlas>("Atlas/Odd");
  ASSERT_NE(odd, nullptr);
  EXPECT_EQ(odd->GetSprite("x"), nullptr);
  ASSERT_NE(odd->GetSprite("y"), nullptr);
  // A sprite path with no picture behind it gives a placeholder rather than null, unlike the entry
  // 7, which gives none.
  EXPECT_TRUE(odd->GetSprite("y")->isPlaceholder());
}

}  // namespace
