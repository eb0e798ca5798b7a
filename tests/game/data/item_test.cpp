/*
 * Checks that an item built from a bare id derives its other properties from that id, that its
 * JSON form fills in defaults and writes back in a fixed shape, and that the id check rejects the
 * gaps between known ranges.
 */
#include "game/data/item.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "framework/json/json_token.hpp"

namespace {

using VelPlugin::Data::Json::JObject;
using VelPlugin::Data::Json::JToken;

TEST(Item, TheIdFixesIconQualityAndChip) {
  struct Case {
    int id, icon, quality;
    bool chip;
  };
  // In the chip rows the icon is the id less 30000, so 32004 gives 2004.
  for (const Case& c : std::vector<Case>{{3001, 3001, 0, false},
                                         {3005, 3005, 1, false},
                                         {3016, 3016, 5, false},
                                         {3019, 3019, 6, false},
                                         {3104, 3104, 5, false},
                                         {3201, 3201, 2, false},
                                         {32004, 2004, 5, true},
                                         {36003, 6003, 4, true},
                                         {36000, 6000, 1, true}}) {
    const Item item(c.id, 3);
    EXPECT_EQ(static_cast<int>(item.Type), c.id);
    EXPECT_EQ(item.IconId, c.icon) << c.id;
    EXPECT_EQ(item.Quality, c.quality) << c.id;
    EXPECT_EQ(item.IsChip, c.chip) << c.id;
    EXPECT_EQ(item.Amount, 3);
  }
}

TEST(Item, JsonFormDefaultsAndRoundTrip) {
  const Item ruby(*JToken::Parse(R"({"ItemId": 3002})"));
  EXPECT_EQ(ruby.Type, ItemType::Ruby);
  EXPECT_EQ(ruby.Amount, 1);
  EXPECT_EQ(ruby.ToJson()->ToString(), R"({"ItemId":3002,"Amount":1})");
  // An array has no members to read, yet construction must still give the empty item with amount 1
  // rather than throw.
  const Item none(*JToken::Parse("[]"));
  EXPECT_EQ(none.Type, ItemType::None);
  EXPECT_EQ(none.Amount, 1);
}

TEST(Item, KnownIdsAreThoseTheEnumNames) {
  for (int id : {3000, 3019, 3101, 3104, 3201, 3204, 31001, 31007, 32001, 34007, 35001, 36000, 36004}) {
    EXPECT_TRUE(IsItemType(id)) << id;
  }
  // Mostly the neighbours just outside a range; 33001 lies between accepted ids, so one span from
  // 31001 to 36004 would fail.
  for (int id : {2999, 3020, 3100, 3105, 3200, 3205, 31000, 31008, 33001, 36005, 1001, 0}) {
    EXPECT_FALSE(IsItemType(id)) << id;
  }
}

}  // namespace
