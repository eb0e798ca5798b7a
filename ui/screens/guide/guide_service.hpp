#pragma once
// GuideService: the tutorial service, registered only while the basic tutorial is not done.
// It keeps the current step in the record "GuideInfo" ({"CurrentStep": n}; absent means
// GuideStart).
//
// What stands here is the registry's part: reading the step (with the resume rules for a
// player who left mid-step), writing it back, the step test, and the call surface the battle
// and the screens use to show, hide and advance steps. Showing a step marks it on show
// (`showing`), logs it and saves the step; no overlay is opened yet, so hiding closes none.
// While a step is on show and the battle stands still for it, a tap answers it as the step's
// overlay would (GuideTapAnswer: close the step, time scale 1). The step overlays, the blocker
// and starting the first battle come with the tutorial screens.

#include <memory>
#include <string_view>

#include "engine/core/engine.hpp"
#include "framework/json/json_token.hpp"
#include "game/data/common_service.hpp"
#include "game/data/record_reader.hpp"
#include "game/data/service.hpp"
#include "game/data/services.hpp"
#include "game/data/utils.hpp"

namespace UI {

enum class GuideStep : int {
  None = -2,
  GuideStart = -1,
  DriverSkillTip = 0,
  UseSkill = 1,
  ExploreDone = 2,
  MainBoardTip1 = 3,
  MainBoardTip2 = 4,
  MainBoardTip3 = 5,
  ClickUpgrade = 6,
  ClickWingman = 7,
  WingmanUpgrade = 8,
  GoExplore = 9,
  ClickExplore = 10,
  ExploreTip = 11,
};

class GuideService : public IService {
 public:
  static constexpr const char* kRecord = "GuideInfo";

  void Init() override {
    const game::data::RecordReader reader(kRecord);
    CurrentStep = Resume(static_cast<GuideStep>(game::data::RecordReader::Int(
        *reader.Object(), "CurrentStep", static_cast<int>(GuideStep::GuideStart))));
  }
  void Save() override {
    auto record = std::make_shared<VelPlugin::Data::Json::JObject>();
    record->Set("CurrentStep", static_cast<int>(CurrentStep));
    _Scripts::Utils::SaveJson(kRecord, *record);
  }

  // Where a stored step resumes: the first battle is replayed, a left hangar step goes on at
  // the explore button.
  static GuideStep Resume(GuideStep step) {
    switch (step) {
      case GuideStep::DriverSkillTip:
      case GuideStep::UseSkill: return GuideStep::GuideStart;
      case GuideStep::ExploreDone: return GuideStep::MainBoardTip1;
      case GuideStep::ClickUpgrade:
      case GuideStep::ClickWingman:
      case GuideStep::WingmanUpgrade:
      case GuideStep::GoExplore: return GuideStep::ClickExplore;
      default: return step;
    }
  }

  // True while the basic tutorial is not done and the current step is `step`.
  static bool IsStep(GuideStep step) {
    const CommonService* common = Services::Common();
    const GuideService* guide = Services::Guide();
    return common && !common->IsGuideDone() && guide && guide->CurrentStep == step;
  }
  static bool IsStep(int step) { return IsStep(static_cast<GuideStep>(step)); }

  // Shows the current step after `time` seconds of real time.
  void GuideStart(float time);
  // Closes the step on show, advances the current step by one and shows it after `wait`.
  void NextGuide(float wait);
  // When `step` is the current step and on show: closes it; then, with `nextTime` >= 0,
  // NextGuide(nextTime).
  void HideGuide(GuideStep step, float nextTime);
  // Ends the basic tutorial (CommonService.CompleteGuide).
  static void CompleteGuide();

  // The step on show (the control of its overlay comes with the tutorial screens): the
  // current step while `showing`, else None.
  GuideStep CurrentGuide() const { return showing ? CurrentStep : GuideStep::None; }

  GuideStep CurrentStep = GuideStep::GuideStart;
  bool showing = false;

 private:
  void ShowGuide();
  // Pending shows are dropped when a later call shows or hides a step first.
  int showTicket_ = 0;
};

std::string_view ToString(GuideStep step);

// The stand-in for a step overlay's tap: while a step is on show and the time scale is 0, a
// press of the pointer closes the step (it stays current) and sets the time scale to 1.
class GuideTapAnswer : public engine::Behaviour {
 protected:
  void Update() override;
};

}  // namespace UI
