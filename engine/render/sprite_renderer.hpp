#pragma once
// Draws a sprite at its object: the sprite's rect around its pivot, in world units of the
// sprite's pixels per unit, turned and scaled with the object, tinted by `color`, mirrored on
// its pivot by flipX / flipY.

#include <memory>

#include "engine/math/color.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite.hpp"

namespace engine {

class SpriteRenderer final : public Renderer {
 public:
  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> sprite) {
    sprite_ = std::move(sprite);
    KeepCorners();
  }
  Color color() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  bool flipX() const { return flipX_; }
  void SetFlipX(bool flip) {
    flipX_ = flip;
    KeepCorners();
  }
  bool flipY() const { return flipY_; }
  void SetFlipY(bool flip) {
    flipY_ = flip;
    KeepCorners();
  }

  bool WorldBounds(Bounds& out) const override;
  void Submit(const RenderView& view, DrawList& list) override;

 private:
  // Local corners: bottom-left, top-left, top-right, bottom-right.
  void LocalCorners(Vector3 (&corners)[4]) const;
  // Works out the corners' x and y from the sprite (whose size and pivot never change) and
  // the flips, when one of them is set: visibility asks every sprite for its box each frame.
  void KeepCorners();

  std::shared_ptr<Sprite> sprite_;
  Color color_ = Color::White();
  bool flipX_ = false;
  bool flipY_ = false;
  float x0_ = 0.0f, x1_ = 0.0f, y0_ = 0.0f, y1_ = 0.0f;
};

}  // namespace engine
