#pragma once
// TweenRotation: the local rotation (the world rotation with `worldSpace`), moved angle by
// angle between two sets of Euler angles in degrees.

#include "engine/core/object.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector.hpp"
#include "ui/toolkit/tween/ui_tweener.hpp"

namespace VelUI {

class TweenRotation : public UITweener {
 public:
  engine::Vector3 from;
  engine::Vector3 to;
  bool worldSpace = false;

  engine::Quaternion value() const;
  void SetValue(engine::Quaternion rotation);

  void SetStartToCurrentValue() override { from = value().EulerAngles(); }
  void SetEndToCurrentValue() override { to = value().EulerAngles(); }
  void SetCurrentValueToStart() { SetValue(engine::Quaternion::Euler(from)); }
  void SetCurrentValueToEnd() { SetValue(engine::Quaternion::Euler(to)); }

  // `from` is the current rotation in the space the component had before the call.
  static TweenRotation* Begin(engine::GameObject* object, float duration, engine::Quaternion rotation, bool isWorldSpace = false);

 protected:
  void OnUpdate(float factor, bool isFinished) override;
};

}  // namespace VelUI
