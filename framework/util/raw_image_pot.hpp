#pragma once
// RawImagePot: a raw image that can go back to a fixed size.

#include "engine/math/vector.hpp"
#include "engine/ui/raw_image.hpp"

class RawImagePot : public engine::ui::RawImage {
 public:
  engine::Vector2 OriginSize{100, 100};

  // Collapses the anchors onto the minimum anchor and sizes the rectangle to OriginSize.
  void SetOriginSize();
};
