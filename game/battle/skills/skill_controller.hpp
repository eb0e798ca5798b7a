#pragma once
// SkillController: the plane's battle skill and its button on the battle screen.
//
// The skill is the plane's "UltimateSkill" id. A press with charges spends one, runs the 3 s
// cool-down "StartColdTime" (151 steps of 0.02 s; the mask's fill falls from 1 to 0) and makes
// the skill's object from the template "Skill/Skill_<id>", whose component does the work by
// itself; the statistics event "终结技" tells the id. Nothing happens during the cool-down or
// once the battle is Over. Without a charge a press opens the purchase dialog (nothing in the
// endless mode). In the tutorial step UseSkill a press first restores time scale 1 and closes
// the step on show.
//
// Charges: the profile's count of the id ("Skill_<id>", 3 at first) outside the endless mode,
// where every change is written back at once; in the endless mode they start at 0, come from
// buffs and are never stored. An id without a template is a data fault: the charge is spent
// and the cool-down runs, no object is made, one log line.

#include "engine/core/engine.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "framework/util/singleton.hpp"
#include "game/battle/game_state.hpp"

namespace Game {

class SkillController : public Singleton<SkillController> {
 public:
  static constexpr float ColdTime = 3.0f;

  // Scene objects: the cool-down cover, the icon, the count text and the button itself.
  engine::Ref<engine::ui::Image> mask;
  engine::Ref<engine::ui::Image> skillIcon;
  engine::Ref<engine::ui::Text> countText;
  engine::Ref<engine::GameObject> skillBtn;

  // Called when the battle starts.
  void Init(GameMode gameMode);
  // The button's press.
  void ClickUseSkill();
  // Charges now: written to the profile outside the endless mode (the purchase dialog too).
  void SetSkillCount(int count);
  void RefreshUI();
  // An endless buff's charges; not stored.
  void AddSkillCountByEndlessMode(int count);
  // The tutorial's control of the button: nothing when `hide` or once the tutorial is done;
  // else the button shows from step 1 on (sliding in) and hides before it.
  void SetSkillBtn(bool hide);

  GameMode mode() const { return _gameMode; }
  int usingSkillId() const { return _usingSkillId; }
  int skillCount() const { return _skillCount; }
  bool inCold() const { return _inCold; }
  bool buttonHidden() const { return hidden_; }
  // The skill objects made so far in this battle.
  int skillsUsed() const { return used_; }

  // The template path of a skill id.
  static std::string SkillTemplatePath(int skillId);

 private:
  void UsingSkill();
  engine::Routine StartColdTime();

  int _usingSkillId = 0;
  int _skillCount = 0;
  bool _inCold = false;
  GameMode _gameMode = GameMode::Level;
  bool hidden_ = false;
  int used_ = 0;
};

}  // namespace Game
