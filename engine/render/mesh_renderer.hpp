#pragma once
// Meshes drawn by a mesh filter and a mesh renderer on one object: vertices in the object's
// own space, optional per-vertex colours and texture coordinates, triangles as index triples.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/math/color.hpp"
#include "engine/math/rect.hpp"
#include "engine/render/renderer.hpp"

namespace engine {

class Mesh {
 public:
  std::string name;

  const std::vector<Vector3>& vertices() const { return vertices_; }
  void SetVertices(std::vector<Vector3> vertices) { vertices_ = std::move(vertices); }
  // Empty, or one per vertex; another count draws white.
  const std::vector<Color32>& colors() const { return colors_; }
  void SetColors(std::vector<Color32> colors) { colors_ = std::move(colors); }
  // Empty, or one per vertex; another count draws with (0, 0).
  const std::vector<Vector2>& uv() const { return uv_; }
  void SetUVs(std::vector<Vector2> uv) { uv_ = std::move(uv); }
  const std::vector<int>& triangles() const { return triangles_; }
  // A count that is not a multiple of three, or an index outside the vertices: refused with a
  // log line (false), the old triangles stay.
  bool SetTriangles(std::vector<int> triangles);
  void Clear();

  Bounds bounds() const { return bounds_; }
  void RecalculateBounds();

 private:
  std::vector<Vector3> vertices_;
  std::vector<Color32> colors_;
  std::vector<Vector2> uv_;
  std::vector<int> triangles_;
  Bounds bounds_;
};

class MeshFilter final : public Component {
 public:
  // The filter's own mesh, made on first use when none is set.
  const std::shared_ptr<Mesh>& mesh();
  const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
  void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }
  void SetSharedMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

 private:
  std::shared_ptr<Mesh> mesh_;
};

class MeshRenderer final : public Renderer {
 public:
  // Draws the mesh of the MeshFilter on the same object; triangles that name vertices the
  // mesh no longer has are skipped.
  bool WorldBounds(Bounds& out) const override;
  void Submit(const RenderView& view, DrawList& list) override;
};

}  // namespace engine
