// The daily boss challenge and the abyss trial: day rules under an injected clock, attempts,
// read-back of the stored bosses (all or nothing) and the configuration and table checks.

#include <set>
#include <stdexcept>

#include "framework/security/player_prefs_aes.hpp"
#include "game/data/game_data.hpp"
#include "game/data/plane_controller.hpp"
#include "game/opponents/modes/daily_combat.hpp"
#include "tests/game/opponents/modes/modes_fixture.hpp"

namespace modestest {
namespace {

using VelPlugin::Data::Json::JArray;
using VelPlugin::Data::Json::JObject;
using VelPlugin::Security::PlayerPrefsAES;

// Bosses read back from storage are new objects, so lists are compared by their stored text and
// not by pointer.
std::vector<std::string> Texts(const std::vector<std::shared_ptr<BossInfo>>& bosses) {
  std::vector<std::string> texts;
  for (const auto& boss : bosses) texts.push_back(boss->ToJson()->ToString());
  return texts;
}

class DailyCombatTest : public ModesTest {
 protected:
  // Acts out a restart of the mode: the live object is destroyed at once, so Ensure has to build a
  // new one from what the profile holds. Pointers from an earlier Open are invalid afterwards.
  DailyCombat* Open() {
    if (DailyCombat* live = DailyCombat::Ins()) engine::DestroyImmediate(live->gameObject());
    return DailyCombat::Ensure();
  }
};

TEST_F(DailyCombatTest, FiveChallengesADayThenNewBossesTheNextDay) {
  Boot();
  GameData* profile = GameData::Ins();
  DailyCombat* daily = Open();
  ASSERT_TRUE(daily->HasBosses());
  ASSERT_EQ(daily->BossInfos.size(), 3u);
  EXPECT_EQ(profile->GenerateBossTime(), kMonday10);
  EXPECT_EQ(DailyCombat::SurplusNum(), 5);
  const int combat = PlaneController::Ins()->GetHighestCombat();
  for (const auto& boss : daily->BossInfos) {
    EXPECT_NE(boss->Type, BossType::None);
    // The life has no random part, so it can be recomputed from the player's combat and the
    // RateVal of the boss's colour.
    EXPECT_EQ(boss->BossLife, BossInfo::LifeFor(combat, GameData::GetConfig("BossInfos")->Get(std::string(BossTypeName(boss->Type)) + ".RateVal")->AsFloat()));
  }
  // The profile must hold the same list as memory, since the next opening reads only the profile.
  EXPECT_EQ(profile->BossList()->ToString(), JArray::From(daily->BossInfos)->ToString());

  // Five challenges, each replacing the challenged boss.
  for (int i = 0; i < 5; ++i) {
    ASSERT_GE(DailyCombat::SurplusNum(), 1);
    // The attempt is counted here by the caller. ChangeBoss only swaps the boss; if it counted
    // too, the attempts would run out before the fifth round.
    profile->SetDailyCombatNum(profile->DailyCombatNum() + 1);
    // Holding a shared pointer keeps the replaced boss alive, so no new boss can get its address
    // and the pointer comparison below stays meaningful.
    const auto challenged = daily->BossInfos[1];
    daily->ChangeBoss(challenged);
    ASSERT_EQ(daily->BossInfos.size(), 3u);
    EXPECT_EQ(std::count(daily->BossInfos.begin(), daily->BossInfos.end(), challenged), 0);
  }
  EXPECT_EQ(DailyCombat::SurplusNum(), 0);
  const auto today = Texts(daily->BossInfos);
  EXPECT_EQ(profile->BossList()->ToString(), JArray::From(daily->BossInfos)->ToString());

  // Later the same day the stored bosses come back as they were.
  SetNow(kMonday10 + 13 * 3600);  // 23:00
  // Thirteen hours after the bosses were made it is still the same local day, so both the list and
  // the five used attempts must survive the reopening.
  daily = Open();
  EXPECT_EQ(Texts(daily->BossInfos), today);
  EXPECT_EQ(DailyCombat::SurplusNum(), 0);

  // After local midnight: three new bosses and no attempt used.
  SetNow(kMonday10 + 14 * 3600);
  // 10:00 plus 14 hours is exactly 00:00, so the first moment of the new day already counts as the
  // next day.
  daily = Open();
  EXPECT_NE(Texts(daily->BossInfos), today);
  EXPECT_EQ(daily->BossInfos.size(), 3u);
  EXPECT_EQ(DailyCombat::SurplusNum(), 5);
  EXPECT_EQ(profile->GenerateBossTime(), kMonday10 + 14 * 3600);

  // ResetBoss replaces all three and stores them.
  const auto before = Texts(daily->BossInfos);
  daily->ResetBoss();
  // The comparison is of the whole list, so it would pass with a single boss changed; the bosses
  // are drawn at random and cannot be predicted one by one.
  EXPECT_NE(Texts(daily->BossInfos), before);
  EXPECT_EQ(profile->BossList()->ToString(), JArray::From(daily->BossInfos)->ToString());
}

TEST_F(DailyCombatTest, DamagedStoredListIsMadeAgainKeepingTheAttempts) {
  Boot();
  GameData* profile = GameData::Ins();
  DailyCombat* daily = Open();
  // Two used attempts tell a repair from a new day: a new day would set the count back to zero.
  profile->SetDailyCombatNum(2);
  const std::string good = profile->BossList()->ToString();
  // The texts are all built before the loop, because the first Open in it destroys the object that
  // daily points to.
  const std::string damaged[] = {
      "[]",
      // Two records only.
      JArray::From(std::vector<std::shared_ptr<BossInfo>>{daily->BossInfos[0], daily->BossInfos[1]})->ToString(),
      // One record without its life.
      [&] {
        // Parsing the saved text gives a separate tree, so removing a member does not touch the
        // list in the profile.
        auto list = JArray::Parse(good);
        (*list)[2]->AsObject()->Remove("BossLife");
        return list->ToString();
      }(),
  };
  for (const std::string& text : damaged) {
    log_.Clear();
    // The clock does not move, so the damage is the only reason for new bosses. An empty list
    // counts as damage too, not as a first opening.
    profile->SetBossList(JArray::Parse(text));
    daily = Open();
    EXPECT_EQ(Errors("DailyCombat: the stored \"BossList\" cannot be read"), 1u) << text;
    ASSERT_EQ(daily->BossInfos.size(), 3u);
    EXPECT_EQ(profile->BossList()->Count(), 3);
    EXPECT_EQ(profile->DailyCombatNum(), 2);
    // What was stored again reads back without a complaint.
    log_.Clear();
    // A second opening must return the same three bosses silently, which shows that the repaired
    // list was stored and passes the strict read.
    const auto made = Texts(daily->BossInfos);
    daily = Open();
    EXPECT_EQ(Texts(daily->BossInfos), made);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
  }
}

TEST_F(DailyCombatTest, BadConfigurationIsRefusedWithOneLine) {
  Boot();
  const char* colours = R"({"Purple": %s, "Red": %s, "Green": %s})";
  const std::string good = R"({"ShootRate": 1, "SettlementIds": [1], "DropIds": [2], "UsingWeapons": [1001], "RateVal": 1,
    "Rewards": [{"ItemId": 3001, "Amount": 1}, {"ItemId": 3002, "Amount": 1}, {"ItemId": 3003, "Amount": 1}]})";
  const std::string twoRewards = R"({"ShootRate": 1, "SettlementIds": [1], "DropIds": [2], "UsingWeapons": [1001],
    "RateVal": 1, "Rewards": [{"ItemId": 3001, "Amount": 1}, {"ItemId": 3002, "Amount": 1}]})";
  // Only the Red entry varies; Purple and Green stay valid, so an error can only come from Red.
  // Text beyond 2047 characters would be cut and fail to parse, so longer entries need a larger
  // buffer.
  auto infos = [&](const std::string& red) {
    char text[2048];
    std::snprintf(text, sizeof text, colours, good.c_str(), red.c_str(), good.c_str());
    return JObject::Parse(text);
  };
  const auto bank = JArray::Parse(R"([{"Name": "BossName1", "BossId": 1}])");
  // The valid configuration goes first and must log nothing; otherwise the refusals below could
  // have a cause other than their own fault.
  EXPECT_TRUE(DailyCombat::CheckConfig(*bank, *infos(good)));
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
  // The third case has several faults, an empty Purple and Green and no Red, yet expects one line
  // about Purple: the check stops at the first fault, and Purple comes first.
  struct Case {
    std::string bank, infos, line;
  } cases[] = {
      {"[]", infos(good)->ToString(), "\"BossBank\" is empty"},
      {R"([{"Name": "BossName1"}])", infos(good)->ToString(), "no whole \"BossId\""},
      {bank->ToString(), R"({"Purple": {}, "Green": {}})", "the colour Purple"},
      {bank->ToString(), JObject::Parse(std::string(R"({"Purple": )") + good + R"(, "Green": )" + good + "}")->ToString(),
       "the colour Red of \"BossInfos\" has no entry"},
      {bank->ToString(), infos(twoRewards)->ToString(), "the colour Red of \"BossInfos\" has fewer than 3 rewards"},
      {bank->ToString(), "[]", "\"BossInfos\" is missing"},
  };
  for (const Case& c : cases) {
    log_.Clear();
    // Both texts are parsed as plain tokens because the last case passes an array where an object
    // is expected, which is reported as missing.
    EXPECT_FALSE(DailyCombat::CheckConfig(*VelPlugin::Data::Json::JToken::Parse(c.bank),
                                          *VelPlugin::Data::Json::JToken::Parse(c.infos)));
    // The total count and the count of the expected line must both be 1, so neither a second
    // complaint nor a different one gets through.
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 1u) << c.line;
    EXPECT_EQ(Errors(c.line), 1u) << c.line;
  }
}

