#include "game/data/leaderboard_service.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/host/client.hpp"
#include "framework/security/player_prefs_aes.hpp"
#include "game/data/profile_links.hpp"
#include "game/data/screen_seams.hpp"
#include "tests/game/data/data_fixture.hpp"

namespace {

using UI::LeaderBoardInfo;
using UI::LeaderBoardReward;
using UI::LeaderBoardService;
using UI::LeaderBoardType;
using VelPlugin::Data::Json::JToken;
using VelPlugin::Security::PlayerPrefsAES;

// A home page that holds the dialogs it is asked to show until the test frees it.
struct Home final : UI::IHomePage {
  void WaitShowDialog(std::function<void()> callback, float delay) override {
    EXPECT_EQ(delay, 0.0f);
    waiting.push_back(std::move(callback));
  }
  void Free() {
    auto run = std::move(waiting);
    waiting.clear();
    for (auto& callback : run) callback();
  }
  std::vector<std::function<void()>> waiting;
};

std::string Board(int type, const char* max, const char* count, const char* minOffset, const char* maxOffset) {
  return std::string("{\"Type\":") + std::to_string(type) + ",\"MaxValue\":" + max + ",\"Count\":" + count +
         ",\"MinOffset\":" + minOffset + ",\"MaxOffset\":" + maxOffset + "}";
}

class LeaderBoardTest : public datatest::DataTest {
 protected:
  LeaderBoardTest() {
    tables["LeaderBoardData"] = "[" + Board(0, "1000", "3", "-0.1", "-0.1") + "," +
                                Board(1, "1000", "3", "-0.1", "-0.1") + "," + Board(2, "1000", "3", "-0.1", "-0.1") +
                                "," + Board(3, "1000", "3", "-0.1", "-0.1") + "]";
    tables["LeaderBoardReward"] = R"([
      {"Type": 2, "RankSection": "1-3", "ItemType": "3002", "Amount": "100"},
      {"Type": 2, "RankSection": "4-0", "ItemType": "3001,3003", "Amount": "50,2"},
      {"Type": 3, "RankSection": "1-1", "ItemType": "3002", "Amount": "300"},
      {"Type": 0, "RankSection": "1-0", "ItemType": "3001", "Amount": "7"}
    ])";
    LeaderBoardService::MyID = [] { return std::string("ID: 424242"); };
    UI::ScreenSeams::HomePage = [this]() -> UI::IHomePage* { return homeLives ? &home : nullptr; };
    UI::ScreenSeams::ShowLeaderBoardReward = [this](std::vector<Item> items) { shown.push_back(std::move(items)); };
  }
  ~LeaderBoardTest() override {
    LeaderBoardService::MyID = nullptr;
    UI::ScreenSeams::HomePage = nullptr;
    UI::ScreenSeams::ShowLeaderBoardReward = nullptr;
  }

  // A service started at `now`, after the last one saved.
  std::unique_ptr<LeaderBoardService> StartAt(std::int64_t now) {
    if (service) service->Save();
    SetNow(now);
    service = std::make_unique<LeaderBoardService>();
    service->Init();
    return std::move(service);
  }
  std::vector<int> Values(const LeaderBoardService& boards, LeaderBoardType type) {
    std::vector<int> values;
    for (const LeaderBoardInfo& line : boards.GetBoardList(type)) values.push_back(line.Value);
    return values;
  }
  void StartClient() {
    GameClient::Client::Create()->Init(nullptr);
    engine_.RunFrames(3);
  }

  std::unique_ptr<LeaderBoardService> service;
  Home home;
  bool homeLives = true;
  std::vector<std::vector<Item>> shown;
};

