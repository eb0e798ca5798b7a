// Canvases reach the screen through the draw list: one draw item per graphic, keyed by its
// canvas sorting (layer value, order) and its place in the canvas's draw order.
#include <algorithm>
#include <optional>
#include <vector>

#include "engine/camera/camera.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/canvas_render.hpp"
#include "engine/ui/draw_order.hpp"
#include "engine/ui/enabled_list.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_mask.hpp"

#define SKYRAID_UI_ALWAYS_INLINE inline __attribute__((always_inline))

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
  for (Canvas* c : detail::Enabled<Canvas>().items()) {
    if (c->sortingCanvas() != c) continue;
    if (c == sortingCanvas) return index;
    ++index;
  }
  return -1;
}

namespace {

// What the canvas groups and 2D masks on the way from a graphic to the root make of it. The
// walk of a sorting canvas keeps one level per object on its path (and the levels above the
// canvas), so each graphic's alpha and clip are the same products and overlaps, taken in the
// same order, as CanvasGroup::EffectiveAlpha and RectMask2D::ClipRectFor give, without
// looking up any component again.
struct Level {
  std::size_t groupsEnd = 0;  // one past the level's alphas in `alphas`
  std::size_t masksEnd = 0;   // one past the level's rectangles in `masks`
  bool ignoresParents = false;
};

struct SubmitWalk {
  std::vector<Level> levels;  // root first
  std::vector<float> alphas;
  std::vector<Rect> masks;
  std::vector<Graphic*> graphics;
  std::vector<float> graphicAlpha;
  std::vector<std::optional<Rect>> graphicClip;
  const Camera* camera = nullptr;

  void Clear() {
    levels.clear();
    alphas.clear();
    masks.clear();
    graphics.clear();
    graphicAlpha.clear();
    graphicClip.clear();
  }

  void PushLevel(const GameObject* go) {
    Level level;
    go->FindComponent<CanvasGroup>([&](CanvasGroup* g) {
      if (!g->enabled()) return false;
      alphas.push_back(g->alpha());
      if (g->ignoreParentGroups()) level.ignoresParents = true;
      return false;
    });
    go->FindComponent<RectMask2D>([&](RectMask2D* m) {
      if (m->isActiveAndEnabled()) masks.push_back(m->ScreenRect(camera));
      return false;
    });
    level.groupsEnd = alphas.size();
    level.masksEnd = masks.size();
    levels.push_back(level);
  }
  void PopLevel() {
    levels.pop_back();
    alphas.resize(levels.empty() ? 0 : levels.back().groupsEnd);
    masks.resize(levels.empty() ? 0 : levels.back().masksEnd);
  }

  float Alpha() const {
    float a = 1.0f;
    if (alphas.empty()) return a;
    for (std::size_t l = levels.size(); l-- > 0;) {
      const std::size_t begin = l == 0 ? 0 : levels[l - 1].groupsEnd;
      for (std::size_t i = begin; i < levels[l].groupsEnd; ++i) a *= alphas[i];
      if (levels[l].ignoresParents) break;
    }
    return a;
  }
  std::optional<Rect> Clip() const {
    std::optional<Rect> clip;
    if (masks.empty()) return clip;
    for (std::size_t l = levels.size(); l-- > 0;) {
      const std::size_t begin = l == 0 ? 0 : levels[l - 1].masksEnd;
      for (std::size_t i = begin; i < levels[l].masksEnd; ++i) {
        const Rect& r = masks[i];
        if (!clip) {
          clip = r;
        } else {
          const float x0 = std::max(clip->XMin(), r.XMin()), y0 = std::max(clip->YMin(), r.YMin());
          const float x1 = std::min(clip->XMax(), r.XMax()), y1 = std::min(clip->YMax(), r.YMax());
          clip = Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
        }
      }
    }
    return clip;
  }

  // The draw order of DrawOrder::Of, with each graphic's alpha and clip.
  void Walk(Transform* t, bool isRoot) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    if (!isRoot && go->FindComponent<Canvas>([](Canvas* c) { return c->isActiveAndEnabled() && c->overrideSorting(); }))
      return;
    PushLevel(go);
    go->FindComponent<Graphic>([&](Graphic* g) {
      if (!g->isActiveAndEnabled()) return false;
      graphics.push_back(g);
      graphicAlpha.push_back(Alpha());
      graphicClip.push_back(Clip());
      return false;
    });
    for (Transform* child : t->children()) Walk(child, false);
    PopLevel();
  }

