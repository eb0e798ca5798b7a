/*
 * Drives the DailyTask store over hand-built task and achievement rows, with PlayerPrefsAES as the
 * saved state. A test writes records, calls Start for a new store object that loads them, counts
 * with AddTask or AddAchievement, and checks the store or the text it saves. Tasks stop at their
 * target and are cleared by the first start on a new local day; achievements are ladders of rungs
 * whose progress has no cap and outlives that reset. The fixture's clock decides which day it is,
 * so SetNow has to come before the Start that should see it.
 */
#include "game/data/daily_task.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/host/client.hpp"
#include "framework/security/player_prefs_aes.hpp"
#include "game/battle/event_manager.hpp"
#include "game/data/profile_links.hpp"
#include "game/data/screen_seams.hpp"
#include "tests/game/data/data_fixture.hpp"

namespace {

using VelPlugin::Security::PlayerPrefsAES;

// Runs the callback at once and ignores the delay, so an event sent through the dialog wait has
// arrived by the time AddTask returns.
struct Home final : UI::IHomePage {
  void WaitShowDialog(std::function<void()> callback, float) override { callback(); }
};

int completeEvents = 0;
// The handler is a plain function that is registered and removed by its address, so the count
// lives in a global that the test sets to zero first.
void OnTaskComplete(GameClient::ClientEvent&, const GameClient::EventArgs&) { ++completeEvents; }

class DailyTaskTest : public datatest::DataTest {
 protected:
  // Type 1002 is WatchAd, 1003 PlayGame and 1004 KillEnemy. The achievements are added out of
  // numeric order, and the saved text lists them in this same order.
  DailyTaskTest() {
    AddTask(1002, 3);
    AddTask(1003, 5);
    AddTask(1004, 300);
    // Targets and rewards are parallel lists: rung 0 pays 5 at 10 and rung 1 pays 20 at 50.
    AddAchievement(1003, 0, "[10,50]", "[5,20]");
    AddAchievement(1002, 0, "[5,20]", "[20,50]");
    AddAchievement(1004, 0, "[100,1000]", "[500,2000]");
    AddAchievement(1004, 1, "[1]", "[9]");
    DailyTask::Tables = [this] { return &loader; };
  }
  ~DailyTaskTest() override {
    // The hook captures this fixture. It is cleared here because the loader member is destroyed
    // right after this body.
    DailyTask::Tables = nullptr;
    UI::ScreenSeams::HomePage = nullptr;
  }

  void AddTask(int type, int target) {
    auto row = std::make_shared<TaskInfo>();
    row->Type = type;
    row->Target = target;
    row->RewardType = 3002;
    row->RewardAmount = 30;
    loader.TaskInfos.TryAdd(type, row);
  }
  void AddAchievement(int type, int param, const char* targets, const char* rewards) {
    auto row = std::make_shared<AchievementInfo>();
    row->Type = type;
    row->Param = param;
    row->RewardType = 3001;
    row->Targets = targets;
    row->Rewards = rewards;
    // The key is the type followed by the param, so 1004 with param 1 becomes 10041. That keeps
    // the two rows of type 1004 apart, in the loader and in the saved record.
    loader.AchievementInfos.TryAdd(row->Key(), row);
  }
  // A fresh store object that has started (its start runs before its first frame).
  DailyTask* Start() {
    // The old store is destroyed at once, before the new one exists. Pointers from an earlier
    // Start are dead after this, so callers take the returned one.
    if (DailyTask* old = DailyTask::Ins()) engine::DestroyImmediate(old->gameObject());
    auto* task = engine::GameObject::Create("DailyTask")->AddComponent<DailyTask>();
    engine_.Frame();
    return task;
  }

