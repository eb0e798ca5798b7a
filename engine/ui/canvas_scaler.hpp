#pragma once
// CanvasScaler: sets the scale factor of the root canvas on its object, so that a layout made
// for one screen size fits others.
//
//   ConstantPixelSize   scale factor = `scaleFactor` (1: one canvas unit per pixel).
//   ScaleWithScreenSize the canvas is laid out for `referenceResolution`; the factor follows
//                       the screen by `screenMatchMode`:
//                         MatchWidthOrHeight  2 ^ lerp(log2(W / refW), log2(H / refH), match):
//                                             match 0 fits the width, 1 the height, between
//                                             blends them;
//                         Expand              min(W / refW, H / refH): the whole reference
//                                             area stays visible, the canvas grows in the
//                                             other direction;
//                         Shrink              max(W / refW, H / refH).
// The screen is the canvas's camera pixel rectangle for a screen-space camera canvas, else the
// device screen. World-space canvases keep their scale. Applied when enabled and every frame.

#include "engine/core/component.hpp"
#include "engine/math/vector.hpp"

namespace engine::ui {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class CanvasScaler final : public Behaviour {
 public:
  // The arithmetic above. A zero or negative reference or screen size gives 1.
  static float ComputeScaleFactor(Vector2 screen, Vector2 reference, ScreenMatchMode mode,
                                  float matchWidthOrHeight);

  ScaleMode uiScaleMode() const { return mode_; }
  void SetUiScaleMode(ScaleMode mode) { mode_ = mode; Handle(); }
  float scaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(float factor) { scaleFactor_ = factor; Handle(); }
  Vector2 referenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(Vector2 resolution) { referenceResolution_ = resolution; Handle(); }
  ScreenMatchMode screenMatchMode() const { return matchMode_; }
  void SetScreenMatchMode(ScreenMatchMode mode) { matchMode_ = mode; Handle(); }
  // 0 (width) .. 1 (height); values outside are limited to that range.
  float matchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float match);
  float referencePixelsPerUnit() const { return referencePixelsPerUnit_; }
  void SetReferencePixelsPerUnit(float ppu) { referencePixelsPerUnit_ = ppu; Handle(); }

  // Applies the factor to the canvas now.
  void Handle();

 protected:
  void OnEnable() override { Handle(); }
  void Update() override { Handle(); }

 private:
  ScaleMode mode_ = ScaleMode::ConstantPixelSize;
  float scaleFactor_ = 1.0f;
  Vector2 referenceResolution_{800.0f, 600.0f};
  ScreenMatchMode matchMode_ = ScreenMatchMode::MatchWidthOrHeight;
  float match_ = 0.0f;
  float referencePixelsPerUnit_ = 100.0f;
};

}  // namespace engine::ui
