/*
 * Runs the end of a battle from the win flag to the return to the main scene. Show hands the flag
 * to the menu, and OnUIShowArgs pays the battle's own earnings at once and starts the score and
 * reward routines. Meanwhile the task rows call OnTaskItemFinish, which fills dropItems and
 * getStarCount. SetDropItem reads both after a pause of one second, so the rows must have reported
 * by then. isTween stays true until that routine ends and keeps BackToMain blocked, so rewards and
 * stars are stored before the player can leave through it.
 */
#include "ui/screens/level_result/over_dialog.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/core/routine.hpp"
#include "game/battle/game_manager.hpp"
#include "game/battle/sounds/gaming_sound_controller.hpp"
#include "game/data/game_data.hpp"
#include "game/data/level_tables.hpp"
#include "game/data/loading_behaviour.hpp"
#include "game/data/scenes.hpp"
#include "game/data/services.hpp"
#include "game/data/utils.hpp"
#include "ui/screens/battle_dialogs/open_card_dialog.hpp"
#include "ui/screens/dialog_calls/dialog_calls.hpp"
#include "ui/screens/explore/explore_dialog.hpp"
#include "ui/screens/guide/guide_service.hpp"
#include "ui/screens/hangar/magazine_dialog.hpp"
#include "ui/screens/home/home_controller.hpp"
#include "ui/screens/kit/kit.hpp"
#include "ui/screens/level_result/task_row.hpp"
#include "ui/screens/menu/mod_menu.hpp"

