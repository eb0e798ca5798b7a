#pragma once
// The draw list: everything visible reaches a backend as draw items collected once per frame
// and per view (a camera, or the screen overlay). Modules contribute through submitters
// registered here: world renderers (sprite, line, trail, particles, mesh) and canvases alike,
// so all of them are ordered by the same sort rule.
//
// Views, in drawing order: every enabled camera by depth (Camera::allCameras), then the
// screen overlay (canvases drawn on top of everything, in screen pixels).
//
// Sort rule within a view (SortKey): sorting layer value, then order in layer, then depth
// (farther first; for a camera the distance along its view axis, for overlay canvases 0),
// then the submitter's own tie-break, then the order in which items were added.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.hpp"
#include "engine/math/rect.hpp"
#include "engine/math/vector.hpp"
#include "engine/render/material.hpp"
#include "engine/render/texture.hpp"

namespace engine {

class Camera;

// ---- Sorting layers ----
// A fixed list of named layers; "Default" always exists. A layer's value is its place in the
// list (Default is 0 unless layers are defined before it). Ids are stable for the run.
class SortingLayer {
 public:
  // Replaces the list. Names must be unique and non-empty; "Default" is inserted first when
  // missing. Refused (false, logged) otherwise.
  static bool Define(const std::vector<std::string>& namesInOrder);
  // Appends a layer at the end (top) when not present; returns its id.
  static int Add(std::string_view name);
  static int NameToID(std::string_view name);     // 0 (Default) when unknown
  static std::string IDToName(int id);             // "Default" when unknown
  static int GetLayerValueFromID(int id);          // Default's value when unknown
  static int GetLayerValueFromName(std::string_view name);
  static bool IsValid(int id);
  static std::vector<std::string> layerNames();
  // Back to the single "Default" layer (tests).
  static void Reset();
};

struct SortKey {
  int layerValue = 0;   // SortingLayer::GetLayerValueFromID
  int order = 0;        // order in layer
  float depth = 0.0f;   // farther first
  int tieBreak = 0;     // the submitter's own order (a canvas's depth-first graphic index, ...)
  std::uint64_t sequence = 0;  // set by DrawList::Add

  friend bool operator<(const SortKey& a, const SortKey& b) {
    if (a.layerValue != b.layerValue) return a.layerValue < b.layerValue;
    if (a.order != b.order) return a.order < b.order;
    if (a.depth != b.depth) return a.depth > b.depth;
    if (a.tieBreak != b.tieBreak) return a.tieBreak < b.tieBreak;
    return a.sequence < b.sequence;
  }
};

struct Vertex {
  Vector3 position;  // world units for camera views, screen pixels (origin bottom left) for overlay
  Color32 color{255, 255, 255, 255};
  Vector2 uv;
};

// A triangle mesh in the form backends draw.
struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;  // three per triangle

  void Clear() { vertices.clear(); indices.clear(); }
  bool empty() const { return indices.empty(); }
  // Appends a quad: corners in the order bottom-left, top-left, top-right, bottom-right,
  // as two triangles (0, 1, 2) and (2, 3, 0).
  void AddQuad(const Vertex& bottomLeft, const Vertex& topLeft, const Vertex& topRight, const Vertex& bottomRight);
};

struct DrawItem {
  SortKey key;
  std::shared_ptr<Material> material;   // none = the default sprite material
  std::shared_ptr<Texture2D> texture;   // none = the material's main texture, else white
  MeshData mesh;
  // Pixels outside this screen rectangle are not drawn (scroll views, masks).
  std::optional<Rect> clip;
  // For diagnostics and tests: who submitted it ("SpriteRenderer", "Canvas", ...).
  std::string_view source;
  // Drawn moved by its camera's draw offset (world renderers); canvases drawn through a
  // camera keep their place on the screen.
  bool usesDrawOffset = false;
  // The texture that draws: the item's, else the material's main texture, else white.
  const Texture2D& EffectiveTexture() const;
  const Material& EffectiveMaterial() const;
};

struct RenderView {
  const Camera* camera = nullptr;  // none for the screen overlay
  int screenWidth = 0;
  int screenHeight = 0;
  bool overlay() const { return camera == nullptr; }
};

class DrawList {
 public:
  // Adds an item (its sequence is set); items with an empty mesh are dropped.
  DrawItem& Add(DrawItem item);
  // A fresh item at the end, to fill in place (its sequence is set). Empty meshes are kept
  // until Sort, which drops them.
  DrawItem& Emplace();
  // Orders the items by SortKey (stable by sequence) and drops empty ones. Items that are
  // cleared or dropped keep their storage for later ones, so a steady frame allocates nothing.
  void Sort();
  void Clear();
  const std::vector<DrawItem>& items() const { return items_; }
  std::vector<DrawItem>& items() { return items_; }
  std::size_t size() const { return items_.size(); }
  std::size_t vertexCount() const;

 private:
  std::vector<DrawItem> items_;
  std::vector<DrawItem> spare_;  // cleared items, their storage kept for the next frame
  std::uint64_t nextSequence_ = 0;
};

// One view's sorted items.
struct ViewDrawList {
  RenderView view;
  Color clearColor = Color::Black();
  bool clears = false;   // the first camera clears the screen
  DrawList list;
};

// The frame's views in drawing order.
struct RenderFrame {
  int screenWidth = 0;
  int screenHeight = 0;
  std::vector<ViewDrawList> views;
  std::size_t itemCount() const;
};

using DrawSubmitter = std::function<void(const RenderView& view, DrawList& list)>;

// Modules add their submitters once; every frame the renderer calls each of them once per view
// in registration order (ties in the sort rule then follow that order).
class RenderRegistry {
 public:
  // Returns an id for RemoveSubmitter. The name is for diagnostics.
  static int AddSubmitter(std::string name, DrawSubmitter submitter);
  static bool RemoveSubmitter(int id);
  static std::size_t submitterCount();
  // Builds the frame for a screen of the given size: views, submitters, sorting.
  static RenderFrame BuildFrame(int screenWidth, int screenHeight);
  // Into an existing frame, reusing its storage.
  static void BuildFrame(int screenWidth, int screenHeight, RenderFrame& frame);
  // Calls the submitters for one view into `list` and sorts it.
  static void CollectView(const RenderView& view, DrawList& list);
};

}  // namespace engine
