#pragma once
// CircleImage: an image that draws its sprite as a filled disc or as a ring of `segements`
// segments around its pivot, optionally only the part `fillPercent` of the full turn, and
// takes pointer hits only inside the drawn shape.
//
// The outer radius is the pivot's x times the width; the ring's inner radius is that minus
// `thickness`, which is kept within 0 and half the width every frame. Texture coordinates
// spread the sprite's outer texture rectangle over the image's rectangle around its centre.
// The segments drawn are `segements` x `fillPercent`, truncated (never more than a full turn);
// only a `fillPercent` of exactly 1 closes the shape.
//
// Hit test: without a sprite every point of the rectangle hits; with one, a point hits when a
// ray from it to the right crosses the edges of the last built shape (the inner edge list, then
// the outer one, each closed from its last point back to its first) an odd number of times.

#include <vector>

#include "engine/math/vector.hpp"
#include "engine/ui/image.hpp"

class CircleImage : public engine::ui::Image {
 public:
  float fillPercent = 1.0f;
  bool fill = true;  // a disc; false: a ring
  float thickness = 5.0f;
  int segements = 20;
  // Edges of the last built shape, in the image's own space (the inner one empty for a disc).
  std::vector<engine::Vector2> innerVertices;
  std::vector<engine::Vector2> outterVertices;

  bool IsRaycastLocationValid(engine::Vector2 screenPoint, engine::Camera* eventCamera) override;

  // Whether the local point lies inside the shape bounded by the two edge lists.
  static bool Contains(engine::Vector2 p, const std::vector<engine::Vector2>& outter,
                       const std::vector<engine::Vector2>& inner);
  // Adds to `count` the edges of the closed list that a ray from p to the right crosses.
  static void RayCrossing(engine::Vector2 p, const std::vector<engine::Vector2>& list, int& count);

 protected:
  void Update() override;
  void OnPopulateMesh(engine::ui::VertexHelper& vh) override;
};
