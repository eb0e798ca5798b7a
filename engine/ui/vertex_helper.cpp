/*
 * Builds up and edits an indexed triangle mesh held as a vertex list and an index list. Most
 * additions go through AddTriangle, which checks indices against the vertices present, so vertices
 * have to be added first. The stream methods convert between this shared-vertex form and a flat
 * list of three vertices per triangle.
 */
#include "engine/ui/vertex_helper.hpp"

#include <string>

#include "engine/core/log.hpp"

namespace engine::ui {

void VertexHelper::AddTriangle(int idx0, int idx1, int idx2) {
  const int n = currentVertCount();
  // All three are checked before any is stored, so the index list keeps whole triangles.
  if (idx0 < 0 || idx1 < 0 || idx2 < 0 || idx0 >= n || idx1 >= n || idx2 >= n) {
    Log::Error("VertexHelper: triangle (" + std::to_string(idx0) + ", " + std::to_string(idx1) +
               ", " + std::to_string(idx2) + ") names a vertex that is not there (" +
               std::to_string(n) + " vertices)");
    return;
  }
  indices_.push_back(static_cast<std::uint32_t>(idx0));
  indices_.push_back(static_cast<std::uint32_t>(idx1));
  indices_.push_back(static_cast<std::uint32_t>(idx2));
}

void VertexHelper::AddUIVertexQuad(const std::array<UIVertex, 4>& quad) {
  // Taken before the vertices go in: a second quad starts at 4 and gets the triangles (4, 5, 6)
  // and (6, 7, 4).
  const int start = currentVertCount();
  for (const UIVertex& v : quad) vertices_.push_back(v);
  AddTriangle(start, start + 1, start + 2);
  AddTriangle(start + 2, start + 3, start);
}

void VertexHelper::AddUIVertexTriangleStream(const std::vector<UIVertex>& stream) {
  // A stream of 8 keeps 8 - 2 = 6 vertices.
  const std::size_t whole = stream.size() - stream.size() % 3;
  if (whole != stream.size()) {
    Log::Warning("VertexHelper: a triangle stream of " + std::to_string(stream.size()) +
                 " vertices; the incomplete last triangle is dropped");
  }
  for (std::size_t i = 0; i < whole; ++i) {
    // The size before the push is the index of the vertex about to be added.
    indices_.push_back(static_cast<std::uint32_t>(vertices_.size()));
    vertices_.push_back(stream[i]);
  }
}

void VertexHelper::AddUIVertexStream(const std::vector<UIVertex>& vertices,
                                     const std::vector<int>& indices) {
  const int start = currentVertCount();
  for (const UIVertex& v : vertices) vertices_.push_back(v);
  // Indices count from the start of `vertices`, hence the offset; one or two left over at the end
  // are ignored.
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
    AddTriangle(start + indices[i], start + indices[i + 1], start + indices[i + 2]);
}

void VertexHelper::GetUIVertexStream(std::vector<UIVertex>& stream) const {
  stream.clear();
  stream.reserve(indices_.size());
  // Shared vertices are copied for each use, so a quad's 4 become 6.
  for (std::uint32_t i : indices_) stream.push_back(vertices_[i]);
}

UIVertex VertexHelper::PopulateUIVertex(int index) const {
  if (index < 0 || index >= currentVertCount()) {
    Log::Error("VertexHelper: no vertex " + std::to_string(index));
    return {};
  }
  return vertices_[static_cast<std::size_t>(index)];
}

void VertexHelper::SetUIVertex(const UIVertex& vertex, int index) {
  if (index < 0 || index >= currentVertCount()) {
    Log::Error("VertexHelper: no vertex " + std::to_string(index));
    return;
  }
  vertices_[static_cast<std::size_t>(index)] = vertex;
}

}  // namespace engine::ui
