/*
 * Counts progress on daily tasks and achievements directly in the rows of the loaded tables. Start
 * binds those tables, lays the stored state over them, runs the daily reset and then hooks
 * SaveData into the profile's save. AddTask and AddAchievement advance the rows, and the
 * completion count and flag change through setters that also notify the home page.
 */
#include "game/data/daily_task.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "framework/security/player_prefs_aes.hpp"
#include "framework/util/time_util.hpp"
#include "game/battle/event_manager.hpp"
#include "game/data/profile_links.hpp"
#include "game/data/record_reader.hpp"
#include "game/data/screen_seams.hpp"
#include "game/data/services.hpp"
#include "framework/localization/localized_util.hpp"
#include "game/data/utils.hpp"

using VelPlugin::Data::Json::JObject;
using VelPlugin::Data::Json::JObjectPtr;
using VelPlugin::Security::PlayerPrefsAES;

namespace {

// The member when it is an object, else none (a member of another kind is reported).
VelPlugin::Data::Json::JTokenPtr StatusOf(const JObject& record, const std::string& name) {
  auto member = record[name];
  if (member->IsObject()) return member;
  if (member->IsValid()) game::data::RecordReader::Report(name, "an object", *member);
  return nullptr;
}

// Without a live home page the event is dropped, not queued. The setters assign before calling
// this, so the new value can still be read later.
void RaiseTaskComplete() {
  if (UI::ScreenSeams::LiveHomePage()) Game::EventManager::TaskComplete.Trigger();
}

}  // namespace

void DailyTask::Start() {
  GameConfigLoader* loader = Tables ? Tables() : UI::Services::GameConfigLoader();
  if (!loader || !loader->Available()) {
    // Nothing to count in, and nothing saved over the stored progress.
    engine::Log::Error("DailyTask: no task tables to count in");
    return;
  }
  // These point into the loader's own dictionaries, so the loader must outlive their use here.
  _taskInfos = &loader->TaskInfos;
  _achievementDict = &loader->AchievementInfos;
  // Loading must come before the reset. In the other order the stored progress of an earlier day
  // would return, and the fresh stamp would keep DailyReset from clearing it until the next day.
  LoadData();
  DailyReset();
  // The profile saves the store with itself from now on.
  game::data::ProfileLinks::SaveTaskStore = [] {
    // The instance is looked up at each save instead of being captured, so the hook does nothing
    // when there is none.
    if (const DailyTask* tasks = DailyTask::Ins()) tasks->SaveData();
  };
}

void DailyTask::DailyReset() {
  // A reset stamp at or after today's midnight: today's reset has run.
  if (UI::TimeUtil::TodayStamp() <= PlayerPrefsAES::GetLong(kFlushTaskTime, 0)) return;
  engine::Log::Info(VelPlugin::Localization::LocalizedUtil::T("DAILYTASK_START"));
  _taskCompleteNum = 0;
  if (_taskInfos) {
    // Only the daily tasks are cleared; achievements keep their progress across days.
    for (const auto& [type, task] : *_taskInfos) task->SetStatus(nullptr);
  }
  PlayerPrefsAES::SetLong(kFlushTaskTime, UI::TimeUtil::Timestamp());
}

void DailyTask::LoadData() {
  if (_taskInfos) {
    // A record that cannot be read is kept under its backup key and reads as nothing stored.
    const game::data::RecordReader reader(kTaskStatus);
    for (const auto& [type, task] : *_taskInfos) task->SetStatus(StatusOf(*reader.Object(), std::to_string(type)).get());
  }
  if (_achievementDict) {
    const game::data::RecordReader reader(kAchievementStatus);
    for (const auto& [key, achievement] : *_achievementDict) {
      achievement->SetStatus(StatusOf(*reader.Object(), key).get());
      const int rungs = achievement->TargetArr()->Count();
      const int flags = achievement->Receives()->Count();
      // With 3 stored flags and 5 targets, the loop below adds false at indexes 3 and 4. Surplus
      // flags are left in place.
      if (flags >= rungs) continue;
      // The ladder grew since the state was stored: the new rungs are not claimed yet, and the
      // progress and the claims made stand.
      for (int i = flags; i < rungs; ++i) achievement->Receives()->Add(false);
      engine::Log::Info("DailyTask: the stored state of the achievement " + key + " has " + std::to_string(flags) +
                        " reward flags for " + std::to_string(rungs) + " targets; the new rungs start unclaimed");
    }
  }
  // Both values are assigned directly because the setters would raise TaskComplete during loading.
  _taskCompleteNum = PlayerPrefsAES::GetInt(kTaskCompleteNum, 0);
  _achievementComplete = PlayerPrefsAES::GetBool(kAchievementCompleteNum, false);
}

