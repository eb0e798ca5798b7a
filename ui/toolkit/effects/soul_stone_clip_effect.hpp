#pragma once
// SoulStoneClipEffect: a mesh modifier for a simple image (one quad) that draws the rectangle
// with its top-right and bottom-left corners cut off along diagonals: from three quarters of
// the top edge to three quarters up the right edge, and from a quarter up the left edge to a
// quarter along the bottom edge. Eight vertices in two quads; the texture follows the
// positions, so the image is clipped, not squeezed. On an image whose mesh is not one quad it
// logs at every rebuild and leaves the mesh as it is.

#include <vector>

#include "engine/ui/effects.hpp"

class SoulStoneClipEffect : public engine::ui::BaseMeshEffect {
 public:
  // Editor settings the shape does not read.
  float half = 0.0f;
  float sort = 0.0f;
  float longer = 0.0f;

  void ModifyMesh(engine::ui::VertexHelper& vh) override;

 private:
  std::vector<engine::ui::UIVertex> list_;
};
