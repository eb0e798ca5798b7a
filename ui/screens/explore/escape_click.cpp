#include "ui/screens/explore/escape_click.hpp"

#include <cstdint>

#include "engine/input/input.hpp"
#include "engine/ui/button.hpp"
#include "ui/screens/menu/mod_menu.hpp"

namespace UI {

namespace {
std::int64_t& AnsweredFrame() {
  static std::int64_t frame = -1;
  return frame;
}

bool InTopGroup(const engine::Transform* t) {
  const ModMenu* menu = ModMenu::Ins();
  const VelUI::UIGroup* top = menu ? menu->TopGroup() : nullptr;
  if (!top) return false;
  for (const VelUI::UIItem& item : top->items) {
    if (!item.IsLive()) continue;
    for (const engine::Transform* at = t; at; at = at->parent())
      if (at == item.Instance.Get()->transform()) return true;
  }
  return false;
}
}  // namespace

void EscapeClick::Update() {
  if (!engine::Input::GetKeyUp(engine::KeyCode::Escape)) return;
  const auto frame = static_cast<std::int64_t>(engine::Time::frameCount());
  if (AnsweredFrame() == frame || !InTopGroup(transform())) return;
  auto* button = GetComponent<engine::ui::Button>();
  if (!button) return;
  AnsweredFrame() = frame;
  button->onClick().Invoke();
}

}  // namespace UI
