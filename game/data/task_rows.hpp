#pragma once
// Row classes of the daily task and achievement tables ("TaskInfos", "AchievementInfos"): the
// table columns, and the progress the task store (DailyTask) keeps in the same objects.
//
// An achievement is a ladder of targets. Its row stands for the whole ladder; Copy(i) makes the
// rung object of target i, which carries that target and reward and shares the row's array of
// taken rewards, so marking a rung marks the row that is saved.

#include <memory>
#include <string>

#include "framework/json/json_token.hpp"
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

  // Progress / Target in single precision.
  float ProgressRatio() const { return static_cast<float>(Progress) / static_cast<float>(Target); }
  bool IsComplete() const { return Progress >= Target; }

  // {"Progress", "IsReceive"}.
  virtual VelPlugin::Data::Json::JObjectPtr ToJson() const;
  // The stored state, read leniently; none (nullptr) gives a fresh start.
  virtual void SetStatus(const VelPlugin::Data::Json::JToken* status);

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

  // {"Progress", "Receives"}, the array being the shared one itself.
  VelPlugin::Data::Json::JObjectPtr ToJson() const override;
  // "Progress" (default 0) and "Receives" when it is an array, else one false per target.
  void SetStatus(const VelPlugin::Data::Json::JToken* status) override;

  // One false per element of Targets.
  VelPlugin::Data::Json::JArrayPtr DefaultReceiveArr() const;
  // Targets and Rewards parsed; empty arrays for bad text.
  VelPlugin::Data::Json::JArrayPtr TargetArr() const;
  VelPlugin::Data::Json::JArrayPtr RewardArr() const;
  // The taken-reward flags, shared by the row and its rung objects.
  const VelPlugin::Data::Json::JArrayPtr& Receives() const { return _receives; }
  // The rung this object stands for.
  int TargetIndex() const { return _targetIndex; }

  // The rung object of `targetIndex`: Target and RewardAmount of that rung (0 past the ends),
  // IsReceive from the shared flags.
  std::shared_ptr<AchievementInfo> Copy(int targetIndex) const;
  // The first rung whose reward has not been taken, or none when all have.
  std::shared_ptr<AchievementInfo> NowAchievementInfo() const;
  // On a rung object: the next rung, or none after the last.
  std::shared_ptr<AchievementInfo> AddTarget() const;
  // On a rung object: marks its reward as taken, in the flags the row saves.
  void SetReceive();
  // Orders by ProgressRatio, higher first: negative when this comes before `other`.
  int CompareTo(const AchievementInfo& other) const;

  static const game::tables::ColumnTable<AchievementInfo>& Columns();

 private:
  VelPlugin::Data::Json::JArrayPtr _receives = std::make_shared<VelPlugin::Data::Json::JArray>();
  int _targetIndex = 0;
};