TEST_F(LeaderBoardTest, LaddersFallGeometricallyAndSumBoardsGrowWithTheWeekday) {
  auto boards = StartAt(datatest::kMonday);
  EXPECT_EQ(Values(*boards, LeaderBoardType::EndlessScore), (std::vector<int>{1000, 900, 810}));
  EXPECT_EQ(Values(*boards, LeaderBoardType::Explore), (std::vector<int>{1000, 900, 810}));
  const std::regex name("ID: [1-9][0-9]{5}");
  for (const LeaderBoardInfo& line : boards->GetBoardList(LeaderBoardType::Combat)) {
    EXPECT_TRUE(std::regex_match(line.Name, name)) << line.Name;
  }
  EXPECT_EQ(boards->GetBoardList(LeaderBoardType::Combat)[2].Rank, 3);
  EXPECT_EQ(PlayerPrefsAES::GetLong(LeaderBoardService::kRefreshBoardStamp), datatest::kMonday);

  // Later the same day nothing is made again.
  const std::string firstName = boards->GetBoardList(LeaderBoardType::Explore)[0].Name;
  EXPECT_FALSE(boards->CheckRefreshBoard());

  SetNow(datatest::kThursday);
  EXPECT_TRUE(boards->CheckRefreshBoard());
  EXPECT_EQ(Values(*boards, LeaderBoardType::EndlessScore), (std::vector<int>{4000, 3600, 3240}));
  EXPECT_EQ(Values(*boards, LeaderBoardType::EndlessLevel), (std::vector<int>{4000, 3600, 3240}));
  EXPECT_EQ(Values(*boards, LeaderBoardType::Combat), (std::vector<int>{1000, 900, 810}));
  EXPECT_NE(boards->GetBoardList(LeaderBoardType::Explore)[0].Name, firstName);
}

TEST_F(LeaderBoardTest, ThePlayerStandsOnOrBelowTheBoard) {
  auto boards = StartAt(datatest::kMonday);
  const auto rankAt = [&](int value) {
    boards->UpdateValue(LeaderBoardType::Combat, value);
    return boards->GetMyRank(LeaderBoardType::Combat);
  };
  EXPECT_EQ(rankAt(900).Rank, 2);  // a tie takes the made-up rank
  EXPECT_EQ(rankAt(901).Rank, 2);
  EXPECT_EQ(rankAt(2000).Rank, 1);
  EXPECT_EQ(rankAt(810).Rank, 3);
  const LeaderBoardInfo none = rankAt(0);
  EXPECT_EQ(none.Rank, -1);
  EXPECT_EQ(none.Value, 0);
  EXPECT_EQ(none.Name, "UI_LEADERBOARDDATA_GETMYRANKID: 424242");
  // log base 0.9 of 0.5 is 6.58: rank 6.
  const LeaderBoardInfo below = rankAt(500);
  EXPECT_EQ(below.Rank, 6);
  EXPECT_EQ(below.Value, 500);
  // Just below the last line the estimate (2) is not past the board: count + 1.
  EXPECT_EQ(rankAt(800).Rank, 4);

  // On a Thursday a sum board's top is 4 x 1000: 2000 of 4000 is 6.58 steps too.
  SetNow(datatest::kThursday);
  boards->CheckRefreshBoard();
  boards->UpdateValue(LeaderBoardType::EndlessScore, 1500);
  SetNow(datatest::kThursday + 24 * datatest::kHour);
  boards->CheckRefreshBoard();  // Friday: the 1500 joins the week's sum
  boards->UpdateValue(LeaderBoardType::EndlessScore, 500);
  EXPECT_EQ(boards->GetMyValue(LeaderBoardType::EndlessScore, true), 2000);
  EXPECT_EQ(Values(*boards, LeaderBoardType::EndlessScore)[0], 5000);
  // log base 0.9 of 2000 / 5000 = 8.69.
  EXPECT_EQ(boards->GetMyRank(LeaderBoardType::EndlessScore).Rank, 8);
}

