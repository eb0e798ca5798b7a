#pragma once
// Image: draws a sprite (or a white rectangle without one) in the colour.
//
// Types and the meshes they build:
//   Simple  one quad over the rectangle (kept to the sprite's aspect with preserveAspect):
//           four vertices bottom-left, top-left, top-right, bottom-right, triangles (0, 1, 2)
//           and (2, 3, 0), so the triangle stream is BL, TL, TR, TR, BR, BL.
//   Sliced  nine quads: the sprite's border stays its size (scaled down together when the
//           rectangle is too small for it) and the middle stretches; without fillCenter the
//           middle quad is left out. A sprite without a border draws as Simple.
//   Tiled   the sprite's middle repeated at its own size across the rectangle (the last tile
//           of each row and column cut), with the border tiled along the edges.
//   Filled  the part `fillAmount` of the sprite: Horizontal and Vertical cut one quad;
//           Radial90, Radial180 and Radial360 draw a fan of triangles from a corner, the
//           middle of an edge, or the centre, turning from the origin clockwise or not.
// Fill origins (the enums below give their numbers): Horizontal left or right; Vertical
// bottom or top; Radial90 the corner; Radial180 the edge whose middle is the centre;
// Radial360 the edge the fill starts towards.
//
// Sizes: a sprite pixel is one canvas unit when the sprite's pixels per unit equals the
// canvas's reference pixels per unit (both 100 by default).

#include <memory>

#include "engine/render/sprite.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/layout.hpp"

namespace engine::ui {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
enum class OriginHorizontal { Left, Right };
enum class OriginVertical { Bottom, Top };
enum class Origin90 { BottomLeft, TopLeft, TopRight, BottomRight };
enum class Origin180 { Bottom, Left, Top, Right };
enum class Origin360 { Bottom, Right, Top, Left };

class Image : public Graphic, public ILayoutElement, public ICanvasRaycastFilter {
 public:
  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> sprite);
  // Drawn in place of the sprite while set (selectables' sprite states, effects).
  const std::shared_ptr<Sprite>& overrideSprite() const { return override_ ? override_ : sprite_; }
  void SetOverrideSprite(std::shared_ptr<Sprite> sprite);

  ImageType type() const { return type_; }
  void SetType(ImageType type);
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool v);
  bool fillCenter() const { return fillCenter_; }
  void SetFillCenter(bool v);
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod m);
  int fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int origin);
  template <typename E> void SetFillOrigin(E origin) { SetFillOrigin(static_cast<int>(origin)); }
  // 0..1; values outside are limited.
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);
  bool fillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool v);
  // Pointer hits need at least this alpha in the sprite's pixel under the pointer; 0 takes
  // every hit inside the rectangle.
  float alphaHitTestMinimumThreshold() const { return alphaThreshold_; }
  void SetAlphaHitTestMinimumThreshold(float v) { alphaThreshold_ = v; }

  // Sprite pixels per canvas unit.
  float pixelsPerUnit() const;
  std::shared_ptr<Texture2D> mainTexture() const override;
  // The rectangle takes the sprite's size (canvas units).
  void SetNativeSize() override;

  float minWidth() const override { return 0.0f; }
  float preferredWidth() const override;
  float flexibleWidth() const override { return -1.0f; }
  float minHeight() const override { return 0.0f; }
  float preferredHeight() const override;
  float flexibleHeight() const override { return -1.0f; }

  bool IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera) override;

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;

 private:
  Rect DrawingRect() const;
  void GenerateSimple(VertexHelper& vh) const;
  void GenerateSliced(VertexHelper& vh) const;
  void GenerateTiled(VertexHelper& vh) const;
  void GenerateFilled(VertexHelper& vh) const;
  // The border in canvas units (left, bottom, right, top), shrunk to fit `size`.
  Vector4 AdjustedBorder(Vector2 size) const;

  std::shared_ptr<Sprite> sprite_;
  std::shared_ptr<Sprite> override_;
  ImageType type_ = ImageType::Simple;
  bool preserveAspect_ = false;
  bool fillCenter_ = true;
  FillMethod fillMethod_ = FillMethod::Radial360;
  int fillOrigin_ = 0;
  float fillAmount_ = 1.0f;
  bool fillClockwise_ = true;
  float alphaThreshold_ = 0.0f;
};

}  // namespace engine::ui
