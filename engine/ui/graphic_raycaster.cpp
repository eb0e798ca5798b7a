/*
 * Answers a pointer ray-cast for one canvas. Raycast refreshes the root canvas placement, gathers
 * the graphics below its object, filters them from the cheap tests to the costlier ones and
 * appends a result with sorting data for each survivor. Enabling and disabling maintain the shared
 * list of receivers.
 */
#include "engine/ui/graphic_raycaster.hpp"

#include <algorithm>
#include <unordered_map>

#include "engine/camera/camera.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_render.hpp"
#include "engine/ui/draw_order.hpp"
#include "engine/ui/enabled_list.hpp"
#include "engine/ui/graphic.hpp"

namespace engine::ui {
namespace {

bool HasOtherReceiver(const GameObject* go, const GraphicRaycaster* self) {
  return go->FindComponent<GraphicRaycaster>(
      [self](const GraphicRaycaster* r) { return r != self && r->isActiveAndEnabled(); });
}

// The graphics this receiver answers for, depth first.
void Collect(Transform* t, const GraphicRaycaster* self, bool isRoot, std::vector<Graphic*>& out) {
  GameObject* go = t->gameObject();
  // An inactive object ends the descent, since nothing below it can be active either.
  if (!go->activeInHierarchy()) return;
  // Another active receiver cuts off its whole subtree, so its graphics are not reported twice.
  // The starting object is exempt because it carries this receiver.
  if (!isRoot && HasOtherReceiver(go, self)) return;
  go->FindComponent<Graphic>([&out](Graphic* g) {
    out.push_back(g);
    return false;
  });
  for (Transform* child : t->children()) Collect(child, self, false, out);
}

}  // namespace

GraphicRaycaster::~GraphicRaycaster() { detail::Enabled<GraphicRaycaster>().Remove(this); }

std::vector<GraphicRaycaster*> GraphicRaycaster::allRaycasters() {
  return detail::Enabled<GraphicRaycaster>().items();
}

void GraphicRaycaster::OnEnable() { detail::Enabled<GraphicRaycaster>().Add(this); }

void GraphicRaycaster::OnDisable() { detail::Enabled<GraphicRaycaster>().Remove(this); }

Canvas* GraphicRaycaster::canvas() const { return GetComponent<Canvas>(); }

Camera* GraphicRaycaster::eventCamera() const {
  Canvas* c = canvas();
  return c ? c->eventCamera() : nullptr;
}

void GraphicRaycaster::Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) {
  Canvas* c = canvas();
  if (!c || !c->isActiveAndEnabled()) return;
  // Placement must be current before any rectangle is tested, or the hits would follow an outdated
  // layout.
  c->rootCanvas()->UpdatePlacement();
  Camera* cam = c->eventCamera();
  if (c->renderMode() == RenderMode::WorldSpace && !cam) return;

  std::vector<Graphic*>& graphics = graphics_;
  graphics.clear();
  Collect(transform(), this, true, graphics);
  // Graphics often share a sorting canvas, so its draw order is worked out once per cast and
  // looked up afterwards.
  std::unordered_map<const Canvas*, DrawOrder> orders;
  const Vector3 viewForward = cam ? cam->transform()->forward() : Vector3{0, 0, 1};
  for (Graphic* g : graphics) {
    if (!g->isActiveAndEnabled() || !g->raycastTarget()) continue;
    RectTransform* rt = g->rectTransform();
    if (!rt) continue;
    // The product is positive when the graphic's forward axis points along the view; zero means
    // edge-on and is dropped like a reversed one.
    if (ignoreReversed_ && Vector3::Dot(viewForward, rt->forward()) <= 0.0f) continue;
    if (!RectangleContainsScreenPoint(rt, data.position, cam)) continue;
    if (!g->Raycast(data.position, cam)) continue;
    Canvas* own = g->canvas();
    if (!own) continue;
    Canvas* sorting = own->sortingCanvas();
    auto it = orders.find(sorting);
    if (it == orders.end()) it = orders.emplace(sorting, DrawOrder::Of(sorting)).first;
    RaycastResult hit;
    hit.gameObject = g->gameObject();
    hit.module = this;
    hit.screenPosition = data.position;
    Vector2 local;
    if (ScreenPointToLocalPointInRectangle(rt, data.position, cam, &local))
      hit.worldPosition = rt->TransformPoint(local);
    // Sorting values come from the sorting canvas, which may differ from the nearest one; the
    // caller needs them to order the hits, as they are appended in collection order.
    hit.sortingLayer = sorting->sortingLayerValue();
    hit.sortingOrder = sorting->sortingOrder();
    hit.canvasIndex = CanvasDrawIndex(sorting);
    hit.depth = it->second.DepthOf(g);
    results.push_back(hit);
  }
}

}  // namespace engine::ui
