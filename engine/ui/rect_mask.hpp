#pragma once
// RectMask2D: graphics below it draw and take pointer hits only inside its rectangle (the
// viewport of a scroll view). Masks inside masks clip to the overlap.

#include <optional>

#include "engine/core/component.hpp"
#include "engine/math/rect.hpp"
#include "engine/math/vector.hpp"

namespace engine {
class Camera;
class GameObject;
}

namespace engine::ui {

class RectMask2D final : public Behaviour {
 public:
  // The screen rectangle (pixels) that the enabled masks on `object` and above it leave
  // visible, seen through `camera` (none: screen space); none when nothing clips.
  static std::optional<Rect> ClipRectFor(const GameObject* object, const Camera* camera);
  // The mask's own rectangle on the screen.
  Rect ScreenRect(const Camera* camera) const;
};

}  // namespace engine::ui
