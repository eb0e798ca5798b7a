// The endless mode's rules: attempts and the day's video refill, the buff table and its
// refusals, weighted offers, texts, and buffs taken onto the plane.

#include <map>

#include "framework/json/json_token.hpp"
#include "framework/localization/localized_util.hpp"
#include "framework/security/player_prefs_aes.hpp"
#include "game/battle/player.hpp"
#include "game/opponents/endless_mode_data.hpp"
#include "tests/game/opponents/modes/modes_fixture.hpp"

namespace modestest {
namespace {

using VelPlugin::Data::Json::JToken;
using VelPlugin::Security::PlayerPrefsAES;

// Parses the text straight into a row, without LoadBuffTable and its refusals. The last part of
// the buff test relies on this to get a row with empty arguments.
std::shared_ptr<EndlessModeBuffData> Row(const std::string& json) {
  return std::make_shared<EndlessModeBuffData>(*JToken::Parse(json));
}

// Adds nothing to ModesTest. Each test therefore starts at kMonday10 with the mode's memory reset.
class EndlessTest : public ModesTest {};

TEST_F(EndlessTest, ThreeAttemptsADayAndOneVideoRefill) {
  Boot();
  // Nothing is granted until InitEndlessMode runs, so the count after the reset is 0 and not 3.
  EXPECT_EQ(EndlessModeMod::RemainTimes(), 0);
  EndlessModeMod::InitEndlessMode();  // first opening ever
  EXPECT_EQ(EndlessModeMod::RemainTimes(), 3);
  EXPECT_FALSE(EndlessModeMod::isReset());
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(EndlessModeMod::UseRemainTimes());
  EXPECT_FALSE(EndlessModeMod::UseRemainTimes());
  EXPECT_TRUE(EndlessModeMod::CanResetByAd());
  EndlessModeMod::ResetChallengeTimeByAd();
  EXPECT_EQ(EndlessModeMod::RemainTimes(), 3);
  EXPECT_TRUE(EndlessModeMod::isReset());
  EXPECT_FALSE(EndlessModeMod::CanResetByAd());
  EXPECT_TRUE(EndlessModeMod::UseRemainTimes());
  // Opening the screen again the same day keeps the count and the spent refill.
  EndlessModeMod::remainTimes = 0;
  // The count in memory was set to 0 just before, so the 2 expected next can only come from what
  // was saved: 3 after the refill, less the 1 used since.
  EndlessModeMod::InitEndlessMode();
  EXPECT_EQ(EndlessModeMod::RemainTimes(), 2);
  EXPECT_TRUE(EndlessModeMod::isReset());
  for (int i = 0; i < 2; ++i) EXPECT_TRUE(EndlessModeMod::UseRemainTimes());
  EXPECT_FALSE(EndlessModeMod::UseRemainTimes());
  EXPECT_FALSE(EndlessModeMod::CanResetByAd());  // none more that day
  // The next local day: three again, the refill offered again once spent.
  SetNow(kMonday10 + 14 * 3600);
  // 10:00 plus 14 hours is exactly local midnight, the first second of the new day. In UTC it is
  // still 16:00 of the same date, so the check fails if days are counted in UTC instead of local
  // time.
  EndlessModeMod::InitEndlessMode();
  EXPECT_EQ(EndlessModeMod::RemainTimes(), 3);
  EXPECT_FALSE(EndlessModeMod::isReset());
  EXPECT_EQ(PlayerPrefsAES::GetInt(EndlessModeMod::RemainTimesKey), 3);
}

TEST_F(EndlessTest, BuffTableRefusesBadRows) {
  // The member names must be spelled as here. A table below that leaves out Weigth is refused
  // whole.
  const std::string good = R"({"ID": 1001, "Args": "0.2", "ArgsDouble": "0.4", "UpCombat": 0.05, "Weigth": 3})";
  EXPECT_TRUE(EndlessModeMod::LoadBuffTable(*JToken::Parse("[" + good + "]")));
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
  // `loads` is the expected return value, `rows` what the table holds afterwards and `line` a
  // piece of the one error expected. A bad row beside the good one leaves 1 row; a table refused
  // as a whole leaves 0.
  struct Case {
    std::string table;
    bool loads;
    std::size_t rows;
    std::string line;
  } cases[] = {
      // A row without arguments is refused alone.
      {"[" + good + R"(, {"ID": 1003, "Args": "", "ArgsDouble": "0.3", "UpCombat": 0.1, "Weigth": 5}])", true, 1,
       "the buff 1003 has no arguments"},
      {"[" + good + R"(, {"ID": 1005, "Args": "0.1", "ArgsDouble": " ", "UpCombat": 0.1, "Weigth": 5}])", true, 1,
       "the buff 1005 has no arguments"},
      {"[" + good + R"(, {"ID": 1006, "Args": "0.1", "ArgsDouble": "0.2", "UpCombat": 0.1, "Weigth": -4}])", true, 1,
       "the buff 1006 has a negative weight"},
      // Rows weighing nothing in all, no rows, a missing member, a piece that is no number.
      {R"([{"ID": 1001, "Args": "0.2", "ArgsDouble": "0.4", "UpCombat": 0.05, "Weigth": 0}])", false, 0,
       "weigh 0 in all"},
      {"[]", false, 0, "weigh 0 in all"},
      {R"([{"ID": 1001, "Args": "0.2", "ArgsDouble": "0.4", "UpCombat": 0.05}])", false, 0,
       "\"EndlessModeBuffData\" is refused"},
      {R"([{"ID": 1001, "Args": "0.2,x", "ArgsDouble": "0.4", "UpCombat": 0.05, "Weigth": 1}])", false, 0,
       "\"Args\" holds \"x\", no decimal number"},
      {"{}", false, 0, "\"EndlessModeBuffData\" is refused"},
  };
  for (const Case& c : cases) {
    // The counts below are for this case alone, so errors of the previous table must go first.
    log_.Clear();
    EXPECT_EQ(EndlessModeMod::LoadBuffTable(*JToken::Parse(c.table)), c.loads) << c.line;
    // The first refused table follows one that left a row, so its 0 also shows that a failed load
    // keeps nothing of the former table.
    EXPECT_EQ(EndlessModeMod::_endlessModeBuffDatas.size(), c.rows) << c.line;
    // Together with the next check this means one bad input gives exactly one error, and the
    // expected one.
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 1u) << c.line;
    EXPECT_EQ(Errors(c.line), 1u) << c.line;
    if (!c.loads) {
      // With no rows to draw from, the offer is an empty list, not three entries without data.
      EXPECT_TRUE(EndlessModeMod::GetRandom3BuffInfo().empty());
    }
  }
}

TEST_F(EndlessTest, OffersFollowTheWeightsAndMayRepeat) {
  EndlessModeMod::LoadBuffTable(*JToken::Parse(
      R"([{"ID": 1001, "Args": "0.1", "ArgsDouble": "0.2", "UpCombat": 0.1, "Weigth": 1},
          {"ID": 1003, "Args": "0.1", "ArgsDouble": "0.2", "UpCombat": 0.1, "Weigth": 3},
          {"ID": 1005, "Args": "0.1", "ArgsDouble": "0.2", "UpCombat": 0.1, "Weigth": 0}])"));
  // Seeds the engine's generator and makes 300 choices of three, giving 900 ids in the order
  // offered. The same seed must give the same list.
  auto draw = [](std::uint64_t seed) {
    engine::Random::InitState(seed);
    std::vector<int> ids;
    for (int i = 0; i < 300; ++i)
      for (const EndlessBuffInfo& offer : EndlessModeMod::GetRandom3BuffInfo()) ids.push_back(offer.BuffData->ID);
    return ids;
  };
  const auto ids = draw(42);
  EXPECT_EQ(ids, draw(42));
  // Must stop the test on failure, because the loop below cuts the list into threes by index.
  ASSERT_EQ(ids.size(), 900u);
  std::map<int, int> count;
  int repeated = 0;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    ++count[ids[i]];
    // An index with remainder 2 is the last offer of a choice, so the two before it belong to the
    // same choice: at i = 5 the ids 3, 4 and 5 are compared. It also keeps i - 2 from going below
    // zero.
    if (i % 3 == 2 && (ids[i] == ids[i - 1] || ids[i] == ids[i - 2] || ids[i - 1] == ids[i - 2])) ++repeated;
  }
  // A weight of 0 keeps a row in the table but never offers it.
  EXPECT_EQ(count[1005], 0);
  // The share is 3 / (1 + 3 + 0) = 0.75, about 675 of 900 draws; the tolerance accepts roughly 630
  // to 720.
  EXPECT_NEAR(count[1003] / 900.0, 0.75, 0.05);
  EXPECT_GT(repeated, 0);  // the same buff twice in one choice
}

