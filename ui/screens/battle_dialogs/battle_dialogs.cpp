#include "ui/screens/battle_dialogs/battle_dialogs.hpp"

#include <string>

#include "client/host/client.hpp"
#include "engine/core/routine.hpp"
#include "framework/localization/localized_util.hpp"
#include "framework/util/timer.hpp"
#include "game/battle/game_manager.hpp"
#include "game/battle/hud/battle_hud.hpp"
#include "game/battle/sounds/gaming_sound_controller.hpp"
#include "game/data/common_service.hpp"
#include "game/data/scenes.hpp"
#include "game/data/services.hpp"
#include "ui/screens/audio/music.hpp"
#include "ui/screens/dialog_calls/dialog_calls.hpp"
#include "ui/screens/guide/guide_service.hpp"
#include "ui/screens/kit/kit.hpp"
#include "ui/screens/menu/mod_menu.hpp"
#include "ui/screens/tips/common_tip.hpp"

namespace UI {

using VelPlugin::Localization::LocalizedUtil;

namespace {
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

engine::Routine RevivalDialog::StartTimer() {
  while (Timer > 0.0f) {
    if (engine::ui::Text* label = timerLabel.Get()) label->SetText(std::to_string(static_cast<int>(Timer)));
    co_await engine::Wait::RealSeconds(1.0);
    Timer -= 1.0f;
  }
  engine::Log::Info("[RevivalDialog] 点击复活: 是否复活=否");
  Close();
  if (Game::GameManager* game = Game::GameManager::Ins()) game->ExplorePlayer();
}

void RevivalDialog::OnApplicationPause(bool paused) {
  if (paused || closed_) return;
  // Back from the background: the one countdown goes on with the seconds left.
  StopRoutine("StartTimer");
  StartRoutine("StartTimer", StartTimer());
  if (Game::GamingSoundController* sound = Game::GamingSoundController::Ins()) sound->ContinuePlayGameBGM();
}

void RevivalDialog::AdBtnClick() {
  if (closed_) return;
  engine::Log::Info("[RevivalDialog] 点击复活: 是否复活=是");
  GameClient::Client* client = GameClient::Client::Ins();
  GameClient::AdsModule* ads = client ? client->Ads : nullptr;
  if (!ads || !ads->IsVideoReady("")) {
    CommonTip::Show(LocalizedUtil::T("WatchAd_NoVideo"));
    return;
  }
  StopRoutine("StartTimer");
  engine::Ref<RevivalDialog> self(this);
  ads->ShowVideo(
      "",
      [](const VelPlugin::Data::Json::JObjectPtr&) {
        if (Music* music = Music::Ins()) music->ADStart();
        if (Game::GamingSoundController* sound = Game::GamingSoundController::Ins()) sound->StopGameBGM();
      },
      [self](const VelPlugin::Data::Json::JObjectPtr& answer) {
        if (Music* music = Music::Ins()) music->ADFinish();
        RevivalDialog* dialog = self.Get();
        if (!dialog || dialog->closed_) return;
        Game::GameManager* game = Game::GameManager::Ins();
        const bool watched = answer && (*answer)["Status"]->OptBool(false);
        if (!watched) CommonTip::Show(LocalizedUtil::T("Watch_Ad_Not_Complete"));
        if (Game::GamingSoundController* sound = Game::GamingSoundController::Ins()) sound->ContinuePlayGameBGM();
        dialog->Close();
        if (!game) return;
        if (watched) {
          game->RevivalPlayer();
        } else {
          game->ExplorePlayer();
        }
      });
}

void RevivalDialog::Close() {
  if (closed_) return;
  closed_ = true;
  StopRoutine("StartTimer");
  if (ModMenu* menu = ModMenu::Ins()) menu->Back(true);
}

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
  engine::Time::SetTimeScale(0.0f);
  const CommonService* common = Services::Common();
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
  });
}

void BuySkillDialog::Show(int skillId) { DialogCalls::Record("BuySkillDialog", std::to_string(skillId)); }

}  // namespace UI
