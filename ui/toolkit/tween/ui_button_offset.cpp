#include "ui/toolkit/tween/ui_button_offset.hpp"

#include "engine/core/rect_transform.hpp"

namespace VelUI {

engine::Vector3 UIButtonOffset::ReadRest(const engine::Transform& target) const {
  // The rest in the space the position tween writes: the anchored position of a layout
  // rectangle (its local position would put the target off by its anchors' offset), else the
  // local position.
  if (const auto* rt = dynamic_cast<const engine::RectTransform*>(&target)) return TweenPosition::V2toV3(rt->anchoredPosition());
  return target.localPosition();
}

}  // namespace VelUI