TEST_F(LeaderBoardTest, AMeanOffsetWithoutALogarithmRanksRightBelowTheBoard) {
  // Mean offsets of 0, -1 and below -1: the base of the logarithm is 1, 0 or negative.
  for (const auto& [minOffset, maxOffset] : std::vector<std::pair<const char*, const char*>>{
           {"0", "0"}, {"-0.1", "0.1"}, {"-1", "-1"}, {"-3", "1"}, {"-1.5", "-1.5"}}) {
    tables["LeaderBoardData"] = "[" + Board(0, "1000", "3", "0", "0") + "," + Board(1, "1000", "3", "0", "0") + "," +
                                Board(2, "1000", "3", "0", "0") + "," +
                                Board(3, "1000", "1", minOffset, maxOffset) + "]";
    PlayerPrefsAES::SetLong(LeaderBoardService::kRefreshBoardStamp, 0);
    auto boards = StartAt(datatest::kMonday);
    boards->UpdateValue(LeaderBoardType::Combat, 1);
    EXPECT_EQ(boards->GetMyRank(LeaderBoardType::Combat).Rank, 2) << minOffset << " " << maxOffset;
  }
}

TEST_F(LeaderBoardTest, BestValuesCountAndTheSumRollsOverDaily) {
  auto boards = StartAt(datatest::kMonday);
  // The profile's reports reach the live service.
  game::data::ProfileLinks::UpdateBoard(game::data::BoardType::EndlessLevel, 4);
  EXPECT_EQ(boards->GetMyValue(LeaderBoardType::EndlessLevel), 4);
  EXPECT_TRUE(boards->UpdateValue(LeaderBoardType::Explore, 7));
  EXPECT_FALSE(boards->UpdateValue(LeaderBoardType::Explore, 5));
  EXPECT_FALSE(boards->UpdateValue(LeaderBoardType::Explore, 7));
  EXPECT_EQ(boards->GetMyValue(LeaderBoardType::Explore), 7);
  EXPECT_TRUE(boards->UpdateValue(LeaderBoardType::Combat, 7));
  EXPECT_TRUE(boards->UpdateValue(LeaderBoardType::Combat, 5));
  EXPECT_EQ(boards->GetMyValue(LeaderBoardType::Combat, true), 5);

  PlayerPrefsAES::SetString(LeaderBoardService::kRecord,
                            R"({"SettlementReward":false,"EndlessScoreMyValue":300,"EndlessScoreMySumValue":1000})");
  PlayerPrefsAES::SetLong(LeaderBoardService::kRefreshBoardStamp, datatest::kMonday);
  SetNow(datatest::kMonday + 24 * datatest::kHour);
  boards = std::make_unique<LeaderBoardService>();
  boards->Init();
  EXPECT_EQ(boards->GetMyValue(LeaderBoardType::EndlessScore, true), 1300);
  EXPECT_EQ(boards->GetMyValue(LeaderBoardType::EndlessScore), 0);
  boards.reset();
  game::data::ProfileLinks::UpdateBoard(game::data::BoardType::Explore, 9);  // no service: nothing
}

TEST_F(LeaderBoardTest, TheRecordKeepsItsMembersInOrder) {
  auto boards = StartAt(datatest::kMonday);
  boards->UpdateValue(LeaderBoardType::Explore, 12);
  boards->Save();
  std::string expected = R"({"SettlementReward":false)";
  for (const LeaderBoardType type : LeaderBoardService::kBoards) {
    const std::string name(UI::LeaderBoardTypeName(type));
    expected += ",\"" + name + "\":[";
    for (const LeaderBoardInfo& line : boards->GetBoardList(type)) {
      expected += (line.Rank > 1 ? "," : "") + std::string("{\"Rank\":") + std::to_string(line.Rank) +
                  ",\"Name\":\"" + line.Name + "\",\"Value\":" + std::to_string(line.Value) + "}";
    }
    expected += "],\"" + name + "MyValue\":" + (type == LeaderBoardType::Explore ? "12" : "0") + ",\"" + name +
                "MySumValue\":0";
  }
  expected += "}";
  EXPECT_EQ(PlayerPrefsAES::GetString(LeaderBoardService::kRecord), expected);
  EXPECT_EQ(PlayerPrefsAES::GetString(LeaderBoardService::kRefreshBoardStamp), std::to_string(datatest::kMonday));

  // It reads back as it was, without a new board on the same day.
  auto again = StartAt(datatest::kMonday + datatest::kHour);
  EXPECT_EQ(again->GetBoardList(LeaderBoardType::Combat)[1].Name, boards->GetBoardList(LeaderBoardType::Combat)[1].Name);
  EXPECT_EQ(again->GetMyValue(LeaderBoardType::Explore), 12);
}

