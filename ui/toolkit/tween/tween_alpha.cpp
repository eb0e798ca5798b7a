/*
 * Fades a graphic by interpolating its alpha between two stored ends, with every write going
 * through SetValue, which can also switch the graphic on or off.
 */
#include "ui/toolkit/tween/tween_alpha.hpp"

#include "engine/math/mathf.hpp"

namespace VelUI {

engine::ui::Graphic* TweenAlpha::target() {
  // The search runs once and a miss counts too, so a graphic added later is not picked up.
  if (!cached_) {
    cached_ = true;
    engine::ui::Graphic* g = GetComponent<engine::ui::Graphic>();
    if (!g) g = GetComponentInChildren<engine::ui::Graphic>();
    graphic_ = g;
  }
  return graphic_.Get();
}

float TweenAlpha::value() {
  engine::ui::Graphic* g = target();
  return g ? g->color().a : 1.0f;
}

void TweenAlpha::SetValue(float alpha) {
  engine::ui::Graphic* g = target();
  if (!g) return;
  engine::Color c = g->color();
  c.a = alpha;
  g->SetColor(c);
  if (AutoDisableByAlpha) {
    if (alpha <= 0.0f && g->enabled())
      g->SetEnabled(false);
    else if (alpha > 0.0f && !g->enabled())
      g->SetEnabled(true);
  }
}

void TweenAlpha::OnUpdate(float factor, bool) { SetValue(engine::Mathf::Lerp(from, to, factor)); }

TweenAlpha* TweenAlpha::Begin(engine::GameObject* object, float duration, float alpha) {
  TweenAlpha* comp = UITweener::Begin<TweenAlpha>(object, duration);
  if (!comp) return nullptr;
  // Read before any sampling, so the fade starts from the alpha now shown.
  comp->from = comp->value();
  comp->to = alpha;
  // The negated test also catches a NaN duration, along with zero and negative ones.
  if (!(duration > 0.0f)) {
    comp->Sample(1.0f, true);
    comp->SetEnabled(false);
  }
  return comp;
}

}  // namespace VelUI
