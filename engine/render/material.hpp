#pragma once
// Shaders and materials. The engine has a small fixed set of effects; a shader is one of them
// under a name, found with Shader::Find. A material is a shader plus a tint colour, a main
// texture, and per-texture-property offsets and scales ("_MainTex" is the main texture).
//
// Effects (what a pixel becomes, with texel t and vertex colour c and tint k):
//   Default           t * c * k, alpha blended (sprites and UI graphics)
//   Grey              the luminance of (t * c * k) in r, g and b, alpha kept, alpha blended
//   UnlitTransparent  t * c, alpha blended (no tint, no lighting)
//   UnlitOpaque       t * c with alpha 1, written over what is there
//   Additive          t * c * k added to what is there (particles, glows)

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/color.hpp"
#include "engine/math/vector.hpp"
#include "engine/render/texture.hpp"

namespace engine {

enum class ShaderEffect { Default, Grey, UnlitTransparent, UnlitOpaque, Additive };
enum class BlendMode { Alpha, Opaque, Additive };

// Stencil settings a material carries. Nothing draws with a stencil buffer: the UI's masks clip
// by rectangles and leave every material at the defaults (reference 0, comparison Always,
// operation Keep, both masks 255).
enum class CompareFunction { Disabled, Never, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };
enum class StencilOp { Keep, Zero, Replace, IncrementSaturate, DecrementSaturate, Invert, IncrementWrap, DecrementWrap };
struct StencilSettings {
  int reference = 0;
  CompareFunction comparison = CompareFunction::Always;
  StencilOp operation = StencilOp::Keep;
  int readMask = 255;
  int writeMask = 255;
  friend bool operator==(const StencilSettings&, const StencilSettings&) = default;
};

class Shader {
 public:
  // The shader of that name, or none. Known names: "Sprites/Default", "UI/Default",
  // "UI/Default-Grey", "Unlit/Sprite/Transparent", "Unlit/Sprite/Opaque", "Unlit/Transparent",
  // "Unlit/Texture", "Particles/Additive".
  static const Shader* Find(std::string_view name);
  static const Shader& Default();  // "Sprites/Default"
  static const Shader& UIDefault();

  const std::string& name() const { return name_; }
  ShaderEffect effect() const { return effect_; }
  BlendMode blend() const;

  // Global shader values shared by every material (read by effects that use them).
  static void SetGlobalVector(std::string_view name, Vector4 value);
  static void SetGlobalColor(std::string_view name, Color value);
  static Vector4 GetGlobalVector(std::string_view name);
  static Color GetGlobalColor(std::string_view name);

  Shader(std::string name, ShaderEffect effect) : name_(std::move(name)), effect_(effect) {}

 private:
  std::string name_;
  ShaderEffect effect_;
};

// The colour a pixel gets from texel `texel` and vertex colour `vertex` under `effect`, with
// `tint` (the material colour) applied when `tinted`; before blending.
inline Color32 ShadePixel(Color32 texel, Color32 vertex, ShaderEffect effect, bool tinted, const Color& tint) {
  auto mul = [](unsigned a, unsigned b) { return static_cast<std::uint8_t>((a * b + 127u) / 255u); };
  Color32 c(mul(texel.r, vertex.r), mul(texel.g, vertex.g), mul(texel.b, vertex.b), mul(texel.a, vertex.a));
  if (tinted) {
    auto scale = [](std::uint8_t v, float f) {
      const float x = static_cast<float>(v) * f + 0.5f;
      return static_cast<std::uint8_t>(x <= 0.0f ? 0 : (x >= 255.0f ? 255 : static_cast<int>(x)));
    };
    c = Color32(scale(c.r, tint.r), scale(c.g, tint.g), scale(c.b, tint.b), scale(c.a, tint.a));
  }
  if (effect == ShaderEffect::Grey) {
    const unsigned lum = (299u * c.r + 587u * c.g + 114u * c.b + 500u) / 1000u;
    c.r = c.g = c.b = static_cast<std::uint8_t>(lum > 255u ? 255u : lum);
  } else if (effect == ShaderEffect::UnlitOpaque) {
    c.a = 255;
  }
  return c;
}

class Material {
 public:
  // A null shader becomes the default one.
  explicit Material(const Shader* shader, std::string name = {});
  explicit Material(ShaderEffect effect);
  Material(const Material& other);
  Material& operator=(const Material& other);

