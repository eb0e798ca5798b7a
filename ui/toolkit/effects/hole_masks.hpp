#pragma once
// Masks that cover the whole view of a camera just in front of it and leave one rectangular
// hole, to darken everything but one spot of the screen. The hole is given as a screen
// rectangle in pixels (origin at the bottom left) or as a world point with a size in pixels.
//
// QuadMask builds its own eight-vertex mesh: 0..3 the plane's bottom-left, top-left, top-right
// and bottom-right corners, 4..7 the hole's, two triangles per band between them.
// DarkHole reshapes the twelve-vertex mesh that comes with its object (0..3 the plane's
// top-right, top-left, bottom-right, bottom-left corners; 4..7 and 8..11 the hole's top-right,
// top-left, bottom-left, bottom-right corners) and tints every vertex white with alpha Alpha.

#include <array>
#include <memory>
#include <vector>

#include "engine/camera/camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/math/rect.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace VelPlugin {

class QuadMask : public engine::Behaviour {
 public:
  engine::Ref<engine::Camera> Camera;  // none: the camera on the same object
  std::shared_ptr<engine::Material> Material;
  bool UseCameraZ = true;  // put the object at the camera's near plane when it starts

  // The four corners of the camera's view at distance `depth`: bottom-left, top-left,
  // top-right, bottom-right; in `relativeTo`'s local space when given. The array is shared and
  // valid until the next call.
  static const std::array<engine::Vector3, 4>& GetWorldCorners(const engine::Camera& camera, float depth,
                                                              const engine::Transform* relativeTo = nullptr);
  static engine::Vector2 screenSize();

  // Shows the hole at a screen rectangle in pixels. Nothing happens before the mask is built.
  void Set(engine::Rect screenRect);
  // Set with a rectangle of `wh` pixels centred on the screen point of `worldPos`.
  void SetByWorld(engine::Vector3 worldPos, engine::Vector2 wh);
  void UpdateMesh();

  engine::Rect rect() const { return rect_; }
  const std::shared_ptr<engine::Mesh>& mesh() const { return mesh_; }
  engine::Vector2 cornerScreen() const { return cornerScreen_; }
  float screenRate() const { return screenRate_; }

 protected:
  void Start() override;

 private:
  engine::Ref<engine::Camera> built_;
  engine::Rect rect_;
  std::shared_ptr<engine::Mesh> mesh_;
  std::vector<engine::Vector3> verts_ = std::vector<engine::Vector3>(8);
  engine::Vector2 cornerScreen_;
  float screenRate_ = 0;
};

}  // namespace VelPlugin

namespace Game {

class DarkHole : public engine::Behaviour {
 public:
  // The instance that came to life last; never cleared.
  static engine::Ref<DarkHole> ins;

  float Alpha = 0.5f;
  engine::Ref<engine::Camera> cam;  // required

  // As QuadMask's; each first measures the camera's view again.
  void Set(engine::Rect screenRect);
  void SetByWorld(engine::Vector3 worldPos, engine::Vector2 wh);
  void UpdateMesh();

  engine::Rect rect() const { return rect_; }
  engine::Vector2 cornerScreen() const { return cornerScreen_; }
  float screenRate() const { return screenRate_; }

 protected:
  void Awake() override;
  void Start() override;

 private:
  // Measures the view and rewrites the plane's corners; false (logged) without a camera.
  bool Setup();

  engine::Rect rect_;
  std::shared_ptr<engine::Mesh> mesh_;
  std::vector<engine::Vector3> verts_;
  engine::Vector2 cornerScreen_;
  float screenRate_ = 0;
};

}  // namespace Game
