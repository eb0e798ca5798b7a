/*
 * Builds the home page and answers its buttons: it opens the feature dialogs, holds the three
 * modes behind unlock levels and starts battles through PlayGame. RegisterTemplate wires the
 * object tree and fills the component's references, which the checks test for null before use.
 * Awake leads to InitGame, which sets red points, locks and the slide-in; WaitServices repeats the
 * checks when the services arrive late. Callbacks that need a free page wait in one process-wide
 * list, which Update drains.
 */
#include "ui/screens/home/home_controller.hpp"

#include <string>

#include "client/host/client.hpp"
#include "client/host/client_config.hpp"
#include "client/host/native_module.hpp"
#include "client/host/stat_event.hpp"
#include "client/services/pellar_center.hpp"
#include "engine/tween/shortcuts.hpp"
#include "engine/ui/button.hpp"
#include "game/battle/event_manager.hpp"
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
#include "ui/screens/home/home_widgets.hpp"
#include "ui/screens/home/simple_display.hpp"
#include "ui/screens/home/top_area.hpp"
#include "ui/screens/kit/kit.hpp"
#include "ui/screens/leaderboard/leader_board.hpp"
#include "ui/screens/lucky_spin/lucky_spin_dialog.hpp"
#include "ui/screens/menu/mod_menu.hpp"
#include "ui/screens/modes/abyss_trail_dialog.hpp"
#include "ui/screens/modes/daily_combat_dialog.hpp"
#include "ui/screens/modes/endless_mode_dialog.hpp"
#include "ui/screens/settings/setting_dialog.hpp"
#include "ui/screens/sign/daily_sign.hpp"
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
  // An absolute time on the engine::Time::time() clock, not a remaining delay; it moves forward
  // when a due callback finds a dialog in the way.
  double nextCheck;  // game time
};

// A function-local static is made on first use and belongs to no page, so entries outlive the
// HomeController that queued them and the next one's Update goes on with them.
std::vector<Pending>& PendingList() {
  static std::vector<Pending> list;
  return list;
}

void OpenWindowStat(const char* type) { GameClient::StatEvent::打开窗口.Trigger({{"类型", std::string(type)}}); }

}  // namespace

// The two objects are switched in opposite directions, and either may be missing. The badges built
// in RegisterTemplate set just lockObj, so unlocking one merely hides its lock.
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

// True means that the scene load was requested, not that the battle runs: a missing GameManager
// shows up later, in the load callback, and is only logged. The loader is tested first so that a
// refusal leaves the achievement count, the music and the profile untouched.
bool HomeController::PlayGame(GameMode mode) {
  LoadingBehaviour* loader = LoadingBehaviour::Ins();
  if (!loader) {
    engine::Log::Error("HomeController: no scene loader to start a battle with");
    return false;
  }
  if (DailyTask* tasks = DailyTask::Ins()) tasks->AddAchievement(TaskType::PlayGame);
  if (Music* music = Music::Ins()) music->Stop();
  if (GameData* profile = GameData::Ins()) profile->SaveGame();
  // The mode is captured by value because the callback may run after PlayGame has returned.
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
  // The page itself takes one group, so a size of 1 means a bare page and 2 means that one dialog
  // lies over it. Without a menu or pages the answer is false, which lets waiting callbacks run.
  return menu->Pages().back()->groups.size() > 1;
}

void HomeController::WaitShowDialog(std::function<void()> cb, float wait) {
  // An empty std::function is dropped here, because calling it later in PumpPending would throw
  // std::bad_function_call.
  if (!cb) return;
  // With the clock at 10 and a wait of 1.5, the entry falls due at 11.5. A wait of 0 still does
  // not call cb from here; it runs from PumpPending.
  PendingList().push_back({std::move(cb), engine::Time::time() + wait});
}

std::size_t HomeController::PendingCallbacks() { return PendingList().size(); }

void HomeController::PumpPending() {
  auto& list = PendingList();
  const double now = engine::Time::time();
  // The index moves on only past entries that stay. After an erase the next entry slides into slot
  // i, and the size is read anew each turn, so entries queued by a callback are visited in this
  // pass too.
  for (std::size_t i = 0; i < list.size();) {
    // The small tolerance makes an entry due when rounding leaves its time a hair above now.
    if (now + 1e-9 < list[i].nextCheck) {
      ++i;
      continue;
    }
    // Tested again for each due entry: if one callback opens a dialog at once, the next due entry
    // sees it and is put off by half a second instead of opening on top.
    if (IsDialogShowed()) {
      list[i].nextCheck = now + 0.5;
      ++i;
      continue;
    }
    // The callback is moved out and its entry erased before the call, because cb may call
    // WaitShowDialog, and a push_back into this vector can reallocate it and invalidate references
    // to its elements.
    std::function<void()> cb = std::move(list[i].callback);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    cb();
  }
}

