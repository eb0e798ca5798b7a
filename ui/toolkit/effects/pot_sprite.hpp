#pragma once
// PotSprite: a texture shown in the scene as a tinted quad, without a sprite asset. The quad is
// `Size` pixels at 100 pixels per unit, centred on its object (vertices bottom-left, top-left,
// top-right, bottom-right), drawn with a material of the shader "Unlit/Sprite/Transparent" or
// "Unlit/Sprite/Opaque" by `Transparent`.
//
// Once started, the quad is rebuilt in every late step from the current values, so a change
// of `Color` shows in the next frame; the setters of Texture, Size and Transparent only mark
// the mesh when the value differs.

#include <array>
#include <memory>

#include "engine/core/engine.hpp"
#include "engine/math/color.hpp"
#include "engine/math/vector.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/texture.hpp"

namespace VelPlugin {

class PotSprite : public engine::Behaviour {
 public:
  engine::Color Color = engine::Color::White();

  const std::shared_ptr<engine::Texture2D>& Texture() const { return texture_; }
  void SetTexture(std::shared_ptr<engine::Texture2D> texture);
  engine::Vector2 Size() const { return size_; }
  void SetSize(engine::Vector2 size);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool transparent);

  const std::shared_ptr<engine::Mesh>& mesh() const { return mesh_; }
  const std::shared_ptr<engine::Material>& material() const { return material_; }

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  const engine::Shader* FindShader() const;

  std::shared_ptr<engine::Texture2D> texture_;
  engine::Vector2 size_{100.0f, 100.0f};
  bool transparent_ = false;
  bool needUpdate_ = false;
  std::shared_ptr<engine::Mesh> mesh_;
  std::array<engine::Vector3, 4> vertices_{};
  static constexpr std::array<int, 6> kTriangles{0, 1, 2, 2, 3, 0};
  std::array<engine::Color32, 4> colors_{};
  static constexpr std::array<engine::Vector2, 4> kUV{engine::Vector2{0, 0}, engine::Vector2{0, 1},
                                                      engine::Vector2{1, 1}, engine::Vector2{1, 0}};
  std::shared_ptr<engine::Material> material_;
};

}  // namespace VelPlugin