  // Shared materials: one per effect for the run, never replaced.
  static const std::shared_ptr<Material>& DefaultSprite();
  static const std::shared_ptr<Material>& DefaultUI();
  static const std::shared_ptr<Material>& DefaultGrey();

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const Shader& shader() const { return *shader_; }
  void SetShader(const Shader* shader);
  ShaderEffect effect() const { return shader_->effect(); }
  BlendMode blend() const { return shader_->blend(); }
  // A number unique to this material (draw batching keys on it).
  std::uint64_t id() const { return id_; }

  Color color() const { return color_; }
  void SetColor(Color color) { color_ = color; }

  // The main texture ("_MainTex"); none means the texture the drawing brings (a sprite's).
  const std::shared_ptr<Texture2D>& mainTexture() const { return mainTexture_; }
  void SetMainTexture(std::shared_ptr<Texture2D> texture) { mainTexture_ = std::move(texture); }
  Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
  void SetMainTextureOffset(Vector2 offset) { SetTextureOffset("_MainTex", offset); }
  Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
  void SetMainTextureScale(Vector2 scale) { SetTextureScale("_MainTex", scale); }
  void SetTextureOffset(std::string_view property, Vector2 offset);
  Vector2 GetTextureOffset(std::string_view property) const;  // (0, 0) when never set
  void SetTextureScale(std::string_view property, Vector2 scale);
  Vector2 GetTextureScale(std::string_view property) const;   // (1, 1) when never set

  // Named values for effects that read them.
  void SetVector(std::string_view property, Vector4 value) { vectors_[std::string(property)] = value; }
  Vector4 GetVector(std::string_view property) const;
  void SetFloat(std::string_view property, float value) { floats_[std::string(property)] = value; }
  float GetFloat(std::string_view property) const;

  const StencilSettings& stencil() const { return stencil_; }
  void SetStencil(const StencilSettings& stencil) { stencil_ = stencil; }

  // Draw order hint within a sort slot (lower first); -1 takes the shader's default.
  int renderQueue() const { return renderQueue_; }
  void SetRenderQueue(int queue) { renderQueue_ = queue; }

  // Texture coordinates as the main texture's offset and scale change them.
  Vector2 TransformUV(Vector2 uv) const {
    return {uv.x * mainScale_.x + mainOffset_.x, uv.y * mainScale_.y + mainOffset_.y};
  }
  // Whether the tint colour applies (the unlit effects ignore it; white changes nothing).
  bool tinted() const {
    return effect() != ShaderEffect::UnlitTransparent && effect() != ShaderEffect::UnlitOpaque &&
           !(color_ == Color::White());
  }
  // The colour a pixel gets from texel `texel` and vertex colour `vertex` (before blending).
  Color32 Shade(Color32 texel, Color32 vertex) const { return ShadePixel(texel, vertex, effect(), tinted(), color_); }

 private:
  struct TexST {
    Vector2 offset{0.0f, 0.0f};
    Vector2 scale{1.0f, 1.0f};
  };
  const Shader* shader_;
  std::string name_;
  std::uint64_t id_;
  Color color_ = Color::White();
  std::shared_ptr<Texture2D> mainTexture_;
  std::map<std::string, TexST, std::less<>> textures_;
  std::map<std::string, Vector4, std::less<>> vectors_;
  std::map<std::string, float, std::less<>> floats_;
  Vector2 mainOffset_{0.0f, 0.0f};
  Vector2 mainScale_{1.0f, 1.0f};
  int renderQueue_ = -1;
  StencilSettings stencil_;
};

}  // namespace engine