  // The text source yields nothing, so the rows are those the fixture adds.
  GameConfigLoader loader{[](std::string_view) -> std::optional<std::string> { return std::nullopt; }};
};

TEST_F(DailyTaskTest, AFirstStartBeginsFromZero) {
  DailyTask* tasks = Start();
  EXPECT_EQ(tasks->GetTaskInfo(TaskType::KillEnemy).Progress, 0);
  EXPECT_EQ(tasks->GetAchievement(1003)->Receives()->ToString(), "[false,false]");
  EXPECT_FALSE(tasks->ShowRedPoint());
  // An unknown type is treated in three ways: GetAchievement returns null, AddTask throws, and
  // AddAchievement does nothing.
  EXPECT_EQ(tasks->GetAchievement(1005), nullptr);
  EXPECT_THROW(tasks->AddTask(static_cast<TaskType>(1005)), std::out_of_range);
  tasks->AddAchievement(static_cast<TaskType>(1005));  // nothing to count
}

TEST_F(DailyTaskTest, CountingStopsAtTheTargetWithExactlyOneEvent) {
  GameClient::Client::Create()->Init(nullptr);
  engine_.RunFrames(3);
  completeEvents = 0;
  Game::EventManager::TaskComplete.Register(&OnTaskComplete);
  Home home;
  UI::ScreenSeams::HomePage = [&] { return &home; };
  DailyTask* tasks = Start();

  tasks->AddTask(TaskType::WatchAd);
  tasks->AddTask(TaskType::WatchAd);
  EXPECT_EQ(tasks->GetTaskInfo(TaskType::WatchAd).Progress, 2);
  EXPECT_EQ(tasks->TaskCompleteNum(), 0);
  // The target is 3, so this third count completes the task, raises the number of complete tasks
  // and sends the event. The four counts added later leave the progress at 3 and send nothing.
  tasks->AddTask(TaskType::WatchAd);
  EXPECT_EQ(tasks->TaskCompleteNum(), 1);
  EXPECT_EQ(completeEvents, 1);
  EXPECT_TRUE(tasks->ShowRedPoint());
  tasks->AddTask(TaskType::WatchAd, 4);
  EXPECT_EQ(tasks->GetTaskInfo(TaskType::WatchAd).Progress, 3);
  EXPECT_EQ(completeEvents, 1);

  // Achievements raise their flag once, and only while it is down.
  tasks->AddAchievement(TaskType::PlayGame, 0, 9);
  EXPECT_FALSE(tasks->AchievementComplete());
  tasks->AddAchievement(TaskType::PlayGame);
  EXPECT_TRUE(tasks->AchievementComplete());
  EXPECT_EQ(completeEvents, 2);
  tasks->AddAchievement(TaskType::PlayGame, 0, 100);
  EXPECT_EQ(completeEvents, 2);
  EXPECT_EQ(tasks->GetAchievement(1003)->Progress, 110);  // never capped

  // Without a home page the count still rises, silently.
  UI::ScreenSeams::HomePage = nullptr;
  // Five counts meet this task's target of 5, so the complete number goes to 2 while the event
  // count stays as it was.
  tasks->AddTask(TaskType::PlayGame, 5);
  EXPECT_EQ(tasks->TaskCompleteNum(), 2);
  EXPECT_EQ(completeEvents, 2);
  Game::EventManager::TaskComplete.Remove(&OnTaskComplete);
}

TEST_F(DailyTaskTest, TheDailyResetRunsAtMostOncePerLocalDay) {
  // kMonday is Monday noon in local time, and the fixture's clock stands there until SetNow moves
  // it.
  const std::int64_t midnight = datatest::kMonday - 12 * datatest::kHour;
  PlayerPrefsAES::SetLong(DailyTask::kFlushTaskTime, midnight - datatest::kHour);  // yesterday 23:00
  PlayerPrefsAES::SetString(DailyTask::kTaskStatus, R"({"1002":{"Progress":2,"IsReceive":true}})");
  PlayerPrefsAES::SetString(DailyTask::kAchievementStatus, R"({"10030":{"Progress":12,"Receives":[true,false]}})");
  PlayerPrefsAES::SetInt(DailyTask::kTaskCompleteNum, 2);
  // Despite its name this record holds a bool, the flag that a rung is ready; kTaskCompleteNum
  // beside it holds a real count.
  PlayerPrefsAES::SetBool(DailyTask::kAchievementCompleteNum, true);

  DailyTask* tasks = Start();
  EXPECT_EQ(tasks->GetTaskInfo(TaskType::WatchAd).Progress, 0);
  EXPECT_FALSE(tasks->GetTaskInfo(TaskType::WatchAd).IsReceive);
  EXPECT_EQ(tasks->TaskCompleteNum(), 0);
  EXPECT_EQ(tasks->GetAchievement(1003)->Progress, 12);  // achievements are kept
  EXPECT_TRUE(tasks->AchievementComplete());
  // The time stored is that of the reset itself, noon, not the start of the day.
  EXPECT_EQ(PlayerPrefsAES::GetLong(DailyTask::kFlushTaskTime), datatest::kMonday);
  // One such log line is written per reset, so the count tells whether a later Start has reset
  // again.
  ASSERT_EQ(Lines(engine::LogLevel::Info, "DAILYTASK_START"), 1u);

  tasks->AddTask(TaskType::WatchAd, 2);
  // Saved explicitly, so that the next store object has a progress of 2 to load.
  tasks->SaveData();
  SetNow(datatest::kMonday + 11 * datatest::kHour);  // 23:00 the same day
  tasks = Start();
  EXPECT_EQ(tasks->GetTaskInfo(TaskType::WatchAd).Progress, 2);
  EXPECT_EQ(Lines(engine::LogLevel::Info, "DAILYTASK_START"), 1u);

  // A reset made at midnight itself counts for that day.
  PlayerPrefsAES::SetLong(DailyTask::kFlushTaskTime, midnight);
  SetNow(datatest::kMonday);
  tasks = Start();
  EXPECT_EQ(tasks->GetTaskInfo(TaskType::WatchAd).Progress, 2);

  SetNow(datatest::kMonday + 12 * datatest::kHour + 1);  // the next day, 00:00:01
  tasks = Start();
  EXPECT_EQ(tasks->GetTaskInfo(TaskType::WatchAd).Progress, 0);
  EXPECT_EQ(Lines(engine::LogLevel::Info, "DAILYTASK_START"), 2u);
}

TEST_F(DailyTaskTest, LadderRungsShareTheSavedFlags) {
  PlayerPrefsAES::SetString(DailyTask::kAchievementStatus, R"({"10030":{"Progress":12}})");
  DailyTask* tasks = Start();
  const auto row = tasks->GetAchievement(1003);
  // Gives the first rung not yet claimed, here rung 0 with 12 of 10.
  auto rung = row->NowAchievementInfo();
  ASSERT_TRUE(rung);
  EXPECT_EQ(rung->Target, 10);
  EXPECT_EQ(rung->RewardAmount, 5);
  EXPECT_EQ(rung->RewardType, 3001);
  EXPECT_TRUE(rung->IsComplete());
  EXPECT_FALSE(rung->IsReceive);

  // Claiming writes to the row's flags, not to a private copy: the saved text shows the claim and
  // the row moves on to the rung at 50. The record stored above had no flags, and loading filled
  // them in as false.
  rung->SetReceive();
  tasks->SaveData();
  EXPECT_EQ(PlayerPrefsAES::GetString(DailyTask::kAchievementStatus),
            R"({"10030":{"Progress":12,"Receives":[true,false]},"10020":{"Progress":0,"Receives":[false,false]},)"
            R"("10040":{"Progress":0,"Receives":[false,false]},"10041":{"Progress":0,"Receives":[false]}})");
  auto next = row->NowAchievementInfo();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->Target, 50);
  EXPECT_EQ(next->RewardAmount, 20);
  EXPECT_FALSE(next->IsComplete());
  // AddTarget gives the rung after this one, and null from the last.
  EXPECT_EQ(rung->AddTarget()->Target, 50);
  EXPECT_EQ(next->AddTarget(), nullptr);

