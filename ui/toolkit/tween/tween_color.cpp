/*
 * Blends a colour and writes it to each of the graphic, material and light that was found, while
 * reads take just one of them. The components are looked up once, on the first read or write, and
 * held from then on.
 */
#include "ui/toolkit/tween/tween_color.hpp"

#include "engine/render/material.hpp"

namespace VelUI {

void TweenColor::Cache() {
  cached_ = true;
  graphic_ = GetComponent<engine::ui::Graphic>();
  renderer_ = GetComponent<engine::Renderer>();
  light_ = GetComponent<engine::Light>();
  // Children are searched only when the object itself has none of the three, so a lone light keeps
  // a child's graphic untouched.
  if (!graphic_ && !renderer_ && !light_) graphic_ = GetComponentInChildren<engine::ui::Graphic>();
}

engine::Color TweenColor::value() {
  if (!cached_) Cache();
  if (engine::ui::Graphic* g = graphic_.Get()) return g->color();
  if (engine::Light* l = light_.Get()) return l->color();
  if (engine::Renderer* r = renderer_.Get())
    if (const auto& material = r->material()) return material->color();
  return engine::Color::Black();
}

void TweenColor::SetValue(engine::Color color) {
  if (!cached_) Cache();
  if (engine::ui::Graphic* g = graphic_.Get()) g->SetColor(color);
  if (engine::Renderer* r = renderer_.Get())
    if (const auto& material = r->material()) material->SetColor(color);
  if (engine::Light* l = light_.Get()) {
    l->SetColor(color);
    // Alpha plays no part: (0.003, 0.003, 0.003) sums to 0.009 and turns the light off.
    l->SetEnabled(color.r + color.g + color.b > 0.01f);
  }
}

void TweenColor::OnUpdate(float factor, bool) { SetValue(engine::Color::Lerp(from, to, factor)); }

TweenColor* TweenColor::Begin(engine::GameObject* object, float duration, engine::Color color) {
  TweenColor* comp = UITweener::Begin<TweenColor>(object, duration);
  if (!comp) return nullptr;
  // Taken before any write, so the blend starts at the present colour.
  comp->from = comp->value();
  comp->to = color;
  if (!(duration > 0.0f)) {
    comp->Sample(1.0f, true);
    comp->SetEnabled(false);
  }
  return comp;
}

}  // namespace VelUI
