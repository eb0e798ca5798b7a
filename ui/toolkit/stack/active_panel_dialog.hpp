#pragma once
// The demonstration dialog of the stack test scene: opened over a dark backdrop with three
// arguments, it logs what the stack tells it. Test scenes only.

#include <string>

#include "engine/core/engine.hpp"
#include "ui/toolkit/stack/ui_behaviour.hpp"

namespace VelUI {

class UIGroup;

class ActivePanelDialog : public UIBehaviour {
 public:
  // Overlays the test stack's Black and Dialog templates, in that order, with the arguments
  // (score, playerName, go). None (and an error line) when the scene has no stack test.
  static UIGroup* Show(int score, std::string playerName, engine::GameObject* go);

  void OnUIShow(const UIArgs& args) override;
  void OnUIPause(bool cover) override;
  void InvokeShowArgs(const UIArgs& args) override { CallShowArgs(this, &ActivePanelDialog::OnUIShowArgs, args); }

  void OnUIShowArgs(int score, std::string playerName, engine::GameObject* go);

 protected:
  // Writes "id:" and a random number 0..99 into its first text.
  void Awake() override;
};

}  // namespace VelUI
