#pragma once
// VisibleLoop: blinks a target object for ever in real time (the time scale does not slow
// it): after `visibleTime` seconds it hides the target, after `hideTime` more it shows it, and
// again. The target's state when the loop starts is left as it is.

#include "engine/core/engine.hpp"

class VisibleLoop : public engine::Behaviour {
 public:
  float visibleTime = 3.0f;
  float hideTime = 5.0f;
  engine::Ref<engine::GameObject> targetObj;

 protected:
  void Start() override;

 private:
  engine::Routine Blink();
};