TEST_F(LeaderBoardTest, EachWeekIsSettledOnceAcrossSundayAndMonday) {
  StartClient();
  auto boards = StartAt(datatest::kSaturday);
  boards->UpdateValue(LeaderBoardType::Explore, 5);     // far below: rank 50, section 4-0
  boards->UpdateValue(LeaderBoardType::Combat, 2000);   // rank 1
  boards->UpdateValue(LeaderBoardType::EndlessScore, 900);
  service = std::move(boards);

  boards = StartAt(datatest::kSunday);
  EXPECT_TRUE(boards->SettlementRewardDone());
  EXPECT_EQ(boards->GetMyValue(LeaderBoardType::EndlessScore, true), 0);  // the week is emptied
  EXPECT_EQ(boards->GetMyValue(LeaderBoardType::Combat), 2000);            // single values are kept
  engine_.RunFrames(61);
  home.Free();
  ASSERT_EQ(shown.size(), 1u);
  std::vector<int> ids;
  for (const Item& item : shown[0]) ids.push_back(item.ItemId * 1000 + item.Amount);
  // Board order of the reward table: Explore, Combat, EndlessScore.
  EXPECT_EQ(ids, (std::vector<int>{3001 * 1000 + 50, 3003 * 1000 + 2, 3002 * 1000 + 300, 3001 * 1000 + 7}));

  service = std::move(boards);
  boards = StartAt(datatest::kSunday + datatest::kHour);  // Sunday again
  service = std::move(boards);
  boards = StartAt(datatest::kNextMonday);  // a new week, but the old one is paid already
  EXPECT_FALSE(boards->SettlementRewardDone());
  EXPECT_EQ(Values(*boards, LeaderBoardType::Explore).size(), 3u);
  engine_.RunFrames(120);
  home.Free();
  EXPECT_EQ(shown.size(), 1u);

  // The next Sunday settles the new week.
  service = std::move(boards);
  boards = StartAt(datatest::kNextMonday + 6 * 24 * datatest::kHour);
  engine_.RunFrames(61);
  home.Free();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].size(), 3u);  // Explore and Combat only: the sums were emptied
}

TEST_F(LeaderBoardTest, BoardsMadeAfterASundaySettlementAreSettledInTheirOwnWeek) {
  StartClient();
  auto boards = StartAt(datatest::kSaturday);
  boards->UpdateValue(LeaderBoardType::Combat, 2000);
  service = std::move(boards);
  boards = StartAt(datatest::kSunday);
  engine_.RunFrames(61);
  home.Free();
  // The game runs on into the next week, where the board page makes that day's boards.
  SetNow(datatest::kNextMonday + 2 * 24 * datatest::kHour);
  EXPECT_TRUE(boards->CheckRefreshBoard());
  EXPECT_FALSE(boards->SettlementRewardDone());
  service = std::move(boards);
  // The next start is a week later still: the week of those boards is paid.
  boards = StartAt(datatest::kNextMonday + 7 * 24 * datatest::kHour);
  engine_.RunFrames(61);
  home.Free();
  EXPECT_EQ(shown.size(), 2u);
}

