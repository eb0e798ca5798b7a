#pragma once
// World renderers: components that draw their object for every camera that sees it. Each has a
// sorting layer and an order in layer (the same sort as canvases, see draw_list.hpp), a shared
// material (several renderers may use one) and, on first use of material(), a copy of its own.
// A renderer on an enabled, active object is drawn for a camera when the camera's culling mask
// holds the object's layer and the renderer's world bounds are in the camera's view.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/camera/visibility.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/material.hpp"

namespace engine {

class Renderer : public VisibilityTarget {
 public:
  ~Renderer() override;

  int sortingLayerID() const { return sortingLayerID_; }
  void SetSortingLayerID(int id);
  std::string sortingLayerName() const { return SortingLayer::IDToName(sortingLayerID_); }
  void SetSortingLayerName(std::string_view name) { sortingLayerID_ = SortingLayer::NameToID(name); }
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  // The material drawn with (none: the renderer's default material).
  const std::shared_ptr<Material>& sharedMaterial() const { return sharedMaterial_; }
  void SetSharedMaterial(std::shared_ptr<Material> material);
  // The renderer's own copy of its shared material, made on first use; changing it changes
  // this renderer only.
  const std::shared_ptr<Material>& material();
  void SetMaterial(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }

  // The world box of what it draws; a box of no size at the object when it draws nothing.
  Bounds bounds() const;

  // Adds this renderer's items for a camera view. Called by the world renderers' submitter.
  virtual void Submit(const RenderView& view, DrawList& list) = 0;

  // Every renderer that is enabled on an active object (a disabled one's place goes to the last).
  static const std::vector<Renderer*>& enabledRenderers();

 protected:
  Renderer() = default;
  void OnEnable() override;
  void OnDisable() override;
  // The default when no shared material was set.
  virtual const std::shared_ptr<Material>& DefaultMaterial() const { return Material::DefaultSprite(); }
  // A fresh item with this renderer's sort key and material for `view`; `worldPosition` gives
  // the depth.
  DrawItem& BeginItem(const RenderView& view, DrawList& list, Vector3 worldPosition, std::string_view source);

 private:
  int sortingLayerID_ = 0;
  int sortingOrder_ = 0;
  std::shared_ptr<Material> sharedMaterial_;
  bool ownsMaterial_ = false;
  std::size_t registryIndex_ = static_cast<std::size_t>(-1);
};

// Distance of a point along a camera's view axis (0 for the overlay view).
float ViewDepth(const RenderView& view, Vector3 worldPosition);

}  // namespace engine