void HomeController::Awake() {
  // The hook looks the instance up on every call instead of capturing this, so it does not hold on
  // to one particular page.
  ScreenSeams::HomePage = [] () -> IHomePage* { return HomeController::Ins(); };
  InitGame();
}

// The checks come first so that the page starts with the state known now; missing task data simply
// leaves its red point off. The TaskComplete listener added here is the one OnDestroy takes off.
void HomeController::InitGame() {
  if (Music* music = Music::Ins()) music->UpdateSetting();
  CheckTaskRedPoint();
  CheckOtherRedPoint();
  CheckSignGift();
  Game::EventManager::TaskComplete.Register(GameClient::EventListener::Of(this, &HomeController::CheckTaskRedPoint));
  CheckUnlockBtn();
  MoveTween();
  if (!Services::Driver()) StartRoutine("WaitServices", WaitServices());
}

// Repeats the four checks that InitGame made while the driver was still null. The listener and
// MoveTween are left out on purpose of order: registering belongs to InitGame alone, and a second
// slide would restart the groups.
engine::Routine HomeController::WaitServices() {
  // At the first start the page opens before the services and the task store are loaded.
  co_await engine::Wait::Until([] { return Services::Driver() != nullptr; });
  co_await engine::Wait::NextFrame();
  CheckTaskRedPoint();
  CheckOtherRedPoint();
  CheckSignGift();
  CheckUnlockBtn();
}

void HomeController::OnDestroy() {
  // The listener is built again rather than stored, so object and method must be the same pair as
  // in InitGame's Register call.
  Game::EventManager::TaskComplete.Remove(GameClient::EventListener::Of(this, &HomeController::CheckTaskRedPoint));
}

void HomeController::OnEnable() { CheckUnlockBtn(); }

void HomeController::Update() { PumpPending(); }

void HomeController::OnUIPause(bool cover) {
  VelUI::SingleUiBehaviour<HomeController>::OnUIPause(cover);
  if (giftEffect) giftEffect->SetActive(false);
  if (MainBGManager* bg = MainBGManager::Ins()) bg->onMainBoardCover();
}

void HomeController::OnUIResume(bool cover) {
  VelUI::SingleUiBehaviour<HomeController>::OnUIResume(cover);
  // Closing one dialog may leave another open beneath it. The glow and the full background
  // therefore come back only when no dialog is left, whatever the value of cover.
  const bool free = !IsDialogShowed();
  if (giftEffect) giftEffect->SetActive(free);
  if (free)
    if (MainBGManager* bg = MainBGManager::Ins()) bg->onMainBoardResume();
  // A resume with cover false ends here, so the groups do not slide in again; with cover true the
  // locks, the slide and the plane are all renewed.
  if (!cover) return;
  CheckUnlockBtn();
  MoveTween();
  if (SimpleDisplay* display = displayPlane.Get()) display->SetPlane();
}

void HomeController::ShowClickGuide(const std::string& name) {
  ModMenu* menu = ModMenu::Ins();
  if (!menu) return;
  menu->Overlay({"Guide/" + name});
  // Remembered for ModeOpen, which closes the overlay and clears the flag. Without a menu nothing
  // was laid over the page, and the flag keeps its value.
  showClickGuide = true;
}

void HomeController::CheckSignGift() {
  if (signGiftBtn) signGiftBtn->SetActive(!SignGiftDialog::IsAllGet());
}

// Has the signature the event listener needs. Both arguments are ignored, since the check reads
// the current state from DailyTask anyway.
void HomeController::CheckTaskRedPoint(GameClient::ClientEvent&, const GameClient::EventArgs&) { CheckTaskRedPoint(); }

void HomeController::CheckTaskRedPoint() {
  const DailyTask* tasks = DailyTask::Ins();
  if (taskRedPoint) taskRedPoint->SetActive(tasks && tasks->ShowRedPoint());
}

