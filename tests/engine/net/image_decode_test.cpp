#include "engine/net/image_decode.hpp"

#include "tests/engine/net/test_images.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;

TEST(DecodeImage, RgbaPngGivesItsPixelsTopRowFirst) {
  auto image = engine::DecodeImage(net_test::kRgbaPng);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->width, 2);
  EXPECT_EQ(image->height, 2);
  EXPECT_THAT(image->pixels, ElementsAre(255, 0, 0, 255, 0, 255, 0, 255,  //
                                         0, 0, 255, 255, 255, 255, 255, 128));
}

TEST(DecodeImage, ImageWithoutAlphaBecomesOpaqueRgba) {
  auto image = engine::DecodeImage(net_test::kRgbPng);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->width, 2);
  EXPECT_EQ(image->height, 1);
  EXPECT_THAT(image->pixels, ElementsAre(10, 20, 30, 255, 40, 50, 60, 255));
}

TEST(DecodeImage, BytesThatAreNoImageGiveNothingWithAReason) {
  const std::vector<std::uint8_t> text = {'<', 'h', 't', 'm', 'l', '>'};
  const std::vector<std::uint8_t> truncated(net_test::kRgbaPng.begin(), net_test::kRgbaPng.begin() + 40);
  for (const auto& bytes : {std::vector<std::uint8_t>{}, text, truncated}) {
    std::string error;
    EXPECT_FALSE(engine::DecodeImage(bytes, &error).has_value()) << bytes.size();
    EXPECT_FALSE(error.empty()) << bytes.size();
  }
}

}  // namespace
