/*
 * Starts one endless routine, only if a target is set at start, and looks the target up again
 * after each wait, so a destroyed one is skipped.
 */
#include "ui/toolkit/effects/visible_loop.hpp"

void VisibleLoop::Start() {
  if (targetObj) StartRoutine("Blink", Blink());
}

engine::Routine VisibleLoop::Blink() {
  for (;;) {
    co_await engine::Wait::RealSeconds(visibleTime);
    if (engine::GameObject* go = targetObj.Get()) go->SetActive(false);
    co_await engine::Wait::RealSeconds(hideTime);
    if (engine::GameObject* go = targetObj.Get()) go->SetActive(true);
  }
}
