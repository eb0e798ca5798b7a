/*
 * Reads the quad as a list of six triangle vertices, shifts them and writes the list back in place
 * of the old mesh.
 */
#include "ui/toolkit/effects/clip_image_by_move_vert.hpp"

#include "ui/toolkit/effects/simple_image_stream.hpp"

void ClipImageByMoveVert::ModifyMesh(engine::ui::VertexHelper& vh) {
  if (!effects_detail::ReadSimpleImageStream(vh, list_)) return;
  auto move = [this](std::size_t i, engine::Vector2 by) {
    list_[i].position.x += by.x;
    list_[i].position.y += by.y;
  };
  // Two corners occur in both triangles; both copies must move alike or the quad tears along its
  // diagonal.
  move(0, LB);
  move(5, LB);
  move(1, LT);
  move(2, RT);
  move(3, RT);
  move(4, RB);
  vh.Clear();
  vh.AddUIVertexTriangleStream(list_);
}
