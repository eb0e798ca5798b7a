#pragma once
// The simulated leaderboards: four boards made up on the device, each regenerated once per local
// day from "LeaderBoardData" as a geometric ladder of values under random names, with the
// player's own values placed on or below the ladder, and a weekly settlement on Sunday that pays
// rank rewards from "LeaderBoardReward".
//
// The sum boards (EndlessScore, EndlessLevel) add the player's daily bests over the week, and
// their made-up values grow with the weekday (Tuesday x2 up to Saturday x6); Explore and Combat
// show a single value. A week runs Monday to Saturday; on Sunday the boards stay as they are and
// the week is settled once. A week runs Monday to Sunday on the local calendar and is named by
// its Monday; each week is settled exactly once, on its Sunday or at the first start after it
// (the weeks that ended while the game was not started are settled together, once).
//
// Stored record "LeaderBoardInfo", members in this order:
//   "SettlementReward": bool (the week of "RefreshBoardStamp" has been settled),
//   then for each board, in enum order: "<Board>": [{"Rank", "Name", "Value"}, ...],
//   "<Board>MyValue": int, "<Board>MySumValue": int.
// Stored value "RefreshBoardStamp" (long): Unix seconds of the last regeneration, or of the
// Sunday settlement after it. Every week before its week is settled. A stamp that is not a
// number or lies in the future reads as none (no boards' week known, nothing to settle) with an
// error in the log.
// Stored value "LeaderBoardPendingReward": the JSON array of the items ({"ItemId", "Amount"}) of
// settlements whose reward dialog has not opened yet; kept until the dialog opens with them.
// A stored board line that is malformed (a missing member, a wrong kind, a number out of range)
// or a player's value outside the int range resets the record with an error in the log; its
// text is kept under "LeaderBoardInfo.bad". Other odd values read as their defaults.
//
// The tables are read strictly (the JSON model's errors, std::invalid_argument for a non-number
// in the reward texts, std::runtime_error for a repeated board row) and raise from Init.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/json/json_token.hpp"
#include "game/data/item.hpp"
#include "game/data/ordered_map.hpp"
#include "game/data/service.hpp"

namespace UI {

enum class LeaderBoardType : int { EndlessScore = 0, EndlessLevel = 1, Explore = 2, Combat = 3 };

// "EndlessScore", "EndlessLevel", "Explore", "Combat".
std::string_view LeaderBoardTypeName(LeaderBoardType type);

// One line of a board.
class LeaderBoardInfo {
 public:
  // A missing name becomes RandomID().
  LeaderBoardInfo(int rank, int value, std::optional<std::string> name = std::nullopt);
  // {"Rank", "Name", "Value"} read strictly: a missing member, a wrong kind or a number outside
  // the int range raises.
  explicit LeaderBoardInfo(const VelPlugin::Data::Json::JToken& info);

  int Rank = 0;
  std::string Name;
  int Value = 0;

  // {"Rank", "Name", "Value"}, in this order.
  VelPlugin::Data::Json::JObjectPtr ToJson() const;
  // "ID: " and a random integer from 100000 up to, but not including, 999999.
  static std::string RandomID();
};

// One row of "LeaderBoardData": the ladder of a board.
class LeaderBoardData {
 public:
  explicit LeaderBoardData(const VelPlugin::Data::Json::JToken& data);

  LeaderBoardType Type{};
  int MaxValue = 0;  // the value of rank 1 (before the weekday factor of a sum board)
  int Count = 0;     // the number of made-up lines
  float MinOffset = 0;  // the range of the relative step from one rank to the next
  float MaxOffset = 0;

  float MeanOffset() const { return (MinOffset + MaxOffset) * 0.5f; }
};

// One row of "LeaderBoardReward": the items a section of ranks earns.
class LeaderBoardReward {
 public:
  explicit LeaderBoardReward(const VelPlugin::Data::Json::JToken& data);

  LeaderBoardType Type{};
  // "1-3" gives {1, 3}; "11-0" gives {11, 0}, an open end; "5" gives {5}, that rank alone.
  std::vector<int> RankSection;
  std::vector<Item> Rewards;

