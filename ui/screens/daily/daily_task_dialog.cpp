/*
 * Builds the task and achievement dialog, fills it from the DailyTask store and pays collected
 * rewards. Show registers the templates and opens the dialog; OnUIShow fills the task rows at
 * once, and FillLater takes the achievement stages over shortly afterwards. A tap on a collect
 * button runs ReceiveClick in the row, which pays and marks the record first and reports to the
 * dialog only when its shrink animation ends. The dialog then updates its own counts, the list
 * order and the red points. Those points are read back from the store, so the store has to be
 * changed before CheckTask or CheckAchievement runs.
 */
#include "ui/screens/daily/daily_task_dialog.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "client/host/stat_event.hpp"
#include "engine/core/log.hpp"
#include "engine/core/rect_transform.hpp"
#include "engine/core/routine.hpp"
#include "engine/render/sprite.hpp"
#include "engine/tween/shortcuts.hpp"
#include "engine/ui/button.hpp"
#include "framework/localization/localized_util.hpp"
#include "game/data/daily_task.hpp"
#include "game/data/game_data.hpp"
#include "game/data/item.hpp"
#include "game/data/screen_seams.hpp"
#include "game/data/utils.hpp"
#include "ui/screens/kit/kit.hpp"
#include "ui/screens/menu/mod_menu.hpp"
#include "ui/screens/tips/common_tip.hpp"
#include "ui/screens/tips/widgets.hpp"

