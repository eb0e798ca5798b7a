// Canvases reach the screen through the draw list: one draw item per graphic, keyed by its
// canvas sorting (layer value, order) and its place in the canvas's draw order.
#include "engine/camera/camera.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/canvas_render.hpp"
#include "engine/ui/draw_order.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_mask.hpp"

namespace engine::ui {
namespace {

bool DrawsAsOverlay(const Canvas* c) {
  if (c->renderMode() == RenderMode::ScreenSpaceOverlay) return true;
  if (c->renderMode() == RenderMode::ScreenSpaceCamera) {
    Camera* cam = c->worldCamera();
    return !cam || !cam->isActiveAndEnabled();
  }
  return false;
}

bool DrawsIn(const Canvas* c, const RenderView& view) {
  if (view.overlay()) return DrawsAsOverlay(c);
  if (DrawsAsOverlay(c)) return false;
  if (c->renderMode() == RenderMode::ScreenSpaceCamera) return c->worldCamera() == view.camera;
  return (view.camera->cullingMask() & (1 << (c->gameObject()->layer() & 31))) != 0;
}

}  // namespace

int CanvasDrawIndex(const Canvas* sortingCanvas) {
  int index = 0;
  for (Canvas* c : Canvas::allCanvases()) {
    if (c->sortingCanvas() != c) continue;
    if (c == sortingCanvas) return index;
    ++index;
  }
  return -1;
}

void SubmitCanvases(const RenderView& view, DrawList& list) {
  Canvas::ForceUpdateCanvases();
  // Tie-breaks run on across canvases, so canvases of equal sorting never interleave.
  int sequence = 0;
  for (Canvas* c : Canvas::allCanvases()) {
    if (c->sortingCanvas() != c || !DrawsIn(c, view)) continue;
    float depth = 0.0f;
    if (!view.overlay()) {
      const Transform* cam = view.camera->transform();
      depth = Vector3::Dot(c->transform()->position() - cam->position(), cam->forward());
    }
    const int layer = c->sortingLayerValue();
    const int order = c->sortingOrder();
    DrawOrder draw = DrawOrder::Of(c);
    for (std::size_t i = 0; i < draw.graphics().size(); ++i) {
      Graphic* g = draw.graphics()[i];
      const UIMesh& mesh = g->mesh();
      if (mesh.indices.empty()) continue;
      const float alpha = CanvasGroup::EffectiveAlpha(g->gameObject());
      if (alpha <= 0.0f) continue;
      const Color tint = g->tint();
      DrawItem& item = list.Emplace();
      item.key.layerValue = layer;
      item.key.order = order;
      item.key.depth = depth;
      item.key.tieBreak = sequence + static_cast<int>(i);
      item.material = g->material();
      item.texture = g->mainTexture();
      item.clip = RectMask2D::ClipRectFor(g->gameObject(), view.camera);
      item.source = "Canvas";
      const Matrix4x4& m = g->transform()->localToWorldMatrix();
      item.mesh.vertices.reserve(mesh.vertices.size());
      for (const UIVertex& v : mesh.vertices) {
        Color col = Color(v.color) * tint;
        col.a *= alpha;
        item.mesh.vertices.push_back({m.MultiplyPoint(v.position), Color32(col), v.uv0});
      }
      item.mesh.indices = mesh.indices;
    }
    sequence += static_cast<int>(draw.graphics().size());
  }
}

void InstallCanvasRendering() {
  static bool added = false;
  if (added) return;
  added = true;
  RenderRegistry::AddSubmitter("Canvas", [](const RenderView& view, DrawList& list) { SubmitCanvases(view, list); });
}

}  // namespace engine::ui
