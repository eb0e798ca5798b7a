#pragma once
// The draw order of the graphics of one canvas sorting: the sorting canvas's tree depth first,
// leaving out the trees of nested canvases that sort on their own. Later graphics draw over
// earlier ones.

#include <unordered_map>
#include <vector>

namespace engine::ui {

class Canvas;
class Graphic;

class DrawOrder {
 public:
  static DrawOrder Of(const Canvas* sortingCanvas);
  // Only the graphics in draw order, into `out` (cleared first).
  static void Collect(const Canvas* sortingCanvas, std::vector<Graphic*>& out);
  const std::vector<Graphic*>& graphics() const { return graphics_; }
  // The index of a graphic in the order, -1 when it is not drawn with this sorting.
  int DepthOf(const Graphic* graphic) const;

 private:
  std::vector<Graphic*> graphics_;
  std::unordered_map<const Graphic*, int> depth_;
};

}  // namespace engine::ui
