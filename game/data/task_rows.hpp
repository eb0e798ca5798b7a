#pragma once
// Row classes of the daily task and achievement tables ("TaskInfos", "AchievementInfos"). These
// are the table columns and the progress fields the task store keeps in the same objects; the
// store's operations belong to the task module built over them.

#include <string>

#include "game/data/table_columns.hpp"

enum class TaskType : int { WatchAd = 1002, PlayGame = 1003, KillEnemy = 1004 };

class TaskInfo {
 public:
  virtual ~TaskInfo() = default;

  int Type = 0;          // the counted action (a TaskType value)
  int Target = 0;        // progress needed
  int RewardType = 0;    // item id of the reward
  int RewardAmount = 0;
  int Progress = 0;      // the player's progress (state, not table data)
  bool IsReceive = false;

  static const game::tables::ColumnTable<TaskInfo>& Columns();
};

// An achievement: a ladder of targets (`Targets`, a JSON array) with one reward amount each
// (`Rewards`), all paid in the item `RewardType`.
class AchievementInfo : public TaskInfo {
 public:
  std::string Name;    // text key of the title
  std::string Detail;  // text key of the description
  int Param = 0;
  std::string Targets;
  std::string Rewards;

  // The key of the achievement: the decimal text of Type followed by that of Param.
  std::string Key() const { return std::to_string(Type) + std::to_string(Param); }

  static const game::tables::ColumnTable<AchievementInfo>& Columns();
};