  next->SetReceive();
  // With both rungs claimed the row offers nothing and drops out of the tab. Its progress still
  // rises to 112, but the flag stays down because no reward is left to claim.
  EXPECT_EQ(row->NowAchievementInfo(), nullptr);
  for (const auto& shown : tasks->AchievementInfos()) EXPECT_NE(shown->Type, 1003);
  tasks->AddAchievement(TaskType::PlayGame, 0, 100);
  EXPECT_EQ(row->Progress, 112);
  EXPECT_FALSE(tasks->AchievementComplete());
}

TEST_F(DailyTaskTest, TheAchievementTabPutsTheAdvertFirstThenTheHighestRatio) {
  PlayerPrefsAES::SetString(DailyTask::kAchievementStatus,
                            R"({"10040":{"Progress":50,"Receives":[false,false]},"10030":{"Progress":9},)"
                            R"("10041":{"Progress":0},"10020":{"Progress":1}})");
  DailyTask* tasks = Start();
  std::vector<std::string> order;
  for (const auto& rung : tasks->AchievementInfos()) order.push_back(rung->Key());
  // 10020 leads as the advert row although it stands at only 1/5. The rest go by progress over
  // target: 9/10, then 50/100, then 0/1.
  EXPECT_EQ(order, (std::vector<std::string>{"10020", "10030", "10040", "10041"}));
}

