#include "ui/screens/home/home_controller.hpp"

#include <string>

#include "client/host/stat_event.hpp"
#include "engine/ui/button.hpp"
#include "framework/localization/localized_util.hpp"
#include "game/battle/game_manager.hpp"
#include "game/data/daily_task.hpp"
#include "game/data/game_data.hpp"
#include "game/data/json_table.hpp"
#include "game/data/loading_behaviour.hpp"
#include "game/data/scenes.hpp"
#include "game/data/services.hpp"
#include "ui/screens/audio/music.hpp"
#include "ui/screens/bag/package_dialog.hpp"
#include "ui/screens/explore/explore_dialog.hpp"
#include "ui/screens/guide/guide_service.hpp"
#include "ui/screens/hangar/magazine_dialog.hpp"
#include "ui/screens/kit/kit.hpp"
#include "ui/screens/leaderboard/leader_board.hpp"
#include "ui/screens/lucky_spin/lucky_spin_dialog.hpp"
#include "ui/screens/menu/mod_menu.hpp"
#include "ui/screens/modes/abyss_trail_dialog.hpp"
#include "ui/screens/modes/daily_combat_dialog.hpp"
#include "ui/screens/modes/endless_mode_dialog.hpp"
#include "ui/screens/settings/setting_dialog.hpp"
#include "ui/screens/sign/daily_sign_dialog.hpp"
#include "ui/screens/sign/sign_gift_dialog.hpp"
#include "ui/screens/tasks/daily_task_dialog.hpp"
#include "ui/screens/tips/common_tip.hpp"
#include "ui/screens/treasure/treasure_dialog.hpp"

