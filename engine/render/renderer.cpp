/*
 * Keeps the list of enabled renderers and draws them into camera views. OnEnable adds a renderer
 * to the list and OnDisable takes it out; for a camera view, SubmitWorldRenderers filters the list
 * by layer mask and bounds, then calls Submit, whose overrides can start their items with
 * BeginItem.
 */
#include "engine/render/renderer.hpp"

#include "engine/camera/camera.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"

namespace engine {

namespace {

std::vector<Renderer*>& Enabled() {
  static std::vector<Renderer*> renderers;
  return renderers;
}

void SubmitWorldRenderers(const RenderView& view, DrawList& list) {
  if (view.overlay()) return;
  const int mask = view.camera->cullingMask();
  // Walks the live list, so WorldBounds and Submit must not enable or disable renderers.
  for (Renderer* renderer : Enabled()) {
    GameObject* object = renderer->gameObject();
    // The & 31 keeps the shift within the mask's 32 bits.
    if (!object || !(mask & (1 << (object->layer() & 31)))) continue;
    Bounds bounds;
    if (!renderer->WorldBounds(bounds)) continue;
    // Culled as drawn: the camera moved by its draw offset sees the box moved the other way.
    bounds.center = bounds.center - view.camera->drawOffset();
    if (!view.camera->Sees(bounds, object->layer())) continue;
    renderer->Submit(view, list);
  }
}

void EnsureSubmitter() {
  // A static initialiser runs once, so calling this from each OnEnable registers a single
  // submitter.
  static const int id = RenderRegistry::AddSubmitter("WorldRenderers", SubmitWorldRenderers);
  (void)id;
}

}  // namespace

float ViewDepth(const RenderView& view, Vector3 worldPosition) {
  if (view.overlay()) return 0.0f;
  return view.camera->WorldToViewportPoint(worldPosition).z;
}

Renderer::~Renderer() = default;

void Renderer::SetSortingLayerID(int id) {
  if (!SortingLayer::IsValid(id)) {
    Log::Warning(ToString() + ": no sorting layer with id " + std::to_string(id) + "; using Default");
    id = 0;
  }
  sortingLayerID_ = id;
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  sharedMaterial_ = std::move(material);
  // The next call to material() will copy the new material, even one given through SetMaterial.
  ownsMaterial_ = false;
}

const std::shared_ptr<Material>& Renderer::material() {
  if (!ownsMaterial_) {
    // source may refer to sharedMaterial_ itself, so it must be read in full before the copy is
    // moved in.
    const auto& source = sharedMaterial_ ? sharedMaterial_ : DefaultMaterial();
    auto copy = std::make_shared<Material>(*source);
    copy->SetName(source->name() + " (Instance)");
    sharedMaterial_ = std::move(copy);
    ownsMaterial_ = true;
  }
  return sharedMaterial_;
}

Bounds Renderer::bounds() const {
  Bounds out;
  if (!WorldBounds(out)) out = Bounds(transform()->position(), Vector3());
  return out;
}

const std::vector<Renderer*>& Renderer::enabledRenderers() { return Enabled(); }

void Renderer::OnEnable() {
  VisibilityTarget::OnEnable();
  EnsureSubmitter();
  registryIndex_ = Enabled().size();
  Enabled().push_back(this);
}

void Renderer::OnDisable() {
  auto& list = Enabled();
  if (registryIndex_ < list.size() && list[registryIndex_] == this) {
    // Swap with the last: O(1) for the thousands of bullets that come and go.
    list[registryIndex_] = list.back();
    // The moved renderer must learn its new slot, or its own OnDisable would miss it. Disabling B
    // in [A, B, C, D] gives [A, D, C] with D at index 1. When this renderer is itself the last,
    // the reset below still has the final word.
    list[registryIndex_]->registryIndex_ = registryIndex_;
    list.pop_back();
  }
  registryIndex_ = static_cast<std::size_t>(-1);
  VisibilityTarget::OnDisable();
}

DrawItem& Renderer::BeginItem(const RenderView& view, DrawList& list, Vector3 worldPosition, std::string_view source) {
  DrawItem& item = list.Emplace();
  item.key.layerValue = SortingLayer::GetLayerValueFromID(sortingLayerID_);
  item.key.order = sortingOrder_;
  item.key.depth = ViewDepth(view, worldPosition);
  item.material = sharedMaterial_ ? sharedMaterial_ : DefaultMaterial();
  item.source = source;
  item.usesDrawOffset = true;
  return item;
}

}  // namespace engine
