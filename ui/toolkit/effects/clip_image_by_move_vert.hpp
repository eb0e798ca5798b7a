#pragma once
// ClipImageByMoveVert: a mesh modifier for a simple image (one quad) that moves each corner by
// its own offset, turning the rectangle into any quadrilateral. Colours, texture coordinates,
// normals and tangents stay. On an image whose mesh is not one quad (sliced, tiled, a fill
// that cuts it) it logs at every rebuild and leaves the mesh as it is.

#include <vector>

#include "engine/math/vector.hpp"
#include "engine/ui/effects.hpp"

class ClipImageByMoveVert : public engine::ui::BaseMeshEffect {
 public:
  // Offsets in the image's own units.
  engine::Vector2 LT;
  engine::Vector2 LB;
  engine::Vector2 RT;
  engine::Vector2 RB;

  void ModifyMesh(engine::ui::VertexHelper& vh) override;

 private:
  std::vector<engine::ui::UIVertex> list_;
};
