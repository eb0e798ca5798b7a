#pragma once
// EscapeClick: Escape (a remote's or a gamepad's back key) clicks the button on its object
// while that button lies in the main stack's top group; one click per key press.

#include "engine/core/engine.hpp"

namespace UI {

class EscapeClick : public engine::Behaviour {
 protected:
  void Update() override;
};

}  // namespace UI
