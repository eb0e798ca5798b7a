/*
 * Runs the three dialogs laid over a battle, all along one path: Show records the call, registers
 * the template and opens it through ModMenu; the template's builder makes the widgets, stores
 * references to them in the dialog and wires the buttons to its handlers; the show hook then
 * starts the dialog's work. The engine's global time scale is shared state: pausing and buying set
 * it to 0 and bring it back to 1 on the way out. In the revival dialog the countdown, the video
 * and the return from the background compete, and closed_ and videoPlaying_ let just one of them
 * decide.
 */
#include "ui/screens/battle_dialogs/battle_dialogs.hpp"

#include <string>

#include "client/host/client.hpp"
#include "client/host/stat_event.hpp"
#include "engine/core/routine.hpp"
#include "framework/localization/localized_util.hpp"
#include "framework/util/timer.hpp"
#include "game/battle/game_manager.hpp"
#include "game/battle/hud/battle_hud.hpp"
#include "game/battle/skills/skill_controller.hpp"
#include "game/battle/sounds/gaming_sound_controller.hpp"
#include "game/data/game_data.hpp"
#include "game/data/plane_controller.hpp"
#include "game/data/screen_seams.hpp"
#include "game/data/common_service.hpp"
#include "game/data/daily_task.hpp"
#include "game/data/scenes.hpp"
#include "game/data/services.hpp"
#include "ui/screens/audio/music.hpp"
#include "ui/screens/dialog_calls/dialog_calls.hpp"
#include "ui/screens/guide/guide_service.hpp"
#include "ui/screens/kit/kit.hpp"
#include "ui/screens/menu/mod_menu.hpp"
#include "ui/screens/pilot/driver_dialog.hpp"
#include "ui/screens/tips/common_tip.hpp"

