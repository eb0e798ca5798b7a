#pragma once
// FocusInputListener: polls the remote-control and gamepad keys once a frame, in its update, in
// this order, and calls its callbacks:
//   real frame time added to delayTime (at most PointerDownDelay)
//   Right, Up, Left, Down arrow released     OnRight, OnUp, OnLeft, OnDown
//   Return, gamepad button 0 or line feed     pressed: OnPointerDown; released, when delayTime
//                                             has reached PointerDownDelay: OnPointerUp, and
//                                             delayTime starts again from 0
//   Escape, Pause, gamepad button 11 or 1     pressed: OnBackDown; released: OnBackUp
//   Menu or Right Control released            OnMenu
//   Home released                             OnHome
// So OK is released at most once per 0.3 s of real time (and not in the first 0.3 s), and
// moves act on release and do not repeat while a key is held.

#include "engine/core/component.hpp"
#include "engine/ui/ui_event.hpp"
#include "framework/util/singleton.hpp"

namespace VelPlugin::Focus {

class FocusInputListener : public Singleton<FocusInputListener> {
 public:
  static constexpr float PointerDownDelay = 0.3f;

  engine::ui::UIEvent<> OnLeft, OnRight, OnUp, OnDown, OnPointerDown, OnPointerUp, OnBackDown,
      OnBackUp, OnMenu, OnHome;
  // Real seconds since the last accepted OK release, at most PointerDownDelay.
  float delayTime = 0.0f;

  // This frame's key tests.
  static bool IsRightArrow();
  static bool IsUpArrow();
  static bool IsLeftArrow();
  static bool IsDownArrow();
  static bool IsPointerDown();
  static bool IsPointerUp();
  static bool IsBackDown();
  static bool IsBackUp();
  static bool IsMenuUp();
  static bool IsHomeUp();

 protected:
  void Update() override;
};

}  // namespace VelPlugin::Focus
