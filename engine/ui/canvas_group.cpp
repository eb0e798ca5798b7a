#include "engine/ui/canvas_group.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"

namespace engine::ui {
namespace {

// Calls visit(group) for every enabled group from `object` upwards until one ignores its
// parents or visit returns false.
template <typename F> void Walk(const GameObject* object, F visit) {
  for (const GameObject* go = object; go;
       go = go->transform()->parent() ? go->transform()->parent()->gameObject() : nullptr) {
    bool stop = false;
    bool done = go->FindComponent<CanvasGroup>([&](CanvasGroup* g) {
      if (!g->enabled()) return false;
      if (!visit(*g)) return true;
      if (g->ignoreParentGroups()) stop = true;
      return false;
    });
    if (done || stop) return;
  }
}

}  // namespace

void CanvasGroup::SetAlpha(float alpha) { alpha_ = std::isfinite(alpha) ? std::clamp(alpha, 0.0f, 1.0f) : 1.0f; }

float CanvasGroup::EffectiveAlpha(const GameObject* object) {
  float a = 1.0f;
  Walk(object, [&](const CanvasGroup& g) {
    a *= g.alpha();
    return true;
  });
  return a;
}

namespace {

// Every enabled group from the object up to the first that ignores its parents must allow it.
bool AllAllow(const GameObject* object, bool (CanvasGroup::*allows)() const) {
  bool allowed = true;
  Walk(object, [&](const CanvasGroup& g) {
    allowed = (g.*allows)();
    return allowed;
  });
  return allowed;
}

}  // namespace

bool CanvasGroup::AllowsInteraction(const GameObject* object) { return AllAllow(object, &CanvasGroup::interactable); }

bool CanvasGroup::AllowsRaycasts(const GameObject* object) { return AllAllow(object, &CanvasGroup::blocksRaycasts); }

}  // namespace engine::ui
