#pragma once
// Slider: a value between minValue and maxValue shown by a fill rectangle (stretched from the
// start to the value) and a handle rectangle (placed at the value), set by pressing or
// dragging along its direction while interactable. With wholeNumbers the value is rounded.

#include "engine/core/object.hpp"
#include "engine/core/rect_transform.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine::ui {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  void SetMinValue(float v) { min_ = v; Set(value_, false); }
  void SetMaxValue(float v) { max_ = v; Set(value_, false); }
  bool wholeNumbers() const { return whole_; }
  void SetWholeNumbers(bool v) { whole_ = v; Set(value_, false); }
  SliderDirection direction() const { return direction_; }
  void SetDirection(SliderDirection d) { direction_ = d; UpdateVisuals(); }

  float value() const;
  // Limited to the range (and rounded with wholeNumbers); listeners hear of a change.
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  // 0..1 across the range (0 when the range is empty).
  float normalizedValue() const;
  void SetNormalizedValue(float v);
  UIEvent<float>& onValueChanged() { return onValueChanged_; }

  RectTransform* fillRect() const { return fill_.Get(); }
  void SetFillRect(RectTransform* rect) { fill_ = rect; UpdateVisuals(); }
  RectTransform* handleRect() const { return handle_.Get(); }
  void SetHandleRect(RectTransform* rect) { handle_ = rect; UpdateVisuals(); }

  void OnPointerDown(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnInitializePotentialDrag(PointerEventData& data) override { data.useDragThreshold = false; }

  // Puts the fill and the handle where the value says.
  void UpdateVisuals();

 protected:
  void OnEnable() override;

 private:
  void Set(float v, bool notify);
  void UpdateDrag(PointerEventData& data);
  int axis() const;
  bool reversed() const;

  float min_ = 0.0f;
  float max_ = 1.0f;
  bool whole_ = false;
  float value_ = 0.0f;
  SliderDirection direction_ = SliderDirection::LeftToRight;
  Ref<RectTransform> fill_;
  Ref<RectTransform> handle_;
  UIEvent<float> onValueChanged_;
};

}  // namespace engine::ui