TEST_F(DailyCombatTest, ShippedConfigurationAndTablesServeTheModes) {
  Boot();
  EXPECT_TRUE(DailyCombat::CheckConfig(*GameData::GetConfig("BossBank"), *GameData::GetConfig("BossInfos")));
  // Twelve bosses come from the three rows of the table times four resource types.
  AbyssTrailMod::CheckGenerateAbyssBoss();
  EXPECT_EQ(AbyssTrailMod::BossInfos.size(), 12u);
  EndlessModeMod::InitEndlessMode();
  EXPECT_EQ(EndlessModeMod::_endlessModeBuffDatas.size(), 12u);
  EXPECT_TRUE(EndlessModeMod::Available());
  EXPECT_TRUE(EndlessModeMod::CheckFloors(UI::Services::GameConfigLoader()->EndlessModeDatas));
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
  // Every buff has its name and description in both languages' tables (no missing key line).
  for (const auto& row : EndlessModeMod::_endlessModeBuffDatas) {
    const auto info = EndlessModeMod::GenerateEndlessBuffInfo(row, true);
    EXPECT_FALSE(info.BuffName.empty());
    // A brace left in the description would mean a placeholder that was never filled with the
    // buff's value.
    EXPECT_EQ(info.BuffDes.find('{'), std::string::npos) << info.BuffDes;
  }
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
}

