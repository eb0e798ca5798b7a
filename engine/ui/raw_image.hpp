#pragma once
// RawImage: draws a texture (a QR code, a render target) over the rectangle, showing the part
// `uvRect` of it (texture coordinates, 0..1 across, from the bottom left).

#include <memory>

#include "engine/ui/graphic.hpp"

namespace engine::ui {

class RawImage : public Graphic {
 public:
  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  void SetTexture(std::shared_ptr<Texture2D> texture);
  Rect uvRect() const { return uvRect_; }
  void SetUvRect(Rect r);

  std::shared_ptr<Texture2D> mainTexture() const override;
  // The rectangle takes the shown part's size in texture pixels.
  void SetNativeSize() override;

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;

 private:
  std::shared_ptr<Texture2D> texture_;
  Rect uvRect_{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine::ui
