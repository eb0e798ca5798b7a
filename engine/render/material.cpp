/*
 * Keeps the table of built-in shaders, the global shader values and the larger parts of Material.
 * A material points at a shader and does not own it; null is replaced by the default entry of the
 * table. Named properties live in maps, and the main texture's offset and scale are also mirrored
 * in plain fields for TransformUV. Construction and copying each draw a fresh id from one atomic
 * counter.
 */
#include "engine/render/material.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <mutex>

namespace engine {

namespace {

// Built on the first call and kept for the run, so pointers to its entries stay valid. The order
// matters: Default() and UIDefault() take entries 0 and 1, and Material(ShaderEffect) takes the
// first entry with a matching effect.
const std::array<Shader, 8>& BuiltinShaders() {
  static const std::array<Shader, 8> shaders = {
      Shader("Sprites/Default", ShaderEffect::Default),
      Shader("UI/Default", ShaderEffect::Default),
      Shader("UI/Default-Grey", ShaderEffect::Grey),
      Shader("Unlit/Sprite/Transparent", ShaderEffect::UnlitTransparent),
      Shader("Unlit/Sprite/Opaque", ShaderEffect::UnlitOpaque),
      Shader("Unlit/Transparent", ShaderEffect::UnlitTransparent),
      Shader("Unlit/Texture", ShaderEffect::UnlitOpaque),
      Shader("Particles/Additive", ShaderEffect::Additive),
  };
  return shaders;
}

struct Globals {
  std::mutex mutex;
  // The transparent comparison lets find() take a string_view without building a string.
  std::map<std::string, Vector4, std::less<>> vectors;
};

Globals& GlobalValues() {
  static Globals globals;
  return globals;
}

std::atomic<std::uint64_t> nextMaterialId{1};

}  // namespace

// The match is exact, including case.
const Shader* Shader::Find(std::string_view name) {
  for (const Shader& shader : BuiltinShaders()) {
    if (shader.name() == name) return &shader;
  }
  return nullptr;
}

const Shader& Shader::Default() { return BuiltinShaders()[0]; }
const Shader& Shader::UIDefault() { return BuiltinShaders()[1]; }

BlendMode Shader::blend() const {
  switch (effect_) {
    case ShaderEffect::UnlitOpaque: return BlendMode::Opaque;
    case ShaderEffect::Additive: return BlendMode::Additive;
    // Covers Default, Grey and UnlitTransparent; a new effect blends as Alpha until it gets its
    // own case.
    default: return BlendMode::Alpha;
  }
}

void Shader::SetGlobalVector(std::string_view name, Vector4 value) {
  auto& g = GlobalValues();
  std::lock_guard lock(g.mutex);
  g.vectors[std::string(name)] = value;
}

// Stored as a plain vector with r, g, b, a in x, y, z, w, so colours and vectors share one set of
// names.
void Shader::SetGlobalColor(std::string_view name, Color value) {
  SetGlobalVector(name, Vector4(value.r, value.g, value.b, value.a));
}

// Returns a copy made under the lock, so the caller holds nothing that a later set could change.
Vector4 Shader::GetGlobalVector(std::string_view name) {
  auto& g = GlobalValues();
  std::lock_guard lock(g.mutex);
  auto it = g.vectors.find(name);
  return it == g.vectors.end() ? Vector4() : it->second;
}

Color Shader::GetGlobalColor(std::string_view name) {
  const Vector4 v = GetGlobalVector(name);
  return {v.x, v.y, v.z, v.w};
}

// The name may be read from shader_, which works because shader_ is declared, and so initialised,
// before name_.
Material::Material(const Shader* shader, std::string name)
    : shader_(shader ? shader : &Shader::Default()),
      name_(name.empty() ? shader_->name() : std::move(name)),
      id_(nextMaterialId.fetch_add(1)) {}

// Starts from the default shader, then takes the first match: UnlitTransparent gives
// "Unlit/Sprite/Transparent", not "Unlit/Transparent".
Material::Material(ShaderEffect effect) : Material(nullptr) {
  for (const Shader& shader : BuiltinShaders()) {
    if (shader.effect() == effect) {
      shader_ = &shader;
      name_ = shader.name();
      break;
    }
  }
}

// The copy has its own id and property maps but shares the texture object. A new field must be
// added both here and in operator=. Declaring these two also means there is no implicit move, so
// moving a material copies it.
Material::Material(const Material& other)
    : shader_(other.shader_),
      name_(other.name_),
      id_(nextMaterialId.fetch_add(1)),
      color_(other.color_),
      mainTexture_(other.mainTexture_),
      textures_(other.textures_),
      vectors_(other.vectors_),
      floats_(other.floats_),
      mainOffset_(other.mainOffset_),
      mainScale_(other.mainScale_),
      renderQueue_(other.renderQueue_),
      stencil_(other.stencil_) {}

// Takes over everything but the id, which stays with this object.
Material& Material::operator=(const Material& other) {
  if (this == &other) return *this;
  const std::uint64_t id = id_;
  shader_ = other.shader_;
  name_ = other.name_;
  color_ = other.color_;
  mainTexture_ = other.mainTexture_;
  textures_ = other.textures_;
  vectors_ = other.vectors_;
  floats_ = other.floats_;
  mainOffset_ = other.mainOffset_;
  mainScale_ = other.mainScale_;
  renderQueue_ = other.renderQueue_;
  stencil_ = other.stencil_;
  id_ = id;
  return *this;
}

// Every caller gets the same object, so a change made through it shows wherever it is used; copy
// the material first to vary it.
const std::shared_ptr<Material>& Material::DefaultSprite() {
  static const std::shared_ptr<Material> material = std::make_shared<Material>(&Shader::Default(), "Sprites-Default");
  return material;
}

const std::shared_ptr<Material>& Material::DefaultUI() {
  static const std::shared_ptr<Material> material = std::make_shared<Material>(&Shader::UIDefault(), "Default UI Material");
  return material;
}

const std::shared_ptr<Material>& Material::DefaultGrey() {
  static const std::shared_ptr<Material> material =
      std::make_shared<Material>(Shader::Find("UI/Default-Grey"), "UI Default Grey");
  return material;
}

// Only the shader changes; the name and all properties stay as they were.
void Material::SetShader(const Shader* shader) { shader_ = shader ? shader : &Shader::Default(); }

void Material::SetTextureOffset(std::string_view property, Vector2 offset) {
  auto it = textures_.find(property);
  // A new entry starts with offset (0, 0) and scale (1, 1), so setting just one of them leaves the
  // other neutral.
  if (it == textures_.end()) it = textures_.emplace(std::string(property), TexST{}).first;
  it->second.offset = offset;
  // TransformUV reads this mirror and not the map, so both must change together. With offset 0.25
  // and scale 2, u = 0.5 becomes 1.25.
  if (property == "_MainTex") mainOffset_ = offset;
}

Vector2 Material::GetTextureOffset(std::string_view property) const {
  auto it = textures_.find(property);
  return it == textures_.end() ? Vector2(0.0f, 0.0f) : it->second.offset;
}

void Material::SetTextureScale(std::string_view property, Vector2 scale) {
  auto it = textures_.find(property);
  if (it == textures_.end()) it = textures_.emplace(std::string(property), TexST{}).first;
  it->second.scale = scale;
  if (property == "_MainTex") mainScale_ = scale;
}

Vector2 Material::GetTextureScale(std::string_view property) const {
  auto it = textures_.find(property);
  return it == textures_.end() ? Vector2(1.0f, 1.0f) : it->second.scale;
}

// Reading a name that was never set returns a default value and adds no entry.
Vector4 Material::GetVector(std::string_view property) const {
  auto it = vectors_.find(property);
  return it == vectors_.end() ? Vector4() : it->second;
}

float Material::GetFloat(std::string_view property) const {
  auto it = floats_.find(property);
  return it == floats_.end() ? 0.0f : it->second;
}

}  // namespace engine
