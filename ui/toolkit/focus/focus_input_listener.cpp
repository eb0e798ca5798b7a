/*
 * Turns key state into events: the static tests ask the engine about this frame, and Update calls
 * the matching event for each that holds. The tests keep no state; only the OK release is
 * throttled, through delayTime. Events run one after another within the same Update, so what a
 * listener does for an arrow happens before OK and Back are tested.
 */
#include "ui/toolkit/focus/focus_input_listener.hpp"

#include <algorithm>

#include "engine/core/time.hpp"
#include "engine/input/input.hpp"

namespace VelPlugin::Focus {

namespace {
using engine::Input;
using engine::KeyCode;

constexpr int kOk[] = {engine::ToInt(KeyCode::Return), engine::ToInt(KeyCode::JoystickButton0),
                       engine::ToInt(KeyCode::LineFeed)};
constexpr int kBack[] = {engine::ToInt(KeyCode::Escape), engine::ToInt(KeyCode::Pause),
                         engine::ToInt(KeyCode::JoystickButton11), engine::ToInt(KeyCode::JoystickButton1)};

// Keys of one group count as one: two of them pressed in the same frame give a single event.
template <std::size_t N> bool AnyDown(const int (&keys)[N]) {
  return std::any_of(std::begin(keys), std::end(keys), [](int k) { return Input::GetKeyDown(k); });
}
template <std::size_t N> bool AnyUp(const int (&keys)[N]) {
  return std::any_of(std::begin(keys), std::end(keys), [](int k) { return Input::GetKeyUp(k); });
}
}  // namespace

bool FocusInputListener::IsRightArrow() { return Input::GetKeyUp(KeyCode::RightArrow); }
bool FocusInputListener::IsUpArrow() { return Input::GetKeyUp(KeyCode::UpArrow); }
bool FocusInputListener::IsLeftArrow() { return Input::GetKeyUp(KeyCode::LeftArrow); }
bool FocusInputListener::IsDownArrow() { return Input::GetKeyUp(KeyCode::DownArrow); }
bool FocusInputListener::IsPointerDown() { return AnyDown(kOk); }
bool FocusInputListener::IsPointerUp() { return AnyUp(kOk); }
bool FocusInputListener::IsBackDown() { return AnyDown(kBack); }
bool FocusInputListener::IsBackUp() { return AnyUp(kBack); }
bool FocusInputListener::IsMenuUp() {
  return Input::GetKeyUp(KeyCode::Menu) || Input::GetKeyUp(KeyCode::RightControl);
}
bool FocusInputListener::IsHomeUp() { return Input::GetKeyUp(KeyCode::Home); }

void FocusInputListener::Update() {
  // The cap equals the threshold tested below, so a long idle time counts as just one ready
  // release.
  delayTime = std::min(delayTime + engine::Time::unscaledDeltaTime(), PointerDownDelay);
  if (IsRightArrow()) OnRight.Invoke();
  if (IsUpArrow()) OnUp.Invoke();
  if (IsLeftArrow()) OnLeft.Invoke();
  if (IsDownArrow()) OnDown.Invoke();
  if (IsPointerDown()) OnPointerDown.Invoke();
  // A release that comes too early is dropped, not delayed, and does not restart the timer: after
  // an accepted one, a release at 0.1 s is ignored and one at 0.35 s passes. The press is not
  // throttled, so OnPointerDown can come without a matching OnPointerUp.
  if (IsPointerUp() && delayTime >= PointerDownDelay) {
    OnPointerUp.Invoke();
    delayTime = 0.0f;
  }
  if (IsBackDown()) OnBackDown.Invoke();
  if (IsBackUp()) OnBackUp.Invoke();
  if (IsMenuUp()) OnMenu.Invoke();
  if (IsHomeUp()) OnHome.Invoke();
}

}  // namespace VelPlugin::Focus
