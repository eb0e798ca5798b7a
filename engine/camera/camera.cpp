/*
 * Keeps a shared list of switched-on cameras and converts points between world, camera, viewport
 * and screen space. OnEnable and OnDisable maintain the list, and main(), allCameras() and
 * AppendEnabledCameras() filter it again when asked. A world point is first turned into camera
 * space, then scaled by the half extents of the view into viewport fractions, then by pixelRect()
 * into pixels; the opposite conversions undo these steps in reverse. The Sees overloads run a
 * box's corners through the same maths.
 */
#include "engine/camera/camera.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/platform/device.hpp"

namespace engine {
namespace {

// Raw pointers in enabling order that own nothing, so a camera must leave the list before its
// memory goes.
std::vector<Camera*>& Enabled() {
  static std::vector<Camera*> cameras;
  return cameras;
}

// Being listed is not enough: a camera may be on its way out or its object inactive. The
// gameObject() test must stay ahead of the call through it.
bool Usable(const Camera* c) {
  return c->IsAlive() && !c->IsDestroying() && c->enabled() && c->gameObject() &&
         c->gameObject()->activeInHierarchy();
}

}  // namespace

// Removes the camera even if OnDisable did not run; erasing an absent entry does nothing.
Camera::~Camera() {
  auto& list = Enabled();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

Camera* Camera::main() {
  for (Camera* c : Enabled()) {
    if (Usable(c) && c->CompareTag("MainCamera")) return c;
  }
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  for (Camera* c : Enabled()) {
    if (Usable(c)) out.push_back(c);
  }
  // Stable, so equal depths keep enabling order: A, B, C with depths 1, 0, 1 come out as B, A, C.
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth_ < b->depth_; });
  return out;
}

void Camera::AppendEnabledCameras(std::vector<Camera*>& out) {
  for (Camera* c : Enabled())
    if (Usable(c)) out.push_back(c);
}

