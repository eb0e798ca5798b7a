// The per-frame canvas update: placement, layout, cross-fades and mesh rebuilds.
#include <memory>

#include "engine/core/engine.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_render.hpp"
#include "engine/ui/enabled_list.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/layout.hpp"

namespace engine::ui {
namespace {

struct UpdateState {
  bool installed = false;
  std::int64_t fadedFrame = -1;
};

UpdateState& S() {
  static UpdateState s;
  return s;
}

// Lives inside the installed system; when the engine drops its systems the flag clears.
struct InstallGuard {
  ~InstallGuard() { S() = UpdateState{}; }
};

}  // namespace

void InstallCanvasUpdate() {
  InstallCanvasRendering();
  UpdateState& s = S();
  if (s.installed) return;
  Engine* engine = Engine::Current();
  if (!engine) return;
  auto guard = std::make_shared<InstallGuard>();
  s.installed = engine->AddSystem(FramePhase::Render, "UI.CanvasUpdate", [guard] { Canvas::ForceUpdateCanvases(); });
}

void Canvas::ForceUpdateCanvases() {
  static detail::ScratchLists<Ref<Canvas>> rootLists;
  static detail::ScratchLists<Ref<Graphic>> graphicLists;
  auto roots = rootLists.Take();
  for (Canvas* c : detail::Enabled<Canvas>().items())
    if (c->isRootCanvas()) roots->emplace_back(c);
  for (const Ref<Canvas>& r : *roots)
    if (Canvas* c = r.Get()) c->UpdatePlacement();
  for (const Ref<Canvas>& r : *roots)
    if (Canvas* c = r.Get()) LayoutRebuilder::ForceRebuildLayoutImmediate(c->rectTransform());

  UpdateState& s = S();
  const std::int64_t frame = Time::frameCount();
  const bool advanceFades = frame != s.fadedFrame;
  s.fadedFrame = frame;
  auto graphics = graphicLists.Take();
  for (Graphic* g : detail::Enabled<Graphic>().items()) graphics->emplace_back(g);
  for (const Ref<Graphic>& ref : *graphics) {
    Graphic* g = ref.Get();
    if (!g || !g->isActiveAndEnabled()) continue;
    if (advanceFades) g->UpdateCrossFade(Time::deltaTime(), Time::unscaledDeltaTime());
    if (g->verticesDirty()) g->Rebuild();
  }
  // A text's glyph request may rebuild its font's atlas, which marks the texts of that font
  // dirty again (their texture coordinates moved); they rebuild here, in the same frame.
  for (int pass = 0; pass < 2; ++pass) {
    bool any = false;
    for (const Ref<Graphic>& ref : *graphics) {
      Graphic* g = ref.Get();
      if (!g || !g->isActiveAndEnabled() || !g->verticesDirty()) continue;
      g->Rebuild();
      any = true;
    }
    if (!any) break;
  }
}

}  // namespace engine::ui
