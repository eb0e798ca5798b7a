#include "ui/screens/guide/guide_service.hpp"

#include <string>

#include "client/host/stat_event.hpp"
#include "engine/input/input.hpp"
#include "framework/util/timer.hpp"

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

void GuideService::GuideStart(float time) {
  const int ticket = ++showTicket_;
  // The service is looked up again when the wait ends: it may be gone by then.
  const auto show = [ticket] {
    GuideService* guide = Services::Guide();
    if (guide && ticket == guide->showTicket_) guide->ShowGuide();
  };
  Services* host = Services::Ins();
  if (!host) {
    ShowGuide();
  } else if (time <= 0.0f) {
    Timer::NextFrame(host, show);
  } else {
    Timer::Schedule(host, time, show);
  }
}

void GuideService::ShowGuide() {
  showing = true;
  engine::Log::Info("GuideService: step " + std::string(ToString(CurrentStep)) + " on show");
  GameClient::StatEvent::新手引导.Trigger({{"引导步骤", std::string(ToString(CurrentStep))}});
  Save();
}

void GuideService::HideGuide(GuideStep step, float nextTime) {
  if (!showing || step != CurrentStep) return;
  showing = false;
  ++showTicket_;
  if (nextTime >= 0.0f) NextGuide(nextTime);
}

void GuideService::NextGuide(float wait) {
  if (showing) HideGuide(CurrentStep, -1.0f);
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
  guide->HideGuide(guide->CurrentStep, -1.0f);
  engine::Time::SetTimeScale(1.0f);
}

}  // namespace UI