namespace UI {

using VelPlugin::Localization::LocalizedUtil;

namespace {

// Counts every call of Show, including one that finds no screen stack and opens nothing.
int shows = 0;

// The order is that of the rows from top to bottom: the template puts row i at y = 290 - 170 * i,
// so 290, 120 and -50. A kind added here also needs a case in TaskTypeName, or its event carries
// an empty name.
constexpr TaskType kTaskTypes[] = {TaskType::WatchAd, TaskType::PlayGame, TaskType::KillEnemy};

// Gives the name sent with the collect event; a value outside the three kinds gives an empty
// string.
const char* TaskTypeName(int type) {
  switch (static_cast<TaskType>(type)) {
    case TaskType::WatchAd: return "WatchAd";
    case TaskType::PlayGame: return "PlayGame";
    case TaskType::KillEnemy: return "KillEnemy";
  }
  return "";
}

// A null sprite leaves the present picture in place. The native size is taken after the sprite is
// set, because it depends on the new sprite.
void SetSprite(engine::ui::Image* image, const std::shared_ptr<engine::Sprite>& sprite, bool nativeSize) {
  if (!image || !sprite) return;
  image->SetSprite(sprite);
  if (nativeSize) image->SetNativeSize();
}

void ShowObj(engine::Component* c, bool show) {
  if (c) c->gameObject()->SetActive(show);
}

std::string Progress(int progress, int target) { return "(" + std::to_string(progress) + "/" + std::to_string(target) + ")"; }

// The currency is chosen by the same PaysDiamonds test that picks the reward picture in both row
// classes, so the picture and the payment agree. `tip` only decides whether a message is shown:
// daily tasks ask for it, achievements do not.
void Pay(const TaskInfo& info, bool tip) {
  GameData* profile = GameData::Ins();
  if (PaysDiamonds(info)) {
    if (profile) profile->ChangeRuby(info.RewardAmount);
    if (tip) CommonTip::Show(LocalizedUtil::T("GotDiamondsByFree", info.RewardAmount));
  } else {
    if (profile) profile->ChangeCoin(info.RewardAmount);
    if (tip) CommonTip::Show(LocalizedUtil::T("GotCoins", info.RewardAmount));
  }
}

// The pointer form of any_cast gives null for another type instead of throwing. The list must hold
// exactly shared_ptr<AchievementInfo>, as SetData puts it in.
std::shared_ptr<AchievementInfo> InfoOf(const std::any& data) {
  const auto* info = std::any_cast<std::shared_ptr<AchievementInfo>>(&data);
  return info ? *info : nullptr;
}

}  // namespace

bool PaysDiamonds(const TaskInfo& info) {
  return info.RewardType == 1 || info.RewardType == static_cast<int>(ItemType::Ruby);
}

// ---- TaskItem ----

bool TaskItem::SetInfo(int days) {
  (void)days;
  // Cleared first, so a failed lookup cannot leave the record of an earlier fill behind for
  // ReceiveClick.
  info_ = nullptr;
  DailyTask* store = DailyTask::Ins();
  try {
    // The row keeps the address of the record and does not own it. ReceiveClick later sets
    // IsReceive through this pointer, so the record must outlive the row's use of it.
    if (store) info_ = &store->GetTaskInfo(taskType);
  } catch (const std::out_of_range&) {
    info_ = nullptr;
  }
  if (!info_) {
    engine::Log::Warning("TaskItem: no record of task " + std::to_string(static_cast<int>(taskType)));
    gameObject()->SetActive(false);
    return false;
  }
  // The video row is left out because the template has already given it its own icon.
  if (taskType != TaskType::WatchAd) SetSprite(planeIcon.Get(), ScreenSeams::PlaneSprite(1002), true);
  receive_ = info_->IsReceive;
  // A collected row returns false, so OnUIShow does not count it among the open tasks.
  if (receive_) {
    gameObject()->SetActive(false);
    return false;
  }
  // A collection ends with the object inactive and its scale at 0; both are undone here before the
  // row is shown again.
  gameObject()->SetActive(true);
  transform()->SetLocalScale({1, 1, 1});
  // Stored at fill time and not recomputed by ReceiveClick, so progress made while the dialog is
  // open counts only after the next SetInfo.
  complete_ = info_->Progress >= info_->Target;
  ShowObj(receiveHui.Get(), false);
  ShowObj(receive.Get(), true);
  if (engine::ui::Text* text = progress.Get()) text->SetText(Progress(info_->Progress, info_->Target));
  _Scripts::Utils::FormatCoin(reward.Get(), info_->RewardAmount, 2);
  // The bar is progress over target, held between 0 and 1: 3 of 5 gives 0.6, and 7 of 5 gives 1. A
  // target of 0 or less skips the division and shows a full bar.
  if (engine::ui::Image* bar = progressImg.Get())
    bar->SetFillAmount(info_->Target > 0 ? std::clamp(static_cast<float>(info_->Progress) / static_cast<float>(info_->Target), 0.0f, 1.0f) : 1.0f);
  // No coin case is needed, since BuildRow has already put the coin picture there.
  if (PaysDiamonds(*info_)) SetSprite(rewardImg.Get(), rubySprite, false);
  if (!complete_) SetGray();
  return true;
}

// Changes only the look. The button still answers taps, and the checks at the start of
// ReceiveClick turn them away.
void TaskItem::SetGray() {
  if (engine::ui::Image* button = buttonImg.Get(); button && grayBtn) button->SetSprite(grayBtn);
  ShowObj(receive.Get(), false);
  ShowObj(receiveHui.Get(), true);
}

void TaskItem::ReceiveClick() {
  // receive_ refuses a second tap during the shrink, while the record's own IsReceive refuses one
  // if the reward was taken through another path.
  if (!info_ || !complete_ || receive_ || info_->IsReceive) return;
  receive_ = true;
  SetGray();
  Pay(*info_, true);
  info_->IsReceive = true;
  // Held at 0 or above. This number drives the red point of the task tab and the choice of the
  // first tab in FillLater.
  if (DailyTask* store = DailyTask::Ins()) store->SetTaskCompleteNum(std::max(0, store->TaskCompleteNum() - 1));
  // The row may be destroyed before the animation ends, so the callback holds a Ref and does
  // nothing when it has become empty.
  engine::Ref<TaskItem> self(this);
  // Ends an animation still running on this transform, so that two of them do not write its scale
  // together.
  engine::Tweens::KillTarget(transform());
  engine::tweens::Scale(transform(), 0.0f, kShrinkTime).OnComplete([self] {
    TaskItem* me = self.Get();
    if (!me) return;
    me->gameObject()->SetActive(false);
    // The count, the tip and the red point wait for the row to be gone. When the last open row
    // shrinks away, the tip appears only then.
    if (DailyTaskDialog* dialog = DailyTaskDialog::Ins()) {
      dialog->SetTip(true);
      dialog->CheckTask();
    }
  });
  GameClient::StatEvent::每日任务.Trigger({{"任务类型", std::string(TaskTypeName(info_->Type))}});
}

// ---- AchievementItem ----

void AchievementItem::UpdateCell(Scrovel::SimpleViewHolder& holder, const std::any& data) {
  (void)holder;
  // Data of another type gives null; the cell then keeps its old content, but ReceiveClick refuses
  // to collect from it.
  info_ = InfoOf(data);
  // A recycled cell may have shrunk away under an earlier row.
  transform()->SetLocalScale({1, 1, 1});
  if (!info_) return;
  SetSprite(plane.Get(), ScreenSeams::PlaneSprite(1002), true);
  if (engine::ui::Text* t = title.Get()) t->SetText(LocalizedUtil::T(info_->Name));
  if (engine::ui::Text* t = detail.Get()) t->SetText(LocalizedUtil::T(info_->Detail, info_->Target, info_->Param));
  ShowObj(receiveHui.Get(), false);
  if (engine::ui::Text* t = progress.Get()) t->SetText(Progress(info_->Progress, info_->Target));
  _Scripts::Utils::FormatCoin(reward.Get(), info_->RewardAmount, 2);
  if (engine::ui::Image* bar = progressImg.Get()) bar->SetFillAmount(std::clamp(info_->ProgressRatio(), 0.0f, 1.0f));
  // Cells are reused for other stages, so the picture is set for both currencies; otherwise a coin
  // stage could keep the diamond of the previous one.
  SetSprite(rewardImg.Get(), PaysDiamonds(*info_) ? rubySprite : coinSprite, false);
  // Only a stage that is reached and not yet collected gets the green button.
  SetGray(!info_->IsComplete() || info_->IsReceive);
}

// Sets both states in full, sprite and both labels, because a reused cell may come from either
// one. Of the two labels exactly one is left visible.
void AchievementItem::SetGray(bool gray) {
  if (engine::ui::Image* button = buttonImg.Get()) {
    const std::shared_ptr<engine::Sprite>& sprite = gray ? grayBtn : greenBtn;
    if (sprite) button->SetSprite(sprite);
  }
  ShowObj(receive.Get(), !gray);
  ShowObj(receiveHui.Get(), gray);
}

void AchievementItem::ReceiveClick() {
  if (!info_ || !info_->IsComplete() || info_->IsReceive) return;
  // The callback holds the stage itself and not the cell: while the cell shrinks the list may bind
  // it to another row, and reading info_ then would remove the wrong stage.
  const std::shared_ptr<AchievementInfo> collected = info_;
  SetGray(true);
  Pay(*collected, false);
  collected->SetReceive();
  // This is the flag tested on entry, so another tap during the shrink does not pay again.
  collected->IsReceive = true;
  const std::string shown = detail ? detail->text() : std::string();
  engine::Tweens::KillTarget(transform());
  // RemoveItem hands the list its data again, and UpdateCell resets the scale of each cell it
  // binds, which is what brings the shrunk cell back.
  engine::tweens::Scale(transform(), 0.0f, kShrinkTime).OnComplete([collected] {
    if (DailyTaskDialog* dialog = DailyTaskDialog::Ins()) dialog->RemoveItem(collected);
  });
  GameClient::StatEvent::成就.Trigger({{"成就类型", shown}});
}

// ---- DailyTaskDialog ----

void DailyTaskDialog::Show() {
  ++shows;
  // Overlay opens by template path, so the templates must be registered before it is called.
  RegisterTaskTemplates();
  ModMenu* menu = ModMenu::Ins();
  if (!menu) {
    engine::Log::Warning("DailyTaskDialog: no screen stack to open it on");
    return;
  }
  menu->Overlay({"UI/AlphaBG", kTemplate});
}

int DailyTaskDialog::ShowCount() { return shows; }

void DailyTaskDialog::OnUIShow(const VelUI::UIArgs& args) {
  SingleUiBehaviour<DailyTaskDialog>::OnUIShow(args);
  // Counted anew on each opening. With three rows of which one is already collected the result is
  // 2, and the tip stays hidden until both are taken.
  taskNum_ = 0;
  for (const engine::Ref<TaskItem>& row : tasks)
    if (TaskItem* item = row.Get(); item && item->SetInfo(0)) ++taskNum_;
  if (engine::GameObject* t = tip.Get()) t->SetActive(taskNum_ < 1);
  CheckTask();
  CheckAchievement();
  // The achievements come later; until then infos_ holds what the last opening left, or nothing
  // the first time.
  StartRoutine(FillLater());
  GameClient::StatEvent::打开窗口.Trigger({{"类型", std::string("任务成就")}});
}

// Waits 0.05 s, takes the stages over from the store and counts the reached ones. It then decides
// whether the dialog should move to the achievements tab.
engine::Routine DailyTaskDialog::FillLater() {
  co_await engine::Wait::Seconds(kFillDelay);
  DailyTask* store = DailyTask::Ins();
  if (!store) co_return;
  // The vector belongs to the dialog while the stages in it are shared with the store, so
  // RemoveItem can reorder the list here without reordering the store's.
  infos_ = store->AchievementInfos();
  achievementCompleteNum_ = static_cast<int>(
      std::count_if(infos_.begin(), infos_.end(), [](const auto& info) { return info && info->IsComplete(); }));
  // The achievements come to the front only when no daily task waits for collection and the store
  // says a stage is ready. With even one task to collect the dialog stays on the first tab.
  if (store->TaskCompleteNum() == 0 && store->AchievementComplete()) {
    SwitchTab(1);
    // SwitchTab does not go through the tab button, whose listener is the other place that fills
    // the list, so the list is filled explicitly.
    SetData();
  }
}

void DailyTaskDialog::SwitchTab(int index) {
  if (::TabBehaviour* bar = tabBehaviour.Get()) bar->TabChanged(index);
}

// list_ is one object that is refilled and handed to the scroller each time. Without the clear,
// every call would append all stages again.
void DailyTaskDialog::SetData() {
  list_->clear();
  for (const auto& info : infos_) list_->emplace_back(info);
  if (Scrovel::SimpleScroller* list = scroller.Get()) list->SetDatas(list_);
}

// Replaces a collected stage with its successor and keeps the count of reached stages in step.
// With a count of 1 and a successor already reached, the count goes 1, 2, 1 and the store's flag
// stays; with an unreached successor it goes 1, 0 and the flag is cleared.
void DailyTaskDialog::RemoveItem(const std::shared_ptr<AchievementInfo>& info) {
  std::erase(infos_, info);
  // A null stage, or a null result of AddTarget, means nothing is inserted: the list just gets one
  // row shorter.
  if (std::shared_ptr<AchievementInfo> next = info ? info->AddTarget() : nullptr) {
    // Read before the count can change below. The lower bound matters because a negative count
    // turned into size_t would become a huge index.
    std::size_t position = static_cast<std::size_t>(std::max(0, achievementCompleteNum_));
    if (next->IsComplete()) {
      SetAchievementCompleteNum(achievementCompleteNum_ + 1);
      position = 1;
    }
    // Tested last, so it overrides both positions chosen above.
    if (next->Type == kWatchAdType) position = 0;
    // The shortened list may hold fewer rows than the count says.
    position = std::min(position, infos_.size());
    infos_.insert(infos_.begin() + static_cast<std::ptrdiff_t>(position), next);
  }
  // The decrement for the collected stage must follow the increment for a reached successor. In
  // the other order a count of 1 would pass through 0 and clear the store's flag although a stage
  // is still waiting.
  SetAchievementCompleteNum(achievementCompleteNum_ - 1);
  SetData();
}

// The flag is only ever cleared here, not set. It is cleared before CheckAchievement, which reads
// it back to decide on the red point.
void DailyTaskDialog::SetAchievementCompleteNum(int value) {
  achievementCompleteNum_ = value;
  if (value < 1) {
    if (DailyTask* store = DailyTask::Ins()) store->SetAchievementComplete(false);
    CheckAchievement();
  }
}

// With `dec` false it only refreshes the tip. With one open row left, true brings the count to 0
// and shows it.
void DailyTaskDialog::SetTip(bool dec) {
  if (dec) --taskNum_;
  if (engine::GameObject* t = tip.Get()) t->SetActive(taskNum_ < 1);
}

// Without a store the point is hidden.
void DailyTaskDialog::CheckTask() {
  const DailyTask* store = DailyTask::Ins();
  if (engine::GameObject* point = taskPoint.Get()) point->SetActive(store && store->TaskCompleteNum() > 0);
}

void DailyTaskDialog::CheckAchievement() {
  const DailyTask* store = DailyTask::Ins();
  if (engine::GameObject* point = achievementPoint.Get()) point->SetActive(store && store->AchievementComplete());
}

// ---- Templates ----

namespace {

// Plain pointers for use while a template is being built; the row classes keep them as Ref, which
// notices when an object is gone.
struct RowParts {
  engine::ui::Text *progress, *reward, *receive, *receiveHui;
  engine::ui::Image *icon, *rewardImg, *progressImg, *buttonImg;
  engine::ui::Button* button;
};

// A row of a task or an achievement: picture, texts, progress bar, reward and collect button.
RowParts BuildRow(Kit& kit, engine::GameObject* row, float width) {
  RowParts parts{};
  // The background ignores touches, so it does not catch those meant for what lies around it.
  kit.Panel(row, "Bg", {width, 150}, {}, "UI/Panel/DailyTaskDialog_Row")->SetRaycastTarget(false);
  parts.icon = kit.Icon(row, "PlaneIcon", "UI/Icon/DailyTaskDialog_Plane", {100, 100}, {-width / 2 + 70, 0});
  engine::ui::Image* barBg = kit.Icon(row, "ProgressBg", "UI/Panel/DailyTaskDialog_ProgressBg", {220, 24}, {-80, -40});
  barBg->SetColor({0.2f, 0.2f, 0.25f, 1});
  // Same size and place as its background, so the unfilled part of the bar shows the darker colour
  // behind.
  parts.progressImg = kit.Icon(row, "ProgressBar", "UI/Panel/DailyTaskDialog_ProgressBar", {220, 24}, {-80, -40});
  parts.progressImg->SetColor({0.35f, 0.85f, 0.35f, 1});
  // The rows show progress through SetFillAmount, which needs the Filled type; the horizontal
  // method makes the bar grow sideways.
  parts.progressImg->SetType(engine::ui::ImageType::Filled);
  parts.progressImg->SetFillMethod(engine::ui::FillMethod::Horizontal);
  parts.progress = kit.Value(row, "Progress", {120, 30}, {95, -40}, 22, engine::ui::TextAnchor::MiddleLeft);
  parts.rewardImg = kit.Icon(row, "RewardImg", "UI/Icon/Item_3001", {44, 44}, {width / 2 - 200, 30});
  // The default picture: TaskItem replaces it only for a diamond reward.
  if (auto coin = Item(ItemType::Coin).Icon()) parts.rewardImg->SetSprite(coin);
  parts.reward = kit.Value(row, "Reward", {110, 40}, {width / 2 - 115, 30}, 24, engine::ui::TextAnchor::MiddleLeft);
  parts.button = kit.Button(row, "ReceiveBtn", {150, 70}, {width / 2 - 95, -30}, false);
  parts.buttonImg = parts.button->gameObject()->GetComponent<engine::ui::Image>();
  // Two labels with the same text lie on the same spot, one for the active and one for the grey
  // state. The SetGray methods switch between them.
  parts.receive = kit.Value(parts.button->gameObject(), "Receive", {140, 60}, {}, 28);
  parts.receive->SetText(LocalizedUtil::T("Common_Receive"));
  parts.receiveHui = kit.Value(parts.button->gameObject(), "ReceiveHui", {140, 60}, {}, 28);
  parts.receiveHui->SetText(LocalizedUtil::T("Common_Receive"));
  parts.receiveHui->SetColor({0.7f, 0.7f, 0.7f, 1});
  parts.receiveHui->gameObject()->SetActive(false);
  return parts;
}

std::shared_ptr<engine::Sprite> RubySprite() { return Item(ItemType::Ruby).Icon(); }
std::shared_ptr<engine::Sprite> CoinSprite() { return Item(ItemType::Coin).Icon(); }

// Starts hidden; CheckTask and CheckAchievement turn it on from the store.
engine::ui::Image* RedPoint(Kit& kit, engine::GameObject* parent, engine::Vector2 pos) {
  engine::ui::Image* point = kit.Icon(parent, "RedPoint", "UI/Icon/RedPoint", {30, 30}, pos);
  point->SetColor({0.95f, 0.2f, 0.2f, 1});
  point->gameObject()->SetActive(false);
  return point;
}

}  // namespace

void RegisterTaskTemplates() {
  // Testing the dialog alone is enough: it is registered last, so when it is present the
  // achievement cell is too.
  if (engine::Templates::Contains(DailyTaskDialog::kTemplate)) return;

  engine::Templates::Register(AchievementItem::kTemplate, [](engine::GameObject& root) {
    Kit kit(root, AchievementItem::kTemplate);
    engine::RectTransform* rect = engine::RectTransform::Of(&root);
    rect->SetAnchorMin({0.5f, 0.5f});
    rect->SetAnchorMax({0.5f, 0.5f});
    rect->SetSizeDelta({640, 156});
    auto* cell = root.AddComponent<AchievementItem>();
    RowParts parts = BuildRow(kit, &root, 640);
    cell->title = kit.Value(&root, "Title", {300, 40}, {-60, 40}, 28, engine::ui::TextAnchor::MiddleLeft);
    cell->detail = kit.Value(&root, "Detail", {300, 36}, {-60, 2}, 22, engine::ui::TextAnchor::MiddleLeft);
    cell->plane = parts.icon;
    cell->progress = parts.progress;
    cell->progressImg = parts.progressImg;
    cell->reward = parts.reward;
    cell->rewardImg = parts.rewardImg;
    cell->receive = parts.receive;
    cell->receiveHui = parts.receiveHui;
    cell->buttonImg = parts.buttonImg;
    cell->rubySprite = RubySprite();
    cell->coinSprite = CoinSprite();
    cell->grayBtn = engine::Sprites::Load("UI/Button/DailyTaskDialog_GrayBtn");
    cell->greenBtn = engine::Sprites::Load("UI/Button/DailyTaskDialog_GreenBtn");
    // The listener can outlive the component, so it holds a Ref and ignores a tap once the cell is
    // gone.
    engine::Ref<AchievementItem> self(cell);
    parts.button->onClick().AddListener([self] {
      if (AchievementItem* me = self.Get()) me->ReceiveClick();
    });
  });

  engine::Templates::Register(DailyTaskDialog::kTemplate, [](engine::GameObject& root) {
    Kit kit(root, DailyTaskDialog::kTemplate);
    auto* dialog = root.AddComponent<DailyTaskDialog>();
    engine::GameObject* panel = kit.Panel(&root, "Panel", {690, 1000}, {0, 0})->gameObject();
    kit.Value(panel, "Title", {500, 80}, {0, 440}, 48)->SetText(LocalizedUtil::T("DialogTitle_Task"));
    kit.BackButton(panel);
    engine::Ref<DailyTaskDialog> self(dialog);

    engine::GameObject* tasksPage = kit.Node(panel, "Tasks", {680, 760}, {0, -90});
    engine::GameObject* achievementsPage = kit.Node(panel, "Achievements", {680, 760}, {0, -90});
    achievementsPage->SetActive(false);

    // The tab bar.
    engine::GameObject* bar = kit.Node(panel, "Tabs", {600, 90}, {0, 340});
    engine::ui::Button* taskTab = kit.Button(bar, "TaskTab", {280, 84}, {-150, 0}, false);
    kit.Value(taskTab->gameObject(), "Text", {260, 70}, {}, 32)->SetText(LocalizedUtil::T("DailyTaskDialog_DailyTask"));
    dialog->taskPoint = RedPoint(kit, taskTab->gameObject(), {125, 30})->gameObject();
    engine::ui::Button* achievementTab = kit.Button(bar, "AchievementTab", {280, 84}, {150, 0}, false);
    kit.Value(achievementTab->gameObject(), "Text", {260, 70}, {}, 32)
        ->SetText(LocalizedUtil::T("DailyTaskDialog_Achievement"));
    dialog->achievementPoint = RedPoint(kit, achievementTab->gameObject(), {125, 30})->gameObject();
    auto* tabs = bar->AddComponent<::TabBehaviour>();
    tabs->tabButtons = {taskTab->gameObject(), achievementTab->gameObject()};
    tabs->tabContents = {tasksPage, achievementsPage};
    tabs->selectedSprite = engine::Sprites::Load("UI/Button/DailyTaskDialog_TabSelected");
    tabs->unselectedSprite = engine::Sprites::Load("UI/Button/DailyTaskDialog_Tab");
    // Called after the buttons, pages and sprites are assigned, because the switch works on them;
    // the dialog starts on the tasks.
    tabs->TabChanged(0);
    dialog->tabBehaviour = tabs;
    engine::Ref<::TabBehaviour> tabRef(tabs);
    taskTab->onClick().AddListener([tabRef] {
      if (::TabBehaviour* t = tabRef.Get()) t->SetCurrentTab(0);
    });
    // Besides switching the page, this tab fills the list from infos_, which is not done when the
    // dialog opens on the tasks.
    achievementTab->onClick().AddListener([tabRef, self] {
      if (::TabBehaviour* t = tabRef.Get()) t->SetCurrentTab(1);
      if (DailyTaskDialog* me = self.Get()) me->SetData();
    });

    // The daily tasks, one row per kind.
    for (std::size_t i = 0; i < std::size(kTaskTypes); ++i) {
      const int type = static_cast<int>(kTaskTypes[i]);
      engine::GameObject* row = kit.Node(tasksPage, "Task" + std::to_string(type), {640, 150},
                                         {0, 290 - 170 * static_cast<float>(i)});
      auto* item = row->AddComponent<TaskItem>();
      item->taskType = kTaskTypes[i];
      RowParts parts = BuildRow(kit, row, 640);
      // The text keys use the kind's number less 1000: a kind with the value 1002 gets the node
      // "Task1002" and the title key ending in "Task2".
      const std::string n = std::to_string(type - 1000);
      kit.Value(row, "Title", {300, 40}, {-60, 40}, 28, engine::ui::TextAnchor::MiddleLeft)
          ->SetText(LocalizedUtil::T("DailyTaskDialog_Title_Task" + n));
      kit.Value(row, "Dec", {300, 36}, {-60, 2}, 22, engine::ui::TextAnchor::MiddleLeft)
          ->SetText(LocalizedUtil::T("DailyTaskDialog_Dec_Task" + n));
      item->planeIcon = parts.icon;
      // Set once here, since SetInfo leaves this row's icon alone.
      if (kTaskTypes[i] == TaskType::WatchAd) parts.icon->SetSprite(engine::Sprites::Load("UI/Icon/DailyTaskDialog_Video"));
      item->progress = parts.progress;
      item->progressImg = parts.progressImg;
      item->reward = parts.reward;
      item->rewardImg = parts.rewardImg;
      item->receive = parts.receive;
      item->receiveHui = parts.receiveHui;
      item->buttonImg = parts.buttonImg;
      item->rubySprite = RubySprite();
      item->grayBtn = engine::Sprites::Load("UI/Button/DailyTaskDialog_GrayBtn");
      engine::Ref<TaskItem> itemRef(item);
      parts.button->onClick().AddListener([itemRef] {
        if (TaskItem* me = itemRef.Get()) me->ReceiveClick();
      });
      dialog->tasks.emplace_back(item);
    }
    engine::ui::Text* tip = kit.Value(tasksPage, "Tip", {600, 80}, {0, 0}, 32);
    tip->SetText(LocalizedUtil::T("DailyTaskDialog_NoTaskTip"));
    tip->gameObject()->SetActive(false);
    dialog->tip = tip->gameObject();

    // The achievements.
    engine::GameObject* list = kit.Node(achievementsPage, "Scroller", {660, 740}, {0, 0});
    auto* scroller = list->AddComponent<Scrovel::SimpleScroller>();
    // Must be the path registered above, as the scroller creates its cells from it.
    scroller->parameters().cellTemplatePath = AchievementItem::kTemplate;
    scroller->parameters().cellsPerLine = 1;
    scroller->parameters().spacing = {0, 10};
    dialog->scroller = scroller;
  });
}

}  // namespace UI
