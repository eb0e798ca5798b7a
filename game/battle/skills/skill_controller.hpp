#pragma once
// SkillController: the plane's battle skill and its button.
//
// What stands here is the call surface the battle uses: the mode it was set up for, the
// button's shown or hidden state, and the charges the endless buffs and the purchase dialog
// add. Using a skill, its effects and the charges kept in the profile fill this module later;
// until then the skill button's click is logged and does nothing else.

#include "engine/core/engine.hpp"
#include "framework/util/singleton.hpp"
#include "game/battle/game_state.hpp"

namespace Game {

class SkillController : public Singleton<SkillController> {
 public:
  void Init(GameMode mode);
  // The tutorial's control of the button: nothing when `hide` or once the tutorial is done;
  // else the button shows from the step UseSkill on and hides before it.
  void SetSkillBtn(bool hide);
  // The skill button's click.
  void ClickUseSkill();
  void AddSkillCountByEndlessMode(int count);
  // The charges bought in the purchase dialog.
  void SetSkillCount(int count);

  // The object of the skill button, set by the scene.
  engine::Ref<engine::GameObject> skillBtn;

  GameMode mode() const { return mode_; }
  bool buttonHidden() const { return hidden_; }
  int extraCharges() const { return extraCharges_; }
  int clicks() const { return clicks_; }

 private:
  GameMode mode_ = GameMode::Level;
  bool hidden_ = false;
  int extraCharges_ = 0;
  int clicks_ = 0;
};

}  // namespace Game
