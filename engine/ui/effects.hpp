#pragma once
// Mesh effects: modifiers on a graphic's object that change its mesh at every rebuild.
//
//   Shadow            a copy of the mesh under it, moved by effectDistance, in effectColor.
//   Outline           four such copies, moved diagonally (±x, ±y), drawn under the mesh.
//   VerticalGradient  every vertex's colour times a blend from bottomColor (lowest vertex) to
//                     topColor (highest vertex).
// With useGraphicAlpha the copies' alpha is also multiplied by each vertex's own alpha.

#include "engine/core/component.hpp"
#include "engine/math/color.hpp"
#include "engine/math/vector.hpp"
#include "engine/ui/graphic.hpp"

namespace engine::ui {

// A mesh modifier that marks its graphic for a rebuild when it is switched on or off.
class BaseMeshEffect : public Behaviour, public IMeshModifier {
 public:
  Graphic* graphic() const { return GetComponent<Graphic>(); }

 protected:
  void OnEnable() override { Dirty(); }
  void OnDisable() override { Dirty(); }
  void Dirty() const {
    if (Graphic* g = graphic()) g->SetVerticesDirty();
  }
};

class Shadow : public BaseMeshEffect {
 public:
  Color effectColor() const { return color_; }
  void SetEffectColor(Color c) { color_ = c; Dirty(); }
  Vector2 effectDistance() const { return distance_; }
  void SetEffectDistance(Vector2 d) { distance_ = d; Dirty(); }
  bool useGraphicAlpha() const { return useAlpha_; }
  void SetUseGraphicAlpha(bool v) { useAlpha_ = v; Dirty(); }

  void ModifyMesh(VertexHelper& vh) override;

 protected:
  // Appends copies of stream[0, count) moved by (x, y) in the effect colour.
  void AppendCopy(std::vector<UIVertex>& stream, std::size_t count, float x, float y) const;

 private:
  Color color_{0.0f, 0.0f, 0.0f, 0.5f};
  Vector2 distance_{1.0f, -1.0f};
  bool useAlpha_ = true;
};

class Outline final : public Shadow {
 public:
  void ModifyMesh(VertexHelper& vh) override;
};

class VerticalGradient final : public BaseMeshEffect {
 public:
  Color topColor() const { return top_; }
  void SetTopColor(Color c) { top_ = c; Dirty(); }
  Color bottomColor() const { return bottom_; }
  void SetBottomColor(Color c) { bottom_ = c; Dirty(); }

  void ModifyMesh(VertexHelper& vh) override;

 private:
  Color top_ = Color::White();
  Color bottom_ = Color::Black();
};

}  // namespace engine::ui
