// The challenge boss record: the strength formulas at and beyond the int range, the combat
// check, the reward draw and the stored form.

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <stdexcept>
#include <string>

#include "engine/core/random.hpp"
#include "framework/json/json_token.hpp"
#include "game/opponents/boss_info.hpp"
#include "game/opponents/modes/daily_combat.hpp"

namespace {

using VelPlugin::Data::Json::JObject;
using VelPlugin::Data::Json::JToken;

// Five rewards, two more than a boss takes, leave the draw a choice. The rate of 1.5 feeds the
// strength figures that the tests below expect.
const char* kColour = R"({"ShootRate": 0.8, "SettlementIds": [201], "DropIds": [211, 212],
  "UsingWeapons": [1013, 1001], "RateVal": 1.5,
  "Rewards": [{"ItemId": 3001, "Amount": 100}, {"ItemId": 3002, "Amount": 2}, {"ItemId": 3003, "Amount": 3},
              {"ItemId": 3004, "Amount": 4}, {"ItemId": 3005, "Amount": 5}]})";
const char* kBank = R"({"Name": "BossName3", "BossId": 3})";

TEST(BossInfoTest, StrengthFormulasKeepToTheIntRange) {
  engine::Random::InitState(5);
  // Worked through: (20000 + 4000) x 100 x 1.5 = 3,600,000 life, and 24000 x 1.5 / 60 = 600 harm.
  EXPECT_EQ(BossInfo::LifeFor(20000, 1.5f), 3600000);
  EXPECT_EQ(BossInfo::HarmFor(20000, 1.5f), 600);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    // The recommended combat is 20000 x 1.5 = 30000 plus a random draw from -200 to 199, one
    // percent of the combat either way.
    const int rec = BossInfo::RecCombatFor(20000, 1.5f);
    ASSERT_GE(rec, 29800);
    ASSERT_LE(rec, 30199);
    seen.insert(rec);
  }
  // The draw has 400 possible values, so 2000 rounds must reach an end or show a wide spread; a
  // constant or narrow draw fails here.
  EXPECT_TRUE(seen.count(29800) || seen.count(30199) || seen.size() > 300);

  EXPECT_EQ(BossInfo::LifeFor(0, 1.5f), static_cast<int>(1.5f * 400000.0f));
  EXPECT_EQ(BossInfo::HarmFor(0, 1.5f), static_cast<int>(1.5f * 4000.0f / 60.0f));
  EXPECT_EQ(BossInfo::RecCombatFor(0, 1.5f), 0);
  // Below 100 the one percent is zero in whole numbers, so nothing random is added: 148.5 is cut
  // to 148.
  EXPECT_EQ(BossInfo::RecCombatFor(99, 1.5f), static_cast<int>(1.5f * 99.0f));

  // (c + 4000) x 100 leaves 32 bits above 21,470,836: the life saturates, never negative.
  EXPECT_EQ(BossInfo::LifeFor(21480000, 1.5f), INT_MAX);
  EXPECT_EQ(BossInfo::LifeFor(21470000, 1.0f), static_cast<int>(static_cast<float>(2147400000LL)));
  // 21474836 x 100 = 2,147,483,600 still fits an int, but floats are 128 apart here and the
  // nearest one is 2,147,483,648, one past INT_MAX.
  EXPECT_EQ(BossInfo::LifeFor(21470836, 1.0f), INT_MAX);  // the float of the product is 2^31
  EXPECT_EQ(BossInfo::HarmFor(INT_MAX, 60.0f), INT_MAX);
  EXPECT_EQ(BossInfo::RecCombatFor(21480000, 1000.0f), INT_MAX);
  // The sum of the draw and the product saturates too.
  int saturated = 0;
  // The product is already at the top of the range, so a draw of zero or more saturates and a
  // negative one lands up to one percent below.
  for (int i = 0; i < 40; ++i) {
    const int rec = BossInfo::RecCombatFor(INT_MAX, 1.0f);
    ASSERT_GE(rec, INT_MAX - INT_MAX / 100);
    saturated += rec == INT_MAX;
  }
  EXPECT_GT(saturated, 0);
  EXPECT_EQ(BossInfo::SaturateToInt(-3.0e9f), INT_MIN);
  EXPECT_EQ(BossInfo::SaturateToInt(-2.9f), -2);
}

// For a recommended 1000, a combat of 900 or less is hard and 1000 or more is enough; from 901 to
// 999 neither flag is set.
TEST(BossInfoTest, RefreshCombatTellsHardAndEnough) {
  struct Case {
    int now;
    bool hard, enough;
  } cases[] = {{901, false, false}, {900, true, false}, {1000, false, true}, {5000, false, true}, {0, true, false}};
  for (const Case& c : cases) {
    BossInfo info;
    info.RecCombat = 1000;
    info.RefreshCombat(c.now);
    EXPECT_EQ(info.IsHard, c.hard) << c.now;
    EXPECT_EQ(info.EnoughCombat, c.enough) << c.now;
  }
}

// Of the ten draws, 0 and 1 give Purple, 2 to 4 Red and 5 to 9 Green, a weighting of 2 : 3 : 5.
TEST(BossInfoTest, ColourDrawFollowsTheWeights) {
  const BossType expected[] = {BossType::Purple, BossType::Purple, BossType::Red,   BossType::Red,
                               BossType::Red,    BossType::Green,  BossType::Green, BossType::Green,
                               BossType::Green,  BossType::Green};
  for (int a = 0; a < 10; ++a) EXPECT_EQ(DailyCombat::ColourForDraw(a), expected[a]) << a;
}

