#pragma once
// Cameras: a camera component looks along its object's forward axis (+z); an orthographic one
// sees a box of height 2 * orthographicSize and width aspect times that, a perspective one a
// frustum of vertical angle fieldOfView. Its viewport rect (fractions of the screen, origin at
// the bottom left) says where on the screen it draws; the screen size is the device's.
//
// Point spaces: world; viewport (0..1 across the camera's own rectangle on screen, z = distance
// in front of the camera); screen (pixels, origin at the bottom left, z = the same distance).

#include <array>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/math/rect.hpp"
#include "engine/math/vector.hpp"

namespace engine {

class Camera final : public Behaviour {
 public:
  ~Camera() override;

  // The first enabled camera on an active object tagged "MainCamera" (in the order they were
  // enabled), or none.
  static Camera* main();
  // Every enabled camera on an active object, by depth, then in the order they were enabled.
  static std::vector<Camera*> allCameras();
  // The same cameras in the order they were enabled, appended to `out` (no allocation once
  // `out` has room).
  static void AppendEnabledCameras(std::vector<Camera*>& out);

  bool orthographic() const { return orthographic_; }
  void SetOrthographic(bool orthographic) { orthographic_ = orthographic; }
  // Half the height of the view in world units (default 5); must be positive.
  float orthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float size);
  // Vertical view angle in degrees (default 60), in (0, 180).
  float fieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float degrees);
  float nearClipPlane() const { return near_; }
  float farClipPlane() const { return far_; }
  void SetClipPlanes(float nearPlane, float farPlane);
  // The normalised viewport rectangle (default 0, 0, 1, 1).
  Rect rect() const { return rect_; }
  void SetRect(Rect viewport);
  float depth() const { return depth_; }
  void SetDepth(float depth) { depth_ = depth; }
  // Layers the camera sees (bit n for layer n; default all).
  int cullingMask() const { return cullingMask_; }
  void SetCullingMask(int mask) { cullingMask_ = mask; }

  // Per-layer cull distances: a renderer on layer n farther from the camera than entry n is
  // not drawn; 0 (the default) or less means the far clip plane.
  const std::array<float, 32>& layerCullDistances() const { return layerCullDistances_; }
  // Refused (a log line, the old values kept) when an entry is not a finite number.
  void SetLayerCullDistances(const std::array<float, 32>& distances);
  // The distance beyond which renderers on `layer` are culled: its entry, or the far clip
  // plane when the entry is 0 or less or the layer lies outside 0..31.
  float CullDistanceForLayer(int layer) const;

  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  // Width over height of the camera's pixel rectangle (1 when it has no size).
  float aspect() const;

  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;

  // A cosmetic offset in world units (camera shakes): the camera draws as if its transform
  // were moved by it, while everything else that reads the camera (the point conversions
  // above, Sees, the visibility pass and so what a game decides from them) takes the camera
  // where its transform stands. Default zero; refused (a log line, the old value kept) when
  // not a finite vector.
  Vector3 drawOffset() const { return drawOffset_; }
  void SetDrawOffset(Vector3 offset);

  // True when a world box is at least partly inside what the camera sees.
  bool Sees(const Bounds& bounds) const;
  // The same for an object on `layer`: its cull distance stands in for the far clip plane.
  bool Sees(const Bounds& bounds, int layer) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool SeesWithin(const Bounds& bounds, float farPlane) const;
  Vector3 ToCameraSpace(Vector3 world) const;
  Vector3 FromCameraSpace(Vector3 local) const;

  bool orthographic_ = true;
  float orthographicSize_ = 5.0f;
  float fieldOfView_ = 60.0f;
  float near_ = 0.3f;
  float far_ = 1000.0f;
  Rect rect_{0.0f, 0.0f, 1.0f, 1.0f};
  float depth_ = 0.0f;
  int cullingMask_ = -1;
  std::array<float, 32> layerCullDistances_{};
  Vector3 drawOffset_;
};

}  // namespace engine
