#pragma once
// UIEffectOrder: put on a particle effect or mesh inside a UI canvas, it sorts every renderer of
// its object and of its active descendants just above the nearest canvas among its ancestors,
// so the effect draws over the UI it belongs to: renderer i gets the canvas's sorting layer and
// the order canvas order + addSortingOrder + its own order when the component came to life. A
// canvas on the object itself gets the order canvas order + addSortingOrder + its first order
// (its layer is kept). The orders found when it came to life stay the base of every
// adjustment, so adjustments never add up.
//
// The adjustment runs in the late step; with `once` the component then switches itself off
// (switching it on again adjusts again), without it every late step follows the canvas's order.
// Outside any canvas it logs "canvas not found in parent" at every late step and changes
// nothing.

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/canvas.hpp"

namespace VelPlugin::UI {

class UIEffectOrder : public engine::Behaviour {
 public:
  int addSortingOrder = 1;
  bool once = true;

  engine::ui::Canvas* canvas() const { return canvas_.Get(); }

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  void UpdateCanvas();

  engine::Ref<engine::ui::Canvas> canvas_;
  std::vector<engine::Ref<engine::Renderer>> renderers_;
  std::vector<int> originSortOrder_;
  engine::Ref<engine::ui::Canvas> selfCanvas_;
  int selfCanvasOriginOrder_ = 0;
};

}  // namespace VelPlugin::UI
