#include <gmock/gmock.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/resources/uresources.hpp"
#include "framework/util/sprite_manager.hpp"
#include "tests/framework/resources/resources_test_support.hpp"

namespace utiltest {
namespace {

namespace fs = std::filesystem;

// A 24-bit BMP of w x h pixels of one colour.
std::string Bmp(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  const int row = (w * 3 + 3) / 4 * 4;
  const std::uint32_t size = 54 + static_cast<std::uint32_t>(row * h);
  std::string out(size, '\0');
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  out[0] = 'B';
  out[1] = 'M';
  put32(2, size);
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<std::uint32_t>(w));
  put32(22, static_cast<std::uint32_t>(h));
  out[26] = 1;
  out[28] = 24;
  put32(34, static_cast<std::uint32_t>(row * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::size_t at = 54 + static_cast<std::size_t>(y * row + x * 3);
      out[at] = static_cast<char>(b);
      out[at + 1] = static_cast<char>(g);
      out[at + 2] = static_cast<char>(r);
    }
  return out;
}

class SpriteManagerTest : public resources_test::ResourcesTest {};

// The atlases are loaded once per run, so one test walks through every case.
TEST_F(SpriteManagerTest, IconsComeFromTheirAtlasesByNameAndMissingOnesAreNone) {
  testsupport::WriteFile(Shipped("Atlas/DriverIcon.json"),
                         R"({"SpriteNames": ["i_driver_big_3", "i_driver_3"],
                             "Sprites": ["Atlas/DriverIcon/i_driver_big_3", "Atlas/DriverIcon/i_driver_3"]})");
  testsupport::WriteFile(Shipped("Atlas/DriverIcon/i_driver_big_3.bmp"), Bmp(4, 4, 255, 0, 0));
  testsupport::WriteFile(Shipped("Atlas/DriverIcon/i_driver_3.bmp"), Bmp(2, 2, 255, 0, 0));
  // 3001 has an image, 3002 is listed without one (placeholder art), 3003 has no sprite.
  testsupport::WriteFile(Shipped("Atlas/ItemIcon.json"),
                         R"({"SpriteNames": ["3001", "3002", "3003"],
                             "Sprites": ["Atlas/ItemIcon/3001", "Atlas/ItemIcon/3002", null]})");
  testsupport::WriteFile(Shipped("Atlas/ItemIcon/3001.bmp"), Bmp(3, 3, 0, 255, 0));
  testsupport::WriteFile(Shipped("Atlas/Number.json"), R"({"SpriteNames": ["i_1"], "Sprites": ["Atlas/Number/i_1"]})");
  testsupport::WriteFile(Shipped("Atlas/Number/i_1.bmp"), Bmp(1, 1, 0, 0, 255));  // the patch replaces it
  // A patch of the rank atlas: its manifest named after the asset, images by sprite path; i_3
  // has no image in the bundle or shipped.
  resources_test::WriteBundle(Downloaded("Atlas_!_Number"),
                              {{"Number.json", R"({"SpriteNames": ["i_1", "i_2", "i_3"],
                                                   "Sprites": ["Atlas/Number/i_1", "Atlas/Number/i_2",
                                                               "Atlas/Number/i_3"]})"},
                               {"Atlas/Number/i_1.bmp", Bmp(5, 5, 9, 9, 9)},
                               {"Atlas/Number/i_2.bmp", Bmp(6, 6, 9, 9, 9)}});
  // No "Atlas/DriverSkillIcon" anywhere.

  auto big = SpriteManager::GetDriverIcon(3, true);
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(big->rect().width, 4);
  auto small = SpriteManager::GetDriverIcon(3, false);
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(small->rect().width, 2);
  EXPECT_EQ(SpriteManager::GetDriverIcon(4, true), nullptr);

  auto item = SpriteManager::GetItemIcon(3001);
  ASSERT_NE(item, nullptr);
  EXPECT_FALSE(item->isPlaceholder());
  auto drawn = SpriteManager::GetItemIcon(3002);
  ASSERT_NE(drawn, nullptr);
  EXPECT_TRUE(drawn->isPlaceholder());
  EXPECT_EQ(SpriteManager::GetItemIcon(3003), nullptr);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "null sprite for 3003"));
  EXPECT_EQ(SpriteManager::GetItemIcon(3004), nullptr);

  auto rank1 = SpriteManager::GetNumber(1);
  ASSERT_NE(rank1, nullptr);
  EXPECT_EQ(rank1->rect().width, 5);  // from the patch
  ASSERT_NE(SpriteManager::GetNumber(2), nullptr);
  auto rank3 = SpriteManager::GetNumber(3);
  ASSERT_NE(rank3, nullptr);
  EXPECT_TRUE(rank3->isPlaceholder());
  EXPECT_EQ(SpriteManager::Number()->mappedCount(), 3u);

  EXPECT_EQ(SpriteManager::DriverSkillIcon(), nullptr);
  EXPECT_EQ(SpriteManager::GetDriverSkillIcon(7), nullptr);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "SpriteManager: no atlas at Atlas/DriverSkillIcon"));

  // Loaded once and held for the run.
  EXPECT_EQ(SpriteManager::ItemIcon(), SpriteManager::ItemIcon());

  // Unsafe or missing paths never load an atlas.
  using VelPlugin::Update::UResources;
  EXPECT_EQ(UResources::Load<VelPlugin::UI::Atlas>("Atlas/Missing"), nullptr);
  EXPECT_EQ(UResources::Load<VelPlugin::UI::Atlas>("../resources/Atlas/ItemIcon"), nullptr);
}

}  // namespace
}  // namespace utiltest