namespace UI {

namespace {
Game::GameManager* Manager() { return Game::GameManager::Ins(); }
}  // namespace

// The call is recorded before the menu is looked up, so it counts even when no dialog can open.
// Without a menu only the battle music stops: nothing is paid and no level is unlocked, since that
// happens in OnUIShowArgs.
void OverDialog::Show(bool isWin) {
  DialogCalls::Record("OverDialog", isWin ? "true" : "false");
  ModMenu* menu = ModMenu::Ins();
  if (!menu) {
    if (Game::GamingSoundController* sound = Game::GamingSoundController::Ins()) sound->StopGameBGM();
    return;
  }
  // The template has to exist before Cover asks for it by key; repeated calls return early.
  RegisterTemplate();
  menu->Cover({"UI/AlphaBG", kTemplate}, false, {std::any(isWin)});
}

void OverDialog::OnUIShowArgs(bool won) {
  GameData* profile = GameData::Ins();
  Game::GameManager* gm = Manager();
  // Read before the win below can raise the unlock level. A player who has just cleared level 1
  // for the first time therefore still gets no magazine button, although the level becomes 2 a few
  // lines later.
  if (engine::GameObject* btn = toMagazineBtn.Get()) btn->SetActive(!profile || profile->UnlockLevel() != 1);
  StartRoutine("UpdateText", UpdateText(0, gm ? gm->Score : 0, 1.0f));
  if (profile) profile->SetGameHelp(true);
  Game::GamingSoundController* sound = Game::GamingSoundController::Ins();
  if (sound) sound->StopGameBGM();
  SetTaskItemDes();
  // Must be set before the task rows report, because CheckTaskComplete reads it for most task
  // types.
  isWin = won;
  if (engine::GameObject* go = win.Get()) go->SetActive(isWin);
  if (engine::GameObject* go = lose.Get()) go->SetActive(!isWin);
  if (isWin) {
    // Only a win on the newest level unlocks another. With level 7 unlocked, winning 7 gives 8,
    // while winning 3 again leaves 7.
    if (profile && gm && gm->challengeLevel == profile->UnlockLevel()) profile->SetUnlockLevel(profile->UnlockLevel() + 1);
    // A win pays the fixed 5 diamonds plus those collected in the battle, so 3 collected give 8.
    // On a loss both labels show 0 and neither currency is changed here.
    const int diamonds = diamondCount + (gm ? gm->diamond : 0);
    if (engine::ui::Text* label = diamondLabel.Get()) label->SetText(std::to_string(diamonds));
    if (profile) profile->ChangeRuby(diamonds);
    if (sound) sound->PlayWinClip();
    const int coins = gm ? gm->coinTotalGet : 0;
    _Scripts::Utils::FormatCoin(coinLabel.Get(), coins, 2);
    if (profile) profile->ChangeCoin(coins);
  } else {
    if (engine::ui::Text* label = diamondLabel.Get()) label->SetText("0");
    if (engine::ui::Text* label = coinLabel.Get()) label->SetText("0");
    if (sound) sound->PlayLoseClip();
  }
  // Also started after a loss, because some tasks can be met without winning and their rewards go
  // through the same routine.
  StartRoutine("SetDropItem", SetDropItem());
}

void OverDialog::SetTaskItemDes() {
  Game::GameManager* gm = Manager();
  if (!gm || !gm->levelData) return;
  const auto& tasks = gm->levelData->LevelTask();
  // Stops at the shorter of the two lists, so a level with fewer tasks leaves the remaining rows'
  // texts unchanged.
  for (std::size_t i = 0; i < taskDes.size() && i < tasks.size(); ++i)
    if (engine::ui::Text* text = taskDes[i].Get()) text->SetText(tasks[i].Description());
}

// Judges a task from the current state of the battle. A None task is always met and KillBoss needs
// only the boss kill, so both can count on a loss; the others require a win. The time limit is
// strict: with a limit of 60, a cost of 60 fails. The two percentage tasks accept an exact match.
bool OverDialog::CheckTaskComplete(int index) const {
  const Game::GameManager* gm = Manager();
  if (!gm || !gm->levelData || index < 0) return false;
  const auto& tasks = gm->levelData->LevelTask();
  if (static_cast<std::size_t>(index) >= tasks.size()) return false;
  const LevelTaskData& task = tasks[static_cast<std::size_t>(index)];
  switch (task.Type) {
    case LevelTaskType::None: return true;
    case LevelTaskType::TimeLimit: return isWin && task.Value > static_cast<float>(gm->levelCostTime);
    case LevelTaskType::KillEnemy: return isWin && gm->GetLevelEnemyDestroyPrecent() >= task.Value;
    case LevelTaskType::KeepBlood: return isWin && gm->GetPlayerHpPrecent() >= task.Value;
    case LevelTaskType::KillBoss: return gm->hasKillBoss;
  }
  return false;
}

void OverDialog::OnTaskItemFinish(engine::GameObject* row) {
  if (!row) return;
  int index = -1;
  try {
    // The row's object name is its task index, as set by ResultLayout::Row. A name that does not
    // start with a number throws and the report is ignored.
    index = std::stoi(row->name());
  } catch (const std::exception&) {
    return;
  }
  if (!CheckTaskComplete(index)) return;
  const Game::GameManager* gm = Manager();
  // The check above returned true, so the manager, the level data and the index are all known to
  // be valid here.
  dropItems.push_back(gm->levelData->LevelTask()[static_cast<std::size_t>(index)].Reward);
  // Counted at once and not when the star lands, so the stored star count does not depend on the
  // animation.
  ++getStarCount;
  // The task star pops; when it has, a star flies into the title.
  engine::Ref<OverDialog> self(this);
  engine::GameObject* star =
      static_cast<std::size_t>(index) < taskStar.size() ? taskStar[static_cast<std::size_t>(index)].Get() : nullptr;
  StarFlight::PlayPop(star, [self, index] {
    if (OverDialog* dialog = self.Get()) dialog->CollectStar(index, true);
  });
}

void OverDialog::CollectStar(int index, bool isComplete) {
  if (isComplete) StarFlight::Collect(*this, taskStar, titleStar, topCurrentIndex, index);
}

// Counts up linearly by elapsed time, not by frames: from 0 to 500 in one second, the text reads
// 125 after a quarter of it. The loop stops short of the target, so the last line writes the exact
// value.
engine::Routine OverDialog::UpdateText(int start, int target, float time) {
  float elapsed = 0.0f;
  while (elapsed < time) {
    if (engine::ui::Text* text = ScoreText.Get())
      text->SetText(std::to_string(start + static_cast<int>((target - start) * elapsed / time)));
    co_await engine::Wait::EndOfFrame();
    elapsed += engine::Time::deltaTime();
  }
  if (engine::ui::Text* text = ScoreText.Get()) text->SetText(std::to_string(target));
}

engine::Routine OverDialog::SetDropItem() {
  // Gives the rows, which report after 0.2, 0.4 and 0.6 seconds, time to fill dropItems.
  co_await engine::Wait::Seconds(1.0);
  GameData* profile = GameData::Ins();
  for (std::size_t i = 0; i < dropItems.size(); ++i) {
    // Copied because the loop body suspends, and a reference into the vector would dangle if it
    // grew meanwhile.
    const Item item = dropItems[i];
    ResultLayout::ShowReward(itemIcons, i, item);
    // The grant does not depend on the display: ShowReward ignores an entry without a slot, but
    // the player still receives the item.
    if (profile) profile->ChangeItemAmount(item.Type, item.Amount);
    co_await engine::Wait::Seconds(0.3);
  }
  if (engine::GameObject* go = noDropObj.Get()) go->SetActive(dropItems.empty());
  const Game::GameManager* gm = Manager();
  if (profile && gm) profile->SetLevelStar(gm->challengeLevel, getStarCount);
  co_await engine::Wait::Seconds(1.0);
  if (isWin) OpenCardDialog::Show();
  // Opens the way for BackToMain; until here both buttons do nothing.
  isTween = false;
}

void OverDialog::BackToMain(bool toHangar) {
  // leaving_ is never reset, so a second click cannot start another scene load.
  if (isTween || leaving_) return;
  leaving_ = true;
  if (ModMenu* menu = ModMenu::Ins()) menu->Back(true);
  LoadingBehaviour* loader = LoadingBehaviour::Ins();
  if (!loader) {
    engine::Log::Warning("OverDialog: no loader to return to the main scene");
    return;
  }
  // The callback captures only the flag and not the dialog, which may be gone once the main scene
  // has loaded. The hangar choice comes first, so it also wins over a pending guide step.
  loader->LoadingScene(game::scenes::kMain, nullptr, [toHangar] {
    if (toHangar) {
      MagazineDialog::Show();
    } else if (GuideService::IsStep(GuideStep::ExploreDone)) {
      // The tutorial's first battle is won: its next step follows over the home page.
      if (GuideService* guide = Services::Guide()) guide->NextGuide(0.2f);
    } else {
      ExploreDialog::Show(-1);
    }
  });
}

void OverDialog::OnBackClick() { BackToMain(false); }
void OverDialog::UpCombatClick() { BackToMain(true); }


void OverDialog::RegisterTemplate() {
  if (engine::Templates::Contains(kTemplate)) return;
  engine::Templates::Register(kTemplate, [](engine::GameObject& root) {
    Kit kit(root, kTemplate);
    auto* dialog = root.AddComponent<OverDialog>();
    engine::ui::Image* panel = kit.Panel(&root, "Panel", {640, 1000});
    engine::GameObject* body = panel->gameObject();
    // The win and lose labels share one place; OnUIShowArgs shows exactly one of them.
    dialog->win = kit.Label(body, "Win", {560, 80}, {0, 420}, 56)->gameObject();
    dialog->lose = kit.Label(body, "Lose", {560, 80}, {0, 420}, 56)->gameObject();
    dialog->titleStar = ResultLayout::TitleStars(kit, kit.Node(body, "Title", {360, 80}, {0, 320}));
    kit.Label(body, "ScoreTitle", {240, 50}, {-120, 230}, 32);
    dialog->ScoreText = kit.Value(body, "Score", {240, 50}, {120, 230}, 36);
    kit.Label(body, "DiamondTitle", {240, 50}, {-120, 170}, 32);
    dialog->diamondLabel = kit.Value(body, "Diamond", {240, 50}, {120, 170}, 32);
    kit.Label(body, "CoinTitle", {240, 50}, {-120, 110}, 32);
    dialog->coinLabel = kit.Value(body, "Coin", {240, 50}, {120, 110}, 32);
    // Besides building the rows, this fills the dialog's taskStar and taskDes, in row order.
    ResultLayout::TaskRows(kit, kit.Node(body, "Tasks", {560, 240}, {0, -40}), dialog);
    engine::GameObject* rewards = kit.Node(body, "Rewards", {560, 120}, {0, -250});
    dialog->itemIcons = ResultLayout::RewardSlots(kit, rewards, 3);
    dialog->noDropObj = kit.Label(rewards, "NoDrop", {560, 60}, {0, 0}, 30)->gameObject();
    dialog->noDropObj.Get()->SetActive(false);
    engine::ui::Button* back = kit.Button(body, "BackBtn", {240, 90}, {-140, -420});
    back->onClick().AddListener([dialog] { dialog->OnBackClick(); });
    engine::ui::Button* up = kit.Button(body, "UpCombatBtn", {240, 90}, {140, -420});
    up->onClick().AddListener([dialog] { dialog->UpCombatClick(); });
    dialog->toMagazineBtn = up->gameObject();
  });
}

}  // namespace UI
