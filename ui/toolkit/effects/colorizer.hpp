#pragma once
// Colorizer: holds a tint colour and copies it every frame; its change handler does nothing,
// so it changes nothing on screen.

#include "engine/core/engine.hpp"
#include "engine/math/color.hpp"

class Colorizer : public engine::Behaviour {
 public:
  engine::Color TintColor = engine::Color::White();
  bool UseInstanceWhenNotEditorMode = true;

  engine::Color oldColor() const { return oldColor_; }
  // Does nothing.
  void ChangeColor(engine::GameObject* effect, engine::Color color) {
    (void)effect;
    (void)color;
  }

 protected:
  void Update() override { oldColor_ = TintColor; }

 private:
  engine::Color oldColor_ = engine::Color::White();
};
