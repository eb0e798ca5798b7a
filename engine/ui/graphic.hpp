#pragma once
// Graphic: the base of everything a canvas draws (images, raw images, texts). A graphic builds
// its mesh in its own RectTransform space: OnPopulateMesh fills a VertexHelper, then every
// active mesh modifier on the object (in component order) may change it. The mesh is rebuilt
// in the canvas update after anything that shapes it changed (colour, size, sprite, text, an
// effect switched on or off), and only then.
//
// What it draws with is the colour times the cross-fade tint (which selectables set) times the
// alpha of the canvas groups above it.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/rect_transform.hpp"
#include "engine/math/color.hpp"
#include "engine/math/rect.hpp"
#include "engine/render/material.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/vertex_helper.hpp"

namespace engine {
class Camera;
}

namespace engine::ui {

class Canvas;

// A component that changes a graphic's mesh after the graphic built it.
class IMeshModifier {
 public:
  virtual ~IMeshModifier() = default;
  virtual void ModifyMesh(VertexHelper& vh) = 0;
};

// A component that narrows where a graphic takes pointer hits (inside its rectangle).
class ICanvasRaycastFilter {
 public:
  virtual ~ICanvasRaycastFilter() = default;
  virtual bool IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera) = 0;
};

class Graphic : public Behaviour, public RectTransformDimensionsListener {
 public:
  ~Graphic() override;

  // Every enabled graphic on an active object, in the order they were enabled.
  static std::vector<Graphic*> allGraphics();

  Color color() const { return color_; }
  void SetColor(Color color);
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool value) { raycastTarget_ = value; }

  // The material it draws with; none set means the default UI material.
  const std::shared_ptr<Material>& material() const;
  void SetMaterial(std::shared_ptr<Material> material);
  // Whether a material of its own was set.
  bool hasCustomMaterial() const { return material_ != nullptr; }
  // The texture it draws: the material's main texture, else white; images and texts draw
  // their sprite's or font's.
  virtual std::shared_ptr<Texture2D> mainTexture() const;

  RectTransform* rectTransform() const { return RectTransform::Of(gameObject()); }
  // The nearest enabled canvas on this object or above it, or none.
  Canvas* canvas() const;

  void SetVerticesDirty();
  void SetMaterialDirty();
  void SetAllDirty() { SetVerticesDirty(); SetMaterialDirty(); }
  bool verticesDirty() const { return verticesDirty_; }

  // Builds the mesh now and clears the dirty flag.
  void Rebuild();
  // The mesh of the last build, in this object's space.
  const UIMesh& mesh() const { return mesh_; }
  // How many times the mesh was built (for diagnostics and tests).
  std::uint64_t rebuildCount() const { return rebuildCount_; }

  // Whether a pointer at `screenPoint` seen through `eventCamera` (none: screen space) hits
  // this graphic's rectangle and passes the raycast filters on its object and above it and
  // the canvas groups above it.
  virtual bool Raycast(Vector2 screenPoint, Camera* eventCamera) const;

  // Tint towards `target` over `duration` seconds (0: at once). With useAlpha false only the
  // colour channels move.
  void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha);
  void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
  Color tint() const { return tint_; }
  // Advances a running cross-fade; the canvas update calls it once per frame.
  void UpdateCrossFade(float scaledDelta, float unscaledDelta);

  // The colour a vertex of colour `c` is drawn with: times the tint and the group alpha.
  Color32 DrawColor(Color32 c) const;

  // Sizes the rectangle to the graphic's own content where it has one.
  virtual void SetNativeSize() {}

  void OnRectTransformDimensionsChange() override { SetVerticesDirty(); }

 protected:
  Graphic() = default;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Fills the mesh: the default is one quad over the rectangle in the colour.
  virtual void OnPopulateMesh(VertexHelper& vh);
  // The rectangle in the own space.
  Rect GetPixelAdjustedRect() const;

 private:
  Color color_ = Color::White();
  std::shared_ptr<Material> material_;
  bool raycastTarget_ = true;
  bool verticesDirty_ = true;
  bool materialDirty_ = true;
  UIMesh mesh_;
  VertexHelper scratch_;
  std::uint64_t rebuildCount_ = 0;

  Color tint_ = Color::White();
  Color fadeFrom_ = Color::White();
  Color fadeTo_ = Color::White();
  float fadeDuration_ = 0.0f;
  float fadeElapsed_ = 0.0f;
  bool fadeUnscaled_ = true;
  bool fading_ = false;
};

// Turns a screen point into a point in the plane of `rect` (its own space). False when the
// view ray runs parallel to the plane or the plane lies behind the camera.
bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                        const Camera* camera, Vector2* localPoint);
bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint, const Camera* camera);

}  // namespace engine::ui