TEST_F(EndlessTest, TextsAndPercentages) {
  const struct {
    float value;
    int shown;
  } cases[] = {{0.15f, 15}, {0.999f, 99}, {3.7f, 3}, {0.4f, 40}, {1.0f, 1}, {0.0f, 0}, {5.0e12f, INT_MAX}};
  // Values below 1 are fractions, shown times 100 and cut, so 0.999 gives 99. From 1 up the whole
  // part is shown, so 1.0 gives 1 and 3.7 gives 3. A value too large for an int stops at INT_MAX.
  for (const auto& c : cases) EXPECT_EQ(EndlessModeMod::FloatToPrecent(c.value), c.shown) << c.value;

  Boot();
  const auto row = Row(R"({"ID": 1001, "Args": "0.2", "ArgsDouble": "0.4", "UpCombat": 0.05, "Weigth": 3})");
  const EndlessBuffInfo plain = EndlessModeMod::GenerateEndlessBuffInfo(row, false);
  const EndlessBuffInfo doubled = EndlessModeMod::GenerateEndlessBuffInfo(row, true);
  EXPECT_EQ(EndlessModeMod::GetEndlessBuffArgs(*row, true)[0], 0.4f);
  // Doubling works in two ways: the arguments come from ArgsDouble, while UpCombat is multiplied
  // by 2.
  EXPECT_EQ(doubled.UpCombat, 0.05f * 2.0f);
  EXPECT_EQ(plain.UpCombat, 0.05f);
  EXPECT_NE(doubled.BuffDes.find("40"), std::string::npos) << doubled.BuffDes;
  EXPECT_NE(plain.BuffDes.find("20"), std::string::npos) << plain.BuffDes;
  EXPECT_EQ(doubled.BuffName, VelPlugin::Localization::LocalizedUtil::T("EndlessModeBuffName_1001"));
  // Two values fill both places.
  const std::string two = EndlessModeMod::GetEndlessBuffDes(1011, std::vector<float>{5.0f, 0.02f});
  // 5.0 is shown as 5 and 0.02 as 2, by the same rule as the percentages above.
  EXPECT_NE(two.find('5'), std::string::npos);
  EXPECT_NE(two.find('2'), std::string::npos);
  // A brace left in the text would mean a place that was not filled.
  EXPECT_EQ(two.find('{'), std::string::npos);
}

