#include "game/battle/skills/skill_controller.hpp"

#include "game/data/common_service.hpp"
#include "game/data/services.hpp"
#include "ui/screens/guide/guide_service.hpp"

namespace Game {

void SkillController::Init(GameMode mode) { mode_ = mode; }

void SkillController::SetSkillBtn(bool hide) {
  if (hide) return;
  const UI::CommonService* common = UI::Services::Common();
  if (!common || common->IsGuideDone()) return;
  const UI::GuideService* guide = UI::Services::Guide();
  const int step = guide ? static_cast<int>(guide->CurrentStep) : static_cast<int>(UI::GuideStep::GuideStart);
  hidden_ = step <= 0;
  if (engine::GameObject* button = skillBtn.Get()) button->SetActive(!hidden_);
}

void SkillController::ClickUseSkill() {
  ++clicks_;
  engine::Log::Info("SkillController: the skill button was pressed (no skill is built yet)");
}

void SkillController::AddSkillCountByEndlessMode(int count) { extraCharges_ += count; }

void SkillController::SetSkillCount(int count) { extraCharges_ += count; }

}  // namespace Game