TEST_F(LeaderBoardTest, WeeksFollowTheLocalCalendar) {
  // Monday 05:00 local is still Sunday in UTC; the week has changed all the same.
  StartClient();
  auto boards = StartAt(datatest::kSaturday);
  boards->UpdateValue(LeaderBoardType::Combat, 2000);
  service = std::move(boards);
  boards = StartAt(datatest::kNextMonday - 7 * datatest::kHour);
  engine_.RunFrames(61);
  home.Free();
  EXPECT_EQ(shown.size(), 1u);
  // After a Sunday settlement, neither that early Monday start nor the next day's pays again.
  service = std::move(boards);
  boards = StartAt(datatest::kNextMonday + 6 * 24 * datatest::kHour);
  service = std::move(boards);
  boards = StartAt(datatest::kNextMonday + 7 * 24 * datatest::kHour - 7 * datatest::kHour);
  service = std::move(boards);
  boards = StartAt(datatest::kNextMonday + 8 * 24 * datatest::kHour);
  engine_.RunFrames(120);
  home.Free();
  EXPECT_EQ(shown.size(), 2u);
}

TEST_F(LeaderBoardTest, AWeekWithoutASundayStartIsSettledOnTheNextWeekday) {
  StartClient();
  auto boards = StartAt(datatest::kSaturday);
  boards->UpdateValue(LeaderBoardType::Combat, 2000);
  service = std::move(boards);
  boards = StartAt(datatest::kNextMonday);
  EXPECT_FALSE(boards->SettlementRewardDone());
  engine_.RunFrames(61);
  home.Free();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0][0].ItemId, 3002);
  // The settlement of Monday does not hold back the Sunday of that week.
  service = std::move(boards);
  boards = StartAt(datatest::kNextMonday + 6 * 24 * datatest::kHour);
  engine_.RunFrames(61);
  home.Free();
  EXPECT_EQ(shown.size(), 2u);
}

TEST_F(LeaderBoardTest, TheRewardDialogWaitsOneSecondThenForAFreeHomePage) {
  StartClient();
  auto boards = StartAt(datatest::kSaturday);
  boards->UpdateValue(LeaderBoardType::Combat, 2000);
  service = std::move(boards);
  boards = StartAt(datatest::kSunday);
  engine_.RunFrames(59);
  EXPECT_TRUE(home.waiting.empty());
  engine_.RunFrames(1);  // one real second
  ASSERT_EQ(home.waiting.size(), 1u);
  engine_.RunFrames(120);
  EXPECT_TRUE(shown.empty());  // until the home page is free
  home.Free();
  ASSERT_EQ(shown.size(), 1u);
  ASSERT_EQ(shown[0].size(), 1u);
  EXPECT_EQ(shown[0][0].ItemId, 3002);
  EXPECT_EQ(shown[0][0].Amount, 300);

  // With no home page when the second has passed, the rewards wait until one lives.
  service = std::move(boards);
  boards = StartAt(datatest::kNextMonday);  // the week was paid on its Sunday
  service = std::move(boards);
  homeLives = false;
  boards = StartAt(datatest::kNextMonday + 6 * 24 * datatest::kHour);
  engine_.RunFrames(180);
  EXPECT_TRUE(home.waiting.empty());
  homeLives = true;
  engine_.RunFrames(65);  // the next look, a second after the last
  ASSERT_EQ(home.waiting.size(), 1u);
  home.Free();
  EXPECT_EQ(shown.size(), 2u);
}

// Starts at the given local times, with the player's combat power on rank 1 (a reward of its
// own) at each; `settled` is the number of reward dialogs shown after each start.
struct WeekCase {
  const char* name;
  std::vector<std::int64_t> starts;
  std::vector<std::size_t> settled;
};
void PrintTo(const WeekCase& week, std::ostream* out) { *out << week.name; }

constexpr std::int64_t kDay = 24 * datatest::kHour;

