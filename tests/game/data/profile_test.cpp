/*
 * Tests the player's profile: currencies, item counts, level stars, sign-in and box state, and the
 * rules for saving them. A test makes the profile, changes it through its methods, and then looks
 * at three results: the value read back, the events and analytics reports raised, and the exact
 * text of the stored records. Tests that begin with an existing profile write the records before
 * making it, because they are read when the profile starts. Expected texts are compared byte for
 * byte, so key names and key order are part of what is checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/localization/lang_item.hpp"
#include "framework/util/time_util.hpp"
#include "game/data/common_service.hpp"
#include "game/battle/event_manager.hpp"
#include "game/data/level_tables.hpp"
#include "tests/game/data/profile_fixture.hpp"

namespace profiletest {
namespace {

using VelPlugin::Data::Json::JArray;
using VelPlugin::Data::Json::JObject;

// At file scope because the handlers are plain functions, registered and removed by their address;
// the fixture sets both counters to zero for each test.
int coinEvents = 0;
int strengthEvents = 0;
void CountCoin(GameClient::ClientEvent&, const GameClient::EventArgs&) { ++coinEvents; }
void CountStrength(GameClient::ClientEvent&, const GameClient::EventArgs&) { ++strengthEvents; }

class GameDataTest : public ProfileTest {
 protected:
  GameDataTest() {
    coinEvents = 0;
    strengthEvents = 0;
    Game::EventManager::CoinChanged.Register(&CountCoin);
    Game::EventManager::StrengthChanged.Register(&CountStrength);
  }
  ~GameDataTest() override {
    // The events outlive the fixture, so a handler left behind would be registered again by the
    // next test and count twice.
    Game::EventManager::CoinChanged.Remove(&CountCoin);
    Game::EventManager::StrengthChanged.Remove(&CountStrength);
  }
};

TEST_F(GameDataTest, NewProfileReadsTheDefaults) {
  GameData* data = MakeProfile();
  ASSERT_EQ(GameData::Ins(), data);
  EXPECT_EQ(data->TotalCoin(), 500);
  EXPECT_EQ(data->TotalRuby(), 0);
  EXPECT_EQ(data->RestStrength(), 30);
  EXPECT_EQ(data->UnlockLevel(), 1);
  // A skill that was never stored counts 3, while stars and items start at 0.
  EXPECT_EQ(data->GetSkillCount(7), 3);
  EXPECT_EQ(data->GetLevelStar(4), 0);
  EXPECT_EQ(data->GetItemCount(31001), 0);
  EXPECT_FALSE(data->MoveFollow());
  EXPECT_EQ(data->SignList(), nullptr);
  // Reading the lists that are not stored adds nothing; the sign-in gifts are stored at once.
  EXPECT_EQ(data->TreasureList()->Count(), 0);
  // The defaults are not written into the record, so reading a new profile leaves it empty.
  EXPECT_EQ(data->DataJson()->ToString(), "{}");
  data->AlreadySignGift()->Add(2);
  EXPECT_EQ(data->DataJson()->ToString(), "{\"AlreadySignGift\":[2]}");
}

TEST_F(GameDataTest, RecordsAreSavedByteExactInTheOrderOfFirstChange) {
  GameData* data = MakeProfile();
  // A key keeps the place of its first change: Spar1 goes from 5 to 3 at the end but still comes
  // first. Coins are 500 + 250 = 750. The level stars go to a record of their own.
  data->ChangeItemAmount(ItemType::Spar1, 5);
  data->ChangeCoin(250);
  data->SetSkillCount(1001, 2);
  // Item id 31002 is stored under the type's name, "Chip1002", not under its number.
  data->ChangeItemAmount(Item(31002, 4), true);
  data->ChangeItemAmount(ItemType::DriverChip1, 3);
  data->SetUnlockLevel(4);
  data->SetMoveFollow(true);
  data->SetCleanBoxTime(1700000000123LL);
  data->ChangeItemAmount(static_cast<ItemType>(3999), 1);  // no named type: its decimal text
  data->ChangeItemAmount(ItemType::Spar1, -2);
  data->SetLevelStar(12, 3);
  data->SetLevelStar(2, 1);
  data->SetLevelStar(12, 2);  // fewer stars keep the best
  data->SaveGame();
  EXPECT_EQ(Stored("DataJson"),
            "{\"Spar1\":3,\"TotalCoin\":750,\"Skill_1001\":2,\"Chip1002\":4,\"DriverChip1\":3,\"UnlockLevel\":4,"
            "\"MoveFollow\":true,\"CleanBoxTime\":1700000000123,\"3999\":1}");
  EXPECT_EQ(Stored("LevelDataJson"), "{\"12\":3,\"2\":1}");
}

TEST_F(GameDataTest, StoredTextNumbersReadLenientlyAndARestartKeepsTheProfile) {
  // Numbers stored as text are accepted: "12" reads as 12. Text that is no number, such as "x",
  // reads as 0 and does not make the record count as damaged.
  PlayerPrefsAES::SetString("DataJson", R"({"TotalCoin":"12","UnlockLevel":7,"Spar2":"x"})");
  PlayerPrefsAES::SetString("LevelDataJson", R"({"3":"2"})");
  GameData* data = MakeProfile();
  EXPECT_EQ(data->TotalCoin(), 12);
  EXPECT_EQ(data->GetItemCount(ItemType::Spar2), 0);
  EXPECT_EQ(data->GetLevelStar(3), 2);
  data->ChangeRuby(40);
  data->SetLevelStar(3, 3);
  Restart();  // the quit saves the profile
  GameData* again = MakeProfile();
  EXPECT_EQ(again->TotalRuby(), 40);
  EXPECT_EQ(again->TotalCoin(), 12);
  EXPECT_EQ(again->UnlockLevel(), 7);
  EXPECT_EQ(again->GetLevelStar(3), 3);
}

TEST_F(GameDataTest, ADamagedRecordIsKeptAndTheProfileStartsAfresh) {
  // Two kinds of damage: JSON that is cut off, and valid JSON that is an array where an object is
  // needed.
  PlayerPrefsAES::SetString("DataJson", "{\"TotalCoin\":9");
  PlayerPrefsAES::SetString("LevelDataJson", "[1,2]");
  // Taken before the profile starts, in the form the store holds it. The ".bad" copy must give
  // back exactly this text, so nothing of the damaged record is lost.
  const std::string data0 = PlayerPrefsAES::GetStored("DataJson");
  const std::string level0 = PlayerPrefsAES::GetStored("LevelDataJson");
  GameData* data = MakeProfile();
  EXPECT_EQ(data->TotalCoin(), 500);
  EXPECT_EQ(Stored("DataJson.bad"), data0);
  EXPECT_EQ(Stored("LevelDataJson.bad"), level0);
}

TEST_F(GameDataTest, CurrencyChangesClampAndReportTheRequestedAmount) {
  GameData* data = MakeProfile();
  // A change of zero raises no event and sends no report.
  data->ChangeCoin(0);
  EXPECT_EQ(coinEvents, 0);
  EXPECT_TRUE(reports_.empty());
  // 500 - 700 stops at 0, but the report names the 700 asked for, not the 500 taken.
  data->ChangeCoin(-700);
  EXPECT_EQ(data->TotalCoin(), 0);
  EXPECT_EQ(coinEvents, 1);
  data->ChangeRuby(30);
  // Changing rubies as an item takes the same path as ChangeRuby, including the report.
  data->ChangeItemAmount(ItemType::Ruby, -45);
  EXPECT_EQ(data->TotalRuby(), 0);
  EXPECT_EQ(reports_, (std::vector<Report>{{"金币", {"减少=700"}}, {"钻石", {"增加=30"}}, {"钻石", {"减少=45"}}}));
  data->ChangeItemAmount(ItemType::Spar1, 2);
  // Item counts stop at zero like the currencies: 2 - 5 leaves 0.
  data->ChangeItemAmount(ItemType::Spar1, -5);
  EXPECT_EQ(data->GetItemCount(3003), 0);
  EXPECT_FALSE(data->CheckItemAmount(ItemType::Spar1, 1));
}

TEST_F(GameDataTest, StaminaStopsAtZeroAndReportsReachingIt) {
  GameData* data = MakeProfile();
  // Setting stamina raises the event but reports nothing as long as the value stays above zero.
  data->SetRestStrength(1);
  EXPECT_EQ(strengthEvents, 1);
  EXPECT_TRUE(reports_.empty());
  // 1 - 40 stops at 0, and arriving there sends the one report.
  data->ChangeItemAmount(ItemType::Strength, -40);
  EXPECT_EQ(data->RestStrength(), 0);
  EXPECT_EQ(data->GetItemCount(ItemType::Strength), 0);
  EXPECT_EQ(strengthEvents, 2);
  EXPECT_EQ(reports_, (std::vector<Report>{{"体力", {"为0次数=1"}}}));
}

TEST_F(GameDataTest, UnlockLevelCapsAt501AndReportsToTheExploreBoard) {
  std::vector<std::pair<int, int>> board;
  game::data::ProfileLinks::UpdateBoard = [&](game::data::BoardType type, int value) {
    board.emplace_back(static_cast<int>(type), value);
  };
  GameData* data = MakeProfile();
  // 501 is refused outright, not lowered to 500: the level stays 1 and the board hears nothing.
  data->SetUnlockLevel(501);
  EXPECT_EQ(data->UnlockLevel(), 1);
  EXPECT_TRUE(board.empty());
  data->SetUnlockLevel(500);
  EXPECT_EQ(data->UnlockLevel(), 500);
  // The board gets the unlock level minus one, so 500 arrives as 499.
  EXPECT_EQ(board, (std::vector<std::pair<int, int>>{{2, 499}}));
}

TEST_F(GameDataTest, ALevelIsUnlockedFromTheProfilesUnlockLevelOn) {
  LevelEnemyData level5;
  level5.Level = 5;
  // Without a profile the level counts as locked, so asking before the start-up has made one is
  // allowed.
  EXPECT_FALSE(level5.IsUnlock());  // no profile yet
  GameData* data = MakeProfile();
  data->SetUnlockLevel(4);
  EXPECT_FALSE(level5.IsUnlock());
  data->SetUnlockLevel(5);
  EXPECT_TRUE(level5.IsUnlock());
  data->SetUnlockLevel(6);
  EXPECT_TRUE(level5.IsUnlock());
}

TEST_F(GameDataTest, CleanBoxEmptiesTheBoxesInPlace) {
  // Fixes the clock at 1234 seconds, so the stored cleaning time can be compared exactly. The
  // clock is global and is put back before the checks.
  UI::TimeUtil::SetClock([] { return std::chrono::system_clock::time_point(std::chrono::seconds(1234)); });
  GameData* data = MakeProfile();
  // This pointer is held across the cleaning: the same list must be emptied, not replaced, or
  // holders would go on seeing the old boxes.
  const auto boxes = data->BoxStatus();
  boxes->Add(1);
  data->SetHuntNum(4);
  data->CleanBox();
  UI::TimeUtil::SetClock(nullptr);
  EXPECT_EQ(boxes->Count(), 0);
  EXPECT_EQ(data->HuntNum(), 0);
  EXPECT_EQ(data->CleanBoxTime(), 1234);
}

TEST_F(GameDataTest, SaveGameWritesTheRecordsInTheirOrderAndOnPause) {
  std::vector<std::string> seen;
  // The hook runs in the middle of a save and records what the store holds at that moment, which
  // makes the order of the writes visible.
  game::data::ProfileLinks::SaveTaskStore = [&] {
    seen.push_back(Stored("DataJson") + " " + Stored("LevelDataJson") + " " + Stored("AllInfoJson"));
  };
  GameData* data = MakeProfile();
  MakeLoadout();
  data->ChangeCoin(1);
  // Pausing the application saves the profile; no SaveGame call is needed. Resuming below doesn't
  // save again.
  engine::Application::SetPaused(true);
  ASSERT_EQ(seen.size(), 1u);
  // The task store is saved after the two profile records and before the loadout.
  EXPECT_EQ(seen[0], "{\"TotalCoin\":501} {} <none>");
  // After the whole save the loadout is stored too, though the hook had not seen it yet.
  EXPECT_NE(Stored("AllInfoJson"), "<none>");
  engine::Application::SetPaused(false);
  EXPECT_EQ(seen.size(), 1u);
}

TEST_F(GameDataTest, TheLanguageSwitchAndTheGuideFlagsReachTheProfile) {
  GameData* data = MakeProfile();
  data->SetUnlockLevel(9);
  ASSERT_TRUE(UI::CommonService::UnlockLevel);
  EXPECT_EQ(UI::CommonService::UnlockLevel(), 9);
  // The language switch saves through this link, which leads to the profile's own save.
  VelPlugin::Localization::LanguageSwitch::SaveProfile();
  EXPECT_EQ(Stored("DataJson"), "{\"UnlockLevel\":9}");
  // The link stays callable after the profile is gone and then gives no value, so callers must
  // handle an empty result.
  engine::DestroyImmediate(data->gameObject());
  EXPECT_EQ(UI::CommonService::UnlockLevel(), std::nullopt);
}

TEST_F(GameDataTest, ASecondProfileRemovesItselfAndTheFirstStays) {
  GameData* data = MakeProfile();
  data->ChangeCoin(100);
  GameData* second = MakeProfile();
  // The second object may be gone after this frame, so its pointer is not used again. The first
  // keeps its coins, 500 + 100.
  engine_->Frame();
  EXPECT_EQ(GameData::Ins(), data);
  EXPECT_EQ(data->TotalCoin(), 600);
  (void)second;
}

TEST_F(GameDataTest, ConfigurationIsReadAndMissingKeysGiveNone) {
  MakeProfile();
  EXPECT_TRUE(GameData::GetConfig("SignReward")->IsArray());
  // A missing key gives a value that says it is none, not a null pointer, so the result can be
  // queried without a check.
  EXPECT_TRUE(GameData::GetConfig("Nothing")->IsNone());
}

TEST_F(GameDataTest, InterstitialsCycleByTheConfiguredTarget) {
  GameData* data = MakeProfile();
  // Without an "InterAd" object every request may show, silently.
  EXPECT_TRUE(data->CanShowInter("home"));
  EXPECT_FALSE(log_.ContainsAny("[home]"));
  client_->Config->UpdateServerConfig(JObject::Parse(R"({"InterAd":{"home":3,"once":1}})"));
  std::vector<bool> shown;
  // With a target of 3, requests 1 and 2 are refused and request 3 shows, then the count starts
  // over: of seven requests, the third and sixth show.
  for (int i = 0; i < 7; ++i) shown.push_back(data->CanShowInter("home"));
  EXPECT_EQ(shown, (std::vector<bool>{false, false, true, false, false, true, false}));
  // A target of 1 shows at the first request.
  EXPECT_TRUE(data->CanShowInter("once"));
  EXPECT_EQ(log_.Messages(engine::LogLevel::Info).back(), "[once]=>0=>True");
  for (int i = 0; i < 9; ++i) EXPECT_FALSE(data->CanShowInter("other"));  // unlisted: every 10th
  EXPECT_TRUE(data->CanShowInter("other"));
  EXPECT_TRUE(data->CanShowInter(""));
}

// The profile keeps every item count under the item type's name: stored profiles depend on
// these exact texts.
TEST(GameDataItemMembers, EveryItemTypeIsStoredUnderItsExactName) {
  const std::vector<std::string> expected{
      "None",          "Coin",          "Ruby",          "Spar1",         "MechaDebris1",  "PlaneDebris1",
      "Spar2",         "MechaDebris2",  "PlaneDebris2",  "Spar3",         "MechaDebris3",  "PlaneDebris3",
      "Spar4",         "MechaDebris4",  "PlaneDebris4",  "Spar5",         "MechaDebris5",  "PlaneDebris5",
      "Player1001",    "Strength",      "MergeChip1",    "MergeChip2",    "MergeChip3",    "MergeChip4",
      "MergeDrawing1", "MergeDrawing2", "MergeDrawing3", "MergeDrawing4", "Chip1001",      "Chip1002",
      "Chip1003",      "Chip1004",      "Chip1005",      "Chip1006",      "Chip1007",      "Chip2001",
      "Chip2002",      "Chip2003",      "Chip2004",      "Chip2005",      "Chip2006",      "Chip2007",
      "Chip4001",      "Chip4002",      "Chip4003",      "Chip4004",      "Chip4005",      "Chip4006",
      "Chip4007",      "Chip5001",      "Chip5002",      "Chip5003",      "Chip5004",      "Chip5005",
      "Chip5006",      "Chip5007",      "DriverChip0",   "DriverChip1",   "DriverChip2",   "DriverChip3",
      "DriverChip4"};
  std::vector<std::string> members;
  // The comparison covers order as well as spelling, so a new, moved or renamed item type fails
  // here until the list is updated. A renamed type would no longer find the counts saved under its
  // old name.
  for (const ItemType type : AllItemTypes()) members.push_back(GameData::ItemMember(static_cast<int>(type)));
  EXPECT_EQ(members, expected);
  // Ids the type does not name keep their decimal text.
  for (const int id : {3020, 3100, 3105, 3999, 31008, 36005, 40000})
    EXPECT_EQ(GameData::ItemMember(id), std::to_string(id));
}

}  // namespace
}  // namespace profiletest

namespace profiletest {
namespace {

TEST_F(ProfileTest, TheShippedConfigurationIsReadThroughTheResourceLoader) {
  // Removes the fixture's configuration text, so the profile reads the real file. The change has
  // to come before the profile is made.
  GameData::SetConfigSource(nullptr);
  MakeProfile();
  EXPECT_TRUE(GameData::GetConfig("PlaneConfig")->IsObject());
  // The row built here sets no skill, so a positive id has to come from the configuration entry of
  // plane 1001.
  EXPECT_GT(MakeRow<PlaneData>(1001, 1, 1)->SkillId(), 0);
}

}  // namespace
}  // namespace profiletest
