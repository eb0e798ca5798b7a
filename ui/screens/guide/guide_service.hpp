#pragma once
// GuideService: the tutorial service, registered only while the basic tutorial is not done.
// It keeps the current step in the record "GuideInfo" ({"CurrentStep": n}; absent means
// GuideStart).
//
// What stands here is the registry's part: reading the step (with the resume rules for a
// player who left mid-step), writing it back, and the step test. Showing the steps' overlays, advancing them and
// starting the first battle come with the tutorial screens.

#include <memory>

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

  GuideStep CurrentStep = GuideStep::GuideStart;
};

}  // namespace UI
