#include "ui/toolkit/tween/tween_text.hpp"

#include <charconv>
#include <cmath>

namespace VelUI {

std::string TweenText::Format(float v, int digits) {
  digits = digits < 0 ? 0 : (digits > 15 ? 15 : digits);
  double rounded = v;
  if (std::isfinite(rounded)) {
    const double scale = std::pow(10.0, digits);
    const double scaled = rounded * scale;
    // Beyond 2^52 a double holds no fraction left to round.
    if (std::fabs(scaled) < 4503599627370496.0) rounded = std::nearbyint(scaled) / scale;
  }
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(rounded));
  return std::string(buffer, result.ptr);
}

void TweenText::SetValue(float v) {
  mValue = v;
  engine::ui::Text* label = GetComponent<engine::ui::Text>();
  if (!label) {
    engine::Log::Error("Text null");
    return;
  }
  label->SetText(Format(v, digits));
}

void TweenText::OnUpdate(float factor, bool) { SetValue(from + (to - from) * factor); }

TweenText* TweenText::Begin(engine::ui::Text* label, float duration, float delay, float from, float to) {
  if (!label) return nullptr;
  TweenText* comp = UITweener::Begin<TweenText>(label->gameObject(), duration);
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
