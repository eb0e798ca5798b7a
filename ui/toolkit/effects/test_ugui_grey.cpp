/*
 * Registers a drawn label while enabled and separately polls the mouse for clicks. Both use
 * kButton, so the picture and the clickable area stay together.
 */
#include "ui/toolkit/effects/test_ugui_grey.hpp"

#include "engine/input/input.hpp"
#include "engine/platform/device.hpp"
#include "engine/ui/graphic.hpp"
#include "framework/util/gui_labels.hpp"
#include "ui/toolkit/effects/ugui_grey.hpp"

namespace VelPlugin::UI {

void TestUGUIGrey::Toggle() {
  engine::ui::Graphic* graphic = GetComponent<engine::ui::Graphic>();
  if (!graphic) return;
  // The state is read from the graphic itself, so no flag can fall out of step. Passing no origin
  // material means a custom one is not brought back.
  UGUIGrey::SetGreyMaterail(graphic, !UGUIGrey::IsGrey(graphic), nullptr);
}

void TestUGUIGrey::OnEnable() {
  GuiLabels::Add(*this, [] {
    GuiLabel label;
    label.text = "Toggle";
    label.rect = kButton;
    label.fontSize = 20;
    return label;
  });
}

void TestUGUIGrey::OnDisable() { GuiLabels::Remove(*this); }

void TestUGUIGrey::Update() {
  if (!engine::Input::GetMouseButtonDown(0)) return;
  // The pointer is in screen pixels from the bottom left; the GUI counts from the top left.
  const engine::Vector2 mouse = engine::Input::MousePosition();
  // On a screen 1080 pixels high, a mouse y of 1060 becomes 20, inside the button's 10 to 50.
  const engine::Vector2 gui{mouse.x, static_cast<float>(engine::Device::ScreenHeight()) - mouse.y};
  if (kButton.Contains(gui)) Toggle();
}

}  // namespace VelPlugin::UI
