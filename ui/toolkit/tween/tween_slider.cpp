#include "ui/toolkit/tween/tween_slider.hpp"

#include <cmath>

namespace VelUI {

void TweenSlider::SetValue(float v) {
  mValue = v;
  engine::ui::Slider* slider = GetComponent<engine::ui::Slider>();
  if (!slider) {
    engine::Log::Error("Slider null");
    return;
  }
  const bool carry = NeedCarry ? v >= 1.0f : v > 1.0f;
  slider->SetValue(carry ? v - std::floor(v) : v);
}

void TweenSlider::OnUpdate(float factor, bool) { SetValue(from + (to - from) * factor); }

TweenSlider* TweenSlider::Begin(engine::ui::Slider* slider, float duration, float delay, float from, float to) {
  if (!slider) return nullptr;
  TweenSlider* comp = UITweener::Begin<TweenSlider>(slider->gameObject(), duration);
  comp->from = from;
  comp->to = to;
  comp->delay = delay;
  if (!(duration > 0.0f)) {
    comp->Sample(1.0f, true);
    comp->SetEnabled(false);
  }
  return comp;
}

}  // namespace VelUI
