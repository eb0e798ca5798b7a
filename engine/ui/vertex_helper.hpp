#pragma once
// UIVertex and VertexHelper: the mesh a graphic builds, in the graphic's own (RectTransform)
// space. A graphic fills a VertexHelper with vertices and triangles; mesh modifiers then read
// it back as a triangle stream (three vertices per triangle, in index order), change it and
// hand it back. A quad added with AddUIVertexQuad or as four vertices bottom-left, top-left,
// top-right, bottom-right with the triangles (0, 1, 2) and (2, 3, 0) reads back as the stream
// bottom-left, top-left, top-right, top-right, bottom-right, bottom-left.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/color.hpp"
#include "engine/math/vector.hpp"

namespace engine::ui {

struct UIVertex {
  Vector3 position;
  Vector3 normal{0.0f, 0.0f, -1.0f};
  Vector4 tangent{1.0f, 0.0f, 0.0f, -1.0f};
  Color32 color{255, 255, 255, 255};
  Vector2 uv0;
  Vector2 uv1;

  static UIVertex Simple(Vector3 position, Color32 color, Vector2 uv) {
    UIVertex v;
    v.position = position;
    v.color = color;
    v.uv0 = uv;
    return v;
  }
};

// The finished mesh of a graphic: vertices and triangle indices.
struct UIMesh {
  std::vector<UIVertex> vertices;
  std::vector<std::uint32_t> indices;
  void Clear() {
    vertices.clear();
    indices.clear();
  }
};

class VertexHelper {
 public:
  VertexHelper() = default;
  // Starts from an existing mesh.
  explicit VertexHelper(const UIMesh& mesh) : vertices_(mesh.vertices), indices_(mesh.indices) {}

  void Clear() {
    vertices_.clear();
    indices_.clear();
  }
  int currentVertCount() const { return static_cast<int>(vertices_.size()); }
  int currentIndexCount() const { return static_cast<int>(indices_.size()); }

  void AddVert(const UIVertex& v) { vertices_.push_back(v); }
  void AddVert(Vector3 position, Color32 color, Vector2 uv0) {
    vertices_.push_back(UIVertex::Simple(position, color, uv0));
  }
  // Indices refer to vertices already added; a triangle naming a missing vertex is refused
  // with a log line.
  void AddTriangle(int idx0, int idx1, int idx2);
  // Four vertices in the order bottom-left, top-left, top-right, bottom-right; adds the
  // triangles (0, 1, 2) and (2, 3, 0) of them.
  void AddUIVertexQuad(const std::array<UIVertex, 4>& quad);
  // A triangle stream: every three vertices make one triangle. A trailing incomplete
  // triangle is dropped with a log line.
  void AddUIVertexTriangleStream(const std::vector<UIVertex>& stream);
  // Vertices and indices as they are.
  void AddUIVertexStream(const std::vector<UIVertex>& vertices, const std::vector<int>& indices);

  // The triangles as a stream of three vertices each, in index order.
  void GetUIVertexStream(std::vector<UIVertex>& stream) const;

  // Read and write one vertex by index (out-of-range reads give a default vertex and a log
  // line; out-of-range writes are ignored with a log line).
  UIVertex PopulateUIVertex(int index) const;
  void SetUIVertex(const UIVertex& vertex, int index);

  const std::vector<UIVertex>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  void FillMesh(UIMesh& mesh) const {
    mesh.vertices = vertices_;
    mesh.indices = indices_;
  }

 private:
  std::vector<UIVertex> vertices_;
  std::vector<std::uint32_t> indices_;
};

}  // namespace engine::ui