class AbyssTest : public ModesTest {};

TEST_F(AbyssTest, FirstOpeningMakesTwelveBossesThatARestartReadsBack) {
  Boot();
  // Zero means that no bosses were ever generated, which makes the next check generate them.
  EXPECT_EQ(AbyssTrailMod::GetAbyssBossGenerateTime(), 0);
  AbyssTrailMod::CheckGenerateAbyssBoss();
  ASSERT_EQ(AbyssTrailMod::BossInfos.size(), 12u);
  EXPECT_EQ(AbyssTrailMod::GetAbyssBossGenerateTime(), kMonday10);
  EXPECT_EQ(AbyssTrailMod::GetTimesDesStr(), "<color=yellow>5</color>/5");

  // Each resource type owns three neighbouring entries of BossInfos, and the wingman's are 6 to 8.
  // The shared pointers are compared, so the lookup must hand out the same objects, not copies.
  const auto wingman = AbyssTrailMod::GetTrailTypeBossInfo(TrailType::WingManRes);
  ASSERT_EQ(wingman.size(), 3u);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(wingman[k], AbyssTrailMod::BossInfos[6 + k]);
  // Row 1's lists of the wingman type ("SettlementId_WingMan" 3131,3132; "DropIds_WingMan"
  // 3004,3007,3010).
  EXPECT_EQ(wingman[0]->DropIds->ToString(), "[3131,3132]");
  // The table's columns change roles in the record: its settlement ids are held in DropIds, its
  // drop ids become the Rewards, and SettlementIds stays empty.
  EXPECT_EQ(wingman[0]->SettlementIds->Count(), 0);
  EXPECT_EQ(wingman[0]->_usingWeaponArr->ToString(), "[1004,1006,1008]");
  const int expectedIds[] = {3004, 3007, 3010};
  for (int k = 0; k < 3; ++k) {
    // The rewards keep the order of the table's list, and their amount of 0 is a valid value that
    // must also survive storing.
    EXPECT_EQ(wingman[0]->Rewards[k].ItemId, expectedIds[k]);
    EXPECT_EQ(wingman[0]->Rewards[k].Amount, 0);
  }
  EXPECT_EQ(wingman[0]->Type, BossType::None);
  EXPECT_TRUE(wingman[0]->IsFromAbyss);

  // Opening again the same day makes nothing new; a restart reads the same twelve back.
  const auto made = Texts(AbyssTrailMod::BossInfos);
  AbyssTrailMod::CheckGenerateAbyssBoss();
  EXPECT_EQ(Texts(AbyssTrailMod::BossInfos), made);
  // Reset clears the bosses in memory but not the stored ones, so the next check has to read them
  // back. The clock then stands at 22:00 of the same day.
  AbyssTrailMod::Reset();
  SetNow(kMonday10 + 12 * 3600);
  AbyssTrailMod::CheckGenerateAbyssBoss();
  EXPECT_EQ(Texts(AbyssTrailMod::BossInfos), made);
  // The read-back accepts an amount of 0 and the type None, so abyss records are not mistaken for
  // damaged ones.
  EXPECT_EQ(AbyssTrailMod::GetTrailTypeBossInfo(TrailType::WingManRes)[0]->Rewards[0].Amount, 0);
  EXPECT_EQ(AbyssTrailMod::GetTrailTypeBossInfo(TrailType::WingManRes)[0]->Type, BossType::None);
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);

  // The next day after a restart: new bosses.
  AbyssTrailMod::Reset();
  SetNow(kMonday10 + kDay);
  AbyssTrailMod::CheckGenerateAbyssBoss();
  EXPECT_NE(Texts(AbyssTrailMod::BossInfos), made);

  // A value that is none of the four resource types throws in both lookups instead of giving an
  // empty list.
  for (int type : {100, 105, 0}) {
    EXPECT_THROW(AbyssTrailMod::GetTrailTypeBossInfo(static_cast<TrailType>(type)), std::out_of_range);
    // The row is complete, with one id in each list, so the unknown type is the only thing left to
    // object to.
    EXPECT_THROW(AbyssTrailMod::GetDropID(static_cast<TrailType>(type), AbyssBossData(*JObject::Parse(
                     R"({"SettlementId_Main": "1", "SettlementId_Second": "1", "SettlementId_WingMan": "1",
                         "SettlementId_Armor": "1", "DropIds_Main": "1", "DropIds_Second": "1", "DropIds_WingMan": "1",
                         "DropIds_Armor": "1", "UsingWeapons": "1"})"))),
                 std::out_of_range);
  }
  // The loop above already proves that 105 throws; this block only looks at the message, which
  // must name the argument.
  try {
    AbyssTrailMod::GetTrailTypeBossInfo(static_cast<TrailType>(105));
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("type"), std::string::npos);
  }
}