void Camera::OnEnable() {
  auto& list = Enabled();
  // Listed at most once. A camera enabled again goes to the back, which can change what main()
  // returns.
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Camera::OnDisable() {
  auto& list = Enabled();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Camera::SetOrthographicSize(float size) {
  // The negated comparison also refuses NaN; isfinite then catches infinity.
  if (!(size > 0.0f) || !std::isfinite(size)) {
    Log::Error("Camera: orthographic size " + std::to_string(size) + " of " + ToString() +
               " is not a positive number; ignored");
    return;
  }
  orthographicSize_ = size;
}

void Camera::SetFieldOfView(float degrees) {
  // Inside these open limits the tangent of the half angle is positive and finite, as the
  // projections need.
  if (!(degrees > 0.0f && degrees < 180.0f)) {
    Log::Error("Camera: field of view " + std::to_string(degrees) + " of " + ToString() +
               " is outside (0, 180); ignored");
    return;
  }
  fieldOfView_ = degrees;
}

void Camera::SetClipPlanes(float nearPlane, float farPlane) {
  // Only finiteness and order are checked, so a zero or negative near plane is accepted.
  if (!std::isfinite(nearPlane) || !std::isfinite(farPlane) || !(farPlane > nearPlane)) {
    Log::Error("Camera: clip planes " + std::to_string(nearPlane) + ".." + std::to_string(farPlane) +
               " of " + ToString() + " are refused");
    return;
  }
  near_ = nearPlane;
  far_ = farPlane;
}

void Camera::SetLayerCullDistances(const std::array<float, 32>& distances) {
  // All entries are checked before the copy, so the table is replaced whole or not at all.
  for (float d : distances)
    if (!std::isfinite(d)) {
      Log::Error("Camera: layer cull distances of " + ToString() + " are refused (" + std::to_string(d) + ")");
      return;
    }
  layerCullDistances_ = distances;
}

float Camera::CullDistanceForLayer(int layer) const {
  if (layer < 0 || layer >= static_cast<int>(layerCullDistances_.size())) return far_;
  const float d = layerCullDistances_[static_cast<std::size_t>(layer)];
  // A positive entry replaces the far plane even when larger: 1500 against a far plane of 1000
  // gives 1500.
  return d > 0.0f ? d : far_;
}

void Camera::SetDrawOffset(Vector3 offset) {
  if (!offset.IsFinite()) {
    Log::Error("Camera: draw offset " + offset.ToString() + " of " + ToString() + " is not a number; ignored");
    return;
  }
  drawOffset_ = offset;
}

void Camera::SetRect(Rect viewport) {
  if (!std::isfinite(viewport.x) || !std::isfinite(viewport.y) || !(viewport.width > 0.0f) ||
      !(viewport.height > 0.0f) || !std::isfinite(viewport.width) || !std::isfinite(viewport.height)) {
    Log::Error("Camera: viewport rect " + viewport.ToString() + " of " + ToString() + " is refused");
    return;
  }
  rect_ = viewport;
}

// Read from the device on each call. On a 1920x1080 screen, rect (0.5, 0, 0.5, 1) gives (960, 0,
// 960, 1080).
Rect Camera::pixelRect() const {
  float w = static_cast<float>(Device::ScreenWidth());
  float h = static_cast<float>(Device::ScreenHeight());
  return {rect_.x * w, rect_.y * h, rect_.width * w, rect_.height * h};
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
  Rect p = pixelRect();
  return p.width > 0.0f && p.height > 0.0f ? p.width / p.height : 1.0f;
}

Vector3 Camera::ToCameraSpace(Vector3 world) const {
  const Transform* t = transform();
  // Position comes off before the rotation is undone; the object's scale plays no part.
  return Quaternion::Inverse(t->rotation()) * (world - t->position());
}

Vector3 Camera::FromCameraSpace(Vector3 local) const {
  const Transform* t = transform();
  return t->position() + t->rotation() * local;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  Vector3 c = ToCameraSpace(world);
  float halfH, halfW;
  if (orthographic_) {
    halfH = orthographicSize_;
  } else {
    // At zero depth the perspective view has no height, so the division below is avoided by
    // answering the centre.
    if (c.z == 0.0f) return {0.5f, 0.5f, 0.0f};
    halfH = c.z * std::tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad);
  }
  halfW = halfH * aspect();
  // With half height 5 and aspect 2, camera-space (5, -5) becomes (0.75, 0).
  return {c.x / (2.0f * halfW) + 0.5f, c.y / (2.0f * halfH) + 0.5f, c.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
  // In perspective v.z sets the spread, so at depth 0 every finite viewport point lands on the
  // camera's position.
  float halfH = orthographic_ ? orthographicSize_ : v.z * std::tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad);
  float halfW = halfH * aspect();
  return FromCameraSpace({(v.x - 0.5f) * 2.0f * halfW, (v.y - 0.5f) * 2.0f * halfH, v.z});
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
  Rect p = pixelRect();
  return {p.x + v.x * p.width, p.y + v.y * p.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
  Rect p = pixelRect();
  if (!(p.width > 0.0f) || !(p.height > 0.0f)) return {0.0f, 0.0f, s.z};
  return {(s.x - p.x) / p.width, (s.y - p.y) / p.height, s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

bool Camera::Sees(const Bounds& bounds) const { return SeesWithin(bounds, far_); }

bool Camera::Sees(const Bounds& bounds, int layer) const { return SeesWithin(bounds, CullDistanceForLayer(layer)); }

// Compares the extremes of the eight corners with the view, so a box near a view corner may pass
// without truly overlapping.
bool Camera::SeesWithin(const Bounds& bounds, float farPlane) const {
  Vector3 lo = bounds.Min(), hi = bounds.Max();
  float minX = Mathf::Infinity, minY = Mathf::Infinity, maxX = -Mathf::Infinity, maxY = -Mathf::Infinity;
  float minZ = Mathf::Infinity, maxZ = -Mathf::Infinity;
  bool inFront = false;
  for (int i = 0; i < 8; ++i) {
    // Each bit of i picks one axis: i = 5 takes hi.x, lo.y, hi.z.
    Vector3 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
    Vector3 c = ToCameraSpace(corner);
    minZ = std::min(minZ, c.z);
    maxZ = std::max(maxZ, c.z);
    if (orthographic_) {
      // Orthographic extremes are in world units, perspective ones in viewport fractions; the
      // final tests differ accordingly.
      minX = std::min(minX, c.x);
      maxX = std::max(maxX, c.x);
      minY = std::min(minY, c.y);
      maxY = std::max(maxY, c.y);
    } else if (c.z > 0.0f) {
      // Corners at or behind the camera are left out of x and y because their projection would be
      // mirrored; their depth still counts.
      inFront = true;
      Vector3 v = WorldToViewportPoint(corner);
      minX = std::min(minX, v.x);
      maxX = std::max(maxX, v.x);
      minY = std::min(minY, v.y);
      maxY = std::max(maxY, v.y);
    }
  }
  if (maxZ < near_ || minZ > farPlane) return false;
  if (orthographic_) {
    float halfH = orthographicSize_, halfW = halfH * aspect();
    // ViewSees in visibility.cpp repeats this test for unrotated cameras, so both must change
    // together. Touching an edge counts as seen.
    return maxX >= -halfW && minX <= halfW && maxY >= -halfH && minY <= halfH;
  }
  return inFront && maxX >= 0.0f && minX <= 1.0f && maxY >= 0.0f && minY <= 1.0f;
}

}  // namespace engine