class LeaderBoardWeekTest : public LeaderBoardTest, public ::testing::WithParamInterface<WeekCase> {};

TEST_P(LeaderBoardWeekTest, EachWeekIsSettledOnce) {
  StartClient();
  const WeekCase& week = GetParam();
  ASSERT_EQ(week.starts.size(), week.settled.size());
  std::unique_ptr<LeaderBoardService> boards;
  for (std::size_t i = 0; i < week.starts.size(); ++i) {
    service = std::move(boards);
    boards = StartAt(week.starts[i]);
    boards->UpdateValue(LeaderBoardType::Combat, 2000);
    engine_.RunFrames(61);
    home.Free();
    EXPECT_EQ(shown.size(), week.settled[i]) << "after start " << i;
  }
}

using datatest::kMonday;  // 2026-06-08, local noon at UTC+8
INSTANTIATE_TEST_SUITE_P(
    Weeks, LeaderBoardWeekTest,
    ::testing::Values(
        // Sunday settled, then the next Sunday reached without a regeneration in between; the
        // Monday after pays nothing again.
        WeekCase{"SundayThenTheNextSunday", {kMonday + 5 * kDay, kMonday + 6 * kDay, kMonday + 13 * kDay, kMonday + 14 * kDay},
                 {0, 1, 2, 2}},
        // Tuesday 30 June to Wednesday 1 July is one week; its Sunday settles it.
        WeekCase{"AcrossTheEndOfAMonth", {kMonday + 22 * kDay, kMonday + 23 * kDay, kMonday + 27 * kDay}, {0, 0, 1}},
        // 8 July to 5 August: the weeks that ended meanwhile are settled at once, then the
        // week of 5 August on its Sunday.
        WeekCase{"FourWeeksLater", {kMonday + 30 * kDay, kMonday + 58 * kDay, kMonday + 62 * kDay}, {0, 1, 2}},
        // Monday 05:00 local is Sunday in UTC: the local week has ended, and is paid once.
        WeekCase{"EarlyMondayEastOfUtc",
                 {kMonday + 5 * kDay, kMonday + 7 * kDay - 7 * datatest::kHour, kMonday + 7 * kDay - 6 * datatest::kHour},
                 {0, 1, 1}},
        // After a Sunday settlement, that early Monday pays nothing.
        WeekCase{"EarlyMondayAfterASunday",
                 {kMonday + 5 * kDay, kMonday + 6 * kDay, kMonday + 7 * kDay - 7 * datatest::kHour}, {0, 1, 1}}),
    [](const ::testing::TestParamInfo<WeekCase>& info) { return std::string(info.param.name); });

TEST_F(LeaderBoardTest, RewardsWithNoHomePageWaitStoredAndAreShownOnce) {
  StartClient();
  auto boards = StartAt(datatest::kSaturday);
  boards->UpdateValue(LeaderBoardType::Combat, 2000);
  service = std::move(boards);
  homeLives = false;
  boards = StartAt(datatest::kSunday);
  engine_.RunFrames(180);
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(PlayerPrefsAES::GetString(LeaderBoardService::kPendingReward), R"([{"ItemId":3002,"Amount":300}])");

  // The next start of the day settles nothing new and shows what waits, once.
  homeLives = true;
  service = std::move(boards);
  boards = StartAt(datatest::kSunday + datatest::kHour);
  engine_.RunFrames(61);
  home.Free();
  ASSERT_EQ(shown.size(), 1u);
  ASSERT_EQ(shown[0].size(), 1u);
  EXPECT_EQ(shown[0][0].ItemId, 3002);
  EXPECT_EQ(shown[0][0].Amount, 300);
  EXPECT_EQ(PlayerPrefsAES::GetString(LeaderBoardService::kPendingReward), "[]");
  service = std::move(boards);
  boards = StartAt(datatest::kSunday + 2 * datatest::kHour);
  engine_.RunFrames(180);
  home.Free();
  EXPECT_EQ(shown.size(), 1u);
}

