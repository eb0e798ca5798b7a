#pragma once
// ScreenFit: sizes the game area of a canvas so that its aspect stays between a tall limit and
// a wide limit, shows bars on the sides the game area leaves uncovered, and fits a safe-area
// rectangle inside the game area. Other components read the live fitter (Ins) to place
// themselves.
//
// The design size (refW x refH) is the reference resolution of the canvas's scaler (a canvas
// without a scaler counts as a missing field). With the
// screen W x H in pixels:
//   - taller than the design (refH / refW < H / W): scale = refW / W; at or past the tall
//     limit t = Tall.y / Tall.x the game area is refW x t * refW with bars of
//     ceil((H * scale - t * refW) / 2) at top and bottom, else it is the scaled screen;
//   - otherwise: scale = refH / H; past the wide limit w = Wide.y / Wide.x (H / W < w) the game
//     area is refH / w x refH with bars of ceil((W * scale - refH / w) / 2) at left and right,
//     else it is the scaled screen.
// SafeArea (optional) is centred on the device safe area as it falls inside the game area (in
// canvas units) and holds at least the design size, shrunk uniformly to fit: scale 1 when the
// safe part is at least the design size, else the smaller of width / refW and height / refH.
// SafeArea is expected to be anchored and pivoted at its parent's centre, which is the game
// area's centre.
//
// Timing: enabling schedules the size-change handler; the handler (also run by the engine when
// the fitter's rectangle changes size) fits again once the first fit is done; each frame until
// then the check decides whether to fit. A fit is skipped for a screen size already fitted.
//
// Bad input: a missing field means no fit, silently; limits in the wrong order (Tall's ratio
// below Wide's) log "ScreenFit: Tall rate < Wide rate!" every frame and never fit. A screen of
// zero width or height (a minimised window) is not fitted and not remembered. A safe area that
// misses the game area logs a warning and the safe area takes the game area at scale 1.

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/rect_transform.hpp"
#include "engine/math/rect.hpp"
#include "engine/math/vector.hpp"
#include "engine/ui/canvas.hpp"

namespace UI {

class ScreenFit : public engine::Behaviour, public engine::RectTransformDimensionsListener {
 public:
  // The live fitter, or none.
  static ScreenFit* Ins() { return ins_.Get(); }
  // The screen size in pixels.
  static engine::Vector2 GetMainGameViewSize();

  engine::Ref<engine::ui::Canvas> Canvas;
  engine::Vector2 Tall{1125, 2436};
  engine::Vector2 Wide{3, 4};
  bool BottomMargin = true;
  engine::Ref<engine::RectTransform> GameArea;
  engine::Ref<engine::RectTransform> SafeArea;
  engine::Ref<engine::RectTransform> LeftEdge;
  engine::Ref<engine::RectTransform> RightEdge;
  engine::Ref<engine::RectTransform> TopEdge;
  engine::Ref<engine::RectTransform> BottomEdge;

  // Fits again when the screen size changed since the last fit.
  void Resize();
  // The safe part of the game area `gameRect` in canvas units at `scale`; the empty rectangle
  // at 0 when the device's safe area misses it.
  engine::Rect GetSafeAreaRect(float scale, engine::Rect gameRect) const;

  engine::Vector2 lastSize() const { return lastSize_; }
  bool fited() const { return fited_; }

  void OnRectTransformDimensionsChange() override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool Check() const;

  static inline engine::Ref<ScreenFit> ins_;
  engine::Vector2 lastSize_{0, 0};
  bool fited_ = false;
};

}  // namespace UI