TEST(BossInfoTest, DailyBossDrawsThreeDifferentRewardsAndMovesThem) {
  engine::Random::InitState(11);
  const auto colour = JObject::Parse(kColour);
  const auto bank = JObject::Parse(kBank);
  // All rounds share one parsed colour, whose reward array each constructor call reorders, so the
  // draw must stay free of duplicates from any starting order.
  for (int round = 0; round < 200; ++round) {
    BossInfo info(*colour, *bank, 20000, BossType::Red);
    ASSERT_EQ(info.Rewards.size(), 3u);
    std::set<int> ids;
    for (const Item& item : info.Rewards) ids.insert(item.ItemId);
    ASSERT_EQ(ids.size(), 3u) << round;
    // The drawn entries are the last three of the colour's array now.
    const auto rewards = (*colour)["Rewards"]->AsArray();
    ASSERT_EQ(rewards->Count(), 5);
    // With five entries the drawn ones sit at indexes 2, 3 and 4, in the order in which the boss
    // holds them.
    for (int k = 0; k < 3; ++k) EXPECT_EQ((*(*rewards)[2 + k])["ItemId"]->AsInt(), info.Rewards[k].ItemId);
  }
  BossInfo info(*colour, *bank, 20000, BossType::Red);
  EXPECT_EQ(info.BossId, 3);
  EXPECT_EQ(info.BossName, "BossName3");
  EXPECT_EQ(info.BossLife, 3600000);
  EXPECT_EQ(info._bossHarm, 600);
  // The patterns with the boss's damage.
  const auto weapons = info.UsingWeapons();
  ASSERT_EQ(weapons.size(), 2u);
  EXPECT_EQ(weapons[0].weaponType, BossWeaponType::SideWave);
  EXPECT_EQ(weapons[1].damage, 600);
  // Fewer than three rewards make no boss.
  const auto poor = JObject::Parse(R"({"ShootRate": 1, "SettlementIds": [], "DropIds": [], "UsingWeapons": [],
    "RateVal": 1, "Rewards": [{"ItemId": 3001, "Amount": 1}, {"ItemId": 3002, "Amount": 1}]})");
  // The combat and the empty lists are acceptable here; the two rewards alone make the constructor
  // throw.
  EXPECT_THROW(BossInfo(*poor, *bank, 0, BossType::Green), std::invalid_argument);
}

TEST(BossInfoTest, StoredFormReadsBackByteExact) {
  engine::Random::InitState(3);
  const auto colour = JObject::Parse(kColour);
  const auto bank = JObject::Parse(kBank);
  BossInfo info(*colour, *bank, 12345, BossType::Purple);
  // A combat of 1 is far below the recommended one, so IsHard is set before writing. The flag
  // reads back false below because it is not part of the stored form.
  info.RefreshCombat(1);
  const std::string text = info.ToJson()->ToString();
  // Matching at position 0 pins the order of the members as well as their values, Purple being
  // stored as 2.
  EXPECT_EQ(text.find("{\"BossType\":2,\"Name\":\"BossName3\",\"BossId\":3,\"SettlementIds\":[201],\"ShootRate\":0.8,"
                      "\"DropIds\":[211,212],\"UsingWeapons\":[1013,1001],\"BossLife\":"),
            0u)
      << text;
  EXPECT_NE(text.find(",\"Rewards\":[{\"ItemId\":"), std::string::npos);
  EXPECT_NE(text.find("],\"IsFromAbyss\":false}"), std::string::npos);

  BossInfo back(*JObject::Parse(text));
  EXPECT_EQ(back.ToJson()->ToString(), text);
  EXPECT_EQ(back.Type, BossType::Purple);
  EXPECT_FALSE(back.IsHard);
  EXPECT_FALSE(back.EnoughCombat);
  EXPECT_FALSE(back.IsFromAbyss);
}

// The starting record has exactly three rewards, the least the reader accepts, so removing one is
// a damage in itself.
TEST(BossInfoTest, DamagedStoredRecordsFailTheStrictRead) {
  BossInfo good;
  good.BossId = 4;
  good.Rewards = {Item(3001, 1), Item(3002, 2), Item(3003, 3)};
  const std::string text = good.ToJson()->ToString();
  // Each damage of one member, and lenient members that may be absent.
  const std::pair<std::string, std::string> damages[] = {
      {"\"BossId\":4", "\"BossId\":\"x\""},       {"\"BossLife\":0,", ""},
      {"\"BossHarm\":0", "\"BossHarm\":null"},    {"\"RecCombat\":0", "\"RecCombat\":true"},
      {"\"ShootRate\":0", "\"ShootRate\":[]"},    {"\"DropIds\":[]", "\"DropIds\":{}"},
      {"\"UsingWeapons\":[]", "\"UsingWeapons\":1"}, {"\"SettlementIds\":[],", ""},
      {",{\"ItemId\":3003,\"Amount\":3}", ""},
  };
  for (const auto& [from, to] : damages) {
    std::string bad = text;
    const std::size_t at = bad.find(from);
    // Guards the table itself: if the stored form changes and a fragment is no longer found, the
    // case stops here instead of testing an undamaged record.
    ASSERT_NE(at, std::string::npos) << from;
    bad.replace(at, from.size(), to);
    EXPECT_ANY_THROW(BossInfo(*JObject::Parse(bad))) << bad;
  }
  std::string lenient = text;
  // BossType is the first member and IsFromAbyss the last, so one is cut with its trailing comma
  // and the other with its leading comma to keep the JSON valid.
  lenient.replace(lenient.find("\"BossType\":0,"), 13, "");
  lenient.replace(lenient.find(",\"IsFromAbyss\":false"), 20, "");
  BossInfo back(*JObject::Parse(lenient));
  EXPECT_EQ(back.Type, BossType::None);
  EXPECT_EQ(back.BossId, 4);
}

}  // namespace
