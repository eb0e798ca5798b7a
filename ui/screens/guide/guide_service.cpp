/*
 * Moves the tutorial from step to step and keeps at most one tracked step overlay and one tracked
 * blocker. Init restores the step and either queues Begin for the first battle or goes through
 * GuideStart, whose routine waits and then calls ShowGuide. HideGuide closes the step and may pass
 * on to NextGuide, which leads back to GuideStart. Shows that are still waiting are cancelled by
 * number: each one remembers showTicket_ and gives up if the counter has moved on since.
 */
#include "ui/screens/guide/guide_service.hpp"

#include <string>

#include "client/host/stat_event.hpp"
#include "engine/core/routine.hpp"
#include "engine/input/input.hpp"
#include "framework/util/timer.hpp"
#include "game/battle/game_state.hpp"
#include "game/data/game_data.hpp"
#include "game/data/scenes.hpp"
#include "ui/screens/guide/guide_control.hpp"
#include "ui/screens/guide/guide_templates.hpp"
#include "ui/screens/home/home_controller.hpp"
#include "ui/screens/menu/mod_menu.hpp"

namespace UI {

std::string_view ToString(GuideStep step) {
  switch (step) {
    case GuideStep::None: return "None";
    case GuideStep::GuideStart: return "GuideStart";
    case GuideStep::DriverSkillTip: return "DriverSkillTip";
    case GuideStep::UseSkill: return "UseSkill";
    case GuideStep::ExploreDone: return "ExploreDone";
    case GuideStep::MainBoardTip1: return "MainBoardTip1";
    case GuideStep::MainBoardTip2: return "MainBoardTip2";
    case GuideStep::MainBoardTip3: return "MainBoardTip3";
    case GuideStep::ClickUpgrade: return "ClickUpgrade";
    case GuideStep::ClickWingman: return "ClickWingman";
    case GuideStep::WingmanUpgrade: return "WingmanUpgrade";
    case GuideStep::GoExplore: return "GoExplore";
    case GuideStep::ClickExplore: return "ClickExplore";
    case GuideStep::ExploreTip: return "ExploreTip";
  }
  return "None";
}

GuideStep GuideService::FromStored(int value) {
  // Stored -1 to 11 are accepted; None (-2) or 12 falls back to GuideStart.
  if (value < static_cast<int>(GuideStep::GuideStart) || value > static_cast<int>(GuideStep::ExploreTip))
    return GuideStep::GuideStart;
  return static_cast<GuideStep>(value);
}

void GuideService::Init() {
  // The flag is static and outlives a service instance, so a new one clears it before deciding
  // whether to queue Begin.
  beginDue_ = false;
  const game::data::RecordReader reader(kRecord);
  CurrentStep = FromStored(game::data::RecordReader::Int(*reader.Object(), "CurrentStep",
                                                         static_cast<int>(GuideStep::GuideStart)));
  InitGuide();
  Services* host = Services::Ins();
  if (!host || !StartsAtLaunch) return;
  // Tests the step after the resume table: a stored 1 (UseSkill) has become GuideStart and goes on
  // to Begin, while a stored 7 (ClickWingman) has become ClickExplore and shows after 0.5 s.
  if (CurrentStep != GuideStep::GuideStart) {
    GuideStart(0.5f);
    return;
  }
  beginDue_ = true;
  Timer::NextFrame(host, [] { Begin(); });
}

void GuideService::LeadOnInMain() {
  Services* host = Services::Ins();
  if (!host || !StartsAtLaunch || beginDue_ || !IsStep(GuideStep::GuideStart)) return;
  beginDue_ = true;
  Timer::NextFrame(host, [] { Begin(); });
}

void GuideService::Begin() {
  beginDue_ = false;
  GuideService* guide = Services::Guide();
  GameData* profile = GameData::Ins();
  // A frame has passed since this was queued, so the service, the profile and the step are all
  // checked afresh.
  if (!guide || !profile || guide->CurrentStep != GuideStep::GuideStart) return;
  const CommonService* common = Services::Common();
  if (common && common->IsGuideDone()) return;
  if (profile->UnlockLevel() != 1) {
    CompleteGuide();
    // The home page was held back for the first battle, which no longer comes.
    ModMenu* menu = ModMenu::Ins();
    if (menu && menu->Pages().empty() && engine::SceneManager::GetActiveScene().name() == game::scenes::kMain)
      HomeController::Show();
    return;
  }
  GameData::PlayLevel = 1;
  HomeController::PlayGame(GameMode::Level);
}

void GuideService::GuideStart(float time) {
  // Taking a new number cancels any show still waiting: if this one holds 5 and HideGuide raises
  // the counter to 6, the routine ends without showing.
  const int ticket = ++showTicket_;
  if (!Services::Ins()) {
    ShowGuide();
    return;
  }
  Services::StartCoroutineByThis(DoUpdateGuide(time, ticket));
}

engine::Routine GuideService::DoUpdateGuide(float wait, int ticket) {
  co_await engine::Wait::NextFrame();
  GuideService* guide = Services::Guide();
  if (!guide || ticket != guide->showTicket_) co_return;
  if (wait > 0.0f) {
    guide->ShowBlock();
    co_await engine::Wait::RealSeconds(wait);
    // The service is fetched again after the wait because it may have been unregistered meanwhile.
    guide = Services::Guide();
    if (!guide) co_return;
    // Closed before the ticket is compared, so a cancelled show does not leave its blocker over
    // the screen.
    guide->CloseBlock();
    if (ticket != guide->showTicket_) co_return;
  }
  guide->ShowGuide();
}

void GuideService::ShowBlock() {
  CloseBlock();
  ModMenu* menu = ModMenu::Ins();
  if (!menu) return;
  RegisterGuideTemplates();
  if (VelUI::UIGroup* group = menu->Overlay({kBlock})) blockGroup_ = group->weak_from_this();
}

void GuideService::CloseBlock() {
  // The weak pointer makes closing harmless when the group is already gone, and the lock keeps a
  // live one in existence until Close returns.
  std::shared_ptr<VelUI::UIGroup> group = blockGroup_.lock();
  blockGroup_.reset();
  ModMenu* menu = ModMenu::Ins();
  if (group && menu) menu->Close(group.get(), true);
}

void GuideService::CloseStepOverlay() {
  std::shared_ptr<VelUI::UIGroup> group = stepGroup_.lock();
  stepGroup_.reset();
  control_ = engine::Ref<GuideControl>();
  ModMenu* menu = ModMenu::Ins();
  if (group && menu) menu->Close(group.get(), true);
}

void GuideService::ShowGuide() {
  ++showTicket_;
  CloseStepOverlay();
  // Set even when no menu or overlay is available, so the step counts as on show and HideGuide
  // still accepts it.
  showing = true;
  const std::string name(ToString(CurrentStep));
  engine::Log::Info("GuideService: step " + name + " on show");
  if (ModMenu* menu = ModMenu::Ins()) {
    RegisterGuideTemplates();
    if (VelUI::UIGroup* group = menu->Overlay({"Guide/" + name})) {
      stepGroup_ = group->weak_from_this();
      for (const VelUI::UIItem& item : group->items)
        if (item.IsLive())
          if (GuideControl* control = item.Instance.Get()->GetComponentInChildren<GuideControl>(true)) {
            control_ = engine::Ref<GuideControl>(control);
            break;
          }
    }
  }
  GameClient::StatEvent::新手引导.Trigger({{"引导步骤", name}});
  // The step is written when it comes on show. NextGuide changes it in memory without saving, so
  // quitting during its wait resumes from the step last saved.
  Save();
}

GuideControl* GuideService::CurrentGuideControl() const { return control_.Get(); }

void GuideService::HideGuide(GuideStep step, float nextTime) {
  // Drops repeated calls and late ones, such as a slide-out that finishes after the tutorial has
  // moved to another step.
  if (!showing || step != CurrentStep) return;
  showing = false;
  ++showTicket_;
  CloseStepOverlay();
  if (nextTime >= 0.0f) NextGuide(nextTime);
}

void GuideService::NextGuide(float wait) {
  // The negative time makes HideGuide only close the step; a time of 0 or more would call back
  // into NextGuide and advance twice.
  if (showing) HideGuide(CurrentStep, -1.0f);
  // Relies on the steps being numbered without gaps: GuideStart (-1) leads to DriverSkillTip (0).
  CurrentStep = static_cast<GuideStep>(static_cast<int>(CurrentStep) + 1);
  GuideStart(wait);
}

void GuideService::CompleteGuide() {
  if (CommonService* common = Services::Common()) common->CompleteGuide();
}

void GuideTapAnswer::Update() {
  GuideService* guide = Services::Guide();
  if (!guide || !guide->showing || engine::Time::timeScale() != 0.0f) return;
  if (!engine::Input::GetMouseButtonDown(0)) return;
  // Goes straight to the service, so the overlay closes without GuideControl's slide-out, and the
  // negative time keeps the next step from following.
  guide->HideGuide(guide->CurrentStep, -1.0f);
  engine::Time::SetTimeScale(1.0f);
}

}  // namespace UI
