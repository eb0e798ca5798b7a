/*
 * Keeps a number within a range and turns it into anchor positions for the fill and handle, and
 * pointer positions back into the number. Changes to the value or range pass through Set, which
 * limits the value, updates the visuals and then notifies if asked. Pointer input takes the same
 * road through SetNormalizedValue, so a press or drag that changes the value reaches listeners.
 */
#include "engine/ui/slider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/ui/enabled_list.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"

namespace engine::ui {
using detail::SetIfChanged;

int Slider::axis() const {
  return direction_ == SliderDirection::LeftToRight || direction_ == SliderDirection::RightToLeft ? 0 : 1;
}

bool Slider::reversed() const {
  return direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
}

float Slider::value() const {
  return whole_ ? std::round(value_) : value_;
}

float Slider::normalizedValue() const {
  if (min_ == max_) return 0.0f;
  // Also works when min is above max: with 10 to 0, value 2.5 gives -7.5 / -10 = 0.75.
  return std::clamp((value() - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float v) {
  if (!std::isfinite(v)) return;
  SetValue(min_ + (max_ - min_) * std::clamp(v, 0.0f, 1.0f));
}

void Slider::Set(float v, bool notify) {
  if (!std::isfinite(v)) v = min_;
  // std::clamp needs its bounds in order, and min may be above max.
  const float lo = std::min(min_, max_);
  const float hi = std::max(min_, max_);
  float next = std::clamp(v, lo, hi);
  if (whole_) next = std::round(next);
  const bool changed = next != value_;
  value_ = next;
  // Runs even for an unchanged value, since a new range moves the fill and handle. Listeners come
  // last and read the new value.
  UpdateVisuals();
  if (changed && notify) onValueChanged_.Invoke(next);
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  Set(value_, false);
}

void Slider::UpdateVisuals() {
  const int a = axis();
  const float n = normalizedValue();
  if (RectTransform* fill = fill_.Get()) {
    Image* image = fill->gameObject()->GetComponent<Image>();
    if (image && image->type() == ImageType::Filled) {
      image->SetFillAmount(n);
    } else {
      Vector2 amin = fill->anchorMin();
      Vector2 amax = fill->anchorMax();
      if (reversed()) {
        // At 0.25 a reversed slider fills 0.75..1 of its parent and its handle sits at 0.75; the
        // anchors of the other axis stay as they are.
        amin[a] = 1.0f - n;
        amax[a] = 1.0f;
      } else {
        amin[a] = 0.0f;
        amax[a] = n;
      }
      SetIfChanged(fill->anchorMin(), amin, [&](Vector2 x) { fill->SetAnchorMin(x); });
      SetIfChanged(fill->anchorMax(), amax, [&](Vector2 x) { fill->SetAnchorMax(x); });
    }
  }
  if (RectTransform* handle = handle_.Get()) {
    Vector2 amin = handle->anchorMin();
    Vector2 amax = handle->anchorMax();
    amin[a] = amax[a] = reversed() ? 1.0f - n : n;
    SetIfChanged(handle->anchorMin(), amin, [&](Vector2 x) { handle->SetAnchorMin(x); });
    SetIfChanged(handle->anchorMax(), amax, [&](Vector2 x) { handle->SetAnchorMax(x); });
  }
}

void Slider::UpdateDrag(PointerEventData& data) {
  // The track is the parent of the handle (or of the fill), else the slider itself.
  RectTransform* track = nullptr;
  if (RectTransform* h = handle_.Get()) track = dynamic_cast<RectTransform*>(h->parent());
  if (!track)
    if (RectTransform* f = fill_.Get()) track = dynamic_cast<RectTransform*>(f->parent());
  if (!track) track = RectTransform::Of(gameObject());
  if (!track) return;
  Rect r = track->rect();
  const int a = axis();
  if (r.Size()[a] <= 0.0f) return;
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(track, data.position, data.pressEventCamera(), &local)) return;
  // On a track from -100 to 100, a pointer at -50 gives 50 / 200 = 0.25, or 0.75 when reversed.
  float n = std::clamp((local[a] - r.Min()[a]) / r.Size()[a], 0.0f, 1.0f);
  SetNormalizedValue(reversed() ? 1.0f - n : n);
}

void Slider::OnPointerDown(PointerEventData& data) {
  // The base runs first so that the press is recorded even when the value may not change.
  Selectable::OnPointerDown(data);
  if (data.button != InputButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
  UpdateDrag(data);
}

void Slider::OnDrag(PointerEventData& data) {
  if (data.button != InputButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
  UpdateDrag(data);
}

}  // namespace engine::ui
