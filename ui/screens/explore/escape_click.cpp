/*
 * Turns an Escape release into at most one button click: the first component whose object lies in
 * the top group and has a button claims the frame.
 */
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
}  // namespace

void EscapeClick::Update() {
  if (!engine::Input::GetKeyUp(engine::KeyCode::Escape)) return;
  const auto frame = static_cast<std::int64_t>(engine::Time::frameCount());
  const ModMenu* menu = ModMenu::Ins();
  if (AnsweredFrame() == frame || !menu || !menu->InTopGroup(gameObject())) return;
  auto* button = GetComponent<engine::ui::Button>();
  if (!button) return;
  // Claimed before Invoke, because the click may bring another group to the top while other
  // components have yet to update.
  AnsweredFrame() = frame;
  button->onClick().Invoke();
}

}  // namespace UI
