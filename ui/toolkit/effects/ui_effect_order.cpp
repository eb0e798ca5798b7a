/*
 * Records the sorting orders once in Awake and adds them to the ancestor canvas's order in
 * LateUpdate. renderers_ and originSortOrder_ are matched by index, so they must be filled
 * together. Renderers added below the object after Awake are not sorted.
 */
#include "ui/toolkit/effects/ui_effect_order.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"

namespace VelPlugin::UI {

void UIEffectOrder::Awake() {
  renderers_.clear();
  originSortOrder_.clear();
  for (engine::Renderer* renderer : GetComponentsInChildren<engine::Renderer>()) {
    renderers_.emplace_back(renderer);
    originSortOrder_.push_back(renderer->sortingOrder());
  }
  if (engine::ui::Canvas* own = GetComponent<engine::ui::Canvas>()) {
    selfCanvas_ = own;
    selfCanvasOriginOrder_ = own->sortingOrder();
  }
}

void UIEffectOrder::LateUpdate() {
  engine::Transform* parent = transform()->parent();
  // Starting at the parent keeps a canvas on this object from serving as its own base.
  canvas_ = parent ? parent->gameObject()->GetComponentInParent<engine::ui::Canvas>() : nullptr;
  if (!canvas_) {
    engine::Log::Warning("canvas not found in parent");
    // Returns before the once test, so the search goes on until a canvas turns up.
    return;
  }
  UpdateCanvas();
  if (once) SetEnabled(false);
}

void UIEffectOrder::UpdateCanvas() {
  const engine::ui::Canvas* target = canvas_.Get();
  // Canvas order 10, addSortingOrder 1 and a recorded order of 3 give 14, however often this runs.
  const int base = target->sortingOrder() + addSortingOrder;
  for (std::size_t i = 0; i < renderers_.size(); ++i) {
    engine::Renderer* renderer = renderers_[i].Get();
    if (!renderer) continue;
    renderer->SetSortingLayerID(target->sortingLayerID());
    renderer->SetSortingOrder(base + originSortOrder_[i]);
  }
  if (engine::ui::Canvas* own = selfCanvas_.Get()) own->SetSortingOrder(base + selfCanvasOriginOrder_);
}

}  // namespace VelPlugin::UI