  bool AtSection(int rank) const;
  // "~<b>" or, for an open end, "<a>+", followed by the localized suffix.
  std::string SectionDesc() const;
};

class LeaderBoardService : public IService {
 public:
  static constexpr const char* kRecord = "LeaderBoardInfo";
  static constexpr const char* kRefreshBoardStamp = "RefreshBoardStamp";
  static constexpr const char* kPendingReward = "LeaderBoardPendingReward";
  static constexpr const char* kBoardData = "LeaderBoardData";
  static constexpr const char* kBoardReward = "LeaderBoardReward";
  static constexpr LeaderBoardType kBoards[] = {LeaderBoardType::EndlessScore, LeaderBoardType::EndlessLevel,
                                                LeaderBoardType::Explore, LeaderBoardType::Combat};

  // The player's own leaderboard name; none: the registry's CommonService MyID.
  static inline std::function<std::string()> MyID;

  ~LeaderBoardService() override;

  // Reads the tables and the record, then settles the week and regenerates the boards when due.
  // From then on the profile's and the loadout's reports reach this service.
  void Init() override;
  // Writes "LeaderBoardInfo".
  void Save() override;

  // Combat always takes `value`; the other boards only a value above the stored one. True when
  // stored.
  bool UpdateValue(LeaderBoardType type, int value);
  // Combat takes the total combat power of the equipment in use.
  void UpdateCombat();
  // The stored value, plus the week's sum when `sumValue` is set and the board is a sum board.
  int GetMyValue(LeaderBoardType type, bool sumValue = false) const;
  // The player's line: rank -1 with nothing to show; else the rank of the first made-up line it
  // reaches (a tie takes that line's rank); below the board an estimate past the last line.
  LeaderBoardInfo GetMyRank(LeaderBoardType type) const;
  // The board's lines, rank 1 first; std::out_of_range before the board was ever made.
  const std::vector<LeaderBoardInfo>& GetBoardList(LeaderBoardType type) const;
  // The board's reward rows in table order, or none.
  const std::vector<LeaderBoardReward>* GetRewardList(LeaderBoardType type) const;

  static bool IsSumBoard(LeaderBoardType type) {
    return type == LeaderBoardType::EndlessScore || type == LeaderBoardType::EndlessLevel;
  }
  // Today, in local time, is Sunday.
  static bool SettlementDay();
  // A week has ended (on the local calendar) that is not settled yet: the week of the last
  // regeneration without the flag, or any week after it. False while no boards were made.
  bool CheckSettlement() const;
  // Regenerates the boards unless that was done today; true when it did.
  bool CheckRefreshBoard();
  // When a week has ended unsettled (CheckSettlement): pays the rank rewards once, then empties
  // the week. The rewards are kept under
  // "LeaderBoardPendingReward" at once; the dialog opens a second later, once the home page is
  // free, and takes them from there (a run that ends first shows them at its next start).
  void SettlementReward();
  // Empties the week: the sums, and today's values of the sum boards.
  void ClearMyValue();
  // The factor of the sum boards: 2 to 6 for Tuesday to Saturday (weekday Sunday 0 to Saturday
  // 6), else 1.
  static int WeekToDays(int dayOfWeek);
  // value x (1 + a random real in [minOffset, maxOffset]), truncated.
  static int RandomOffset(int value, float minOffset = -0.1f, float maxOffset = 0.1f);

  bool SettlementRewardDone() const { return _settlementReward; }

 private:
  static std::string PlayerId();
  void ReadRecord();
  void ResetRecord();
  // The stamp of the last regeneration, 0 when there is none or it is damaged (logged when
  // `log` is set).
  static std::int64_t BoardStamp(bool log);
  // The items waiting for the reward dialog.
  static std::vector<Item> PendingReward();
  // Looks for the home page a second later.
  static void ScheduleShowReward();
  // Opens the reward dialog with the pending items once the home page is free (looking again
  // every second while no home page lives).
  static void ShowRewardWhenFree();

  OrderedMap<LeaderBoardType, std::vector<LeaderBoardInfo>> _boardDict;
  OrderedMap<LeaderBoardType, LeaderBoardData> _boardData;
  OrderedMap<LeaderBoardType, std::vector<LeaderBoardReward>> _boardRewards;
  OrderedMap<LeaderBoardType, int> _myValueDict;
  OrderedMap<LeaderBoardType, int> _mySumValueDict;
  bool _settlementReward = false;

  // The service the profile's reports go to.
  static inline LeaderBoardService* live_ = nullptr;
};

}  // namespace UI
