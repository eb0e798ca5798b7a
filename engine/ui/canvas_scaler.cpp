/*
 * Works out the scale factor of a root canvas from the screen or camera view and a reference
 * resolution, then hands it to the canvas and has it placed again. Handle does the whole pass and
 * changes nothing on nested canvases.
 */
#include "engine/ui/canvas_scaler.hpp"

#include <algorithm>
#include <cmath>

#include "engine/camera/camera.hpp"
#include "engine/core/game_object.hpp"
#include "engine/platform/device.hpp"
#include "engine/ui/canvas.hpp"

namespace engine::ui {

float CanvasScaler::ComputeScaleFactor(Vector2 screen, Vector2 reference, ScreenMatchMode mode,
                                       float match) {
  // Written as a negated test so that NaN sizes also end up at 1.
  if (!(screen.x > 0 && screen.y > 0 && reference.x > 0 && reference.y > 0)) return 1.0f;
  const float kx = screen.x / reference.x;
  const float ky = screen.y / reference.y;
  switch (mode) {
    case ScreenMatchMode::MatchWidthOrHeight: {
      const float m = std::clamp(match, 0.0f, 1.0f);
      const float logW = std::log2(kx);
      const float logH = std::log2(ky);
      // Blending logarithms weighs doubling and halving equally: ratios 2 and 0.5 at match 0.5
      // give 1, where a plain average gives 1.25.
      return std::exp2(logW + (logH - logW) * m);
    }
    case ScreenMatchMode::Expand:
      // The smaller ratio keeps the whole reference area visible: 1600x300 against 800x600 gives
      // 0.5, a canvas of 3200x600 units. Shrink would give 2, and 800x150.
      return std::min(kx, ky);
    case ScreenMatchMode::Shrink:
      return std::max(kx, ky);
  }
  return 1.0f;
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
  match_ = std::isfinite(match) ? std::clamp(match, 0.0f, 1.0f) : 0.0f;
  Handle();
}

void CanvasScaler::Handle() {
  if (!isActiveAndEnabled()) return;
  Canvas* canvas = GetComponent<Canvas>();
  if (!canvas || !canvas->isRootCanvas()) return;
  // Set before the world-space exit because it applies in every render mode.
  canvas->SetReferencePixelsPerUnit(referencePixelsPerUnit_);
  if (canvas->renderMode() == RenderMode::WorldSpace) return;
  float factor = scaleFactor_;
  if (mode_ == ScaleMode::ScaleWithScreenSize) {
    Vector2 screen{static_cast<float>(Device::ScreenWidth()), static_cast<float>(Device::ScreenHeight())};
    Camera* cam = canvas->worldCamera();
    if (canvas->renderMode() == RenderMode::ScreenSpaceCamera && cam && cam->isActiveAndEnabled())
      screen = cam->pixelRect().Size();
    factor = ComputeScaleFactor(screen, referenceResolution_, matchMode_, match_);
  }
  if (factor > 0.0f && std::isfinite(factor) && factor != canvas->scaleFactor()) {
    canvas->SetScaleFactor(factor);
    canvas->UpdatePlacement();
  }
}

}  // namespace engine::ui