namespace UI {

namespace {

using VelPlugin::Localization::LocalizedUtil;

struct Pending {
  std::function<void()> callback;
  double nextCheck;  // game time
};

std::vector<Pending>& PendingList() {
  static std::vector<Pending> list;
  return list;
}

void OpenWindowStat(const char* type) { GameClient::StatEvent::打开窗口.Trigger({{"类型", std::string(type)}}); }

}  // namespace

void UnlockBtn::CheckUnlock(bool unlock) {
  if (lockObj) lockObj->SetActive(!unlock);
  if (textObj) textObj->SetActive(unlock);
}

void HomeController::Show() {
  ModMenu* menu = ModMenu::Ins();
  if (!menu) {
    engine::Log::Warning("HomeController: no screen stack to open the home page on");
    return;
  }
  menu->Cover({kTemplate});
}

bool HomeController::PlayGame(GameMode mode) {
  LoadingBehaviour* loader = LoadingBehaviour::Ins();
  if (!loader) {
    engine::Log::Error("HomeController: no scene loader to start a battle with");
    return false;
  }
  if (DailyTask* tasks = DailyTask::Ins()) tasks->AddAchievement(TaskType::PlayGame);
  if (Music* music = Music::Ins()) music->Stop();
  if (GameData* profile = GameData::Ins()) profile->SaveGame();
  loader->LoadingScene(game::scenes::kPlay, nullptr, [mode] {
    if (Game::GameManager* game = Game::GameManager::Ins()) {
      game->InitGame(mode);
    } else {
      engine::Log::Error("HomeController: the scene \"Play\" holds no GameManager");
    }
  });
  return true;
}

bool HomeController::IsDialogShowed() {
  const ModMenu* menu = ModMenu::Ins();
  if (!menu || menu->Pages().empty()) return false;
  return menu->Pages().back()->groups.size() > 1;
}

void HomeController::WaitShowDialog(std::function<void()> cb, float wait) {
  if (!cb) return;
  PendingList().push_back({std::move(cb), engine::Time::time() + wait});
}

std::size_t HomeController::PendingCallbacks() { return PendingList().size(); }

void HomeController::PumpPending() {
  auto& list = PendingList();
  const double now = engine::Time::time();
  for (std::size_t i = 0; i < list.size();) {
    if (now + 1e-9 < list[i].nextCheck) {
      ++i;
      continue;
    }
    if (IsDialogShowed()) {
      list[i].nextCheck = now + 0.5;
      ++i;
      continue;
    }
    std::function<void()> cb = std::move(list[i].callback);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    cb();
  }
}

void HomeController::Awake() {
  if (Music* music = Music::Ins()) music->UpdateSetting();
  ScreenSeams::HomePage = [] () -> IHomePage* { return HomeController::Ins(); };
}

void HomeController::OnEnable() { CheckUnlockBtn(); }

void HomeController::Update() { PumpPending(); }

void HomeController::OnUIResume(bool cover) {
  VelUI::SingleUiBehaviour<HomeController>::OnUIResume(cover);
  if (cover) CheckUnlockBtn();
}

void HomeController::CheckUnlockBtn() {
  const GameData* profile = GameData::Ins();
  if (!profile) return;
  const int u = profile->UnlockLevel();
  const MiscConfig::Values& misc = MiscConfig::Get();
  if (dailyCombatBtn) dailyCombatBtn->CheckUnlock(misc.DailyCombatUnlock < u);
  if (endlessBtn) endlessBtn->CheckUnlock(misc.EndlessUnlock < u);
  if (abyssTrailBtn) abyssTrailBtn->CheckUnlock(misc.AbyssTrailUnlock < u);
}

bool HomeController::ModeOpen(int unlockLevel) {
  const GameData* profile = GameData::Ins();
  if (profile && unlockLevel < profile->UnlockLevel()) {
    if (showClickGuide) {
      showClickGuide = false;
      if (ModMenu* menu = ModMenu::Ins()) menu->Back(true);
    }
    return true;
  }
  CommonTip::Show(LocalizedUtil::T("HOMECONTROLLER_SHOWABYSSTRAILDIALOG", unlockLevel));
  return false;
}

void HomeController::ShowExploreDialog() {
  if (GuideService::IsStep(GuideStep::ClickExplore)) {
    GuideService* guide = Services::Guide();
    guide->HideGuide(GuideStep::ClickExplore, -1.0f);
    ExploreDialog::Show(-1);
    guide->NextGuide(0.2f);
    GuideService::CompleteGuide();
    return;
  }
  ExploreDialog::Show(-1);
}

void HomeController::ShowMagazineDialog() {
  const GameData* profile = GameData::Ins();
  if (profile && profile->UnlockLevel() == 1) {
    CommonTip::Show(LocalizedUtil::T("HOMECONTROLLER_SHOWMAGAZINEDIALOG"));
    return;
  }
  if (GuideService::IsStep(GuideStep::MainBoardTip3)) {
    GuideService* guide = Services::Guide();
    guide->HideGuide(GuideStep::MainBoardTip3, -1.0f);
    MagazineDialog::Show();
    guide->NextGuide(0.2f);
    return;
  }
  MagazineDialog::Show();
}

void HomeController::ShowDailyCombatDialog() {
  if (ModeOpen(MiscConfig::DailyCombatUnlock())) DailyCombatDialog::Show();
}
void HomeController::ShowAbyssTrailDialog() {
  if (!ModeOpen(MiscConfig::AbyssTrailUnlock())) return;
  AbyssTrailDialog::Show();
  OpenWindowStat("深渊试炼");
}
void HomeController::ShowEndlessDialog() {
  if (!ModeOpen(MiscConfig::EndlessUnlock())) return;
  EndlessModeDialog::Show();
  OpenWindowStat("无尽模式");
}
void HomeController::ShowSignDialog() { DailySignDialog::Show(); }
void HomeController::ShowSignGiftDialog() { SignGiftDialog::Show(); }
void HomeController::ShowTaskDialog() { DailyTaskDialog::Show(); }
void HomeController::ShowLuckySpinDialog() { LuckySpinDialog::Show(); }
void HomeController::ShowTreasureDialog() { TreasureDialog::Show(); }
void HomeController::ShowLeaderBoard() {
  LeaderBoard::Show();
  OpenWindowStat("天梯");
}
void HomeController::ShowPackageDialog() {
  PackageDialog::Show();
  OpenWindowStat("背包");
}
void HomeController::ShowSettingDialog() { SettingDialog::Show(); }

void HomeController::RegisterTemplate() {
  if (engine::Templates::Contains(kTemplate)) return;
  engine::Templates::Register(kTemplate, [](engine::GameObject& root) {
    Kit kit(root, kTemplate);
    engine::ui::Image* back = root.AddComponent<engine::ui::Image>();
    back->SetSprite(engine::Sprites::Load("UI/BG/bg_home"));
    auto* page = root.AddComponent<HomeController>();
    engine::Ref<HomeController> self(page);
    auto bind = [&](engine::ui::Button* button, void (HomeController::*handler)()) {
      button->onClick().AddListener([self, handler] {
        if (HomeController* me = self.Get()) (me->*handler)();
      });
    };
    auto lockBadge = [&](engine::ui::Button* button) {
      auto* badge = button->gameObject()->AddComponent<UnlockBtn>();
      // The mode's name stays readable while locked; the badge marks the lock.
      badge->lockObj = kit.Icon(button->gameObject(), "Lock", "UI/Icon/BaseDialog_Lock", {48, 56}, {70, 30})->gameObject();
      return badge;
    };

    engine::GameObject* left = kit.Node(&root, "Left", {200, 640}, {-250, 40});
    bind(kit.Button(left, "Sign", {180, 100}, {0, 250}), &HomeController::ShowSignDialog);
    bind(kit.Button(left, "SignGift", {180, 100}, {0, 130}), &HomeController::ShowSignGiftDialog);
    bind(kit.Button(left, "Task", {180, 100}, {0, 10}), &HomeController::ShowTaskDialog);
    bind(kit.Button(left, "LuckySpin", {180, 100}, {0, -110}), &HomeController::ShowLuckySpinDialog);
    bind(kit.Button(left, "Hunt", {180, 100}, {0, -230}), &HomeController::ShowTreasureDialog);

    engine::GameObject* right = kit.Node(&root, "Right", {200, 640}, {250, 40});
    bind(kit.Button(right, "Setting", {180, 100}, {0, 250}), &HomeController::ShowSettingDialog);
    bind(kit.Button(right, "Rank", {180, 100}, {0, 130}), &HomeController::ShowLeaderBoard);
    engine::ui::Button* daily = kit.Button(right, "DailyCombat", {180, 100}, {0, 10});
    bind(daily, &HomeController::ShowDailyCombatDialog);
    page->dailyCombatBtn = lockBadge(daily);
    engine::ui::Button* endless = kit.Button(right, "Endless", {180, 100}, {0, -110});
    bind(endless, &HomeController::ShowEndlessDialog);
    page->endlessBtn = lockBadge(endless);
    engine::ui::Button* abyss = kit.Button(right, "Abyss", {180, 100}, {0, -230});
    bind(abyss, &HomeController::ShowAbyssTrailDialog);
    page->abyssTrailBtn = lockBadge(abyss);

    engine::GameObject* center = kit.Node(&root, "Center", {720, 220}, {0, -520});
    bind(kit.Button(center, "Magazine", {180, 110}, {-240, 0}), &HomeController::ShowMagazineDialog);
    bind(kit.Button(center, "Explore", {260, 140}, {0, 10}), &HomeController::ShowExploreDialog);
    bind(kit.Button(center, "Package", {180, 110}, {240, 0}), &HomeController::ShowPackageDialog);
  });
}

}  // namespace UI