TEST_F(DailyTaskTest, SavedRecordsAreExact) {
  DailyTask* tasks = Start();
  tasks->AddTask(TaskType::KillEnemy, 12);
  tasks->AddTask(TaskType::WatchAd, 3);
  tasks->GetTaskInfo(TaskType::WatchAd).IsReceive = true;
  game::data::ProfileLinks::SaveTaskStore();  // the profile's save writes the store
  EXPECT_EQ(PlayerPrefsAES::GetString(DailyTask::kTaskStatus),
            R"({"1002":{"Progress":3,"IsReceive":true},"1003":{"Progress":0,"IsReceive":false},)"
            R"("1004":{"Progress":12,"IsReceive":false}})");
  // One task reached its target, and claiming it does not lower the number. Numbers are stored as
  // decimal text and the flag as False.
  EXPECT_EQ(PlayerPrefsAES::GetString(DailyTask::kTaskCompleteNum), "1");
  EXPECT_EQ(PlayerPrefsAES::GetString(DailyTask::kAchievementCompleteNum), "False");
  EXPECT_EQ(PlayerPrefsAES::GetString(DailyTask::kFlushTaskTime), std::to_string(datatest::kMonday));
}

TEST_F(DailyTaskTest, AShortLadderKeepsItsProgressAndClaimsAndADamagedRecordIsKeptAside) {
  // Text that is not JSON cannot be read at all.
  PlayerPrefsAES::SetString(DailyTask::kTaskStatus, "[1,2");
  // GetStored returns the text as it lies in the store, and that text, not the decoded one, is
  // what the .bad record must hold.
  const std::string damaged = PlayerPrefsAES::GetStored(DailyTask::kTaskStatus);
  // The ladder of 10030 has two rungs, the stored flags only one.
  PlayerPrefsAES::SetString(DailyTask::kAchievementStatus,
                            R"({"10030":{"Progress":70,"Receives":[true]},"10040":{"Progress":5}})");
  DailyTask* tasks = Start();
  EXPECT_EQ(tasks->GetTaskInfo(TaskType::WatchAd).Progress, 0);
  EXPECT_EQ(PlayerPrefsAES::GetString("TaskStatus.bad"), damaged) << "the stored text as it stands";
  const auto row = tasks->GetAchievement(1003);
  EXPECT_EQ(row->Progress, 70);
  // The flag list is lengthened to the ladder's two rungs with false, so the old claim stays on
  // rung 0.
  EXPECT_EQ(row->Receives()->ToString(), "[true,false]");
  EXPECT_TRUE(row->Copy(0)->IsReceive) << "the claimed rung is not offered again";
  const auto offered = row->NowAchievementInfo();
  ASSERT_TRUE(offered);
  EXPECT_EQ(offered->TargetIndex(), 1);
  EXPECT_EQ(offered->Target, 50);
  // 70 is past the second target of 50, so the offered rung can be claimed straight away.
  EXPECT_TRUE(offered->IsComplete());
  EXPECT_EQ(tasks->GetAchievement(1004)->Progress, 5);
  EXPECT_FALSE(PlayerPrefsAES::GetString("AchievementStatus.bad")) << "a record that reads is not reset";
  EXPECT_EQ(tasks->AchievementInfos().size(), 4u);
  offered->SetReceive();
  tasks->SaveData();
  EXPECT_NE(PlayerPrefsAES::GetString(DailyTask::kAchievementStatus)->find(R"("10030":{"Progress":70,"Receives":[true,true]})"),
            std::string::npos);
}

TEST_F(DailyTaskTest, AStoredRecordThatIsNoObjectIsKeptAsideAndStartsAgain) {
  // This is valid JSON, but the record has to be an object keyed by achievement, so it is handled
  // like unreadable text, with one error line that names it.
  PlayerPrefsAES::SetString(DailyTask::kAchievementStatus, R"([{"Progress":70}])");
  const std::string damaged = PlayerPrefsAES::GetStored(DailyTask::kAchievementStatus);
  DailyTask* tasks = Start();
  EXPECT_EQ(tasks->GetAchievement(1003)->Progress, 0);
  EXPECT_EQ(PlayerPrefsAES::GetString("AchievementStatus.bad"), damaged);
  EXPECT_EQ(Lines(engine::LogLevel::Error, "AchievementStatus"), 1u);
}

}  // namespace
