/*
 * Stretches one texture over a graphic's rectangle as a two-triangle quad, marking the graphic
 * dirty when the texture or the shown part changes so that the mesh is built again with them.
 */
#include "engine/ui/raw_image.hpp"

#include <cmath>

namespace engine::ui {

void RawImage::SetTexture(std::shared_ptr<Texture2D> texture) {
  if (texture == texture_) return;
  texture_ = std::move(texture);
  SetAllDirty();
}

void RawImage::SetUvRect(Rect r) {
  if (r == uvRect_) return;
  uvRect_ = r;
  SetVerticesDirty();
}

std::shared_ptr<Texture2D> RawImage::mainTexture() const {
  return texture_ ? texture_ : Graphic::mainTexture();
}

void RawImage::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!texture_ || !rt) return;
  // Anchors brought to one point make the size delta the full size. A 256 by 128 texture with a
  // uvRect 0.5 wide and 1 high gives 128 by 128.
  rt->SetAnchorMax(rt->anchorMin());
  rt->SetSizeDelta({std::round(static_cast<float>(texture_->width()) * uvRect_.width),
                    std::round(static_cast<float>(texture_->height()) * uvRect_.height)});
}

void RawImage::OnPopulateMesh(VertexHelper& vh) {
  vh.Clear();
  Rect r = GetPixelAdjustedRect();
  const Color32 c = color();
  const float u0 = uvRect_.x, v0 = uvRect_.y, u1 = uvRect_.x + uvRect_.width, v1 = uvRect_.y + uvRect_.height;
  vh.AddVert({r.XMin(), r.YMin(), 0}, c, {u0, v0});
  vh.AddVert({r.XMin(), r.YMax(), 0}, c, {u0, v1});
  vh.AddVert({r.XMax(), r.YMax(), 0}, c, {u1, v1});
  vh.AddVert({r.XMax(), r.YMin(), 0}, c, {u1, v0});
  vh.AddTriangle(0, 1, 2);
  vh.AddTriangle(2, 3, 0);
}

}  // namespace engine::ui
