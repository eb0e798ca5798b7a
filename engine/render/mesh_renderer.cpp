/*
 * Validates the triangles of a mesh and turns the mesh of a MeshFilter into world-space draw data.
 * Vertices must be in place before SetTriangles, which checks each index against them. The
 * renderer looks up the filter and its mesh on each call and keeps no copy.
 */
#include "engine/render/mesh_renderer.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"

namespace engine {

// Everything is checked before anything is stored, so a rejected list leaves the old triangles and
// bounds alone. An empty list is accepted; with 4 vertices, index 4 is refused.
bool Mesh::SetTriangles(std::vector<int> triangles) {
  if (triangles.size() % 3 != 0) {
    Log::Error("Mesh " + name + ": " + std::to_string(triangles.size()) + " triangle indices is not a multiple of 3");
    return false;
  }
  for (int index : triangles) {
    if (index < 0 || static_cast<std::size_t>(index) >= vertices_.size()) {
      Log::Error("Mesh " + name + ": triangle index " + std::to_string(index) + " out of range (" +
                 std::to_string(vertices_.size()) + " vertices)");
      return false;
    }
  }
  triangles_ = std::move(triangles);
  RecalculateBounds();
  return true;
}

void Mesh::Clear() {
  vertices_.clear();
  colors_.clear();
  uv_.clear();
  triangles_.clear();
  bounds_ = Bounds();
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = Bounds();
    return;
  }
  // Starts from a real vertex so that the origin is not drawn into the box: x from 5 to 7 gives 5
  // to 7, not 0 to 7.
  bounds_ = Bounds(vertices_.front(), Vector3());
  for (const Vector3& v : vertices_) bounds_.Encapsulate(v);
}

const std::shared_ptr<Mesh>& MeshFilter::mesh() {
  if (!mesh_) mesh_ = std::make_shared<Mesh>();
  return mesh_;
}

// Transforms each vertex rather than the local box, so the result stays tight under rotation, at a
// cost that grows with the vertex count.
bool MeshRenderer::WorldBounds(Bounds& out) const {
  auto* filter = GetComponent<MeshFilter>();
  if (!filter || !filter->sharedMesh() || filter->sharedMesh()->vertices().empty()) return false;
  const Mesh& mesh = *filter->sharedMesh();
  const Matrix4x4& m = transform()->localToWorldMatrix();
  out = Bounds(m.MultiplyPoint(mesh.vertices().front()), Vector3());
  for (const Vector3& v : mesh.vertices()) out.Encapsulate(m.MultiplyPoint(v));
  return true;
}

void MeshRenderer::Submit(const RenderView& view, DrawList& list) {
  auto* filter = GetComponent<MeshFilter>();
  if (!filter || !filter->sharedMesh()) return;
  const Mesh& mesh = *filter->sharedMesh();
  const auto& vs = mesh.vertices();
  if (vs.empty() || mesh.triangles().empty()) return;
  const Matrix4x4& m = transform()->localToWorldMatrix();
  DrawItem& item = BeginItem(view, list, m.GetPosition(), "MeshRenderer");
  // Colours and texture coordinates count only when there is exactly one per vertex; otherwise the
  // whole mesh falls back to white or to default coordinates.
  const bool hasColors = mesh.colors().size() == vs.size();
  const bool hasUV = mesh.uv().size() == vs.size();
  item.mesh.vertices.reserve(vs.size());
  for (std::size_t i = 0; i < vs.size(); ++i) {
    item.mesh.vertices.push_back({m.MultiplyPoint(vs[i]), hasColors ? mesh.colors()[i] : Color32(255, 255, 255, 255),
                                  hasUV ? mesh.uv()[i] : Vector2()});
  }
  const auto& tris = mesh.triangles();
  for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
    const auto a = static_cast<std::size_t>(tris[i]), b = static_cast<std::size_t>(tris[i + 1]),
               c = static_cast<std::size_t>(tris[i + 2]);
    // SetTriangles checked against the vertices of that moment. A triangle that does not fit the
    // current ones is skipped, and the rest are still drawn.
    if (a >= vs.size() || b >= vs.size() || c >= vs.size()) continue;
    item.mesh.indices.insert(item.mesh.indices.end(),
                             {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(c)});
  }
}

}  // namespace engine
