#pragma once
// GuideService: the tutorial service, registered only while the basic tutorial is not done.
// It keeps the current step in the record "GuideInfo" ({"CurrentStep": n}; absent, or a value
// outside the steps, means GuideStart) and leads a new player through the steps: the first
// battle, the home page, the hangar and the level map. Each shown step is the overlay "Guide/"
// followed by the step's name, driven by the GuideControl on it; a step shown after a wait is
// preceded by the input blocker "Guide/GuideBlock" for that wait (real time, so it runs on
// while a battle stands still). Both overlays are closed by identity wherever they lie on the
// main stack, so a dialog another screen opened above them is never closed in their place.
//
// At creation (Init), when StartsAtLaunch is set, a stored step resumes after 0.5 s; the first
// step starts the first battle on the next frame, or, for a player already past level 1,
// completes the tutorial and shows the home page.
//
// While a step is on show and a battle stands still for it, a press answers it
// (GuideTapAnswer: close the step, time scale 1), as the step overlay's own tap does.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/engine.hpp"
#include "framework/json/json_token.hpp"
#include "game/data/common_service.hpp"
#include "game/data/record_reader.hpp"
#include "game/data/service.hpp"
#include "game/data/services.hpp"
#include "game/data/utils.hpp"

namespace VelUI {
class UIGroup;
}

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

class GuideControl;

class GuideService : public IService {
 public:
  static constexpr const char* kRecord = "GuideInfo";
  static constexpr const char* kBlock = "Guide/GuideBlock";
  // Whether creation resumes the tutorial by itself: a stored step shows after 0.5 s, the first
  // step goes on on the next frame (the first battle, or the end of the tutorial for a player
  // past level 1). The game's own start sets it when the player comes to the screens; runs
  // that start a battle themselves (headless play, tests) leave it off.
  static inline bool StartsAtLaunch = false;

  // Reads the step (Resume), then starts the tutorial where it stands.
  void Init() override;
  void Save() override {
    auto record = std::make_shared<VelPlugin::Data::Json::JObject>();
    record->Set("CurrentStep", static_cast<int>(CurrentStep));
    _Scripts::Utils::SaveJson(kRecord, *record);
  }

  // The step a stored value stands for: values outside the steps read as GuideStart.
  static GuideStep FromStored(int value);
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
  // Applies the resume table to CurrentStep.
  void InitGuide() { CurrentStep = Resume(CurrentStep); }

  // True while the basic tutorial is not done and the current step is `step`.
  static bool IsStep(GuideStep step) {
    const CommonService* common = Services::Common();
    const GuideService* guide = Services::Guide();
    return common && !common->IsGuideDone() && guide && guide->CurrentStep == step;
  }
  static bool IsStep(int step) { return IsStep(static_cast<GuideStep>(step)); }

  // Shows the current step after `time` seconds of real time (the blocker first when > 0).
  void GuideStart(float time);
  // Closes the step on show, advances the current step by one and shows it after `wait`.
  void NextGuide(float wait);
  // When `step` is the current step and on show: closes its overlay; then, with `nextTime` >= 0,
  // NextGuide(nextTime).
  void HideGuide(GuideStep step, float nextTime);
  // Ends the basic tutorial (CommonService.CompleteGuide).
  static void CompleteGuide();
  // For a player back in "Main" while the tutorial still stands at its first step (the first
  // battle lost, or won before the step moved on): on the next frame the tutorial goes on as it
  // does at a start, into the first battle again or, past level 1, to its end and the home
  // page. Only where the tutorial starts by itself (StartsAtLaunch), and not while that start
  // is still due.
  static void LeadOnInMain();

  // Opens the overlay of the current step now.
  void ShowGuide();
  // Lays the input blocker over the main stack (closed by the pending show).
  void ShowBlock();

  // The step on show: the current step while `showing`, else None.
  GuideStep CurrentGuide() const { return showing ? CurrentStep : GuideStep::None; }
  // The control of the step overlay shown last, or none.
  GuideControl* CurrentGuideControl() const;
  // The groups of the open step overlay and blocker, or none.
  const VelUI::UIGroup* StepGroup() const { return stepGroup_.lock().get(); }
  const VelUI::UIGroup* BlockGroup() const { return blockGroup_.lock().get(); }

  GuideStep CurrentStep = GuideStep::GuideStart;
  bool showing = false;

 private:
  static engine::Routine DoUpdateGuide(float wait, int ticket);
  // The next frame after creation at the first step.
  static void Begin();
  void CloseStepOverlay();
  void CloseBlock();
  // Pending shows are dropped when a later call shows or hides a step first.
  int showTicket_ = 0;
  // Begin is due on the next frame.
  static inline bool beginDue_ = false;
  std::weak_ptr<VelUI::UIGroup> stepGroup_, blockGroup_;
  engine::Ref<GuideControl> control_;
};

std::string_view ToString(GuideStep step);

// The stand-in for a step overlay's tap: while a step is on show and the time scale is 0, a
// press of the pointer closes the step (it stays current) and sets the time scale to 1.
class GuideTapAnswer : public engine::Behaviour {
 protected:
  void Update() override;
};

}  // namespace UI
