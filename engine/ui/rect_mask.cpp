/*
 * Finds the screen area left to a graphic by walking from its object up through the parents and
 * intersecting the rectangles of the enabled masks met on the way.
 */
#include "engine/ui/rect_mask.hpp"

#include <algorithm>

#include "engine/camera/camera.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/rect_transform.hpp"

namespace engine::ui {

Rect RectMask2D::ScreenRect(const Camera* camera) const {
  RectTransform* rt = RectTransform::Of(gameObject());
  if (!rt) return {};
  auto corners = rt->GetWorldCorners();
  // Starts inside out so that the first corner sets all four sides; a rotated mask ends up as the
  // upright box around its corners.
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (Vector3 c : corners) {
    Vector3 s = camera ? camera->WorldToScreenPoint(c) : c;
    x0 = std::min(x0, s.x);
    y0 = std::min(y0, s.y);
    x1 = std::max(x1, s.x);
    y1 = std::max(y1, s.y);
  }
  return Rect::MinMaxRect(x0, y0, x1, y1);
}

std::optional<Rect> RectMask2D::ClipRectFor(const GameObject* object, const Camera* camera) {
  std::optional<Rect> clip;
  for (Transform* t = object->transform(); t; t = t->parent()) {
    t->gameObject()->FindComponent<RectMask2D>([&](RectMask2D* m) {
      if (!m->isActiveAndEnabled()) return false;
      Rect r = m->ScreenRect(camera);
      if (!clip) {
        clip = r;
      } else {
        const float x0 = std::max(clip->XMin(), r.XMin()), y0 = std::max(clip->YMin(), r.YMin());
        const float x1 = std::min(clip->XMax(), r.XMax()), y1 = std::min(clip->YMax(), r.YMax());
        // Masks that do not overlap give an empty rectangle, not nullopt, which would mean no
        // clipping: 0..100 with 150..200 becomes 150..150.
        clip = Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
      }
      return false;
    });
  }
  return clip;
}

}  // namespace engine::ui
