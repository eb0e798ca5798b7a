// The tasks and achievements dialog from the home page: the tab it opens on, collecting tasks
// (diamonds and coins, the tip when none is left), collecting achievement stages (where the
// next stage goes, the red point) and the recycled cells.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "framework/localization/localized_util.hpp"
#include "framework/security/player_prefs_aes.hpp"
#include "game/data/daily_task.hpp"
#include "tests/ui/daily/daily_fixture.hpp"
#include "ui/screens/daily/daily_task_dialog.hpp"
#include "ui/screens/tips/widgets.hpp"

namespace {

using daily_test::DailyTest;
using screens_test::Walk;
using UI::AchievementItem;
using UI::DailyTaskDialog;
using VelPlugin::Data::Json::JArray;
using VelPlugin::Data::Json::JObject;
using VelPlugin::Localization::LocalizedUtil;
using VelPlugin::Security::PlayerPrefsAES;

// Boots a player with hand-written task and achievement records, opens the dialog from the home
// page and compares the rows, red points and balances with what those records call for.
// BootWithTasks must run first, as it saves the records, starts the game and creates the walk_
// that Open clicks through. After that, tests read the dialog and the store side by side, because
// collecting a reward has to change both. Rows leave with a short animation, so checks on the list
// come some frames after the click, while balances and tips can be checked at once.
class TasksTest : public DailyTest {
 protected:
  struct Task {
    int type, progress;
    bool received;
  };
  struct Achievement {
    int type, progress;
    std::initializer_list<bool> receives;
  };
  // Today's task records, the achievement records and the two red-point flags, then the boot.
  void BootWithTasks(std::initializer_list<Task> tasks, std::initializer_list<Achievement> achievements,
                     int taskCompleteNum, bool achievementComplete) {
    // One object per task, keyed by the type as text, for example "1002". Progress is stored as
    // given and is not checked against the goal of the task.
    JObject taskRecord;
    for (const Task& t : tasks) {
      auto status = std::make_shared<JObject>();
      status->Set("Progress", t.progress);
      status->Set("IsReceive", t.received);
      taskRecord.Set(std::to_string(t.type), status);
    }
    _Scripts::Utils::SaveJson(DailyTask::kTaskStatus, taskRecord);
    JObject achievementRecord;
    // A record key is the type followed by "0", so 1004 is saved as "10040". The flags are filled
    // up with false to six, so {} means that no stage has been collected yet.
    for (const Achievement& a : achievements) {
      auto status = std::make_shared<JObject>();
      status->Set("Progress", a.progress);
      auto flags = std::make_shared<JArray>();
      for (bool r : a.receives) flags->Add(r);
      for (std::size_t i = a.receives.size(); i < 6; ++i) flags->Add(false);
      status->Set("Receives", flags);
      achievementRecord.Set(std::to_string(a.type) + "0", status);
    }
    _Scripts::Utils::SaveJson(DailyTask::kAchievementStatus, achievementRecord);
    // These two values are written as passed and not worked out from the records. A caller has to
    // keep them in step: with 1002 at 3 and 1003 at 5, both complete and uncollected, the count is
    // 2. They matter because the choice of the opening tab and the red points are tested against
    // them.
    PlayerPrefsAES::SetInt(DailyTask::kTaskCompleteNum, taskCompleteNum);
    PlayerPrefsAES::SetBool(DailyTask::kAchievementCompleteNum, achievementComplete);
    // Stamping the records with the test clock makes them today's, so the boot keeps them instead
    // of starting a new day's tasks.
    PlayerPrefsAES::SetLong(DailyTask::kFlushTaskTime, now_);
    JObject profile;
    // Both balances start from zero, so the tests can compare them with the plain sum of the
    // rewards.
    profile.Set("TotalCoin", 0);
    profile.Set("TotalRuby", 0);
    BootWith(profile);
    Frames(3);
    walk_.emplace(*this);
  }
  void Open() {
    ASSERT_TRUE(walk_->Click("Task"));
    ASSERT_EQ(TopScreen(), DailyTaskDialog::kTemplate);
    Frames(5);  // the list is read 0.05 s after the dialog opens
  }
  static DailyTaskDialog& Dialog() { return *DailyTaskDialog::Ins(); }
  static DailyTask& Store() { return *DailyTask::Ins(); }
  static int Tab() { return Dialog().tabBehaviour->currentTab(); }
  // The live cell showing the stage of `type`, or none.
  static AchievementItem* Cell(int type) {
    // The scroller keeps recycled cells among its children, so a cell counts only when it is
    // active and has a row. A null result can also mean that the row is out of view, not that the
    // list lacks it.
    for (AchievementItem* cell : Dialog().scroller->gameObject()->GetComponentsInChildren<AchievementItem>())
      if (cell->gameObject()->activeInHierarchy() && cell->info() && cell->info()->Type == type) return cell;
    return nullptr;
  }
  // Collects the stage of `type` through its cell and lets the cell shrink away.
  void Collect(int type) {
    // The cell is looked up anew for each call, since the list may draw a type into another cell
    // after a collection. Going through the cell selects the stage by type, which a click on a
    // button name shared by the rows could not do.
    AchievementItem* cell = Cell(type);
    ASSERT_NE(cell, nullptr) << type;
    cell->ReceiveClick();
    Frames(15);
  }
  std::vector<int> Order() const {
    std::vector<int> types;
    // Packs type and stage into one number: type 1004 at stage index 1 gives 10041. A stage index
    // has to stay below 10 for this to be unambiguous.
    for (const auto& info : Dialog().infos()) types.push_back(info->Type * 10 + info->TargetIndex());
    return types;
  }

