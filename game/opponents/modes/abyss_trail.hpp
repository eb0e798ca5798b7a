#pragma once
// The abyss trial: per resource type three generated bosses (BossInfo) whose rewards are
// materials of that type, generated once a day and kept in the encrypted store, and five
// attempts a day (more after video adverts).
//
// Store entries: "Data_Time_Key" (the tick count of the local date of the last refill),
// "Remain_Times_Key" (attempts left that day), "Generate_Boss_Time" (Unix seconds of the last
// generation), "AbyssBoss_Json" (the JSON array of the stored bosses in BossInfos order).
//
// Reading back is all or nothing: a stored list that does not parse, holds a record that fails
// its strict read, or does not hold one boss per type and row is logged under its key and the
// bosses are generated and stored again (the day's attempts are kept). A table or configuration
// that cannot give the bosses (see CheckGenerateAbyssBoss) is logged once and the trial offers
// no boss.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/json/json_token.hpp"
#include "game/opponents/boss_info.hpp"

// The resource types of the trial.
enum class TrailType : int { SecondWeaponRes = 101, MainPlaneRes = 102, WingManRes = 103, ArmorRes = 104 };

// One row of the local JSON table "AbyssBossData". Numbers read leniently (0 by default); the
// list members are texts of whole numbers separated by ",", each turned into a JSON array of
// numbers: a missing member or a piece that is no whole number raises std::invalid_argument
// naming the member.
class AbyssBossData {
 public:
  explicit AbyssBossData(const VelPlugin::Data::Json::JToken& row);

  int ID = 0;
  float ShootRate = 0.0f;
  float RateVal = 0.0f;
  VelPlugin::Data::Json::JArrayPtr SettlementIdMain, SettlementIdSecond, SettlementIdWingMan, SettlementIdArmor;
  VelPlugin::Data::Json::JArrayPtr DropIdsMain, DropIdsSecond, DropIdsWingMan, DropIdsArmor;
  VelPlugin::Data::Json::JArrayPtr UsingWeapons;

  // "1,2,3" -> [1, 2, 3]; std::invalid_argument for a piece that is no whole number.
  static VelPlugin::Data::Json::JArrayPtr AnalysisStrToArr(const std::string& text);
};

class AbyssTrailMod {
 public:
  static constexpr int MaxTimes = 5;
  static constexpr const char* DataTimeKey = "Data_Time_Key";
  static constexpr const char* RemainTimesKey = "Remain_Times_Key";
  static constexpr const char* GenerateBossTimeKey = "Generate_Boss_Time";
  static constexpr const char* AbyssBossJsonKey = "AbyssBoss_Json";
  // The table holds this many rows: one boss per row and type.
  static constexpr int kRows = 3;

  // Attempts left today; 0 until GetTimesDesStr runs the day check.
  static inline int remainTimes = 0;
  // Every abyss boss, grouped by type in ascending type order, rows in table order.
  static inline std::vector<std::shared_ptr<BossInfo>> BossInfos;

  // Nothing when BossInfos is filled. Otherwise generated (and stored, with
  // "Generate_Boss_Time" = now) when the last generation is before today's local midnight, or
  // else read back from "AbyssBoss_Json" (regenerated when that fails). A table that is not
  // exactly three rows with every member, a list of "DropIds_" with fewer than three ids, or a
  // "BossBank" that is empty or has an entry without a whole "BossId" leaves BossInfos empty.
  static void CheckGenerateAbyssBoss();
  // The three bosses of a type (fewer only when the trial has none). A type outside 101..104
  // raises std::out_of_range naming "type".
  static std::vector<std::shared_ptr<BossInfo>> GetTrailTypeBossInfo(TrailType type);
  // The day check of the attempts, then "<color=yellow>{remainTimes}</color>/5".
  static std::string GetTimesDesStr();
  // False when no attempt is left; otherwise one is taken and stored.
  static bool UseRemainTimes();
  // Adds attempts (beyond 5 too) and stores the count.
  static void AddRemainTimes(int val);
  static void RecordRemainTimes();
  // "Generate_Boss_Time", 0 when absent.
  static std::int64_t GetAbyssBossGenerateTime();
  // (settlement list, drop list) of the type; std::out_of_range for another type.
  static std::array<VelPlugin::Data::Json::JArrayPtr, 2> GetDropID(TrailType type, const AbyssBossData& data);
  static void SaveBossInfo();

  // Forgets what is in memory (the bosses and the attempts), as a new start of the game does.
  static void Reset();

 private:
  static bool Generate();
  static bool ReadBack();
};
