#pragma once
// TestUGUIGrey: a test scaffold. It draws an immediate-mode button "Toggle" at the top left of
// the screen; a click on it switches the grey state of the graphic on its own object. Test
// scenes only.

#include "engine/core/component.hpp"
#include "engine/math/rect.hpp"

namespace VelPlugin::UI {

class TestUGUIGrey : public engine::Behaviour {
 public:
  // The button's rectangle in GUI pixels (origin at the top left of the screen, y down).
  static constexpr engine::Rect kButton{10, 10, 120, 40};

  // What a click on the button does.
  void Toggle();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
};

}  // namespace VelPlugin::UI
