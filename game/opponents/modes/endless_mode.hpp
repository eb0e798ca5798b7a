#pragma once
// The endless mode's rules: the buff rows and the buffs offered or taken, three attempts a day
// with one video refill a day, the weighted offer of three buffs with their names and
// descriptions (EndlessModeMod), and the controller that applies a taken buff to the plane and
// keeps the buffs taken in the run (EndlessModeController).
//
// Store entries: "EndlessMode_Data_Time_Key" (the tick count of the local date of the last
// refill), "EndlessMode_Remain_Times_Key" (attempts left), "EndlessMode_isReset_Key" (the
// day's video refill was used).
//
// The buff table "EndlessModeBuffData" is read strictly: a missing or malformed table, or a row
// without one of its members or with a piece of "Args" or "ArgsDouble" that is no decimal
// number, refuses the whole table (one log line). A row with an empty "Args" or "ArgsDouble"
// list or a negative weight is refused by itself (one log line each); a table whose rows weigh
// 0 in all is refused. A refused table offers no buff.

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/json/json_token.hpp"
#include "framework/util/singleton.hpp"
#include "game/data/ordered_map.hpp"
#include "game/data/random_item.hpp"

class EndlessModeData;

// The buff ids.
enum class EndlessModeBuffType : int {
  UpPower = 1001,
  UpLife = 1003,
  PlaneShootUp = 1005,
  ArmorPropUp = 1006,
  WingManPropUp = 1007,
  DefenseShield = 1008,
  ReduceHpUpPower = 1009,
  RecoverHp = 1010,
  ContinueRecoverHp = 1011,
  ReduceDamage = 1012,
  UpSkillCount = 1013,
  SecondWeaponPropUp = 1014,
};

// The member's name ("UpPower"), or the id in decimal for an id that names no member.
std::string EndlessModeBuffTypeName(int buffId);

// A row of "EndlessModeBuffData", read strictly (the JSON model's errors, std::invalid_argument
// for a piece that is no decimal number).
class EndlessModeBuffData : public UI::IRandomItem {
 public:
  explicit EndlessModeBuffData(const VelPlugin::Data::Json::JToken& row);

  int ID = 0;
  std::vector<float> Args;        // "Args": decimals separated by ","
  std::vector<float> ArgsDouble;  // "ArgsDouble": the values of a doubled buff
  float UpCombat = 0.0f;          // the share by which the buff raises the shown combat power
  int Weigth = 0;                 // "Weigth" (so spelled): the weight of the offer

  int Weight() const override { return Weigth; }

  // "" gives no value; otherwise each ","-separated piece as a decimal number.
  static std::vector<float> ParseArgs(const std::string& text, std::string_view member);
};

// An offered or taken buff.
struct EndlessBuffInfo {
  std::shared_ptr<const EndlessModeBuffData> BuffData;
  std::string BuffName;
  std::string BuffDes;
  float UpCombat = 0.0f;
};

class EndlessModeMod {
 public:
  static constexpr int MaxTimes = 3;
  static constexpr const char* DataTimeKey = "EndlessMode_Data_Time_Key";
  static constexpr const char* RemainTimesKey = "EndlessMode_Remain_Times_Key";
  static constexpr const char* IsReset = "EndlessMode_isReset_Key";

  // The buff rows, loaded once.
  static inline std::vector<std::shared_ptr<EndlessModeBuffData>> _endlessModeBuffDatas;
  // Attempts left today; 0 until InitEndlessMode runs.
  static inline int remainTimes = 0;

  // Loads the buff table while none is loaded and checks the floor table (CheckFloors), then
  // the day check: on a new local day 3 attempts (stored) and the refill flag false; otherwise
  // the stored attempts (0 if absent).
  static void InitEndlessMode();
  // The mode can be played: buffs to offer and floors keyed 1 to the last (as found by the
  // last InitEndlessMode). The entry screen starts no run otherwise.
  static bool Available() { return !_endlessModeBuffDatas.empty() && floorsOk_; }
  static int RemainTimes() { return remainTimes; }
  // The day's video refill was used (false if absent).
  static bool isReset();
  // False when no attempt is left; otherwise one is taken and stored.
  static bool UseRemainTimes();
  static void RecordRemainTimes();
  // The day's video refill: the flag set, 3 attempts stored.
  static void ResetChallengeTimeByAd();
  // The screen offers the refill: no attempt left and the day's refill unused.
  static bool CanResetByAd() { return remainTimes < 1 && !isReset(); }

  // Three independent weighted picks (the same row may come twice), none without a table.
  static std::vector<EndlessBuffInfo> GetRandom3BuffInfo();
  static EndlessBuffInfo GenerateEndlessBuffInfo(const std::shared_ptr<const EndlessModeBuffData>& data, bool isDouble);
  static const std::vector<float>& GetEndlessBuffArgs(const EndlessModeBuffData& data, bool isDouble);
  // The text of "EndlessModeBuffName_<id>".
  static std::string GetEndlessBuffName(int buffId);
  // The text of "EndlessModeBuff_<id>" with {0} = FloatToPrecent(args[0]) and, given two
  // values, {1} = FloatToPrecent(args[1]).
  static std::string GetEndlessBuffDes(int buffId, std::span<const float> args);
  // Below 1 the largest whole number not above val × 100 (a share as a percentage); otherwise
  // val truncated toward zero. Saturated to the int range.
  static int FloatToPrecent(float val);

  // Replaces the buff rows by those of `table` (see the top of this file); false when the
  // table is refused and no buff can be offered.
  static bool LoadBuffTable(const VelPlugin::Data::Json::JToken& table);
  // The floors are keyed 1 to the last without a gap; otherwise false with one log line.
  static bool CheckFloors(const OrderedMap<int, std::shared_ptr<EndlessModeData>>& floors);
  // Forgets what is in memory (the buff rows and the attempts), as a new start of the game does.
  static void Reset();

 private:
  static inline bool floorsOk_ = false;
};

// Applies taken buffs to the plane and keeps them for the run. Made on first use as a plain
// object "EndlessModeController" of the current scene, so it ends with the battle.
class EndlessModeController : public Singleton<EndlessModeController> {
 public:
  // The live controller, or a new one.
  static EndlessModeController* Ins();

  // Calls the plane operation of the buff (Player) with the first and second value of its
  // arguments (doubled ones when `isDouble`), records the buff and reports "无尽模式" with
  // {"使用Buff": the type's name}. A buff without arguments is refused (logged).
  void EnableBuffByType(const EndlessBuffInfo& info, bool isDouble);
  const std::vector<EndlessBuffInfo>& AllEndlessModeBuffGet() const { return _allEndlessModeBuffGet; }

 private:
  std::vector<EndlessBuffInfo> _allEndlessModeBuffGet;
};