TEST_F(AbyssTest, FiveAttemptsADayAndOneMoreForAVideo) {
  Boot();
  EXPECT_EQ(AbyssTrailMod::remainTimes, 0);
  // Using an attempt does not run the day check; asking for the text does. Until the text has been
  // asked for, the count is 0 and the use is refused.
  EXPECT_FALSE(AbyssTrailMod::UseRemainTimes());  // before the day check
  EXPECT_EQ(AbyssTrailMod::GetTimesDesStr(), "<color=yellow>5</color>/5");
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(AbyssTrailMod::UseRemainTimes());
  EXPECT_FALSE(AbyssTrailMod::UseRemainTimes());
  EXPECT_EQ(AbyssTrailMod::GetTimesDesStr(), "<color=yellow>0</color>/5");
  AbyssTrailMod::AddRemainTimes(1);
  // An added attempt is stored at once, so it is not lost if the game closes before it is used.
  EXPECT_EQ(PlayerPrefsAES::GetInt(AbyssTrailMod::RemainTimesKey), 1);
  EXPECT_TRUE(AbyssTrailMod::UseRemainTimes());
  EXPECT_FALSE(AbyssTrailMod::UseRemainTimes());
  // Attempts may exceed five.
  AbyssTrailMod::AddRemainTimes(7);
  // Clearing the value in memory shows that the text is built from the stored count, which is
  // still 7.
  AbyssTrailMod::remainTimes = 0;
  EXPECT_EQ(AbyssTrailMod::GetTimesDesStr(), "<color=yellow>7</color>/5");
  // A new local day refills.
  SetNow(kMonday10 + 14 * 3600);
  // The refill sets the count to 5 and does not add to it: the 7 left from the day before are
  // gone.
  EXPECT_EQ(AbyssTrailMod::GetTimesDesStr(), "<color=yellow>5</color>/5");
  EXPECT_EQ(PlayerPrefsAES::GetLong(AbyssTrailMod::DataTimeKey), UI::TimeUtil::TodayTicks());
}

