#include "ui/toolkit/tween/ui_button_activate.hpp"

#include "engine/core/game_object.hpp"

namespace VelUI {

void UIButtonActivate::OnPointerClick(engine::ui::PointerEventData&) {
  if (engine::GameObject* go = target.Get()) go->SetActive(state);
}

}  // namespace VelUI
