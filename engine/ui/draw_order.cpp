/*
 * Flattens a canvas's object tree into a list whose indices serve as draw depths. Walk recurses
 * from the canvas's object and appends an object's own graphics before those of its children.
 * Collect fills a caller's list this way, and Of also indexes the result for DepthOf.
 */
#include "engine/ui/draw_order.hpp"

#include "engine/core/game_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"

namespace engine::ui {
namespace {

// A canvas below the sorting canvas that sorts by itself.
bool StartsOwnSorting(const GameObject* go) {
  return go->FindComponent<Canvas>([](Canvas* c) { return c->isActiveAndEnabled() && c->overrideSorting(); });
}

void Walk(Transform* t, bool isRoot, std::vector<Graphic*>& out) {
  GameObject* go = t->gameObject();
  if (!go->activeInHierarchy()) return;
  // The starting canvas is exempt from this test: it may override sorting itself, and would then
  // yield an empty list.
  if (!isRoot && StartsOwnSorting(go)) return;
  go->FindComponent<Graphic>([&](Graphic* g) {
    if (g->isActiveAndEnabled()) out.push_back(g);
    return false;
  });
  for (Transform* child : t->children()) Walk(child, false, out);
}

}  // namespace

void DrawOrder::Collect(const Canvas* sortingCanvas, std::vector<Graphic*>& out) {
  out.clear();
  if (!sortingCanvas || !sortingCanvas->isActiveAndEnabled()) return;
  Walk(sortingCanvas->transform(), true, out);
}

DrawOrder DrawOrder::Of(const Canvas* sortingCanvas) {
  DrawOrder order;
  Collect(sortingCanvas, order.graphics_);
  for (std::size_t i = 0; i < order.graphics_.size(); ++i)
    order.depth_[order.graphics_[i]] = static_cast<int>(i);
  return order;
}

int DrawOrder::DepthOf(const Graphic* graphic) const {
  auto it = depth_.find(graphic);
  return it == depth_.end() ? -1 : it->second;
}

}  // namespace engine::ui
