/*
 * Subscribes to the slider in Start and recolours the target on each change. Start also calls
 * OnValueChanged once, so the image matches the slider before it first moves. RampColor does the
 * mapping and keeps no state.
 */
#include "ui/toolkit/effects/slider_colors.hpp"

#include <cmath>

void SliderColors::Start() {
  engine::ui::Slider* slider = GetComponent<engine::ui::Slider>();
  if (!slider) {
    engine::Log::Error("Slider null");
    return;
  }
  mSlider_ = slider;
  if (!target) target = GetComponentInChildren<engine::ui::Image>();
  // The handler holds a Ref and tests it, so a call after the component is gone does nothing.
  listener_ = slider->onValueChanged().AddListener([self = engine::Ref<SliderColors>(this)](float v) {
    if (self) self->OnValueChanged(v);
  });
  OnValueChanged(slider->value());
}

void SliderColors::OnDestroy() {
  if (engine::ui::Slider* slider = mSlider_.Get(); slider && listener_ != 0)
    slider->onValueChanged().RemoveListener(listener_);
}

engine::Color SliderColors::RampColor(const std::vector<engine::Color>& colors, float value) {
  // Below 0 lies no colour of the ramp; the first one stands for it.
  if (!(value >= 0.0f) || !std::isfinite(value)) return colors.front();
  const std::size_t n = colors.size();
  // With three colours, 0.25 gives x = 0.5, halfway between the first and second.
  const float x = static_cast<float>(n - 1) * value;
  const float floor = std::floor(x);
  // At value 1 with three colours floor is 2, so this test fails and colors[3] is never read.
  if (floor + 1.0f < static_cast<float>(n)) {
    const auto a = static_cast<std::size_t>(floor);
    return engine::Color::Lerp(colors[a], colors[a + 1], x - floor);
  }
  if (floor < static_cast<float>(n)) return colors[static_cast<std::size_t>(floor)];
  return colors.front();
}

void SliderColors::OnValueChanged(float value) {
  engine::ui::Image* image = target.Get();
  if (!image) return;
  if (colors.empty()) {
    if (!warnedEmpty_) engine::Log::Warning(ToString() + ": no colours to show");
    warnedEmpty_ = true;
    return;
  }
  image->SetColor(RampColor(colors, value));
}