  void Collect(const Canvas* sortingCanvas, const Camera* viewCamera) {
    Clear();
    camera = viewCamera;
    if (!sortingCanvas || !sortingCanvas->isActiveAndEnabled()) return;
    // The levels above the canvas, root first.
    std::vector<const GameObject*>& above = aboveScratch;
    above.clear();
    for (Transform* p = sortingCanvas->transform()->parent(); p; p = p->parent()) above.push_back(p->gameObject());
    for (std::size_t i = above.size(); i-- > 0;) PushLevel(above[i]);
    Walk(sortingCanvas->transform(), true);
  }

  std::vector<const GameObject*> aboveScratch;
};

// The colour of a canvas vertex: times the graphic's tint and its group alpha. A white tint
// and a full alpha leave the byte colour as it is (a byte turned into a float and back).
SKYRAID_UI_ALWAYS_INLINE Color32 DrawnColor(Color32 c, Color tint, float alpha, bool identity) {
  if (identity) return c;
  Color col = Color(c) * tint;
  col.a *= alpha;
  return Color32(col);
}

}  // namespace

void SubmitCanvases(const RenderView& view, DrawList& list) {
  Canvas::ForceUpdateCanvases();
  static detail::ScratchLists<Ref<Canvas>> canvasLists;
  auto canvases = canvasLists.Take();
  for (Canvas* c : detail::Enabled<Canvas>().items()) canvases->emplace_back(c);
  // One walk state for the outermost call; a nested submission (never expected) gets its own.
  static SubmitWalk kept;
  static int depth = 0;
  SubmitWalk nested;
  SubmitWalk& walk = depth == 0 ? kept : nested;
  struct DepthGuard {
    int& d;
    explicit DepthGuard(int& depthRef) : d(depthRef) { ++d; }
    ~DepthGuard() { --d; }
  } guard(depth);
  // Tie-breaks run on across canvases, so canvases of equal sorting never interleave.
  int sequence = 0;
  for (const Ref<Canvas>& ref : *canvases) {
    Canvas* c = ref.Get();
    if (!c) continue;
    if (c->sortingCanvas() != c || !DrawsIn(c, view)) continue;
    float depthKey = 0.0f;
    if (!view.overlay()) {
      const Transform* cam = view.camera->transform();
      depthKey = Vector3::Dot(c->transform()->position() - cam->position(), cam->forward());
    }
    const int layer = c->sortingLayerValue();
    const int order = c->sortingOrder();
    walk.Collect(c, view.camera);
    for (std::size_t i = 0; i < walk.graphics.size(); ++i) {
      Graphic* g = walk.graphics[i];
      const UIMesh& mesh = g->mesh();
      if (mesh.indices.empty()) continue;
      const float alpha = walk.graphicAlpha[i];
      if (alpha <= 0.0f) continue;
      const Color tint = g->tint();
      DrawItem& item = list.Emplace();
      item.key.layerValue = layer;
      item.key.order = order;
      item.key.depth = depthKey;
      item.key.tieBreak = sequence + static_cast<int>(i);
      item.material = g->material();
      item.texture = g->mainTexture();
      item.clip = walk.graphicClip[i];
      item.source = "Canvas";
      item.usesDrawOffset = c->renderMode() == RenderMode::WorldSpace;  // part of the world
      const Matrix4x4& m = g->transform()->localToWorldMatrix();
      const bool identity = tint == Color::White() && alpha == 1.0f;
      item.mesh.vertices.resize(mesh.vertices.size());
      engine::Vertex* out = item.mesh.vertices.data();
      for (const UIVertex& v : mesh.vertices) *out++ = {m.MultiplyPoint(v.position), DrawnColor(v.color, tint, alpha, identity), v.uv0};
      item.mesh.indices = mesh.indices;
    }
    sequence += static_cast<int>(walk.graphics.size());
  }
}

void InstallCanvasRendering() {
  static bool added = false;
  if (added) return;
  added = true;
  RenderRegistry::AddSubmitter("Canvas", [](const RenderView& view, DrawList& list) { SubmitCanvases(view, list); });
}

}  // namespace engine::ui