namespace UI {

using VelPlugin::Localization::LocalizedUtil;

namespace {
// Puts the template on screen together with "UI/AlphaBG". Without a menu nothing opens, although
// the callers have recorded the call by then.
void Overlay(const char* templatePath, VelUI::UIArgs args = {}) {
  if (ModMenu* menu = ModMenu::Ins()) menu->Overlay({"UI/AlphaBG", templatePath}, std::move(args));
}
}  // namespace

// ---- Revival ----

void RevivalDialog::Show() {
  DialogCalls::Record("RevivalDialog");
  RegisterTemplate();
  Overlay(kTemplate);
}

void RevivalDialog::OnUIShow(const VelUI::UIArgs& args) {
  SingleUiBehaviour<RevivalDialog>::OnUIShow(args);
  // Only the mask's own slow motion is undone; the battle's freeze stays until the plane is
  // revived or explodes.
  if (Game::PauseMask* mask = Game::PauseMask::Ins()) mask->HideMask();
  StartRoutine("StartTimer", StartTimer());
}

// Counts the seconds left: with Timer at 3 the label reads 3, 2, 1, one real second each, then the
// loop ends and the plane explodes. Timer is a member, not a local, so a restarted routine goes on
// from the value reached. The wait is in real seconds because a frozen battle clock would hold up
// a scaled one.
engine::Routine RevivalDialog::StartTimer() {
  while (Timer > 0.0f) {
    if (engine::ui::Text* label = timerLabel.Get()) label->SetText(std::to_string(static_cast<int>(Timer)));
    co_await engine::Wait::RealSeconds(1.0);
    Timer -= 1.0f;
  }
  Close();
  GameClient::StatEvent::点击复活.Trigger({{"是否复活", std::string("否")}});
  if (Game::GameManager* game = Game::GameManager::Ins()) game->ExplorePlayer();
}

void RevivalDialog::OnApplicationPause(bool paused) {
  // While the video plays the countdown stays stopped; the video's end decides.
  if (paused || closed_ || videoPlaying_) return;
  // Back from the background: the one countdown goes on with the seconds left.
  StopRoutine("StartTimer");
  // The old routine is stopped first, or two of them would each take seconds off Timer and the
  // offer would run out early. The interrupted second starts over: stopped while showing 2, the
  // label shows 2 again for a full second.
  StartRoutine("StartTimer", StartTimer());
  if (Game::GamingSoundController* sound = Game::GamingSoundController::Ins()) sound->ContinuePlayGameBGM();
}

void RevivalDialog::AdBtnClick() {
  if (closed_) return;
  GameClient::StatEvent::点击复活.Trigger({{"是否复活", std::string("是")}});
  GameClient::Client* client = GameClient::Client::Ins();
  GameClient::AdsModule* ads = client ? client->Ads : nullptr;
  if (!ads || !ads->IsVideoReady("")) {
    CommonTip::Show(LocalizedUtil::T("WatchAd_NoVideo"));
  } else {
    // The countdown has to stop before the video starts; otherwise it would reach zero and explode
    // the plane while the player is still watching.
    StopRoutine("StartTimer");
    videoPlaying_ = true;
    engine::Ref<RevivalDialog> self(this);
    ads->ShowVideo(
        "",
        [](const VelPlugin::Data::Json::JObjectPtr&) {
          if (Music* music = Music::Ins()) music->ADStart();
          if (Game::GamingSoundController* sound = Game::GamingSoundController::Ins()) sound->StopGameBGM();
        },
        [self](const VelPlugin::Data::Json::JObjectPtr& answer) { OnVideoFinish(self, answer); });
  }
  // The level and plane figures are sent outside boss battles, whether or not a video was ready. A
  // missing plane counts as quality 0; quality 3 adds 1 under the key "品质3".
  if (!GameData::NowBossInfo) {
    PlaneController* planes = PlaneController::Ins();
    const BaseInfo<PlaneData>* plane = planes ? planes->UsingPlane() : nullptr;
    const int quality = plane && plane->Data ? plane->Data->Quality : 0;
    GameClient::StatEvent::点击复活.Trigger({{"复活关卡", std::to_string(GameData::PlayLevel)}});
    GameClient::StatEvent::点击复活.Trigger({{"飞机品质", quality}});
    GameClient::StatEvent::点击复活.Trigger({{"品质" + std::to_string(quality), 1}});
  }
}

// Static and given a reference, so the music comes back even when the dialog is gone. Both
// outcomes close the dialog first and then hand the plane's fate to the GameManager.
void RevivalDialog::OnVideoFinish(const engine::Ref<RevivalDialog>& self,
                                  const VelPlugin::Data::Json::JObjectPtr& answer) {
  if (Music* music = Music::Ins()) music->ADFinish();
  if (Game::GamingSoundController* sound = Game::GamingSoundController::Ins()) sound->ContinuePlayGameBGM();
  RevivalDialog* dialog = self.Get();
  // A video that ends after the dialog has closed decides nothing.
  if (!dialog || dialog->closed_) return;
  dialog->videoPlaying_ = false;
  Game::GameManager* game = Game::GameManager::Ins();
  // No answer object at all counts as not watched, so it ends in the explosion, not in a revival.
  const bool watched = answer && (*answer)["Status"]->OptBool(false);
  if (watched) {
    if (DailyTask* tasks = DailyTask::Ins()) {
      tasks->AddTask(TaskType::WatchAd, 1);
      tasks->AddAchievement(TaskType::WatchAd, 0, 1);
    }
    if (game && game->gameMode() == GameMode::EndlessMode)
      GameClient::StatEvent::无尽模式.Trigger({{"无尽复活", 1}});
  } else {
    CommonTip::Show(LocalizedUtil::T("Watch_Ad_Not_Complete"));
  }
  dialog->Close();
  if (!game) return;
  if (watched) {
    game->RevivalPlayer();
  } else {
    game->ExplorePlayer();
  }
}

// Shared end of the countdown and the video. The first call sets closed_ and later ones return, so
// Back is requested once per dialog.
void RevivalDialog::Close() {
  if (closed_) return;
  closed_ = true;
  StopRoutine("StartTimer");
  if (ModMenu* menu = ModMenu::Ins()) menu->Back(true);
}

// The builder is registered once per template name; a further call finds it and returns.
void RevivalDialog::RegisterTemplate() {
  if (engine::Templates::Contains(kTemplate)) return;
  engine::Templates::Register(kTemplate, [](engine::GameObject& root) {
    Kit kit(root, kTemplate);
    auto* dialog = root.AddComponent<RevivalDialog>();
    engine::GameObject* body = kit.Panel(&root, "Panel", {600, 560})->gameObject();
    kit.Label(body, "Title", {520, 80}, {0, 200}, 48);
    dialog->timerLabel = kit.Value(body, "Timer", {200, 160}, {0, 40}, 120);
    engine::ui::Button* ad = kit.Button(body, "AdBtn", {300, 100}, {0, -180});
    ad->onClick().AddListener([dialog] { dialog->AdBtnClick(); });
  });
}

// ---- Pause ----

void PauseDialog::Show() {
  DialogCalls::Record("PauseDialog");
  RegisterTemplate();
  Overlay(kTemplate);
}

void PauseDialog::OnUIShow(const VelUI::UIArgs& args) {
  SingleUiBehaviour<PauseDialog>::OnUIShow(args);
  // The time scale is global and this dialog has no close hook to restore it, so each handler that
  // leaves must set it back to 1 itself.
  engine::Time::SetTimeScale(0.0f);
  const CommonService* common = Services::Common();
  // Until the guide is done, the "Operate" block depends on the step: 2 hides it, 3 shows it, and
  // a missing guide service hides it too. Once the guide is done the block keeps the state the
  // template gave it.
  if (common && !common->IsGuideDone())
    if (engine::GameObject* btn = operateBtn.Get()) {
      const GuideService* guide = Services::Guide();
      btn->SetActive(guide && static_cast<int>(guide->CurrentStep) > 2);
    }
}

void PauseDialog::OnContinueBtnClick() {
  engine::Time::SetTimeScale(1.0f);
  if (ModMenu* menu = ModMenu::Ins()) menu->Back(true);
}

void PauseDialog::OnGiveUpBtnClick() {
  // Set before the scene changes, or the main scene would start with time standing still.
  engine::Time::SetTimeScale(1.0f);
  engine::SceneManager::LoadScene(game::scenes::kMain);
}

void PauseDialog::RegisterTemplate() {
  if (engine::Templates::Contains(kTemplate)) return;
  engine::Templates::Register(kTemplate, [](engine::GameObject& root) {
    Kit kit(root, kTemplate);
    auto* dialog = root.AddComponent<PauseDialog>();
    engine::GameObject* body = kit.Panel(&root, "Panel", {600, 640})->gameObject();
    kit.Label(body, "Title", {520, 80}, {0, 240}, 48);
    dialog->operateBtn = kit.Label(body, "Operate", {520, 160}, {0, 80}, 28)->gameObject();
    engine::ui::Button* resume = kit.Button(body, "ContinueBtn", {300, 100}, {0, -100});
    resume->onClick().AddListener([dialog] { dialog->OnContinueBtnClick(); });
    engine::ui::Button* giveUp = kit.Button(body, "GiveUpBtn", {300, 100}, {0, -230});
    giveUp->onClick().AddListener([dialog] { dialog->OnGiveUpBtnClick(); });
    DriverInfoDisPlay::Build(kit, &root, "DriverInfo", {0, 420});  // the pilot in use and its skill
  });
}

// ---- Skill purchase ----

void BuySkillDialog::Show(int skillId) {
  DialogCalls::Record("BuySkillDialog", std::to_string(skillId));
  RegisterTemplate();
  Overlay(kTemplate, {std::any(skillId)});
}

void BuySkillDialog::OnUIShowArgs(int skillId) {
  engine::Time::SetTimeScale(0.0f);
  SetBuyCount();
  if (engine::ui::Image* image = skillImg.Get())
    if (auto sprite = ScreenSeams::PlaneSprite(skillId)) image->SetSprite(std::move(sprite));
  if (engine::ui::Text* name = skillName.Get()) {
    PlaneController* planes = PlaneController::Ins();
    const BaseInfo<PlaneData>* plane = planes ? planes->UsingPlane() : nullptr;
    name->SetText(plane && plane->Data ? plane->Data->SkillName() : std::string());
  }
  GameClient::StatEvent::打开窗口.Trigger({{"类型", std::string("购买终结技")}});
}

void BuySkillDialog::OnUIClose() {
  // BuyClick and OnCloseClick do not touch the time scale themselves; they rely on this hook.
  engine::Time::SetTimeScale(1.0f);
  SingleUiBehaviour<BuySkillDialog>::OnUIClose();
}

void BuySkillDialog::AddClick() {
  ++_buyCount;
  SetBuyCount();
}

// One charge is the least that can be bought, so the price cannot fall below 10.
void BuySkillDialog::SubClick() {
  if (_buyCount <= 1) return;
  --_buyCount;
  SetBuyCount();
}

// Keeps the price in step with the count, 3 charges making 30. It must follow each change of
// _buyCount, because BuyClick charges _totalBuyCost without working it out again.
void BuySkillDialog::SetBuyCount() {
  _totalBuyCost = _buyCount * BuyCost;
  if (engine::ui::Text* text = buyCount.Get()) text->SetText(std::to_string(_buyCount));
  if (engine::ui::Text* text = buyCost.Get()) text->SetText(std::to_string(_totalBuyCost));
}

void BuySkillDialog::BuyClick() {
  if (closed_) return;
  GameData* profile = GameData::Ins();
  // Having exactly the price is enough: at a cost of 30, 30 diamonds pass and 29 do not. A refusal
  // leaves the dialog open with its count, so the player can lower it.
  if (!profile || profile->TotalRuby() < _totalBuyCost) {
    CommonTip::Show(LocalizedUtil::T("NoEnoughDiamonds"));
    return;
  }
  profile->ChangeRuby(-_totalBuyCost);
  if (Game::SkillController* skills = Game::SkillController::Ins()) skills->SetSkillCount(_buyCount);
  // From here a second press of either button returns at once, so the diamonds are taken a single
  // time.
  closed_ = true;
  if (ModMenu* menu = ModMenu::Ins()) menu->Back(true);
  GameClient::StatEvent::钻石.Trigger({{"消耗途径", std::string("购买终结技")}});
  PlaneController* planes = PlaneController::Ins();
  const BaseInfo<PlaneData>* plane = planes ? planes->UsingPlane() : nullptr;
  if (plane && plane->Data)
    GameClient::StatEvent::终结技.Trigger(
        {{LocalizedUtil::T("BUYSKILLDIALOG_BUYCLICK"), std::to_string(plane->Data->SkillId())}});
}

void BuySkillDialog::OnCloseClick() {
  if (closed_) return;
  closed_ = true;
  if (ModMenu* menu = ModMenu::Ins()) menu->Back(true);
}

void BuySkillDialog::RegisterTemplate() {
  if (engine::Templates::Contains(kTemplate)) return;
  engine::Templates::Register(kTemplate, [](engine::GameObject& root) {
    Kit kit(root, kTemplate);
    auto* dialog = root.AddComponent<BuySkillDialog>();
    engine::GameObject* body = kit.Panel(&root, "Panel", {600, 700})->gameObject();
    kit.Label(body, "Title", {520, 80}, {0, 270}, 48);
    dialog->skillImg = kit.Icon(body, "SkillIcon", "UI/Icon/BuySkillDialog_skill_icon", {160, 160}, {0, 120});
    dialog->skillName = kit.Value(body, "SkillName", {520, 60}, {0, 10}, 34);
    engine::GameObject* count = kit.Node(body, "Count", {520, 90}, {0, -80});
    engine::ui::Button* sub = kit.Button(count, "SubBtn", {90, 90}, {-170, 0});
    sub->onClick().AddListener([dialog] { dialog->SubClick(); });
    dialog->buyCount = kit.Value(count, "Num", {160, 80}, {0, 0}, 40);
    engine::ui::Button* add = kit.Button(count, "AddBtn", {90, 90}, {170, 0});
    add->onClick().AddListener([dialog] { dialog->AddClick(); });
    engine::GameObject* cost = kit.Node(body, "Cost", {300, 60}, {0, -170});
    kit.Icon(cost, "Icon", "UI/Icon/icon_diamond", {48, 48}, {-50, 0});
    dialog->buyCost = kit.Value(cost, "Price", {140, 56}, {30, 0}, 32);
    engine::ui::Button* buy = kit.Button(body, "BuyBtn", {240, 90}, {-130, -280});
    buy->onClick().AddListener([dialog] { dialog->BuyClick(); });
    engine::ui::Button* close = kit.Button(body, "CloseBtn", {240, 90}, {130, -280});
    close->onClick().AddListener([dialog] { dialog->OnCloseClick(); });
  });
}

}  // namespace UI
