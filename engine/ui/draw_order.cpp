#include "engine/ui/draw_order.hpp"

#include "engine/core/game_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"

namespace engine::ui {
namespace {

// A canvas below the sorting canvas that sorts by itself.
bool StartsOwnSorting(const GameObject* go) {
  for (Canvas* c : go->GetComponents<Canvas>())
    if (c->isActiveAndEnabled() && c->overrideSorting()) return true;
  return false;
}

void Walk(Transform* t, bool isRoot, std::vector<Graphic*>& out) {
  GameObject* go = t->gameObject();
  if (!go->activeInHierarchy()) return;
  if (!isRoot && StartsOwnSorting(go)) return;
  for (Graphic* g : go->GetComponents<Graphic>())
    if (g->isActiveAndEnabled()) out.push_back(g);
  for (Transform* child : t->children()) Walk(child, false, out);
}

}  // namespace

DrawOrder DrawOrder::Of(const Canvas* sortingCanvas) {
  DrawOrder order;
  if (!sortingCanvas || !sortingCanvas->isActiveAndEnabled()) return order;
  Walk(sortingCanvas->transform(), true, order.graphics_);
  for (std::size_t i = 0; i < order.graphics_.size(); ++i)
    order.depth_[order.graphics_[i]] = static_cast<int>(i);
  return order;
}

int DrawOrder::DepthOf(const Graphic* graphic) const {
  auto it = depth_.find(graphic);
  return it == depth_.end() ? -1 : it->second;
}

}  // namespace engine::ui
