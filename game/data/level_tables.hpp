#pragma once
// Row classes of the level, enemy and boss tables ("LevelEnemyData", "Enemies", "Boss").

#include <optional>
#include <string>
#include <vector>

#include "engine/text/format.hpp"
#include "framework/json/json_token.hpp"
#include "game/data/item.hpp"
#include "game/data/table_columns.hpp"
#include "game/opponents/boss_weapon_data.hpp"
#include "game/opponents/stage_data.hpp"

enum class LevelTaskType : int { None = 0, TimeLimit = 1, KillEnemy = 2, KeepBlood = 3, KillBoss = 4 };

// The text of a level task before localization: its text key and the arguments to format it
// with.
struct LevelTaskText {
  std::string key;
  std::vector<engine::text::FormatArg> args;
};

// One task of a level: what it asks, its number, and its reward.
class LevelTaskData {
 public:
  // `task` is the two-element array [type, value], each read leniently (a type that is not a
  // number gives None, a value that is not a number 0); a task that is not an array of two
  // elements raises the JSON model's error.
  LevelTaskData(const VelPlugin::Data::Json::JToken& task, ItemType itemType, int amount);

  LevelTaskType Type = LevelTaskType::None;
  float Value = 0;  // seconds for a time limit, a fraction 0..1 for a share of enemies or health
  Item Reward;

  // The task's text in the current language: GetDes(Type, Value).
  std::string Description() const { return GetDes(Type, Value); }
  LevelTaskText DescriptionText() const { return GetDesText(Type, Value); }
  // The task's text in the current language (LocalizedUtil::T of GetDesText).
  static std::string GetDes(LevelTaskType type, float value);
  // The key and argument of the task's text:
  //   TimeLimit "LevelTask_TimeLimit" with the seconds (value truncated);
  //   KillEnemy "LevelTask_KillEnemy" and KeepBlood "LevelTask_KeepBlood" with the percentage
  //   (value rounded to 2 decimals, halves to even, times 100);
  //   KillBoss "LevelTask_KillBoss" and any other "STAGEDATA_GETDES" without arguments.
  static LevelTaskText GetDesText(LevelTaskType type, float value);
};

// One level: how its stages are made up, how hard its enemies are, its tasks and rewards.
// The stage arrays (EnemiesStr, ETEnemiesStr, WavesStr) are parallel by stage and the task
// arrays (TasksStr, RewardsStr, AmountsStr) parallel by task; each is JSON text.
class LevelEnemyData {
 public:
  int Level = 0;
  float Stage3Args = 0;
  float BloodArgs = 0;
  float LevelArgs = 0;
  int RecCombat = 0;
  int WarehouseID = 0;
  int RareItem = 0;
  std::string EnemiesStr;
  std::string ETEnemiesStr;
  std::string WavesStr;
  std::string TasksStr;
  std::string RewardsStr;
  std::string AmountsStr;
  float BulletSpeedReduction = 0;

  // The player has unlocked the level: the live profile's UnlockLevel is at least Level. False
  // while no profile lives.
  bool IsUnlock() const;
  // The level's tasks, built on first read from the task arrays and returned as the same list
  // afterwards. A reward that is not an item id pays coins (3001) and is logged; a reward or
  // amount array shorter than TasksStr raises the JSON model's index error.
  const std::vector<LevelTaskData>& LevelTask();
  // The stages, built anew on every read: one per element of EnemiesStr (text that is not a JSON
  // array gives none). Stage i takes element i of ETEnemiesStr (an empty list when it is missing
  // or not an array) and of WavesStr (0 when missing or not a number).
  std::vector<::StageData> StageData() const;
  // RewardsStr parsed anew (an empty array when it is not a JSON array).
  VelPlugin::Data::Json::JArrayPtr RewardIdArr() const;

  static const game::tables::ColumnTable<LevelEnemyData>& Columns();

 private:
  std::optional<std::vector<LevelTaskData>> levelTasks_;
};

namespace GameClient {

class BaseEnemyData {
 public:
  int id = 0;
  std::string Prefab;  // the enemy's object template path
};

// One enemy row. Several rows may share an id; a stage that names the id uses all of them.
class EnemyData : public BaseEnemyData {
 public:
  float controlArgs = 0;  // the enemy's own life factor
  int morionTrail = 0;    // number of the formation template that carries the enemy
  int weaponType = 0;     // the enemy weapon pattern

  static const game::tables::ColumnTable<EnemyData>& Columns();
};

// The boss of a level (chapter levels: the level it ends).
class BossData {
 public:
  int id = 0;
  float life = 0;
  int level = 0;
  int score = 0;
  std::string Prefab;
  std::string usingWeapons;  // "kind,damage;kind,damage;..."
  float movespeed = 0;
  float shootrate = 0;
  bool isHard = false;

  // The weapons of `usingWeapons`, parsed on first read and kept; std::invalid_argument or
  // std::out_of_range when a piece is not two integers joined by ",". Setting replaces them.
  const std::vector<BossWeaponData>& BossUseWeapons();
  void SetBossUseWeapons(std::vector<BossWeaponData> weapons);

  static const game::tables::ColumnTable<BossData>& Columns();

 private:
  std::optional<std::vector<BossWeaponData>> bossUseWeapons_;
};

}  // namespace GameClient
