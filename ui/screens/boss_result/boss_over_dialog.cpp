/*
 * Pays out a finished boss fight and leads the player back to the main scene. Show passes the win
 * flag through the menu stack to OnUIShowArgs, which pays the coins, draws the candidate rewards
 * and starts the SetDropItem routine. Rows reported to OnTaskItemFinish raise getStarCount, and
 * EarnedCount turns that count into the number of rewards that are shown, doubled and granted. The
 * buttons stay dead while isTween is set, and Leave, which both exits share, grants the rewards
 * once before it loads the scene.
 */
#include "ui/screens/boss_result/boss_over_dialog.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "client/host/stat_event.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/routine.hpp"
#include "framework/json/json_token.hpp"
#include "framework/localization/localized_util.hpp"
#include "game/battle/game_manager.hpp"
#include "game/battle/sounds/gaming_sound_controller.hpp"
#include "game/data/drop_items_service.hpp"
#include "game/data/game_data.hpp"
#include "game/data/loading_behaviour.hpp"
#include "game/data/scenes.hpp"
#include "game/data/services.hpp"
#include "game/data/utils.hpp"
#include "game/opponents/boss_info.hpp"
#include "ui/screens/battle_dialogs/open_card_dialog.hpp"
#include "ui/screens/dialog_calls/dialog_calls.hpp"
#include "ui/screens/hangar/magazine_dialog.hpp"
#include "ui/screens/kit/kit.hpp"
#include "ui/screens/level_result/task_row.hpp"
#include "ui/screens/menu/mod_menu.hpp"
#include "ui/screens/modes/abyss_trail_dialog.hpp"
#include "ui/screens/modes/daily_combat_dialog.hpp"
#include "ui/screens/tips/common_tip.hpp"