TEST_F(EndlessTest, TakenBuffsChangeThePlaneAndAreKept) {
  StartBattle(1, GameMode::Level);
  Game::Player& plane = Plane();
  // Starting a battle does not make the controller; the first Ins() does, on an object of its own,
  // and later calls return the same one.
  EXPECT_EQ(engine::GameObject::Find("EndlessModeController"), nullptr);
  EndlessModeController* controller = EndlessModeController::Ins();
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->gameObject()->name(), "EndlessModeController");
  EXPECT_EQ(EndlessModeController::Ins(), controller);

  // UpPower taken doubled: 0.4.
  float power = plane.Power;
  const auto upPower = Row(R"({"ID": 1001, "Args": "0.2", "ArgsDouble": "0.4", "UpCombat": 0.05, "Weigth": 3})");
  // The info was generated undoubled, yet the flag given here decides: the power, the recorded
  // UpCombat (0.05 * 2 = 0.1) and the text all follow the doubled values.
  controller->EnableBuffByType(EndlessModeMod::GenerateEndlessBuffInfo(upPower, false), true);
  // Compared exactly, so the formula must stay in this form; power + 0.4f * power could round
  // differently.
  EXPECT_EQ(plane.Power, (1.0f + 0.4f) * power);
  ASSERT_EQ(controller->AllEndlessModeBuffGet().size(), 1u);
  EXPECT_EQ(controller->AllEndlessModeBuffGet()[0].UpCombat, 0.1f);
  EXPECT_NE(controller->AllEndlessModeBuffGet()[0].BuffDes.find("40"), std::string::npos);
  // Reported with the type's name.
  auto* desktop = dynamic_cast<engine::DesktopNativeSide*>(&GameClient::NativeModule::Bridge().Side());
  ASSERT_NE(desktop, nullptr);
  // Waits before reading the reports, so that one still under way is counted.
  desktop->WaitIdle();
  int reported = 0;
  for (const auto& report : desktop->Reports())
    if (report.actionId == "无尽模式") {
      ++reported;
      EXPECT_NE(report.params.find("使用Buff"), std::string::npos) << report.params;
      EXPECT_NE(report.params.find("UpPower"), std::string::npos) << report.params;
    }
  EXPECT_EQ(reported, 1);

  // ReduceHpUpPower 0.3 and 0.5: a third less of the current health, then half more power.
  power = plane.Power;
  const float hp = plane.curHp;
  controller->EnableBuffByType(
      EndlessModeMod::GenerateEndlessBuffInfo(
          Row(R"({"ID": 1009, "Args": "0.3,0.5", "ArgsDouble": "0.3,1", "UpCombat": 0.1, "Weigth": 1})"), false),
      false);
  // The first argument cuts the current health, so 100 would become 70; the second raises the
  // power.
  EXPECT_FLOAT_EQ(plane.curHp, hp - hp * 0.3f);
  EXPECT_EQ(plane.Power, (1.0f + 0.5f) * power);

  // DefenseShield 2.9: two charges.
  const int shields = plane.defenseTimes;
  controller->EnableBuffByType(
      EndlessModeMod::GenerateEndlessBuffInfo(
          Row(R"({"ID": 1008, "Args": "2.9", "ArgsDouble": "5", "UpCombat": 0.04, "Weigth": 1})"), false),
      false);
  // The fraction is cut, not rounded: 2.9 adds 2.
  EXPECT_EQ(plane.defenseTimes, shields + 2);

  // ReduceDamage, and an id the plane does not know (recorded, nothing else).
  const float factor = plane.damageReducePrecent;
  controller->EnableBuffByType(
      EndlessModeMod::GenerateEndlessBuffInfo(
          Row(R"({"ID": 1012, "Args": "0.1", "ArgsDouble": "0.2", "UpCombat": 0.06, "Weigth": 1})"), false),
      false);
  // The reduction multiplies the factor already there, so from 1.0 it gives 0.9 and a second such
  // buff would give 0.81.
  EXPECT_EQ(plane.damageReducePrecent, (1.0f - 0.1f) * factor);
  power = plane.Power;
  controller->EnableBuffByType(
      EndlessModeMod::GenerateEndlessBuffInfo(
          Row(R"({"ID": 1002, "Args": "0.1", "ArgsDouble": "0.2", "UpCombat": 0.0, "Weigth": 1})"), false),
      false);
  EXPECT_EQ(plane.Power, power);
  // 1001, 1009, 1008, 1012 and 1002, kept in the order taken, which makes index 4 the unknown id.
  ASSERT_EQ(controller->AllEndlessModeBuffGet().size(), 5u);
  EXPECT_EQ(controller->AllEndlessModeBuffGet()[4].BuffData->ID, 1002);
  // An id without a type name falls back to its number as text.
  EXPECT_EQ(EndlessModeBuffTypeName(1002), "1002");
  EXPECT_EQ(EndlessModeBuffTypeName(1014), "SecondWeaponPropUp");

  // A buff without arguments is not taken.
  EndlessBuffInfo empty;
  // Filled by hand from a row the table loader would refuse, so the controller's own check is what
  // is tested.
  empty.BuffData = Row(R"({"ID": 1001, "Args": "", "ArgsDouble": "", "UpCombat": 0.0, "Weigth": 1})");
  controller->EnableBuffByType(empty, false);
  EXPECT_EQ(controller->AllEndlessModeBuffGet().size(), 5u);
  EXPECT_EQ(Errors("the buff 1001 has no arguments; it is not taken"), 1u);
}

TEST_F(EndlessTest, FloorsMustRunFromOneWithoutAGap) {
  auto floor = [](int id) {
    return std::make_shared<EndlessModeData>(*JToken::Parse(
        R"({"ID": )" + std::to_string(id) + R"(, "ControlArgs": 1, "Level": 1, "DropItems": "3001", "DropCount": "1", "DropPool": 1})"));
  };
  OrderedMap<int, std::shared_ptr<EndlessModeData>> floors;
  // An empty table is refused too, since it has no floor 1 to start from.
  EXPECT_FALSE(EndlessModeMod::CheckFloors(floors));
  EXPECT_EQ(Errors("has no floor"), 1u);
  for (int id : {1, 2, 3}) floors.Set(id, floor(id));
  log_.Clear();
  EXPECT_TRUE(EndlessModeMod::CheckFloors(floors));
  // With 1, 2, 3 and 5 present the last floor is 5, and the error names the missing 4.
  floors.Set(5, floor(5));
  EXPECT_FALSE(EndlessModeMod::CheckFloors(floors));
  EXPECT_EQ(Errors("has no floor 4 below its last floor 5"), 1u);
}

}  // namespace
}  // namespace modestest
