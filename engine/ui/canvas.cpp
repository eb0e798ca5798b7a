/*
 * Resolves which canvas governs another and fits screen-space root canvases to the screen or a
 * camera's view. Nested canvases climb the hierarchy through ParentCanvas on every query, so
 * enabling, disabling or reparenting a canvas takes effect without any cached root to refresh.
 * UpdatePlacement then combines the mode, camera and scale factor of a root into its rectangle and
 * transform. The list of enabled canvases is kept in step by OnEnable, OnDisable and the
 * destructor.
 */
#include "engine/ui/canvas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/camera/camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/rect_transform.hpp"
#include "engine/platform/device.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/ui/enabled_list.hpp"

namespace engine::ui {
namespace {

using detail::SetIfChanged;

// The nearest enabled canvas on an active object strictly above `canvas`.
Canvas* ParentCanvas(const Canvas* canvas) {
  // Starts at the parent, so a canvas never finds itself. Disabled canvases are passed over: with
  // A above a disabled B above C, the parent of C is A.
  Transform* p = canvas->transform()->parent();
  Canvas* found = nullptr;
  for (; p && !found; p = p->parent()) {
    p->gameObject()->FindComponent<Canvas>([&](Canvas* c) {
      if (c->isActiveAndEnabled()) found = c;
      return found != nullptr;
    });
  }
  return found;
}

}  // namespace

Canvas::~Canvas() { detail::Enabled<Canvas>().Remove(this); }

std::vector<Canvas*> Canvas::allCanvases() { return detail::Enabled<Canvas>().items(); }

void Canvas::Awake() {
  RectTransform::AddTo(gameObject());
  InstallCanvasUpdate();
}

void Canvas::OnEnable() {
  detail::Enabled<Canvas>().Add(this);
  // Places the canvas at once, so its rectangle does not wait for the next canvas update.
  UpdatePlacement();
}

void Canvas::OnDisable() { detail::Enabled<Canvas>().Remove(this); }

RectTransform* Canvas::rectTransform() const { return RectTransform::Of(gameObject()); }

bool Canvas::isRootCanvas() const { return ParentCanvas(this) == nullptr; }

Canvas* Canvas::rootCanvas() const {
  const Canvas* c = this;
  while (Canvas* p = ParentCanvas(c)) c = p;
  return const_cast<Canvas*>(c);
}

Canvas* Canvas::sortingCanvas() const {
  const Canvas* c = this;
  // Stops at the first canvas that overrides sorting, which may be this one. If none does, the
  // root is the answer even though its own flag is off.
  while (!c->overrideSorting_) {
    Canvas* p = ParentCanvas(c);
    if (!p) break;
    c = p;
  }
  return const_cast<Canvas*>(c);
}

RenderMode Canvas::renderMode() const {
  const Canvas* root = rootCanvas();
  // A nested canvas keeps its own renderMode_, which counts again once it becomes a root.
  return root == this ? renderMode_ : root->renderMode_;
}

Camera* Canvas::worldCamera() const {
  const Canvas* root = rootCanvas();
  return root == this ? worldCamera_.Get() : root->worldCamera_.Get();
}

float Canvas::scaleFactor() const {
  const Canvas* root = rootCanvas();
  return root == this ? scaleFactor_ : root->scaleFactor_;
}

void Canvas::SetScaleFactor(float factor) {
  // UpdatePlacement divides by the factor, so zero, negative and non-finite values must not be
  // stored.
  if (!std::isfinite(factor) || factor <= 0.0f) {
    Log::Error("Canvas: scale factor " + std::to_string(factor) + " of " +
               gameObject()->ToString() + " must be a positive number; ignored");
    return;
  }
  scaleFactor_ = factor;
}

float Canvas::referencePixelsPerUnit() const {
  const Canvas* root = rootCanvas();
  return root == this ? referencePixelsPerUnit_ : root->referencePixelsPerUnit_;
}

namespace {
// An unknown name does not survive the trip to an id and back.
bool KnownLayer(const std::string& name) { return SortingLayer::IDToName(SortingLayer::NameToID(name)) == name; }
}  // namespace

void Canvas::SetSortingLayerName(std::string name) {
  if (!KnownLayer(name))
    Log::Warning("Canvas: unknown sorting layer \"" + name + "\" on " + gameObject()->ToString() +
                 "; it sorts as the default layer");
  sortingLayerName_ = std::move(name);
}

int Canvas::sortingLayerID() const { return SortingLayer::NameToID(sortingLayerName_); }

void Canvas::SetSortingLayerID(int id) {
  if (!SortingLayer::IsValid(id)) {
    Log::Warning("Canvas: unknown sorting layer id " + std::to_string(id) + " on " +
                 gameObject()->ToString() + "; the layer stays \"" + sortingLayerName_ + "\"");
    return;
  }
  sortingLayerName_ = SortingLayer::IDToName(id);
}

int Canvas::sortingLayerValue() const { return SortingLayer::GetLayerValueFromID(sortingLayerID()); }

Camera* Canvas::eventCamera() const {
  switch (renderMode()) {
    case RenderMode::ScreenSpaceOverlay:
      return nullptr;
    case RenderMode::ScreenSpaceCamera:
      return worldCamera();
    case RenderMode::WorldSpace:
      return worldCamera() ? worldCamera() : Camera::main();
  }
  return nullptr;
}

void Canvas::UpdatePlacement() {
  if (!isRootCanvas()) return;
  RenderMode mode = renderMode_;
  if (mode == RenderMode::WorldSpace) return;
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Camera* cam = worldCamera_.Get();
  // Only the local mode changes, so the camera is picked up again once it is usable. This also
  // ensures that cam is not null in the camera branch below.
  if (mode == RenderMode::ScreenSpaceCamera && (!cam || !cam->isActiveAndEnabled()))
    mode = RenderMode::ScreenSpaceOverlay;

  const float s = scaleFactor_;
  Vector2 pixels;
  Vector3 position;
  Quaternion rotation;
  float unitsPerPixel = 1.0f;
  if (mode == RenderMode::ScreenSpaceOverlay) {
    pixels = {static_cast<float>(Device::ScreenWidth()), static_cast<float>(Device::ScreenHeight())};
    position = {pixels.x * 0.5f, pixels.y * 0.5f, 0.0f};
  } else {
    Rect pr = cam->pixelRect();
    pixels = pr.Size();
    const float h = pixels.y > 0.0f ? pixels.y : 1.0f;
    if (cam->orthographic()) {
      // The view is twice the orthographic size high: size 5 over 1080 pixels gives 10 / 1080,
      // about 0.0093 units per pixel.
      unitsPerPixel = 2.0f * cam->orthographicSize() / h;
    } else {
      // The height of the view at planeDistance_, spread over its pixels: 60 degrees at distance
      // 100 gives about 115.5 units, or 0.107 per pixel at 1080.
      unitsPerPixel = 2.0f * planeDistance_ * std::tan(cam->fieldOfView() * 0.5f * Mathf::Deg2Rad) / h;
    }
    position = cam->transform()->position() + cam->transform()->forward() * planeDistance_;
    rotation = cam->transform()->rotation();
  }

  SetIfChanged(rt->pivot(), Vector2{0.5f, 0.5f}, [&](Vector2 v) { rt->SetPivot(v); });
  SetIfChanged(rt->anchorMin(), Vector2{0.0f, 0.0f}, [&](Vector2 v) { rt->SetAnchorMin(v); });
  SetIfChanged(rt->anchorMax(), Vector2{0.0f, 0.0f}, [&](Vector2 v) { rt->SetAnchorMax(v); });
  // Both anchors sit on one point, so sizeDelta is the whole size. At 1920x1080 and factor 2 the
  // rectangle is 960x540 units, and the scale below brings it back to full size.
  SetIfChanged(rt->sizeDelta(), pixels / s, [&](Vector2 v) { rt->SetSizeDelta(v); });
  float scale = s * unitsPerPixel;
  Vector3 parentScale = rt->parent() ? rt->parent()->lossyScale() : Vector3::One();
  // Cancels the scale of the objects above: under a parent scaled by 2, a wanted scale of 1
  // becomes 0.5. An axis with zero parent scale skips the division.
  Vector3 local{parentScale.x != 0 ? scale / parentScale.x : scale,
                parentScale.y != 0 ? scale / parentScale.y : scale,
                parentScale.z != 0 ? scale / parentScale.z : scale};
  if (!Vector3::ApproxEqual(rt->localScale(), local, 1e-6f)) rt->SetLocalScale(local);
  // Compared after pivot, anchors, size and scale are written, so a shift caused by those is
  // corrected in the same call.
  if (!Vector3::ApproxEqual(rt->position(), position, 1e-4f)) rt->SetPosition(position);
  Quaternion r = rt->rotation();
  if (!(r == rotation))
    rt->SetRotation(rotation);
}

}  // namespace engine::ui
