/*
 * Gives an image its fixed size back, collapsing the anchors before sizing it.
 */
#include "framework/util/raw_image_pot.hpp"

#include "engine/core/rect_transform.hpp"

void RawImagePot::SetOriginSize() {
  engine::RectTransform* rt = rectTransform();
  if (!rt) return;
  rt->SetAnchorMax(rt->anchorMin());
  rt->SetSizeDelta(OriginSize);
}
