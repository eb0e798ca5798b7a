#pragma once
// AlphaLoop: fades the alpha of the sprite renderer on its object (else of its UI image) from
// the alpha it has when the component starts to `end` in `duration` seconds and back, for
// ever (a yoyo tween of the tweening package with its default ease). The colour channels stay
// those it had at the start. The tween is bound to the component and ends with it. With
// neither a sprite renderer nor an image it does nothing.

#include "engine/core/engine.hpp"
#include "engine/math/color.hpp"
#include "engine/tween/tween.hpp"

class AlphaLoop : public engine::Behaviour {
 public:
  float end = 0.0f;
  float duration = 1.0f;

  const engine::Tween& tween() const { return tween_; }

 protected:
  void Start() override;

 private:
  engine::Color originColor_;
  engine::Tween tween_;
};