TEST_F(AbyssTest, DamagedStoredBossesAreMadeAgainKeepingTheAttempts) {
  Boot();
  AbyssTrailMod::CheckGenerateAbyssBoss();
  // Asking for the text runs the day check that grants the five attempts; without it the use on
  // the next line would fail.
  EXPECT_EQ(AbyssTrailMod::GetTimesDesStr(), "<color=yellow>5</color>/5");
  EXPECT_TRUE(AbyssTrailMod::UseRemainTimes());
  const std::string good = *PlayerPrefsAES::GetString(AbyssTrailMod::AbyssBossJsonKey);
  // Each damaged list is parsed afresh from the good text, so the two damages do not mix.
  auto eleven = JArray::Parse(good);
  eleven->RemoveAt(11);
  auto noHarm = JArray::Parse(good);
  (*noHarm)[4]->AsObject()->Remove("BossHarm");
  // The four damages are text that does not parse, an object in place of the array, one boss too
  // few, and one record without a required member.
  for (const std::string& text : {std::string("[{"), std::string("{}"), eleven->ToString(), noHarm->ToString()}) {
    log_.Clear();
    PlayerPrefsAES::SetString(AbyssTrailMod::AbyssBossJsonKey, text);
    // Without the Reset the bosses still in memory could serve the check, and the damaged text
    // might never be read.
    AbyssTrailMod::Reset();
    AbyssTrailMod::CheckGenerateAbyssBoss();
    EXPECT_EQ(Errors("AbyssTrailMod: the stored \"AbyssBoss_Json\" cannot be read"), 1u) << text;
    ASSERT_EQ(AbyssTrailMod::BossInfos.size(), 12u);
    EXPECT_EQ(AbyssTrailMod::GetTrailTypeBossInfo(TrailType::ArmorRes).size(), 3u);
    // The attempts are stored apart from the bosses, so making new bosses neither refills the
    // count nor uses any of it: it stays at 4.
    EXPECT_EQ(AbyssTrailMod::GetTimesDesStr(), "<color=yellow>4</color>/5");
    // Stored again in full.
    EXPECT_EQ(JArray::Parse(*PlayerPrefsAES::GetString(AbyssTrailMod::AbyssBossJsonKey))->Count(), 12);
  }
}