void HomeController::CheckOtherRedPoint() {
  if (signRedPoint) signRedPoint->SetActive(DailySign::CanSign());
  // The answer may come back after the page is gone, so the callback holds a copy of the reference
  // and asks it for the object, instead of capturing this.
  engine::Ref<engine::GameObject> point = feedbackRedPoint;
  VelPlugin::PellarCenter::PellarCenter::CheckFeedbackRedPoint("", [point](bool show) {
    if (engine::GameObject* go = point.Get()) go->SetActive(show);
  });
}

void HomeController::MoveTween() {
  auto slide = [](engine::Transform* t, int axis, float from) {
    if (!t) return;
    // Ends a slide still under way, for instance when the page resumes soon after InitGame;
    // otherwise two tweens would drive the same position.
    engine::Tweens::KillTarget(t);
    auto tween = axis == 0 ? engine::tweens::LocalMoveX(t, 0.0f, 0.5f) : engine::tweens::LocalMoveY(t, 0.0f, 0.5f);
    // The tween's target is 0, the group's resting place, and From sets the start: the left group
    // runs from x -750 to 0 in half a second, the centre one from y -300 to 0.
    tween.From(from).SetEase(engine::Ease::OutCubic);
  };
  slide(leftBtn.Get(), 0, -750.0f);
  slide(rightBtn.Get(), 0, 750.0f);
  slide(centerBtn.Get(), 1, -300.0f);
}

// The comparison is strict: a mode with unlock level 5 opens when the profile stands at 6, not at
// 5. ModeOpen compares the same way, and the two must stay alike or a badge would contradict its
// button. Without a profile the badges keep their last state.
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
    // The click guide is closed only on a successful entry, before the mode's dialog opens; a
    // click on a locked mode leaves it in place. Clearing the flag first keeps a later click from
    // going back once more.
    if (showClickGuide) {
      showClickGuide = false;
      if (ModMenu* menu = ModMenu::Ins()) menu->Back(true);
    }
    return true;
  }
  // Reached for a missing profile as well as for a low level. The three modes share this text,
  // with the unlock level passed in as its argument.
  CommonTip::Show(LocalizedUtil::T("HOMECONTROLLER_SHOWABYSSTRAILDIALOG", unlockLevel));
  return false;
}

