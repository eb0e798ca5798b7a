#pragma once
// DailyTask: the task and achievement store. It counts three player actions (a watched rewarded
// advert, a battle started, an enemy destroyed) against the daily tasks, whose progress is
// cleared once per local day, and against the achievement ladders, which are never cleared.
// The progress lives in the loader's own row objects ("TaskInfos", "AchievementInfos").
//
// Stored keys (encrypted store):
//   "TaskStatus"              {"<Type>": {"Progress", "IsReceive"}, ...} in table order
//   "AchievementStatus"       {"<key>": {"Progress", "Receives": [bool, ...]}, ...} in table order
//   "TaskCompleteNum"         int: completed daily tasks whose rewards wait (the task red point)
//   "AchievementCompleteNum"  bool: some achievement rung waits (the achievement red point)
//   "FlushTaskTime"           long: Unix seconds of the last daily reset
// Stored text that is not a JSON object reads as an empty object (every count from zero). A
// stored "Receives" shorter than its ladder (the table lengthened the ladder) resets that
// achievement, with an error in the log and the stored text kept under "AchievementStatus.bad".
//
// A scene singleton that lives across the scenes "Main" and "Play"; it starts once the registry
// has loaded the tables. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/util/singleton.hpp"
#include "game/data/game_config_loader.hpp"
#include "game/data/task_rows.hpp"

class DailyTask : public Singleton<DailyTask> {
 public:
  static constexpr const char* kTaskStatus = "TaskStatus";
  static constexpr const char* kAchievementStatus = "AchievementStatus";
  static constexpr const char* kTaskCompleteNum = "TaskCompleteNum";
  static constexpr const char* kAchievementCompleteNum = "AchievementCompleteNum";
  static constexpr const char* kFlushTaskTime = "FlushTaskTime";

  // The loader whose rows the store counts in; none: the registry's GameConfigLoader.
  static inline std::function<GameConfigLoader*()> Tables;

  void LoadData();
  // Called by the profile whenever it saves.
  void SaveData() const;

  // Counts progress of the daily task of `type`, which stops at its target; reaching it raises
  // TaskCompleteNum by one (with the event). A type without a row raises std::out_of_range.
  void AddTask(TaskType type, int amount = 1);
  // Counts progress of the achievement (type, param), never capped; none for an unknown one.
  void AddAchievement(TaskType type, int param = 0, int amount = 1);

  const TaskInfo& GetTaskInfo(TaskType type) const;
  TaskInfo& GetTaskInfo(TaskType type);
  // The achievement keyed by the texts of `type` and `param`, or none.
  std::shared_ptr<AchievementInfo> GetAchievement(int type, int param = 0) const;
  // What the achievement tab shows: each achievement's first rung not taken, the watch-advert
  // rung first, the others from the highest progress ratio down.
  std::vector<std::shared_ptr<AchievementInfo>> AchievementInfos() const;

  // Writing either sets it and, while the home page lives, raises EventManager::TaskComplete.
  int TaskCompleteNum() const { return _taskCompleteNum; }
  void SetTaskCompleteNum(int value);
  bool AchievementComplete() const { return _achievementComplete; }
  void SetAchievementComplete(bool value);
  bool ShowRedPoint() const { return _taskCompleteNum >= 1 || _achievementComplete; }

 protected:
  // Takes the tables, loads the stored state and runs the daily reset when today's has not run.
  void Start() override;

 private:
  void DailyReset();

  int _taskCompleteNum = 0;
  bool _achievementComplete = false;
  OrderedMap<int, std::shared_ptr<TaskInfo>>* _taskInfos = nullptr;
  OrderedMap<std::string, std::shared_ptr<::AchievementInfo>>* _achievementDict = nullptr;
};