TEST_F(LeaderBoardTest, AStampThatIsNoNumberOrInTheFutureSettlesNothing) {
  StartClient();
  auto boards = StartAt(datatest::kSaturday);
  boards->UpdateValue(LeaderBoardType::Combat, 2000);
  service = std::move(boards);
  boards = StartAt(datatest::kSunday);
  engine_.RunFrames(61);
  home.Free();
  ASSERT_EQ(shown.size(), 1u);

  service = std::move(boards);
  service->Save();
  PlayerPrefsAES::SetString(LeaderBoardService::kRefreshBoardStamp, "soon");
  boards = StartAt(datatest::kSunday + datatest::kHour);
  EXPECT_EQ(Lines(engine::LogLevel::Error, "is not a number"), 1u);
  service = std::move(boards);
  service->Save();
  PlayerPrefsAES::SetLong(LeaderBoardService::kRefreshBoardStamp, datatest::kNextMonday + 30 * kDay);
  boards = StartAt(datatest::kNextMonday);
  EXPECT_EQ(Lines(engine::LogLevel::Error, "lies in the future"), 1u);
  EXPECT_EQ(PlayerPrefsAES::GetLong(LeaderBoardService::kRefreshBoardStamp), datatest::kNextMonday)
      << "the boards are made again";
  engine_.RunFrames(120);
  home.Free();
  EXPECT_EQ(shown.size(), 1u);
  // The week of those boards is settled on its Sunday.
  service = std::move(boards);
  boards = StartAt(datatest::kNextMonday + 6 * kDay);
  engine_.RunFrames(61);
  home.Free();
  EXPECT_EQ(shown.size(), 2u);
}

TEST_F(LeaderBoardTest, ADamagedStoredBoardStartsTheRecordAgain) {
  int damage = 0;
  for (const char* line : {R"({"Rank":1,"Value":5})", R"({"Rank":"1","Name":"x","Value":5})",
                           R"({"Rank":1,"Name":"x","Value":1e12})", R"(7)",
                           R"({"Rank":1,"Name":"x","Value":5}],"CombatMyValue":5000000000,"Combat":[)"}) {
    const std::string stored = std::string(R"({"SettlementReward":true,"ExploreMyValue":9,"Explore":[)") + line + "]}";
    PlayerPrefsAES::SetString(LeaderBoardService::kRecord, stored);
    const std::string raw = PlayerPrefsAES::GetStored(LeaderBoardService::kRecord);
    PlayerPrefsAES::SetLong(LeaderBoardService::kRefreshBoardStamp, datatest::kSaturday);
    log_.Clear();
    auto boards = StartAt(datatest::kNextMonday);
    // Each damage is kept beside the earlier ones.
    ++damage;
    EXPECT_EQ(PlayerPrefsAES::GetString("LeaderBoardInfo.bad" + (damage == 1 ? std::string() : "." + std::to_string(damage))), raw);
    EXPECT_EQ(Lines(engine::LogLevel::Error, "\"LeaderBoardInfo\""), 1u) << line;
    EXPECT_EQ(boards->GetMyValue(LeaderBoardType::Explore), 0);
    EXPECT_EQ(Values(*boards, LeaderBoardType::Explore), (std::vector<int>{1000, 900, 810}));
  }
}

