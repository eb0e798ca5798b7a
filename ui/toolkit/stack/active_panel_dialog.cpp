/*
 * Opens the demonstration dialog through the scene's UIStackTest and logs the stack's callbacks.
 * Show packs three values into the argument list, and InvokeShowArgs passes such a list on to the
 * typed OnUIShowArgs.
 */
#include "ui/toolkit/stack/active_panel_dialog.hpp"

#include "engine/ui/text.hpp"
#include "ui/toolkit/stack/ui_stack_test.hpp"

namespace VelUI {

UIGroup* ActivePanelDialog::Show(int score, std::string playerName, engine::GameObject* go) {
  UIStackTest* stack = UIStackTest::Find();
  if (!stack) {
    engine::Log::Error("ActivePanelDialog: no stack test in the scene");
    return nullptr;
  }
  // The order and types of the values must match the parameters of OnUIShowArgs: int, std::string,
  // GameObject pointer.
  return stack->Overlay({stack->Black, stack->Dialog}, {score, std::move(playerName), go});
}

void ActivePanelDialog::Awake() {
  if (auto* text = GetComponentInChildren<engine::ui::Text>(true))
    text->SetText("id:" + std::to_string(engine::Random::Cosmetic().Range(0, 100)));
}

void ActivePanelDialog::OnUIShow(const UIArgs& args) {
  UIBehaviour::OnUIShow(args);
  engine::Log::Info("ActivePanelDialog: shown with " + std::to_string(args.size()) + " arguments");
}

void ActivePanelDialog::OnUIShowArgs(int score, std::string playerName, engine::GameObject* go) {
  // A null object is allowed and logged as "none".
  engine::Log::Info("ActivePanelDialog: score " + std::to_string(score) + ", player " + playerName + ", object " +
                    (go ? go->name() : std::string("none")));
}

// True means the dialog is covered, false that it is only overlaid.
void ActivePanelDialog::OnUIPause(bool cover) {
  UIBehaviour::OnUIPause(cover);
  engine::Log::Info(cover ? "ActivePanelDialog: covered" : "ActivePanelDialog: overlaid");
}

}  // namespace VelUI
