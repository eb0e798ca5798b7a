/*
 * Takes the corners, colour and texture extent from the old quad, then clears the mesh and builds
 * two quads from them. The quads meet along a slanted line from the top edge to the bottom edge.
 */
#include "ui/toolkit/effects/soul_stone_clip_effect.hpp"

#include "ui/toolkit/effects/simple_image_stream.hpp"

void SoulStoneClipEffect::ModifyMesh(engine::ui::VertexHelper& vh) {
  if (!effects_detail::ReadSimpleImageStream(vh, list_)) return;
  // One colour serves all eight vertices, so differing corner colours are not kept.
  const engine::Color32 c = list_[0].color;
  const float x0 = list_[0].position.x;
  const float y0 = list_[0].position.y;
  const float W = list_[2].position.x - x0;
  const float H = list_[2].position.y - y0;
  const engine::Vector2 uvA = list_[0].uv0;
  const engine::Vector2 uvB = list_[2].uv0;
  // Texture coordinates are offsets from the centre: for u from 0 to 1, three quarters across is
  // 0.5 + 0.5 * 0.5 = 0.75.
  const float hu = (uvB.x - uvA.x) / 2.0f;
  const float hv = (uvB.y - uvA.y) / 2.0f;
  const float cu = uvA.x + hu;
  const float cv = uvA.y + hv;

  vh.Clear();
  auto add = [&](float x, float y, float u, float v) { vh.AddVert({x, y, 0.0f}, c, {u, v}); };
  add(x0, y0 + 0.25f * H, cu - hu, cv - 0.5f * hv);
  add(x0, y0 + H, cu - hu, cv + hv);
  add(x0 + 0.75f * W, y0 + H, cu + 0.5f * hu, cv + hv);
  add(x0 + 0.25f * W, y0, cu - 0.5f * hu, cv - hv);
  // Repeats the position of vertex 2, as the last vertex repeats 3, so the quads join without a
  // gap.
  add(x0 + 0.75f * W, y0 + H, cu + 0.5f * hu, cv + hv);
  add(x0 + W, y0 + 0.75f * H, cu + hu, cv + 0.5f * hv);
  add(x0 + W, y0, cu + hu, cv - hv);
  add(x0 + 0.25f * W, y0, cu - 0.5f * hu, cv - hv);
  vh.AddTriangle(0, 1, 2);
  vh.AddTriangle(2, 3, 0);
  vh.AddTriangle(4, 5, 6);
  vh.AddTriangle(6, 7, 4);
}