TEST_F(LeaderBoardTest, RewardSectionsAndTheirTexts) {
  const LeaderBoardReward top(*JToken::Parse(R"({"Type":2,"RankSection":"1-3","ItemType":"3002","Amount":"100"})"));
  EXPECT_EQ(top.RankSection, (std::vector<int>{1, 3}));
  EXPECT_TRUE(top.AtSection(1));
  EXPECT_TRUE(top.AtSection(3));
  EXPECT_FALSE(top.AtSection(4));
  EXPECT_EQ(top.SectionDesc(), "~3UI_LEADERBOARDDATA_SECTIONDESC");
  const LeaderBoardReward open(*JToken::Parse(R"({"Type":2,"RankSection":"4-0","ItemType":"3001,3003","Amount":"5,6,7"})"));
  EXPECT_FALSE(open.AtSection(3));
  EXPECT_TRUE(open.AtSection(4));
  EXPECT_TRUE(open.AtSection(100000));
  EXPECT_EQ(open.SectionDesc(), "4+UI_LEADERBOARDDATA_SECTIONDESC");
  ASSERT_EQ(open.Rewards.size(), 2u);
  EXPECT_EQ(open.Rewards[1].ItemId, 3003);
  EXPECT_EQ(open.Rewards[1].Amount, 6);
  const LeaderBoardReward single(*JToken::Parse(R"({"Type":2,"RankSection":"5","ItemType":"3001","Amount":"1"})"));
  EXPECT_TRUE(single.AtSection(5));
  EXPECT_FALSE(single.AtSection(6));

  for (const char* row : {R"({"Type":2,"RankSection":"1-x","ItemType":"3002","Amount":"1"})",
                          R"({"Type":2,"RankSection":"1-3","ItemType":"3002,3001","Amount":"1"})",
                          R"({"Type":2,"RankSection":"1-3","ItemType":"3002,","Amount":"1,2"})",
                          R"({"Type":2,"RankSection":"1-3","ItemType":"3002"})"}) {
    EXPECT_ANY_THROW(LeaderBoardReward(*JToken::Parse(row))) << row;
  }
  EXPECT_ANY_THROW(LeaderBoardInfo(*JToken::Parse(R"({"Rank":1,"Name":"a"})")));

  tables["LeaderBoardData"] = "[" + Board(0, "1", "1", "0", "0") + "," + Board(0, "1", "1", "0", "0") + "]";
  LeaderBoardService twice;
  EXPECT_THROW(twice.Init(), std::runtime_error);
}

TEST_F(LeaderBoardTest, WeekdaysAndWeeks) {
  EXPECT_EQ(LeaderBoardService::WeekToDays(0), 1);
  EXPECT_EQ(LeaderBoardService::WeekToDays(1), 1);
  EXPECT_EQ(LeaderBoardService::WeekToDays(2), 2);
  EXPECT_EQ(LeaderBoardService::WeekToDays(6), 6);
  EXPECT_FALSE(LeaderBoardService::SettlementDay());
  SetNow(datatest::kSunday);
  EXPECT_TRUE(LeaderBoardService::SettlementDay());
  // Sunday 23:30 local is still Sunday, though it is Sunday afternoon in UTC.
  SetNow(datatest::kSunday + 11 * datatest::kHour + 1800);
  EXPECT_TRUE(LeaderBoardService::SettlementDay());

  LeaderBoardService boards;
  PlayerPrefsAES::SetLong(LeaderBoardService::kRefreshBoardStamp, datatest::kMonday);
  SetNow(datatest::kSaturday);
  EXPECT_FALSE(boards.CheckSettlement());
  SetNow(datatest::kNextMonday);
  EXPECT_TRUE(boards.CheckSettlement());
  EXPECT_EQ(LeaderBoardService::RandomOffset(1000, 0.5f, 0.5f), 1500);
}

TEST_F(LeaderBoardTest, TheShippedTablesRead) {
  _Scripts::Utils::SetLocalTextSource(nullptr);
  auto boards = StartAt(datatest::kMonday);
  EXPECT_EQ(boards->GetBoardList(LeaderBoardType::Explore).size(), 50u);
  ASSERT_NE(boards->GetRewardList(LeaderBoardType::Combat), nullptr);
  EXPECT_EQ(boards->GetRewardList(LeaderBoardType::Combat)->front().Rewards.size(), 2u);
}

}  // namespace
