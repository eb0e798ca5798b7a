/*
 * Start picks one target, the sprite renderer before the image, and wraps it in a setter that the
 * endless tween calls with the starting colour and a changing alpha.
 */
#include "ui/toolkit/effects/alpha_loop.hpp"

#include <functional>

#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/image.hpp"

void AlphaLoop::Start() {
  std::function<void(engine::Color)> setColor;
  if (auto* sprite = GetComponent<engine::SpriteRenderer>()) {
    originColor_ = sprite->color();
    // The Ref is tested at each step, so a renderer that is gone is skipped.
    setColor = [ref = engine::Ref<engine::SpriteRenderer>(sprite)](engine::Color c) {
      if (ref) ref->SetColor(c);
    };
  } else if (auto* image = GetComponent<engine::ui::Image>()) {
    originColor_ = image->color();
    setColor = [ref = engine::Ref<engine::ui::Image>(image)](engine::Color c) {
      if (ref) ref->SetColor(c);
    };
  } else {
    return;
  }
  // A local copy, so the tween's callbacks do not reach into the component.
  const engine::Color origin = originColor_;
  tween_ = engine::Tweens::To<float>([origin] { return origin.a; },
                                     [origin, setColor](const float& a) { setColor(origin.WithAlpha(a)); }, end,
                                     duration)
               .SetLoops(-1, engine::LoopType::Yoyo)
               .SetTarget(this);
}