namespace UI {

using VelPlugin::Localization::LocalizedUtil;

void BossOverDialog::Show(bool isWin) {
  DialogCalls::Record("BossOverDialog", isWin ? "true" : "false");
  ModMenu* menu = ModMenu::Ins();
  // Without a live menu there is nothing to cover, so the result is only recorded and the battle
  // music stopped; no coins or rewards are paid on this path.
  if (!menu) {
    if (Game::GamingSoundController* sound = Game::GamingSoundController::Ins()) sound->StopGameBGM();
    return;
  }
  RegisterTemplate();
  // The flag travels as the single show argument and comes back as the bool parameter of
  // OnUIShowArgs, so the two must keep the same type.
  menu->Cover({"UI/AlphaBG", kTemplate}, false, {std::any(isWin)});
}

void BossOverDialog::OnUIShowArgs(bool won) {
  if (GameData* profile = GameData::Ins()) profile->SetGameHelp(true);
  isAbyssBoss = GameData::NowBossInfo && GameData::NowBossInfo->IsFromAbyss;
  Game::GamingSoundController* sound = Game::GamingSoundController::Ins();
  if (sound) sound->StopGameBGM();
  SetTaskItemDes();
  GetDropItems();
  isWin = won;
  if (engine::GameObject* go = win.Get()) go->SetActive(isWin);
  if (engine::GameObject* go = lose.Get()) go->SetActive(!isWin);
  // Both buttons are built at the same spot, so at most one may be active: the hangar button after
  // a daily boss, the doubling button after an abyss one. A lost abyss fight hides the latter
  // again below.
  if (engine::GameObject* go = upCombatBtn.Get()) go->SetActive(!isAbyssBoss);
  if (engine::GameObject* go = doubleGetBtn.Get()) go->SetActive(isAbyssBoss);
  if (isWin) {
    if (sound) sound->PlayWinClip();
    const Game::GameManager* gm = Game::GameManager::Ins();
    // Coins are paid as the dialog opens, not on leaving, so doubling the rewards later does not
    // touch them.
    if (GameData* profile = GameData::Ins(); profile && gm) profile->ChangeCoin(gm->coinTotalGet);
  } else {
    if (engine::GameObject* go = doubleGetBtn.Get()) go->SetActive(false);
    if (sound) sound->PlayLoseClip();
  }
  StartRoutine("SetDropItem", SetDropItem());
}

void BossOverDialog::SetTaskItemDes() {
  for (std::size_t i = 0; i < taskDes.size(); ++i) {
    // 30, 60 and 90: (i + 1) × 0.3 rounded to two decimals, in per cent.
    const double share = std::round(static_cast<double>(i + 1) * 0.3 * 100.0) / 100.0 * 100.0;
    if (engine::ui::Text* text = taskDes[i].Get()) text->SetText(LocalizedUtil::T("LevelTask_KeepBlood", share));
  }
}

// Picks one pool at random from the boss's list and appends up to kCandidates items to dropItems.
// A missing pool list, a missing service or a draw that throws leaves dropItems as it was, and the
// dialog still runs to its end.
void BossOverDialog::GetDropItems() {
  const BossInfo* boss = GameData::NowBossInfo.get();
  const VelPlugin::Data::Json::JArray* pools = boss ? boss->DropIds.get() : nullptr;
  if (!pools || pools->Count() == 0) {
    engine::Log::Error("BossOverDialog: the boss record has no drop pools; no rewards to show");
    return;
  }
  const int pool = (*pools)[engine::Random::Range(0, pools->Count())]->OptInt(0);
  const DropItemsService* drops = Services::DropItems();
  if (!drops) return;
  try {
    const std::vector<Item> drawn = drops->GetItemsByDropID(pool, kCandidates);
    dropItems.insert(dropItems.end(), drawn.begin(), drawn.end());
  } catch (const std::exception& e) {
    engine::Log::Error("BossOverDialog: drop pool " + std::to_string(pool) + ": " + e.what());
  }
}

// Row 0 needs 0.3 of the health, row 1 0.6 and row 2 0.9. A win with 0.65 left meets rows 0 and 1,
// and a lost fight meets none.
bool BossOverDialog::CheckTaskComplete(int index) const {
  const Game::GameManager* gm = Game::GameManager::Ins();
  return isWin && gm && index >= 0 && gm->GetPlayerHpPrecent() >= static_cast<float>(index + 1) * 0.3f;
}

// Capping by the drawn items keeps loops over this count inside dropItems: three stars with two
// items drawn give 2.
int BossOverDialog::EarnedCount() const {
  return std::min(getStarCount, static_cast<int>(dropItems.size()));
}

void BossOverDialog::OnTaskItemFinish(engine::GameObject* row) {
  if (!row) return;
  int index = -1;
  try {
    // The row's object name is its index, so "2" stands for the third row. A name that does not
    // start with a number makes stoi throw, and the row is ignored.
    index = std::stoi(row->name());
  } catch (const std::exception&) {
    return;
  }
  if (!CheckTaskComplete(index)) return;
  // Counted before the star's animation starts, so SetDropItem sees the star without waiting for
  // the pop to end.
  ++getStarCount;
  engine::Ref<BossOverDialog> self(this);
  engine::GameObject* star =
      static_cast<std::size_t>(index) < taskStar.size() ? taskStar[static_cast<std::size_t>(index)].Get() : nullptr;
  // The pop may finish after the dialog is gone, so the callback goes through the Ref rather than
  // through this.
  StarFlight::PlayPop(star, [self, index] {
    if (BossOverDialog* dialog = self.Get()) dialog->CollectStar(index);
  });
}

void BossOverDialog::CollectStar(int index) {
  StarFlight::Collect(*this, taskStar, titleStar, topCurrentIndex, index);
}

void BossOverDialog::ShowSlot(int i) {
  if (i < 0 || static_cast<std::size_t>(i) >= dropItems.size()) return;
  ResultLayout::ShowReward(itemIcons, static_cast<std::size_t>(i), dropItems[static_cast<std::size_t>(i)]);
}

engine::Routine BossOverDialog::SetDropItem() {
  co_await engine::Wait::Seconds(1.0);
  // The bound is read anew on each pass, so a row met during the pauses still gets its slot. With
  // three rewards the whole routine takes 1 + 3 × 0.3 + 1 = 2.9 s.
  for (int i = 0; i < EarnedCount(); ++i) {
    ShowSlot(i);
    co_await engine::Wait::Seconds(0.3);
  }
  if (engine::GameObject* go = noDropObj.Get()) go->SetActive(getStarCount == 0);
  co_await engine::Wait::Seconds(1.0);
  if (isWin && !isAbyssBoss) OpenCardDialog::Show();
  // Unlocks the buttons. Until here Leave and OnDoubleGetClick return at once, so nobody can leave
  // halfway through the reveal.
  isTween = false;
}

void BossOverDialog::OnDoubleGetClick() {
  if (isTween || leaving_ || doubled) return;
  if (getStarCount == 0) {
    CommonTip::Show(LocalizedUtil::T("BOSSOVERDIALOG_ONDOUBLEGETCLICK"));
    return;
  }
  engine::Ref<BossOverDialog> self(this);
  _Scripts::Utils::ShowVideo([self] {
    BossOverDialog* dialog = self.Get();
    // A video that ends after the player has left doubles nothing.
    if (!dialog || dialog->leaving_ || dialog->doubled) return;
    dialog->doubled = true;
    for (int i = 0; i < dialog->EarnedCount(); ++i) {
      // Doubles the stored item itself, so the redrawn slot and the later Grant both use the new
      // amount. Candidates beyond EarnedCount stay single.
      dialog->dropItems[static_cast<std::size_t>(i)].SetDouble();
      dialog->ShowSlot(i);
    }
    CommonTip::Show(LocalizedUtil::T("BOSSOVERDIALOG_ONDOUBLEGETCLICK_1"));
    if (engine::GameObject* go = dialog->doubleGetBtn.Get()) go->SetActive(false);
    GameClient::StatEvent::深渊试炼.Trigger({{"结算", std::string("双倍获取")}});
  });
}

}  // namespace UI

