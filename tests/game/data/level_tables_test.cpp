/*
 * Checks the rows that hold their data as text: level rows with JSON arrays for tasks, rewards,
 * amounts and stages, and boss rows with a weapon string. Each test fills the text fields first
 * and then calls an accessor, because parsing happens in the accessor and malformed text shows up
 * there. The accessors differ in what they keep: tasks and boss weapons are parsed once and handed
 * out by reference, while stages are rebuilt at each call. The tests also fix which bad input
 * raises, which falls back to a default and which is logged.
 */
#include "game/data/level_tables.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <variant>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "framework/localization/localization.hpp"
#include "framework/localization/localized_dict.hpp"
#include "framework/localization/lstring.hpp"
#include "framework/json/json_base.hpp"

namespace {

// The level is fixed at 12 so that the logged errors can be matched against "level 12, task N".
LevelEnemyData Level(const char* tasks, const char* rewards, const char* amounts) {
  LevelEnemyData row;
  row.Level = 12;
  row.TasksStr = tasks;
  row.RewardsStr = rewards;
  row.AmountsStr = amounts;
  return row;
}

// Formats with the invariant culture and no format string, so the expected texts don't depend on
// the machine's regional settings.
std::string Text(const engine::text::FormatArg& arg) { return arg.ToString(engine::text::Culture::Invariant(), ""); }

TEST(LevelTask, TasksPairWithTheirRewardsByPosition) {
  LevelEnemyData row = Level("[[1,90],[2,0.8]]", "[3001,3002]", "[100,5]");
  const auto& tasks = row.LevelTask();
  ASSERT_EQ(tasks.size(), 2u);
  EXPECT_EQ(tasks[0].Type, LevelTaskType::TimeLimit);
  EXPECT_FLOAT_EQ(tasks[0].Value, 90.0f);
  // Id 3001 stands for coins, so the first task pays 100 coins; the second takes id 3002 and
  // amount 5 from the same position in both arrays.
  EXPECT_EQ(tasks[0].Reward.Type, ItemType::Coin);
  EXPECT_EQ(tasks[0].Reward.Amount, 100);
  EXPECT_EQ(tasks[1].Type, LevelTaskType::KillEnemy);
  EXPECT_EQ(tasks[1].Reward.ItemId, 3002);
  EXPECT_EQ(tasks[1].Reward.Amount, 5);

  const LevelTaskText time = tasks[0].DescriptionText();
  EXPECT_EQ(time.key, "LevelTask_TimeLimit");
  ASSERT_EQ(time.args.size(), 1u);
  EXPECT_EQ(Text(time.args[0]), "90");
  // A kill task stores a fraction but shows a percentage: 0.8 becomes "80". A time limit goes out
  // as it is, 90 as "90".
  const LevelTaskText kill = tasks[1].DescriptionText();
  EXPECT_EQ(kill.key, "LevelTask_KillEnemy");
  ASSERT_EQ(kill.args.size(), 1u);
  EXPECT_EQ(Text(kill.args[0]), "80");

  // The same address on a second call shows that the list is kept in the row, so references to it
  // stay usable between calls.
  EXPECT_EQ(&row.LevelTask(), &tasks);  // built once
}

TEST(LevelTask, TextsOfEveryKind) {
  EXPECT_EQ(Text(LevelTaskData::GetDesText(LevelTaskType::KeepBlood, 0.125f).args.at(0)), "12");  // halves to even
  // 0.135 is about 13.5 percent and gives 14, the even neighbour, just as 12.5 gives 12 above.
  EXPECT_EQ(Text(LevelTaskData::GetDesText(LevelTaskType::KeepBlood, 0.135f).args.at(0)), "14");
  // Seconds are cut, not rounded: 59.9 shows as 59.
  EXPECT_EQ(Text(LevelTaskData::GetDesText(LevelTaskType::TimeLimit, 59.9f).args.at(0)), "59");
  EXPECT_EQ(LevelTaskData::GetDesText(LevelTaskType::KillBoss, 1).key, "LevelTask_KillBoss");
  EXPECT_TRUE(LevelTaskData::GetDesText(LevelTaskType::KillBoss, 1).args.empty());
  EXPECT_EQ(LevelTaskData::GetDesText(LevelTaskType::None, 1).key, "STAGEDATA_GETDES");
  // A number outside the enum takes the same fallback key as None instead of raising.
  EXPECT_EQ(LevelTaskData::GetDesText(static_cast<LevelTaskType>(9), 1).key, "STAGEDATA_GETDES");
}

TEST(LevelTask, DescriptionsAreTheTranslatedTexts) {
  engine::Engine engine;
  // The sink exists before the texts are loaded, so an error during loading counts in the check at
  // the end as well.
  engine::RecordingLogSink log;
  using namespace VelPlugin::Localization;
  Localization::Init(LanguageEnum::en);
  LString::Load_ClientScriptText();
  // One task of each type, 0 to 4, in shuffled order; the rewards only have to be valid ids here,
  // because a bad one would log an error.
  LevelEnemyData row = Level("[[1,90],[2,0.8],[3,0.125],[4,1],[0,0]]", "[3001,3002,3001,3001,3001]", "[1,1,1,1,1]");
  const auto& tasks = row.LevelTask();
  ASSERT_EQ(tasks.size(), 5u);
  EXPECT_EQ(tasks[0].Description(), "Clear within 90 s");
  EXPECT_EQ(tasks[1].Description(), "Shoot down 80% of enemies");
  EXPECT_EQ(tasks[2].Description(), "Finish with at least 12% HP");
  EXPECT_EQ(tasks[3].Description(), "Defeat the boss");
  EXPECT_EQ(tasks[4].Description(), "Clear the level");
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
  // The dictionary and the language are global, so they are put back for the tests that run after
  // this one.
  LocalizedDict::UnLoad();
  Localization::Init(LanguageEnum::unkonwn);
}

TEST(LevelTask, ARewardThatIsNoItemIdPaysCoinsAndIsLogged) {
  engine::RecordingLogSink log;
  // Covers three kinds of reward: text that is no number, numeric text, and null. The unreadable
  // amount "?" counts as 0 and adds no error of its own, which is why two errors are expected and
  // not three.
  LevelEnemyData row = Level("[[1,60],[3,0.5],[4,1]]", "[\"x\",\"3005\",null]", "[10,\"2\",\"?\"]");
  const auto& tasks = row.LevelTask();
  ASSERT_EQ(tasks.size(), 3u);
  EXPECT_EQ(tasks[0].Reward.Type, ItemType::Coin);
  EXPECT_EQ(tasks[0].Reward.Amount, 10);
  EXPECT_EQ(tasks[1].Reward.Type, ItemType::PlaneDebris1);  // numeric text is a number
  EXPECT_EQ(tasks[1].Reward.Amount, 2);
  EXPECT_EQ(tasks[2].Reward.Type, ItemType::Coin);
  EXPECT_EQ(tasks[2].Reward.Amount, 0);
  const auto errors = log.Messages(engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("level 12, task 0"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("level 12, task 2"), std::string::npos) << errors[1];
}

TEST(LevelTask, ShortArraysAndMalformedTasksRaise) {
  using VelPlugin::Data::Json::JsonException;
  // The task list sets the length: fewer rewards or fewer amounts than tasks raise, and so does a
  // task without its second element or one that is no array.
  EXPECT_THROW(Level("[[1,60],[2,0.5]]", "[3001]", "[1,2]").LevelTask(), JsonException);
  EXPECT_THROW(Level("[[1,60]]", "[3001]", "[]").LevelTask(), JsonException);
  EXPECT_THROW(Level("[[1]]", "[3001]", "[1]").LevelTask(), JsonException);
  EXPECT_THROW(Level("[5]", "[3001]", "[1]").LevelTask(), JsonException);
  // Unlike a short array, a task text that can't be parsed at all gives an empty list without
  // raising.
  EXPECT_TRUE(Level("not json", "", "").LevelTask().empty());
  // Lenient elements: a type or value that is not a number gives None or 0.
  const auto tasks = Level("[[\"x\",{}]]", "[3001]", "[1]").LevelTask();
  EXPECT_EQ(tasks.at(0).Type, LevelTaskType::None);
  EXPECT_EQ(tasks.at(0).Value, 0.0f);
}

TEST(StageData, EveryReadBuildsNewStagesFromTheParallelArrays) {
  LevelEnemyData row;
  // The enemy lists decide the number of stages, three here; the other two arrays are shorter on
  // purpose, so the last stage gets no extra enemies and 0 waves. Inside a list, "3" reads as 3
  // and "x" as 0.
  row.EnemiesStr = "[[1,2,\"3\"],[4,\"x\"],[5]]";
  row.ETEnemiesStr = "[[61],7]";
  row.WavesStr = "[3,\"4\"]";
  const auto stages = row.StageData();
  ASSERT_EQ(stages.size(), 3u);
  EXPECT_EQ(stages[0].EnemyIds, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(stages[0].ETEnemyIds, (std::vector<int>{61}));
  EXPECT_EQ(stages[0].Waves, 3);
  EXPECT_EQ(stages[1].EnemyIds, (std::vector<int>{4, 0}));
  EXPECT_TRUE(stages[1].ETEnemyIds.empty());  // not an array
  EXPECT_EQ(stages[1].Waves, 4);
  EXPECT_TRUE(stages[2].ETEnemyIds.empty());  // missing
  EXPECT_EQ(stages[2].Waves, 0);
  const auto again = row.StageData();
  EXPECT_EQ(again.size(), 3u);
  EXPECT_EQ(again[0].EnemyIds, stages[0].EnemyIds);

  // The changed text takes effect at the next call because nothing is cached; an object in place
  // of the array gives no stages.
  row.EnemiesStr = "{\"a\":1}";
  EXPECT_TRUE(row.StageData().empty());
}

TEST(BossData, WeaponsAreKindAndDamagePairs) {
  GameClient::BossData boss;
  boss.usingWeapons = "3,120;5,80";
  const auto& weapons = boss.BossUseWeapons();
  ASSERT_EQ(weapons.size(), 2u);
  EXPECT_EQ(static_cast<int>(weapons[0].weaponType), 3);
  EXPECT_EQ(weapons[0].damage, 120);
  EXPECT_EQ(static_cast<int>(weapons[1].weaponType), 5);
  EXPECT_EQ(weapons[1].damage, 80);
  // Changing the text after the first read has no effect, since the parsed list is already kept.
  // Only the setter below replaces it.
  boss.usingWeapons = "1,50";
  EXPECT_EQ(&boss.BossUseWeapons(), &weapons);  // parsed once
  EXPECT_EQ(boss.BossUseWeapons().size(), 2u);

  boss.SetBossUseWeapons({BossWeaponData(BossWeaponType::Laser, 9)});
  ASSERT_EQ(boss.BossUseWeapons().size(), 1u);
  EXPECT_EQ(boss.BossUseWeapons()[0].weaponType, BossWeaponType::Laser);
}

TEST(BossData, MalformedWeaponsRaise) {
  // Any defect rejects the whole string: a missing comma, an empty entry after or between
  // semicolons, a part that is no number, or a damage too large for an int.
  for (const char* text : {"", "1,50;", "1050", "1,x", "a,5", "1,50;;2,3", "1,99999999999"}) {
    GameClient::BossData boss;
    boss.usingWeapons = text;
    EXPECT_ANY_THROW(boss.BossUseWeapons()) << text;
  }
  GameClient::BossData boss;
  boss.usingWeapons = "1,50";
  EXPECT_EQ(boss.BossUseWeapons().size(), 1u);
}

}  // namespace
