/*
 * Init picks the skill id of the plane in use and loads its charges; a press then spends one,
 * starts the cool-down routine and creates the skill object. The _inCold flag gates presses from
 * the moment of use until that routine ends. Count changes made through SetSkillCount reach both
 * the label and, outside the endless mode, the profile. Scene references may be empty, and each
 * use of one is guarded, so the logic also runs without its pictures.
 */
#include "game/battle/skills/skill_controller.hpp"

#include <exception>
#include <string>

#include "client/host/stat_event.hpp"
#include "engine/tween/shortcuts.hpp"
#include "game/battle/game_manager.hpp"
#include "game/data/common_service.hpp"
#include "game/data/game_data.hpp"
#include "game/data/plane_controller.hpp"
#include "game/data/screen_seams.hpp"
#include "game/data/services.hpp"
#include "ui/screens/battle_dialogs/battle_dialogs.hpp"
#include "ui/screens/guide/guide_service.hpp"

namespace Game {

std::string SkillController::SkillTemplatePath(int skillId) { return "Skill/Skill_" + std::to_string(skillId); }

void SkillController::Init(GameMode gameMode) {
  _gameMode = gameMode;
  // Cleared first, so a missing plane or a throwing SkillId leaves id 0 and not the previous
  // battle's skill. Init then goes on with that 0.
  _usingSkillId = 0;
  PlaneController* planes = PlaneController::Ins();
  auto* plane = planes ? planes->UsingPlane() : nullptr;
  if (plane && plane->Data) {
    try {
      _usingSkillId = plane->Data->SkillId();
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("SkillController: the plane in use has no skill: ") + e.what());
    }
  } else {
    engine::Log::Error("SkillController: no plane in use");
  }
  const std::shared_ptr<engine::Sprite> sprite = UI::ScreenSeams::PlaneSprite(_usingSkillId);
  if (sprite) {
    if (engine::ui::Image* icon = skillIcon.Get()) icon->SetSprite(sprite);
    if (engine::ui::Image* cover = mask.Get()) cover->SetSprite(sprite);
  }
  const GameData* profile = GameData::Ins();
  // Needs the id chosen above. The endless mode and a missing profile both start at 0.
  _skillCount = _gameMode == GameMode::EndlessMode || !profile ? 0 : profile->GetSkillCount(_usingSkillId);
  RefreshUI();
}

void SkillController::ClickUseSkill() {
  const GameManager* game = GameManager::Ins();
  if (_inCold || (game && game->gameState == GameState::Over)) return;
  if (UI::GuideService::IsStep(UI::GuideStep::UseSkill)) {
    // Done before the charge test, so the game resumes and the guide closes even when there is
    // nothing to spend.
    engine::Time::SetTimeScale(1.0f);
    if (UI::GuideService* guide = UI::Services::Guide()) guide->HideGuide(guide->CurrentGuide(), -1.0f);
    // During this tutorial step an empty count ends the press here, so the purchase dialog does
    // not open.
    if (_skillCount <= 0) return;
  }
  if (_skillCount > 0) {
    UsingSkill();
    return;
  }
  if (_gameMode != GameMode::EndlessMode) UI::BuySkillDialog::Show(_usingSkillId);
}

void SkillController::UsingSkill() {
  // Raised before anything else so that a second press is refused from here on.
  _inCold = true;
  if (engine::ui::Image* cover = mask.Get()) {
    cover->gameObject()->SetActive(true);
    cover->SetFillAmount(1.0f);
  }
  SetSkillCount(_skillCount - 1);
  StartRoutine("StartColdTime", StartColdTime());
  const std::string path = SkillTemplatePath(_usingSkillId);
  if (engine::Templates::Contains(path)) {
    // Counts objects really made; a spent charge without an object does not raise it.
    if (engine::Instantiate(path)) ++used_;
  } else {
    engine::Log::Error("SkillController: no skill template " + path);
  }
  GameClient::StatEvent::终结技.Trigger({{"使用", std::to_string(_usingSkillId)}});
}

engine::Routine SkillController::StartColdTime() {
  float t = 0.0f;
  // The end is decided by a running float sum, not by a step count, so rounding can add a step to
  // the nominal 150. Halfway, at t = 1.5, the fill is 0.5.
  for (;;) {
    t += 0.02f;
    if (engine::ui::Image* cover = mask.Get()) cover->SetFillAmount(1.0f - t / ColdTime);
    co_await engine::Wait::Seconds(0.02);
    if (t >= ColdTime) break;
  }
  // Presses are allowed again whether or not the cover still exists.
  _inCold = false;
  if (engine::ui::Image* cover = mask.Get()) cover->gameObject()->SetActive(false);
}

void SkillController::SetSkillCount(int count) {
  _skillCount = count;
  RefreshUI();
  if (_gameMode == GameMode::EndlessMode) return;
  if (GameData* profile = GameData::Ins()) profile->SetSkillCount(_usingSkillId, count);
}

void SkillController::RefreshUI() {
  if (engine::ui::Text* text = countText.Get()) text->SetText("x" + std::to_string(_skillCount));
}

void SkillController::AddSkillCountByEndlessMode(int count) {
  // Goes around SetSkillCount on purpose of storage: the label changes, the profile does not.
  _skillCount += count;
  RefreshUI();
}

void SkillController::SetSkillBtn(bool hide) {
  if (hide) return;
  const UI::CommonService* common = UI::Services::Common();
  if (!common || common->IsGuideDone()) return;
  const UI::GuideService* guide = UI::Services::Guide();
  // Without a guide service the tutorial counts as being at its start.
  const int step = guide ? static_cast<int>(guide->CurrentStep) : static_cast<int>(UI::GuideStep::GuideStart);
  hidden_ = step <= 0;
  engine::GameObject* button = skillBtn.Get();
  if (!button) return;
  button->SetActive(!hidden_);
  if (step >= 1) {
    engine::Transform* t = button->transform();
    // The resting x is read as the end value before From puts the start at -200, so the button
    // slides in and stops where it was laid out.
    engine::tweens::LocalMoveX(t, t->localPosition().x, 0.3f).From(-200.0f).SetUpdate(true).SetTarget(t);
  }
}

}  // namespace Game