  std::optional<Walk> walk_;
};

TEST_F(TasksTest, NoCompleteTaskAndACompleteAchievementOpensOnTheAchievements) {
  BootWithTasks({{1002, 1, false}, {1003, 0, false}, {1004, 10, false}}, {{1004, 150, {}}}, 0, true);
  Open();
  EXPECT_EQ(Tab(), 1);
  EXPECT_TRUE(Dialog().achievementPoint->activeSelf());
  EXPECT_FALSE(Dialog().taskPoint->activeSelf());
  // Only 1004 has a saved record, yet all three achievements get a row. Its progress of 150 passes
  // the first goal of 100, hence one complete stage.
  ASSERT_EQ(Dialog().scroller->Data()->size(), 3u);
  EXPECT_EQ(Dialog().AchievementCompleteNum(), 1);
  // The complete stage is green, the others grey.
  ASSERT_NE(Cell(1004), nullptr);
  EXPECT_TRUE(Cell(1004)->receive->gameObject()->activeSelf());
  EXPECT_FALSE(Cell(1003)->receive->gameObject()->activeSelf());
  EXPECT_TRUE(Reported("打开窗口", "任务成就"));
}

TEST_F(TasksTest, ACompleteTaskOpensOnTheTasks) {
  BootWithTasks({{1002, 3, false}, {1003, 0, false}, {1004, 10, false}}, {{1004, 150, {}}}, 1, true);
  Open();
  EXPECT_EQ(Tab(), 0);
  EXPECT_TRUE(Dialog().taskPoint->activeSelf());
  // The achievement list is not filled while the tasks tab is open, so the scroller has either no
  // data or an empty list.
  EXPECT_TRUE(!Dialog().scroller->Data() || Dialog().scroller->Data()->empty());
}

TEST_F(TasksTest, CollectingTasksPaysDiamondsOrCoinsAndTheLastOneShowsTheTip) {
  BootWithTasks({{1002, 3, false}, {1003, 5, false}, {1004, 300, true}}, {}, 2, false);
  Open();
  EXPECT_EQ(Dialog().taskNum(), 2);
  EXPECT_EQ(Walk::Find("Task1004"), nullptr);  // collected before: no row
  EXPECT_FALSE(Dialog().tip->activeSelf());

  // The video task pays diamonds.
  ASSERT_TRUE(walk_->Click("ReceiveBtn"));
  EXPECT_EQ(GameData::Ins()->TotalRuby(), 30);
  EXPECT_EQ(Tips(LocalizedUtil::T("GotDiamondsByFree", 30)), 1);
  // The count falls from 2 to 1 with the click itself, before the row has gone. The red point
  // stays on below because 1003 is still waiting.
  EXPECT_EQ(Store().TaskCompleteNum(), 1);
  EXPECT_TRUE(Store().GetTaskInfo(TaskType::WatchAd).IsReceive);
  Frames(15);
  EXPECT_EQ(Walk::Find("Task1002"), nullptr);
  EXPECT_TRUE(Dialog().taskPoint->activeSelf());
  EXPECT_TRUE(Reported("每日任务", "WatchAd"));

  // The battles task pays coins; it is the last row.
  ASSERT_TRUE(walk_->Click("ReceiveBtn"));
  EXPECT_EQ(GameData::Ins()->TotalCoin(), 2000);
  EXPECT_EQ(Tips(LocalizedUtil::T("GotCoins", 2000)), 1);
  Frames(15);
  EXPECT_EQ(Dialog().taskNum(), 0);
  EXPECT_TRUE(Dialog().tip->activeSelf());
  EXPECT_FALSE(Dialog().taskPoint->activeSelf());
  EXPECT_EQ(Store().TaskCompleteNum(), 0);
}

TEST_F(TasksTest, AnOpenTaskIsGreyAndItsButtonDoesNothing) {
  // The other two tasks are already collected and have no row, so the ReceiveBtn found by name is
  // the one of 1002. The click itself succeeds; what must not follow is a payment or the removal
  // of the row.
  BootWithTasks({{1002, 1, false}, {1003, 5, true}, {1004, 300, true}}, {}, 0, false);
  Open();
  ASSERT_TRUE(walk_->Click("ReceiveBtn"));
  Frames(15);
  EXPECT_EQ(GameData::Ins()->TotalRuby(), 0);
  EXPECT_NE(Walk::Find("Task1002"), nullptr);
  EXPECT_TRUE(Walk::Find("ReceiveHui") != nullptr);
}

TEST_F(TasksTest, ANextStageAlreadyReachedGoesSecondAndKeepsThePointTheLastCompleteOneClearsIt) {
  // With a progress of 1500 the goals 100 and 1000 are both reached and 5000 is not, so one record
  // covers both outcomes of a collection.
  BootWithTasks({{1002, 0, false}, {1003, 0, false}, {1004, 0, false}}, {{1004, 1500, {}}}, 0, true);
  Open();
  ASSERT_EQ(Tab(), 1);
  EXPECT_EQ(Order(), (std::vector<int>{10020, 10040, 10030}));

  Collect(1004);  // stage 1 of 100; stage 2 (1000) is reached already
  EXPECT_EQ(Order(), (std::vector<int>{10020, 10041, 10030}));
  // One complete stage was taken and another took its place, so the count stays at 1 and the point
  // stays on.
  EXPECT_EQ(Dialog().AchievementCompleteNum(), 1);
  EXPECT_TRUE(Store().AchievementComplete());
  EXPECT_TRUE(Dialog().achievementPoint->activeSelf());
  EXPECT_EQ(GameData::Ins()->TotalCoin(), 500);

  Collect(1004);  // stage 2; stage 3 (5000) is not reached
  // Stage index 2 still lands in second place although it is incomplete: the place follows the
  // count before this collection, which was 1.
  EXPECT_EQ(Order(), (std::vector<int>{10020, 10042, 10030}));
  EXPECT_EQ(Dialog().AchievementCompleteNum(), 0);
  EXPECT_FALSE(Store().AchievementComplete());
  EXPECT_FALSE(Dialog().achievementPoint->activeSelf());
  EXPECT_EQ(GameData::Ins()->TotalCoin(), 2500);
}

TEST_F(TasksTest, ANextStageGoesNoFurtherThanTheEndOfTheShortenedList) {
  // Every achievement complete: the count of complete stages is the whole list, so the next
  // stage of one collected goes last.
  BootWithTasks({{1002, 0, false}, {1003, 0, false}, {1004, 0, false}},
                {{1002, 5, {}}, {1003, 10, {}}, {1004, 100, {}}}, 0, true);
  Open();
  ASSERT_EQ(Dialog().AchievementCompleteNum(), 3);
  // With the collected row out, two rows remain and the last place to insert at is 2. The count of
  // 3 would point past it, so the place has to be held at the end.
  Collect(1003);
  ASSERT_EQ(Dialog().infos().size(), 3u);
  EXPECT_EQ(Dialog().infos().back()->Type, 1003);
  EXPECT_EQ(Dialog().AchievementCompleteNum(), 2);
  // The diamond achievement pays diamonds.
  Collect(1002);
  EXPECT_EQ(GameData::Ins()->TotalRuby(), 20);
  // Unlike 1003, which moved to the end, 1002 is at the head of the list after its stage is
  // collected.
  EXPECT_EQ(Dialog().infos().front()->Type, 1002);
}

TEST_F(TasksTest, ACellThatShrankAwayShowsTheRowDrawnIntoItNext) {
  BootWithTasks({{1002, 0, false}, {1003, 0, false}, {1004, 0, false}}, {{1004, 150, {}}}, 0, true);
  Open();
  Collect(1004);
  // Collecting shrinks the cell, and the scroller then reuses it. Without a reset of the scale,
  // the next row drawn into it would be there but invisible. Inactive cells and cells without a
  // row are passed over, since their scale shows nowhere.
  for (AchievementItem* cell : Dialog().scroller->gameObject()->GetComponentsInChildren<AchievementItem>()) {
    if (!cell->gameObject()->activeInHierarchy() || !cell->info()) continue;
    EXPECT_EQ(cell->transform()->localScale().x, 1.0f) << cell->info()->Type;
  }
}

TEST(TaskRewards, DiamondsForTheDiamondItemCoinsOtherwise) {
  TaskInfo info;
  // Two reward types pay diamonds, 3002 and 1. The values 3001 and 0 check that other types fall
  // through to coins.
  for (const auto& [rewardType, diamonds] : {std::pair{3002, true}, {1, true}, {3001, false}, {0, false}}) {
    info.RewardType = rewardType;
    EXPECT_EQ(UI::PaysDiamonds(info), diamonds) << rewardType;
  }
}

}  // namespace