TEST_F(AbyssTest, BadTablesOfferNoBoss) {
  Boot();
  const std::string row = R"({"ID": 1, "ShootRate": 1.2, "RateVal": 1.0, "SettlementId_Main": "1,2",
    "SettlementId_Second": "3", "SettlementId_WingMan": "4", "SettlementId_Armor": "5", "DropIds_Main": "3005,3008,3011",
    "DropIds_Second": "3003,3006,3009", "DropIds_WingMan": "3004,3007,3010", "DropIds_Armor": "3004,3007,3010",
    "UsingWeapons": "1004,1006"})";
  // Changes the first match only. The searched text must occur in the row, since replacing at npos
  // throws.
  auto replace = [&](std::string from, std::string to) {
    std::string text = row;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  // The faults sit in the second or third row, so checking the first row alone is not enough. The
  // wingman case includes the next key in its search text because the armour list has the same
  // ids.
  struct Case {
    std::string table, line;
  } cases[] = {
      {"[" + row + "," + row + "]", "exactly 3 rows, it holds 2"},
      {"[" + row + "," + row + "," + row + "," + row + "]", "exactly 3 rows, it holds 4"},
      {"[" + row + "," + row + "," + replace("\"UsingWeapons\": \"1004,1006\"", "\"X\": 1") + "]",
       "\"UsingWeapons\" is not a list of whole numbers"},
      {"[" + row + "," + replace("\"3\"", "\"3,x\"") + "," + row + "]",
       "\"SettlementId_Second\" is not a list of whole numbers"},
      {"[" + row + "," + row + "," + replace("3004,3007,3010\", \"DropIds_Armor", "3004,3007\", \"DropIds_Armor") + "]",
       "fewer than 3 ids"},
      {"{}", "exactly 3 rows, it holds 0"},
  };
  for (const Case& c : cases) {
    log_.Clear();
    // Only the boss table is swapped; other paths still get their real text, so an error can only
    // come from this table.
    _Scripts::Utils::SetLocalTextSource([&c](std::string_view path) -> std::optional<std::string> {
      if (path == "AbyssBossData") return c.table;
      return game::tables::ResourceText()(path);
    });
    AbyssTrailMod::Reset();
    // A generation time of 0 makes the check generate from the table instead of reading stored
    // bosses.
    PlayerPrefsAES::SetLong(AbyssTrailMod::GenerateBossTimeKey, 0);
    AbyssTrailMod::CheckGenerateAbyssBoss();
    EXPECT_TRUE(AbyssTrailMod::BossInfos.empty()) << c.line;
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 1u) << c.line;
    EXPECT_EQ(Errors(c.line), 1u) << c.line;
    // A valid type without bosses gives an empty list; only an unknown type throws.
    EXPECT_TRUE(AbyssTrailMod::GetTrailTypeBossInfo(TrailType::MainPlaneRes).empty());
    // Nothing was stored as generated, so a mended table is used at the next opening.
    EXPECT_EQ(AbyssTrailMod::GetAbyssBossGenerateTime(), 0);
  }
}

}  // namespace
}  // namespace modestest
