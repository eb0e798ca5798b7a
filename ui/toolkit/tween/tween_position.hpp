#pragma once
// TweenPosition: the world position with `worldSpace`; otherwise the local position with
// `notUGUI`, else the anchored position of the layout rectangle (x and y; z reads as 0 and is
// not written). An object without a layout rectangle sets `notUGUI` when the component wakes
// or is first used.

#include "engine/core/object.hpp"
#include "engine/core/rect_transform.hpp"
#include "engine/math/vector.hpp"
#include "ui/toolkit/tween/ui_tweener.hpp"

namespace VelUI {

class TweenPosition : public UITweener {
 public:
  engine::Vector3 from;
  engine::Vector3 to;
  bool worldSpace = false;
  bool notUGUI = false;

  engine::Vector3 value();
  void SetValue(engine::Vector3 position);

  void SetStartToCurrentValue() override { from = value(); }
  void SetEndToCurrentValue() override { to = value(); }
  void SetCurrentValueToStart() { SetValue(from); }
  void SetCurrentValueToEnd() { SetValue(to); }

  static engine::Vector2 V3toV2(engine::Vector3 v) { return {v.x, v.y}; }
  static engine::Vector3 V2toV3(engine::Vector2 v) { return {v.x, v.y, 0.0f}; }

  // `from` is the current value in the space the component had before the call.
  static TweenPosition* Begin(engine::GameObject* object, float duration, engine::Vector3 position, bool isWorldSpace = false);

  void Awake() override;

 protected:
  void OnUpdate(float factor, bool isFinished) override;

 private:
  engine::RectTransform* rect();
  bool cached_ = false;
  engine::Ref<engine::Transform> seen_;
  engine::Ref<engine::RectTransform> rect_;
};

}  // namespace VelUI
