#pragma once
// TweenTransform: moves its object's world position, local scale and world rotation from
// `from` (or, without one, from the pose it had at its first write) to `to`; nothing happens
// while `to` is none. With parentWhenFinished the object goes under `to` at the end, keeping
// its world placement.

#include "engine/core/object.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector.hpp"
#include "ui/toolkit/tween/ui_tweener.hpp"

namespace VelUI {

class TweenTransform : public UITweener {
 public:
  engine::Ref<engine::Transform> from;
  engine::Ref<engine::Transform> to;
  bool parentWhenFinished = false;

  static TweenTransform* Begin(engine::GameObject* object, float duration, engine::Transform* to);
  static TweenTransform* Begin(engine::GameObject* object, float duration, engine::Transform* from, engine::Transform* to);

 protected:
  void OnUpdate(float factor, bool isFinished) override;

 private:
  bool recorded_ = false;
  engine::Vector3 mPos;
  engine::Quaternion mRot;
  engine::Vector3 mScale;
};

}  // namespace VelUI
