#pragma once
// TweenScale: the local scale.

#include "engine/core/object.hpp"
#include "engine/math/vector.hpp"
#include "ui/toolkit/tween/ui_tweener.hpp"

namespace VelUI {

class TweenScale : public UITweener {
 public:
  engine::Vector3 from{1.0f, 1.0f, 1.0f};
  engine::Vector3 to{1.0f, 1.0f, 1.0f};

  engine::Vector3 value() const { return transform()->localScale(); }
  void SetValue(engine::Vector3 scale) { transform()->SetLocalScale(scale); }

  void SetStartToCurrentValue() override { from = value(); }
  void SetEndToCurrentValue() override { to = value(); }
  void SetCurrentValueToStart() { SetValue(from); }
  void SetCurrentValueToEnd() { SetValue(to); }

  static TweenScale* Begin(engine::GameObject* object, float duration, engine::Vector3 scale);

 protected:
  void OnUpdate(float factor, bool isFinished) override;
};

}  // namespace VelUI
