/*
 * Fades a whole canvas group by interpolating its alpha, finding or creating the group on demand.
 */
#include "ui/toolkit/tween/tween_canvas_group_alpha.hpp"

#include "engine/math/mathf.hpp"

namespace VelUI {

engine::ui::CanvasGroup* TweenCanvasGroupAlpha::target() {
  // A held group short-circuits the search; when the reference is empty, the search runs again on
  // the next call.
  if (engine::ui::CanvasGroup* g = group_.Get()) return g;
  engine::ui::CanvasGroup* g = GetComponent<engine::ui::CanvasGroup>();
  if (!g) g = GetComponentInChildren<engine::ui::CanvasGroup>();
  // Because value() also comes through here, merely reading the alpha can add a component to the
  // object.
  if (!g && gameObject()) g = gameObject()->AddComponent<engine::ui::CanvasGroup>();
  group_ = g;
  return g;
}

float TweenCanvasGroupAlpha::value() {
  engine::ui::CanvasGroup* g = target();
  return g ? g->alpha() : 1.0f;
}

void TweenCanvasGroupAlpha::SetValue(float alpha) {
  if (engine::ui::CanvasGroup* g = target()) g->SetAlpha(alpha);
}

void TweenCanvasGroupAlpha::OnUpdate(float factor, bool) { SetValue(engine::Mathf::Lerp(from, to, factor)); }

TweenCanvasGroupAlpha* TweenCanvasGroupAlpha::Begin(engine::GameObject* object, float duration, float alpha) {
  TweenCanvasGroupAlpha* comp = UITweener::Begin<TweenCanvasGroupAlpha>(object, duration);
  if (!comp) return nullptr;
  comp->from = comp->value();
  comp->to = alpha;
  // Zero, negative and NaN durations all take this branch, after both ends have been set.
  if (!(duration > 0.0f)) {
    comp->Sample(1.0f, true);
    comp->SetEnabled(false);
  }
  return comp;
}

}  // namespace VelUI
