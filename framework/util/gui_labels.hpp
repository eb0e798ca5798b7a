#pragma once
// The immediate-mode GUI pass of the frame counters: components that show a GuiLabel register
// while they are enabled, and every frame their labels are drawn on the screen overlay, above
// everything else, in the built-in font. GUI rectangles are pixels from the top left of the
// screen; a label's text starts at the rectangle's top left and is not clipped to it.

#include <cstdint>
#include <functional>

#include "engine/core/engine.hpp"
#include "engine/render/draw_list.hpp"
#include "framework/util/components.hpp"

class GuiLabels {
 public:
  using Source = std::function<GuiLabel()>;

  // Draws `label()` every frame while `owner` is enabled on an active object; Remove(owner)
  // or its destruction ends it.
  static void Add(const engine::Behaviour& owner, Source label);
  static void Remove(const engine::Behaviour& owner);
  static std::size_t count();

  // The glyph quads of one label for a screen `screenHeight` pixels high (origin bottom left).
  static void BuildMesh(const GuiLabel& label, int screenHeight, engine::MeshData& out);
};
