#pragma once
// UVMove: scrolls a texture of a renderer's material by `Speed` per second of game time. With
// SharedMaterial the offset is set on the renderer's shared material, so every object that
// shares it scrolls too; otherwise on the renderer's own copy. Without a renderer, or with
// SharedMaterial on a renderer that has no shared material set, it does nothing.

#include <string>

#include "engine/core/engine.hpp"
#include "engine/math/vector.hpp"
#include "engine/render/renderer.hpp"

class UVMove : public engine::Behaviour {
 public:
  engine::Vector2 Speed;
  std::string PropertyName = "_MainTex";
  engine::Ref<engine::Renderer> Renderer;  // none: the renderer on the same object
  bool SharedMaterial = true;

  engine::Vector2 offset() const { return offset_; }

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Vector2 offset_;
};
