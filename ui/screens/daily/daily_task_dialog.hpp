#pragma once
// DailyTaskDialog: "UI/DailyTaskDialog" over the backdrop "UI/AlphaBG", two tabs: the daily
// tasks (one TaskItem row per task kind) and the achievements (a list of AchievementItem cells,
// the current stage of every achievement). Finished tasks and stages are collected here and
// paid at once in coins or diamonds; the task store (DailyTask) keeps progress and the taken
// flags, and the two tabs' red points follow it.

#include <memory>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/render/sprite.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/data/task_rows.hpp"
#include "ui/toolkit/list/simple_scroller.hpp"
#include "ui/toolkit/stack/single_ui_behaviour.hpp"

class TabBehaviour;

namespace UI {

// Registers the dialog's templates (the dialog and the achievement cell). Safe to call again.
void RegisterTaskTemplates();

// Whether a task or achievement pays diamonds: its reward is the diamond item (or the plain
// flag 1); every other reward is paid in coins.
bool PaysDiamonds(const TaskInfo& info);

// One daily task.
class TaskItem : public engine::Behaviour {
 public:
  static constexpr float kShrinkTime = 0.2f;

  TaskType taskType = TaskType::WatchAd;
  engine::Ref<engine::ui::Text> progress, reward, receive, receiveHui;
  engine::Ref<engine::ui::Image> planeIcon, rewardImg, progressImg, buttonImg;
  std::shared_ptr<engine::Sprite> rubySprite, grayBtn;

  // Fills the row from the store; false (and the row hidden) when the task is already
  // collected or the store has no record of its kind. The argument is not used.
  bool SetInfo(int days);
  // Collects a complete task once: pays it, tells the store and lets the row shrink away.
  void ReceiveClick();
  void SetGray();

  TaskInfo* info() const { return info_; }
  bool complete() const { return complete_; }
  bool received() const { return receive_; }

 private:
  TaskInfo* info_ = nullptr;
  bool complete_ = false;
  bool receive_ = false;
};

// One achievement stage in the list.
class AchievementItem : public Scrovel::SimpleCellView {
 public:
  static constexpr const char* kTemplate = "UI/AchievementItem";
  static constexpr float kShrinkTime = 0.2f;

  engine::Ref<engine::ui::Text> title, detail, progress, reward, receive, receiveHui;
  engine::Ref<engine::ui::Image> plane, rewardImg, progressImg, buttonImg;
  std::shared_ptr<engine::Sprite> rubySprite, coinSprite, grayBtn, greenBtn;

  void UpdateCell(Scrovel::SimpleViewHolder& holder, const std::any& data) override;
  // Collects a complete stage once: pays it, marks it and lets the cell shrink, after which
  // the dialog puts the next stage in its place.
  void ReceiveClick();
  void SetGray(bool gray);
  const std::shared_ptr<AchievementInfo>& info() const { return info_; }

 private:
  std::shared_ptr<AchievementInfo> info_;
};

class DailyTaskDialog : public VelUI::SingleUiBehaviour<DailyTaskDialog> {
 public:
  static constexpr const char* kTemplate = "UI/DailyTaskDialog";
  static constexpr float kFillDelay = 0.05f;
  static constexpr int kWatchAdType = 1002;

  static void Show();
  // How many times Show was called in this process.
  static int ShowCount();

  void OnUIShow(const VelUI::UIArgs& args) override;
  // Fills the achievement list from `infos`.
  void SetData();
  // Takes a collected stage out of the list and puts its next stage in: near the top when it
  // is already reached, after the complete ones otherwise, the watch-video one always first.
  void RemoveItem(const std::shared_ptr<AchievementInfo>& info);
  // One task row fewer; the tip when none is left.
  void SetTip(bool dec);
  void CheckTask();
  void CheckAchievement();
  // Switches the tab bar to tab `index` (0 tasks, 1 achievements).
  void SwitchTab(int index);

  int AchievementCompleteNum() const { return achievementCompleteNum_; }
  // Below 1 it clears the store's achievement flag and refreshes the achievements' red point.
  void SetAchievementCompleteNum(int value);

  std::vector<engine::Ref<TaskItem>> tasks;
  engine::Ref<Scrovel::SimpleScroller> scroller;
  engine::Ref<engine::GameObject> tip, taskPoint, achievementPoint;
  engine::Ref<::TabBehaviour> tabBehaviour;

  const std::vector<std::shared_ptr<AchievementInfo>>& infos() const { return infos_; }
  int taskNum() const { return taskNum_; }

 private:
  engine::Routine FillLater();
  std::vector<std::shared_ptr<AchievementInfo>> infos_;
  std::shared_ptr<Scrovel::DataList> list_ = std::make_shared<Scrovel::DataList>();
  int taskNum_ = 0;
  int achievementCompleteNum_ = 0;
};

}  // namespace UI