void HomeController::ShowExploreDialog() {
  // During this guide step the click also moves the guide on: its hint is hidden, the dialog
  // opened, and only then is the next step asked for. Unlike the magazine's step, this one also
  // calls CompleteGuide.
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
  // Only a level of exactly 1 is turned away, and before the guide is looked at, so the guide does
  // not advance on such a click. A missing profile does not block the dialog.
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
  // Sent after the mode check has passed, so clicks on a locked mode are not counted as an opened
  // window.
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

void HomeController::FeedbackClick() {
  // The point goes out on the click itself, even if the feedback page then cannot be opened.
  if (feedbackRedPoint) feedbackRedPoint->SetActive(false);
  GameClient::Client* client = GameClient::Client::Ins();
  GameClient::NativeModule* native = client ? client->Native : nullptr;
  // A missing client gives a null native, so the first test covers it and client->Config is read
  // only when client exists.
  if (!native || !client->Config) {
    engine::Log::Warning("HomeController: no client to open the feedback page with");
    return;
  }
  native->OpenNativeView(client->Config->FeedbackURL);
}

void HomeController::RegisterTemplate() {
  // Stands before the early return so that the energy dialog's registration is requested even when
  // the home template already exists.
  BuyStrengthDialog::RegisterTemplate();
  if (engine::Templates::Contains(kTemplate)) return;
  engine::Templates::Register(kTemplate, [](engine::GameObject& root) {
    Kit kit(root, kTemplate);
    auto* page = root.AddComponent<HomeController>();
    engine::Ref<HomeController> self(page);
    auto bind = [&](engine::ui::Button* button, void (HomeController::*handler)()) {
      // The listener outlives this builder, so it copies the reference and the handler; a click
      // after the page is gone does nothing.
      button->onClick().AddListener([self, handler] {
        if (HomeController* me = self.Get()) (me->*handler)();
      });
    };
    auto redPoint = [&](engine::ui::Button* button) {
      const engine::Vector2 size = engine::RectTransform::Of(button->gameObject())->sizeDelta();
      engine::ui::Image* point =
          kit.Icon(button->gameObject(), "RedPoint", "UI/Icon/RedPoint", {28, 28}, {size.x / 2 - 12, size.y / 2 - 12});
      point->SetColor({0.95f, 0.15f, 0.15f, 1.0f});
      point->gameObject()->SetActive(false);
      return engine::Ref<engine::GameObject>(point->gameObject());
    };
    auto lockBadge = [&](engine::ui::Button* button) {
      auto* badge = button->gameObject()->AddComponent<UnlockBtn>();
      // The mode's name stays readable while locked; the badge marks the lock.
      const engine::Vector2 size = engine::RectTransform::Of(button->gameObject())->sizeDelta();
      // On the 170 x 90 mode buttons the offset comes to (65, 23), which keeps the 36 x 42 lock
      // inside the right edge.
      badge->lockObj =
          kit.Icon(button->gameObject(), "Lock", "UI/Icon/Home_Lock", {36, 42}, {size.x / 2 - 20, size.y / 2 - 22})
              ->gameObject();
      return engine::Ref<UnlockBtn>(badge);
    };

    // The background and its decoration.
    engine::GameObject* bgNode = kit.Stretch(&root, "BG");
    bgNode->AddComponent<engine::ui::Image>()->SetSprite(engine::Sprites::Load("UI/BG/bg_home"));
    auto* bgManager = bgNode->AddComponent<MainBGManager>();
    bgManager->flower = kit.Icon(bgNode, "Flower", "UI/Effect/Home_Flower_glow", {520, 520}, {0, -120});
    bgManager->word = kit.Icon(bgNode, "Word", "UI/Icon/Home_Word", {360, 90}, {0, 300});
    // Objects in this list are switched off while the page is paused, whereas the flower and the
    // word are only dimmed.
    bgManager->hide.push_back(kit.Icon(bgNode, "Light", "UI/Effect/Home_Light", {320, 320}, {0, -200})->gameObject());

    // The plane preview, firing into the scene's bullet pool.
    engine::GameObject* display = kit.Node(&root, "Display", {300, 300}, {0, -200});
    display->transform()->SetLocalScale({2.0f, 2.0f, 1.0f});
    // The object stays inactive while its components are added and joined, so it is switched on
    // only after the preview has its weapon controller.
    display->SetActive(false);
    auto* preview = display->AddComponent<SimpleDisplay>();
    preview->weaponController = display->AddComponent<Game::WeaponController>();
    page->displayPlane = preview;
    display->SetActive(true);

    // The top bar, the clock and the battery.
    TopArea::Build(kit, &root);
    engine::GameObject* status = kit.Node(&root, "Status", {200, 36}, {-250, 488});
    auto* clock = kit.Value(status, "Time", {100, 36}, {-40, 0}, 24, engine::ui::TextAnchor::MiddleLeft);
    // The component sits on the text's own object, so TimeLabel can also find the text by itself
    // if it is enabled before this assignment.
    clock->gameObject()->AddComponent<TimeLabel>()->timeLabel = clock;
    engine::ui::Image* battery = kit.Icon(status, "Battery", "UI/Icon/Home_Battery", {48, 24}, {50, 0});
    engine::ui::Image* level = kit.Icon(battery->gameObject(), "Level", "UI/Icon/Home_BatteryLevel", {40, 16});
    level->SetColor({0.3f, 0.9f, 0.3f, 1.0f});
    level->SetType(engine::ui::ImageType::Filled);
    level->SetFillMethod(engine::ui::FillMethod::Horizontal);
    level->SetFillAmount(0.0f);
    battery->gameObject()->AddComponent<BatteryIcon>()->slider = level;

    // The left group: sign-in, gifts, tasks, the wheel and the treasure draw.
    engine::GameObject* left = kit.Stretch(&root, "Left");
    // This is the whole group, not one button: MoveTween shifts the parent and the buttons travel
    // with it. The right and centre groups work the same way.
    page->leftBtn = left->transform();
    engine::ui::Button* sign = kit.Button(left, "Sign", {170, 90}, {-270, 330});
    bind(sign, &HomeController::ShowSignDialog);
    page->signRedPoint = redPoint(sign);
    engine::ui::Image* glow = kit.Icon(left, "GiftEffect", "UI/Effect/Home_GiftEffect", {200, 120}, {-270, 210});
    glow->SetColor({1.0f, 0.85f, 0.3f, 0.6f});
    page->giftEffect = glow->gameObject();
    engine::ui::Button* gift = kit.Button(left, "SignGift", {170, 90}, {-270, 210});
    bind(gift, &HomeController::ShowSignGiftDialog);
    page->signGiftBtn = gift->gameObject();
    engine::ui::Button* task = kit.Button(left, "Task", {170, 90}, {-270, 90});
    bind(task, &HomeController::ShowTaskDialog);
    page->taskRedPoint = redPoint(task);
    engine::ui::Button* lucky = kit.Button(left, "LuckySpin", {170, 90}, {-270, -30});
    bind(lucky, &HomeController::ShowLuckySpinDialog);
    page->luckyRedPoint = redPoint(lucky);
    bind(kit.Button(left, "Hunt", {170, 90}, {-270, -150}), &HomeController::ShowTreasureDialog);

    // The right group: the three modes.
    engine::GameObject* right = kit.Stretch(&root, "Right");
    page->rightBtn = right->transform();
    engine::ui::Button* daily = kit.Button(right, "DailyCombat", {170, 90}, {270, 10});
    bind(daily, &HomeController::ShowDailyCombatDialog);
    page->dailyCombatBtn = lockBadge(daily);
    engine::ui::Button* endless = kit.Button(right, "Endless", {170, 90}, {270, -110});
    bind(endless, &HomeController::ShowEndlessDialog);
    page->endlessBtn = lockBadge(endless);
    engine::ui::Button* abyss = kit.Button(right, "Abyss", {170, 90}, {270, -230});
    bind(abyss, &HomeController::ShowAbyssTrailDialog);
    page->abyssTrailBtn = lockBadge(abyss);

    // The fold-out group at the top right: settings, the leaderboard and feedback.
    engine::GameObject* pack = kit.Node(&root, "Pack", {150, 1280}, {280, 0});
    engine::ui::Image* packBg = kit.Panel(pack, "PackBg", {150, 340}, {0, 255}, "UI/Panel/BaseDialog_PackBg");
    packBg->SetColor({0.05f, 0.08f, 0.16f, 0.8f});
    packBg->SetType(engine::ui::ImageType::Filled);
    packBg->SetFillMethod(engine::ui::FillMethod::Vertical);
    packBg->SetFillOrigin(1);  // from the top
    packBg->SetFillAmount(0.0f);
    // The panel keeps its full rectangle while its fill is 0, so it must not catch clicks meant
    // for what lies there.
    packBg->SetRaycastTarget(false);
    // The order of this list is the order from top to bottom when unfolded. PackBtn stays out of
    // it, since it must remain visible to open the group.
    std::vector<engine::Ref<engine::Transform>> packed;
    engine::ui::Button* setting = kit.Button(pack, "Setting", {140, 70}, {0, PackButton::kClosedY});
    bind(setting, &HomeController::ShowSettingDialog);
    packed.push_back(setting->transform());
    engine::ui::Button* rank = kit.Button(pack, "Rank", {140, 70}, {0, PackButton::kClosedY});
    bind(rank, &HomeController::ShowLeaderBoard);
    packed.push_back(rank->transform());
    engine::ui::Button* feedback = kit.Button(pack, "Feedback", {140, 70}, {0, PackButton::kClosedY});
    bind(feedback, &HomeController::FeedbackClick);
    page->feedbackRedPoint = redPoint(feedback);
    packed.push_back(feedback->transform());
    engine::ui::Button* packBtn = kit.Button(pack, "PackBtn", {90, 90}, {0, PackButton::kOpenTop}, false);
    kit.Icon(packBtn->gameObject(), "Icon", "UI/Icon/Home_More", {60, 60});
    engine::ui::Image* arrow = kit.Icon(packBtn->gameObject(), "Arrow", "UI/Icon/Home_Arrow", {30, 20}, {0, -38});
    arrow->gameObject()->SetActive(false);
    auto* packButton = pack->AddComponent<PackButton>();
    packButton->buttons = std::move(packed);
    // Replaces the default of 150. The three buttons open at y 360, 250 and 140, which fits the
    // panel: centred on 255 and 340 high, it reaches from 85 to 425.
    packButton->distance = 110.0f;
    packButton->bg = packBg;
    packButton->arrow = arrow->gameObject();
    engine::Ref<PackButton> packRef(packButton);
    packBtn->onClick().AddListener([packRef] {
      if (PackButton* p = packRef.Get()) p->Click();
    });

    // The centre group: the hangar, the chapter map and the bag.
    engine::GameObject* center = kit.Stretch(&root, "Center");
    page->centerBtn = center->transform();
    bind(kit.Button(center, "Magazine", {180, 110}, {-240, -520}), &HomeController::ShowMagazineDialog);
    bind(kit.Button(center, "Explore", {240, 140}, {0, -510}), &HomeController::ShowExploreDialog);
    bind(kit.Button(center, "Package", {180, 110}, {240, -520}), &HomeController::ShowPackageDialog);
  });
}

}  // namespace UI
