/*
 * Checks the table of single settings, which is read through a replaceable text source on the
 * first access and then kept. The fixture installs a source that counts its calls, so the tests
 * can tell a kept result from a new read. The table is checked as a whole: one bad entry makes the
 * getters of other keys raise too.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "game/data/json_table.hpp"

namespace {

const char* kComplete =
    R"([{"Key": "AngerValue", "Value": 100}, {"Key": "AngerPerEnemy", "Value": 2},
        {"Key": "DecreaseAngerByBruise", "Value": 5}, {"Key": "DriverMaxLevel", "Value": 50},
        {"Key": "MaxRank", "Value": 99}, {"Key": "EndlessModeDisPlay", "Value": "3001,3002"},
        {"Key": "DailyCombatUnlock", "Value": 10}, {"Key": "AbyssTrailUnlock", "Value": 20},
        {"Key": "EndlessUnlock", "Value": 15}])";

class MiscConfigTest : public testing::Test {
 protected:
  // The source keeps its own copy of the text, because it is called later, at the first read, when
  // the caller's string may be gone.
  void Use(std::optional<std::string> text) {
    MiscConfig::Reset([text, this](std::string_view path) {
      ++loads;
      EXPECT_EQ(path, "MiscConfig");
      return text;
    });
  }
  // The installed source points at this fixture, so it has to be removed before the fixture goes
  // away.
  ~MiscConfigTest() override { MiscConfig::Reset(); }

  int loads = 0;
};

TEST_F(MiscConfigTest, EveryKeyIsReadOnceOnFirstUse) {
  Use(kComplete);
  EXPECT_EQ(loads, 0);
  EXPECT_EQ(MiscConfig::AngerValue(), 100);
  EXPECT_EQ(MiscConfig::AngerPerEnemy(), 2);
  EXPECT_EQ(MiscConfig::DecreaseAngerByBruise(), 5);
  EXPECT_EQ(MiscConfig::DriverMaxLevel(), 50);
  EXPECT_EQ(MiscConfig::MaxRank(), 99);
  EXPECT_EQ(MiscConfig::EndlessModeDisPlay(), "3001,3002");
  EXPECT_EQ(MiscConfig::DailyCombatUnlock(), 10);
  EXPECT_EQ(MiscConfig::AbyssTrailUnlock(), 20);
  EXPECT_EQ(MiscConfig::EndlessUnlock(), 15);
  EXPECT_EQ(loads, 1);
}

TEST_F(MiscConfigTest, AMalformedTableRaisesOnEveryRead) {
  const std::string complete = kComplete;
  // The entries without the outer brackets, so that each case can add or drop an element and close
  // the array again.
  const std::string body = complete.substr(1, complete.size() - 2);
  const std::string cases[] = {
      "",                                                              // no value
      "{}",                                                            // not an array
      "[1,",                                                           // not JSON
      "[" + body + R"(, {"Key": "MaxRank", "Value": 5}])",             // a key twice
      "[" + body.substr(body.find("{\"Key\": \"AngerPerEnemy\"")) + "]",  // AngerValue missing
      R"([{"Key": "AngerValue", "Value": "100"}, )" + body.substr(body.find("{\"Key\": \"AngerPerEnemy\"")) + "]",
      "[" + body + R"(, {"Value": 1}])",                               // an element without a key
  };
  for (const std::string& text : cases) {
    Use(text);
    EXPECT_ANY_THROW(MiscConfig::MaxRank()) << text;
    // A second getter raises as well, although its own key is intact in several of the cases.
    EXPECT_ANY_THROW(MiscConfig::EndlessUnlock()) << text;
    EXPECT_EQ(loads, 1) << "the table is read once, its error kept";
    // Use installs a new source but doesn't clear the counter.
    loads = 0;
  }
  // No text at all, as when the source doesn't find the table, is an error too and gives no
  // defaults.
  Use(std::nullopt);
  EXPECT_THROW(MiscConfig::AngerValue(), std::runtime_error);
}

}  // namespace