void DailyTask::SaveData() const {
  if (!_taskInfos || !_achievementDict) return;  // never loaded: the stored records stand
  auto tasks = std::make_shared<JObject>();
  if (_taskInfos) {
    // The key must stay the type number as text, since LoadData looks the state up by it.
    for (const auto& [type, task] : *_taskInfos) tasks->Set(std::to_string(type), task->ToJson());
  }
  _Scripts::Utils::SaveJson(kTaskStatus, *tasks);
  auto achievements = std::make_shared<JObject>();
  if (_achievementDict) {
    for (const auto& [key, achievement] : *_achievementDict) achievements->Set(key, achievement->ToJson());
  }
  _Scripts::Utils::SaveJson(kAchievementStatus, *achievements);
  PlayerPrefsAES::SetInt(kTaskCompleteNum, _taskCompleteNum);
  PlayerPrefsAES::SetBool(kAchievementCompleteNum, _achievementComplete);
}

const TaskInfo& DailyTask::GetTaskInfo(TaskType type) const {
  // Unlike GetAchievement, which returns null, a task lookup without tables throws, and so does
  // AddTask through it.
  if (!_taskInfos) throw std::out_of_range("DailyTask: no task tables");
  return *_taskInfos->At(static_cast<int>(type));
}

TaskInfo& DailyTask::GetTaskInfo(TaskType type) {
  return const_cast<TaskInfo&>(static_cast<const DailyTask*>(this)->GetTaskInfo(type));
}

void DailyTask::AddTask(TaskType type, int amount) {
  TaskInfo& task = GetTaskInfo(type);
  // Testing before and after the addition counts a task once, on the call that completes it. Later
  // calls return here and leave its progress alone.
  if (task.IsComplete()) return;
  task.Progress += amount;
  if (task.IsComplete()) SetTaskCompleteNum(_taskCompleteNum + 1);
}

void DailyTask::AddAchievement(TaskType type, int param, int amount) {
  const std::shared_ptr<::AchievementInfo> achievement = GetAchievement(static_cast<int>(type), param);
  if (!achievement) return;
  // Progress grows even while the completion flag is already up; the check below only skips
  // raising it again. With a target of 10, going from 8 by 3 gives 11 and sets the flag.
  achievement->Progress += amount;
  if (_achievementComplete) return;
  const auto rung = achievement->NowAchievementInfo();
  if (rung && rung->Target <= achievement->Progress) SetAchievementComplete(true);
}

std::shared_ptr<AchievementInfo> DailyTask::GetAchievement(int type, int param) const {
  if (!_achievementDict) return nullptr;
  // The key is both numbers joined without a separator: type 12 with param 3 looks up "123".
  const auto* found = _achievementDict->Find(std::to_string(type) + std::to_string(param));
  return found ? *found : nullptr;
}

std::vector<std::shared_ptr<AchievementInfo>> DailyTask::AchievementInfos() const {
  std::vector<std::shared_ptr<::AchievementInfo>> rest;
  std::shared_ptr<::AchievementInfo> watchAd;
  if (_achievementDict) {
    for (const auto& [key, achievement] : *_achievementDict) {
      auto rung = achievement->NowAchievementInfo();
      // An achievement with no current rung is left out of the list.
      if (!rung) continue;
      if (rung->Type == static_cast<int>(TaskType::WatchAd)) {
        // The WatchAd rung is held back from the sort so that it leads the list whatever CompareTo
        // says.
        watchAd = std::move(rung);
      } else {
        rest.push_back(std::move(rung));
      }
    }
  }
  // The stable sort leaves rungs that compare equal in dictionary order.
  std::stable_sort(rest.begin(), rest.end(), [](const auto& a, const auto& b) { return a->CompareTo(*b) < 0; });
  if (watchAd) rest.insert(rest.begin(), std::move(watchAd));
  return rest;
}

void DailyTask::SetTaskCompleteNum(int value) {
  _taskCompleteNum = value;
  RaiseTaskComplete();
}

void DailyTask::SetAchievementComplete(bool value) {
  // The event follows every assignment, including one that lowers the flag or leaves it unchanged.
  _achievementComplete = value;
  RaiseTaskComplete();
}
