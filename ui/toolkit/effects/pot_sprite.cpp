/*
 * Builds a quad mesh and a material in Start, then writes the real geometry, colours, shader and
 * texture in LateUpdate. Setters can run before Start, because they only store the value and raise
 * the mark that LateUpdate reads. Start raises the same mark, so the first late step fills the
 * quad even if no setter was called.
 */
#include "ui/toolkit/effects/pot_sprite.hpp"

#include <vector>

namespace VelPlugin {

void PotSprite::SetTexture(std::shared_ptr<engine::Texture2D> texture) {
  if (texture == texture_) return;
  texture_ = std::move(texture);
  needUpdate_ = true;
}

void PotSprite::SetSize(engine::Vector2 size) {
  if (size == size_) return;
  size_ = size;
  needUpdate_ = true;
}

void PotSprite::SetTransparent(bool transparent) {
  if (transparent == transparent_) return;
  transparent_ = transparent;
  needUpdate_ = true;
}

const engine::Shader* PotSprite::FindShader() const {
  return engine::Shader::Find(transparent_ ? "Unlit/Sprite/Transparent" : "Unlit/Sprite/Opaque");
}

void PotSprite::Start() {
  // Each component makes its own material, so its shader and texture changes stay off other
  // sprites.
  material_ = std::make_shared<engine::Material>(FindShader());
  auto* renderer = GetComponent<engine::MeshRenderer>();
  if (!renderer) renderer = gameObject()->AddComponent<engine::MeshRenderer>();
  if (renderer) renderer->SetSharedMaterial(material_);
  auto* filter = GetComponent<engine::MeshFilter>();
  if (!filter) filter = gameObject()->AddComponent<engine::MeshFilter>();
  mesh_ = std::make_shared<engine::Mesh>();
  if (filter) filter->SetMesh(mesh_);
  // All corners start at the origin, so the quad has no area until LateUpdate places them.
  vertices_.fill(engine::Vector3{});
  colors_.fill(engine::Color32(Color));
  mesh_->SetVertices({vertices_.begin(), vertices_.end()});
  mesh_->SetTriangles({kTriangles.begin(), kTriangles.end()});
  mesh_->SetUVs({kUV.begin(), kUV.end()});
  mesh_->SetColors({colors_.begin(), colors_.end()});
  needUpdate_ = true;
}

void PotSprite::LateUpdate() {
  // Before Start both mesh and material are null; testing the mesh covers the two.
  if (!needUpdate_ || !mesh_) return;
  // A width of 100 pixels becomes 1 unit, so hw is 0.5 and x runs from -0.5 to 0.5.
  const float hw = size_.x * 0.01f / 2.0f;
  const float hh = size_.y * 0.01f / 2.0f;
  // The corner order must match kUV and kTriangles, or the texture would be twisted.
  vertices_ = {engine::Vector3{-hw, -hh, 0}, engine::Vector3{-hw, hh, 0}, engine::Vector3{hw, hh, 0},
               engine::Vector3{hw, -hh, 0}};
  colors_.fill(engine::Color32(Color));
  mesh_->SetVertices({vertices_.begin(), vertices_.end()});
  mesh_->SetTriangles({kTriangles.begin(), kTriangles.end()});
  mesh_->SetUVs({kUV.begin(), kUV.end()});
  mesh_->SetColors({colors_.begin(), colors_.end()});
  material_->SetShader(FindShader());
  material_->SetMainTexture(texture_);
  // The mark stays: from now on the quad follows the current values every late step.
}

}  // namespace VelPlugin
