#pragma once
// Canvas: the root of a tree of UI elements (RectTransforms with graphics) and the unit of UI
// sorting.
//
// Render modes:
//   ScreenSpaceOverlay  the canvas covers the screen; its world units are screen pixels (origin
//                       at the bottom left), its rectangle is the screen divided by the scale
//                       factor, and it sorts with everything else by sorting layer and order.
//   ScreenSpaceCamera   the canvas covers the view of `worldCamera` at `planeDistance` in front
//                       of it, facing it; without a camera it behaves as an overlay.
//   WorldSpace          the canvas stays where its transform puts it; pointer events reach it
//                       through `worldCamera`, or the main camera when none is set.
// The placement of a screen-space root canvas is refreshed in every canvas update.
//
// Nesting: a canvas below another canvas is a nested canvas. It takes its render mode, camera
// and scale from the root canvas. With `overrideSorting` it sorts by its own sorting layer and
// order (and so draws and receives pointer hits apart from its parent); without it, it uses
// the sorting of the nearest canvas above it that has one. Within one sorting, graphics draw
// in hierarchy order (depth first): later ones over earlier ones.

#include <string>
#include <vector>

#include "engine/camera/camera.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/math/vector.hpp"

namespace engine {
class RectTransform;
}

namespace engine::ui {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas final : public Behaviour {
 public:
  ~Canvas() override;

  // Every enabled canvas on an active object, in the order they were enabled.
  static std::vector<Canvas*> allCanvases();

  // The canvas update: places screen-space root canvases, runs the layout of every layout
  // controller, rebuilds the meshes of graphics that changed. Runs once per frame in the
  // render phase by itself; call it to see the results at once.
  static void ForceUpdateCanvases();

  RenderMode renderMode() const;  // of the root canvas for nested canvases
  void SetRenderMode(RenderMode mode) { renderMode_ = mode; }
  Camera* worldCamera() const;    // of the root canvas for nested canvases
  void SetWorldCamera(Camera* camera) { worldCamera_ = camera; }
  float planeDistance() const { return planeDistance_; }
  void SetPlaneDistance(float distance) { planeDistance_ = distance; }

  bool overrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool value) { overrideSorting_ = value; }
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  const std::string& sortingLayerName() const { return sortingLayerName_; }
  // An unknown layer name is kept and sorts as the default layer (a warning is logged).
  void SetSortingLayerName(std::string name);
  int sortingLayerID() const;
  void SetSortingLayerID(int id);
  // The position of the sorting layer in the layer order (the default layer is 0).
  int sortingLayerValue() const;

  // Pixels per canvas unit; the scaler sets it on a root canvas. Nested canvases read the
  // root's.
  float scaleFactor() const;
  void SetScaleFactor(float factor);
  float referencePixelsPerUnit() const;
  void SetReferencePixelsPerUnit(float ppu) { referencePixelsPerUnit_ = ppu; }

  // True when no enabled canvas on an active object lies above this one.
  bool isRootCanvas() const;
  Canvas* rootCanvas() const;
  // The canvas whose sorting layer and order this one draws and receives hits with.
  Canvas* sortingCanvas() const;
  // The camera pointer events on this canvas are seen through: none for overlays.
  Camera* eventCamera() const;

  // Puts a screen-space root canvas over the screen (or the camera's view). Called by the
  // canvas update and before ray casts.
  void UpdatePlacement();
  RectTransform* rectTransform() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera_;
  float planeDistance_ = 100.0f;
  bool overrideSorting_ = false;
  int sortingOrder_ = 0;
  std::string sortingLayerName_ = "Default";
  float scaleFactor_ = 1.0f;
  float referencePixelsPerUnit_ = 100.0f;
};

// Makes sure the per-frame canvas update runs in the current engine (called by canvases).
void InstallCanvasUpdate();

}  // namespace engine::ui
