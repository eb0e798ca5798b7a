#pragma once
// TweenColor: the colour of the object's own graphic, its own renderer's material and its own
// light (every one of them found); without any of the three, of the first graphic among its
// children. A light is on only while red + green + blue is above 0.01.

#include "engine/core/object.hpp"
#include "engine/math/color.hpp"
#include "engine/render/light.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/graphic.hpp"
#include "ui/toolkit/tween/ui_tweener.hpp"

namespace VelUI {

class TweenColor : public UITweener {
 public:
  engine::Color from = engine::Color::White();
  engine::Color to = engine::Color::White();

  // The colour of the graphic, else the light, else the material; black without any.
  engine::Color value();
  void SetValue(engine::Color color);

  void SetStartToCurrentValue() override { from = value(); }
  void SetEndToCurrentValue() override { to = value(); }
  void SetCurrentValueToStart() { SetValue(from); }
  void SetCurrentValueToEnd() { SetValue(to); }

  static TweenColor* Begin(engine::GameObject* object, float duration, engine::Color color);

 protected:
  void OnUpdate(float factor, bool isFinished) override;

 private:
  void Cache();
  bool cached_ = false;
  engine::Ref<engine::ui::Graphic> graphic_;
  engine::Ref<engine::Renderer> renderer_;
  engine::Ref<engine::Light> light_;
};

}  // namespace VelUI