namespace UI {

// Keeps no record of having paid; the leaving_ flag in Leave is what prevents a second grant.
void BossOverDialog::Grant() {
  GameData* profile = GameData::Ins();
  if (!profile) return;
  for (int i = 0; i < EarnedCount(); ++i) {
    const Item& item = dropItems[static_cast<std::size_t>(i)];
    profile->ChangeItemAmount(item.Type, item.Amount);
  }
}

void BossOverDialog::Leave(bool toHangar) {
  if (isTween || leaving_) return;
  // Set before anything is paid or closed, so a second click, or a video that ends late, finds the
  // dialog already left.
  leaving_ = true;
  // Both ways out grant the shown rewards.
  Grant();
  // Copied because the dialog is closed below; the scene callback likewise captures two plain
  // bools and needs nothing of the dialog.
  const bool abyss = isAbyssBoss;
  if (toHangar) GameClient::StatEvent::探索.Trigger({{"操作", std::string("提升战力")}});
  if (ModMenu* menu = ModMenu::Ins()) menu->Back(true);
  if (!toHangar && abyss) GameClient::StatEvent::深渊试炼.Trigger({{"结算", std::string("正常获取")}});
  LoadingBehaviour* loader = LoadingBehaviour::Ins();
  // By now the rewards are granted and the dialog is closed, so a missing loader only costs the
  // change of scene.
  if (!loader) {
    engine::Log::Warning("BossOverDialog: no loader to return to the main scene");
    return;
  }
  loader->LoadingScene(game::scenes::kMain, nullptr, [toHangar, abyss] {
    // The hangar choice wins over the kind of boss; otherwise the player returns to the mode the
    // fight came from.
    if (toHangar) {
      MagazineDialog::Show();
    } else if (abyss) {
      AbyssTrailDialog::Show();
    } else {
      DailyCombatDialog::Show();
    }
  });
}

void BossOverDialog::OnBackClick() { Leave(false); }
void BossOverDialog::UpCombatClick() { Leave(true); }

void BossOverDialog::RegisterTemplate() {
  // Show calls this every time, so only the first call registers the builder.
  if (engine::Templates::Contains(kTemplate)) return;
  engine::Templates::Register(kTemplate, [](engine::GameObject& root) {
    Kit kit(root, kTemplate);
    auto* dialog = root.AddComponent<BossOverDialog>();
    engine::GameObject* body = kit.Panel(&root, "Panel", {640, 1000})->gameObject();
    // Win and Lose lie on the same spot; OnUIShowArgs leaves just one of them active.
    dialog->win = kit.Label(body, "Win", {560, 80}, {0, 420}, 56)->gameObject();
    dialog->lose = kit.Label(body, "Lose", {560, 80}, {0, 420}, 56)->gameObject();
    dialog->titleStar = ResultLayout::TitleStars(kit, kit.Node(body, "Title", {360, 80}, {0, 320}));
    ResultLayout::TaskRows(kit, kit.Node(body, "Tasks", {560, 240}, {0, 120}), dialog);
    engine::GameObject* rewards = kit.Node(body, "Rewards", {560, 120}, {0, -120});
    // One slot per candidate, so each index below EarnedCount has a slot to be shown in.
    dialog->itemIcons = ResultLayout::RewardSlots(kit, rewards, kCandidates);
    dialog->noDropObj = kit.Label(rewards, "NoDrop", {560, 60}, {0, 0}, 30)->gameObject();
    // Stays hidden until SetDropItem knows whether any star was earned.
    dialog->noDropObj.Get()->SetActive(false);
    engine::ui::Button* back = kit.Button(body, "BackBtn", {240, 90}, {-140, -420});
    back->onClick().AddListener([dialog] { dialog->OnBackClick(); });
    engine::ui::Button* up = kit.Button(body, "UpCombatBtn", {240, 90}, {140, -420});
    up->onClick().AddListener([dialog] { dialog->UpCombatClick(); });
    dialog->upCombatBtn = up->gameObject();
    engine::ui::Button* twice = kit.Button(body, "DoubleGetBtn", {240, 90}, {140, -420});
    twice->onClick().AddListener([dialog] { dialog->OnDoubleGetClick(); });
    dialog->doubleGetBtn = twice->gameObject();
  });
}

}  // namespace UI
