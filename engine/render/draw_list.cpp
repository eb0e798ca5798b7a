/*
 * Turns the registered submitters into sorted item lists, one per view. BuildFrame orders the
 * enabled cameras, empties each view's list and hands it to CollectView, which runs the submitters
 * in registration order and then sorts what they added. Sorting layers supply the first part of
 * the sort key through their place in a table. That table and the submitter registry are
 * function-local statics without a lock, so calls must not overlap between threads. Lists are
 * emptied rather than freed, so a frame passed in again reuses their storage.
 */
#include "engine/render/draw_list.hpp"

#include <algorithm>
#include <deque>
#include <mutex>

#include "engine/camera/camera.hpp"
#include "engine/core/log.hpp"

namespace engine {

// ---------------------------------------------------------------- sorting layers

namespace {

struct LayerEntry {
  int id;
  std::string name;
};

struct LayerTable {
  std::vector<LayerEntry> layers{{0, "Default"}};  // in value order
  // Moves only forward until Reset, so an id that Define drops is not handed to another layer.
  int nextId = 1;
};

LayerTable& Layers() {
  static LayerTable table;
  return table;
}

// The pointer goes into the layers vector, so it holds only until the next Add, Define or Reset.
const LayerEntry* FindLayer(std::string_view name) {
  for (const auto& e : Layers().layers) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

}  // namespace

// All names are checked before the table changes, so a refused call leaves the old layers in
// place.
bool SortingLayer::Define(const std::vector<std::string>& namesInOrder) {
  std::vector<std::string> names = namesInOrder;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i].empty()) {
      Log::Error("SortingLayer: empty layer name");
      return false;
    }
    for (std::size_t j = 0; j < i; ++j) {
      if (names[i] == names[j]) {
        Log::Error("SortingLayer: layer " + names[i] + " named twice");
        return false;
      }
    }
  }
  // {"Back", "Front"} becomes Default, Back, Front with values 0, 1, 2. A list that names Default
  // keeps it where it stands: {"Back", "Default"} gives Back 0 and Default 1.
  if (std::find(names.begin(), names.end(), "Default") == names.end()) names.insert(names.begin(), "Default");
  auto& table = Layers();
  // Built aside because FindLayer still reads the old table: a layer that keeps its name keeps its
  // id, whatever its new place.
  std::vector<LayerEntry> layers;
  for (const auto& name : names) {
    const LayerEntry* old = FindLayer(name);
    layers.push_back({old ? old->id : (name == "Default" ? 0 : table.nextId++), name});
  }
  table.layers = std::move(layers);
  return true;
}

int SortingLayer::Add(std::string_view name) {
  if (const LayerEntry* e = FindLayer(name)) return e->id;
  // Unlike in Define, an empty name is no error: nothing is added and the caller gets Default's
  // id.
  if (name.empty()) return 0;
  auto& table = Layers();
  table.layers.push_back({table.nextId++, std::string(name)});
  return table.layers.back().id;
}

int SortingLayer::NameToID(std::string_view name) {
  const LayerEntry* e = FindLayer(name);
  return e ? e->id : 0;
}

std::string SortingLayer::IDToName(int id) {
  for (const auto& e : Layers().layers) {
    if (e.id == id) return e.name;
  }
  return "Default";
}

// The value is the index in the table, so a sort key filled before Define reorders the layers may
// hold an outdated one.
int SortingLayer::GetLayerValueFromID(int id) {
  const auto& layers = Layers().layers;
  for (std::size_t i = 0; i < layers.size(); ++i) {
    if (layers[i].id == id) return static_cast<int>(i);
  }
  // The recursion ends at once, because Define and Reset both leave Default in the table with id
  // 0.
  return GetLayerValueFromID(0);
}

int SortingLayer::GetLayerValueFromName(std::string_view name) { return GetLayerValueFromID(NameToID(name)); }

bool SortingLayer::IsValid(int id) {
  for (const auto& e : Layers().layers) {
    if (e.id == id) return true;
  }
  return false;
}

std::vector<std::string> SortingLayer::layerNames() {
  std::vector<std::string> names;
  for (const auto& e : Layers().layers) names.push_back(e.name);
  return names;
}

void SortingLayer::Reset() {
  auto& table = Layers();
  table.layers = {{0, "Default"}};
  table.nextId = 1;
}

// ---------------------------------------------------------------- meshes and items

void MeshData::AddQuad(const Vertex& bottomLeft, const Vertex& topLeft, const Vertex& topRight,
                       const Vertex& bottomRight) {
  // Indices count from the vertices already in this mesh: a second quad has base 4 and gets 4, 5,
  // 6, 6, 7, 4.
  const auto base = static_cast<std::uint32_t>(vertices.size());
  vertices.push_back(bottomLeft);
  vertices.push_back(topLeft);
  vertices.push_back(topRight);
  vertices.push_back(bottomRight);
  indices.insert(indices.end(), {base, base + 1, base + 2, base + 2, base + 3, base});
}

const Texture2D& DrawItem::EffectiveTexture() const {
  if (texture) return *texture;
  if (material && material->mainTexture()) return *material->mainTexture();
  return *WhiteTexture();
}

const Material& DrawItem::EffectiveMaterial() const {
  return material ? *material : *Material::DefaultSprite();
}

// The reference points into items_, and a later Add or Emplace can move that storage, so finish
// with it first. A sequence set by the caller is overwritten.
DrawItem& DrawList::Add(DrawItem item) {
  item.key.sequence = nextSequence_++;
  items_.push_back(std::move(item));
  return items_.back();
}

DrawItem& DrawList::Emplace() {
  if (spare_.empty()) {
    DrawItem& item = items_.emplace_back();
    item.key.sequence = nextSequence_++;
    return item;
  }
  // A recycled item: its mesh keeps the room it had.
  items_.push_back(std::move(spare_.back()));
  spare_.pop_back();
  DrawItem& item = items_.back();
  // Recycle lets go only of the material and texture, so the other fields return to their defaults
  // here. A new DrawItem field needs a reset here too, or its old value shows up in a later item.
  item.key = SortKey{};
  item.material.reset();
  item.texture.reset();
  item.mesh.Clear();
  item.clip.reset();
  item.source = {};
  item.usesDrawOffset = false;
  item.key.sequence = nextSequence_++;
  return item;
}

namespace {
void Recycle(DrawItem& item, std::vector<DrawItem>& spare) {
  // Released now rather than on reuse, so a spare item does not keep a material or texture alive.
  item.material.reset();
  item.texture.reset();
  spare.push_back(std::move(item));
}
}  // namespace

// Compacts before sorting: filled items move down over the gaps and empty ones go to spare_. For
// A, empty, B, kept ends at 2, B moves to index 1 and the resize cuts off the moved-from tail.
void DrawList::Sort() {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].mesh.empty()) {
      Recycle(items_[i], spare_);
    } else {
      // An item already in place is skipped, since moving a vector onto itself may lose its
      // contents.
      if (kept != i) items_[kept] = std::move(items_[i]);
      ++kept;
    }
  }
  items_.resize(kept);
  // std::sort is not stable by itself; the sequence, different for each added item, settles ties.
  // Depths must not be NaN, which would break the ordering the sort relies on.
  std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) { return a.key < b.key; });
}

void DrawList::Clear() {
  // The items keep their storage for the next frame.
  for (DrawItem& item : items_) Recycle(item, spare_);
  items_.clear();
  nextSequence_ = 0;
}

std::size_t DrawList::vertexCount() const {
  std::size_t n = 0;
  for (const auto& item : items_) n += item.mesh.vertices.size();
  return n;
}

std::size_t RenderFrame::itemCount() const {
  std::size_t n = 0;
  for (const auto& v : views) n += v.list.size();
  return n;
}

// ---------------------------------------------------------------- registry

namespace {

struct SubmitterEntry {
  int id;
  std::string name;
  std::shared_ptr<const DrawSubmitter> submitter;
};

struct Registry {
  std::vector<SubmitterEntry> entries;
  int nextId = 1;
  // A deque, because a nested CollectView may append a level while outer calls hold references to
  // theirs; a growing vector would move them.
  std::deque<std::vector<int>> scratch;
  // CollectView calls now running, which is also the index of the next free scratch list.
  std::size_t depth = 0;
  std::vector<Camera*> cameras;
};

Registry& Submitters() {
  static Registry registry;
  return registry;
}

}  // namespace

int RenderRegistry::AddSubmitter(std::string name, DrawSubmitter submitter) {
  auto& r = Submitters();
  // Ids are not reused, so an id in a running snapshot cannot reach a submitter registered later.
  const int id = r.nextId++;
  r.entries.push_back({id, std::move(name), std::make_shared<const DrawSubmitter>(std::move(submitter))});
  return id;
}

bool RenderRegistry::RemoveSubmitter(int id) {
  auto& entries = Submitters().entries;
  auto it = std::find_if(entries.begin(), entries.end(), [id](const SubmitterEntry& e) { return e.id == id; });
  if (it == entries.end()) return false;
  entries.erase(it);
  return true;
}

std::size_t RenderRegistry::submitterCount() { return Submitters().entries.size(); }

void RenderRegistry::CollectView(const RenderView& view, DrawList& list) {
  // A submitter may add or remove submitters while it runs; iterate over a snapshot of ids
  // (one list per nesting level, kept between frames).
  Registry& r = Submitters();
  if (r.depth == r.scratch.size()) r.scratch.emplace_back();
  std::vector<int>& ids = r.scratch[r.depth++];
  // Also runs when a submitter throws, so depth and the scratch list are restored on every way
  // out.
  struct Pop {
    Registry& r;
    std::vector<int>& ids;
    ~Pop() {
      ids.clear();
      --r.depth;
    }
  } pop{r, ids};
  for (const auto& e : r.entries) ids.push_back(e.id);
  for (int id : ids) {
    auto& entries = r.entries;
    auto it = std::find_if(entries.begin(), entries.end(), [id](const SubmitterEntry& e) { return e.id == id; });
    // Removed since the snapshot. One added meanwhile is not in ids and waits for a later
    // CollectView.
    if (it == entries.end()) continue;
    // Stays valid if the entry goes away meanwhile.
    const std::shared_ptr<const DrawSubmitter> submitter = it->submitter;
    (*submitter)(view, list);
  }
  list.Sort();
}

void RenderRegistry::BuildFrame(int screenWidth, int screenHeight, RenderFrame& frame) {
  frame.screenWidth = screenWidth;
  frame.screenHeight = screenHeight;
  // As Camera::allCameras, in a list kept between frames.
  std::vector<Camera*> cameras;
  // Taken out of the registry while in use, so a BuildFrame called from a submitter works on a
  // list of its own.
  cameras.swap(Submitters().cameras);
  cameras.clear();
  Camera::AppendEnabledCameras(cameras);
  // By depth, keeping the enabled order among equals (an insertion sort: a few cameras, and
  // no temporary buffer).
  for (std::size_t i = 1; i < cameras.size(); ++i)
    for (std::size_t j = i; j > 0 && cameras[j]->depth() < cameras[j - 1]->depth(); --j) std::swap(cameras[j], cameras[j - 1]);
  struct Return {
    std::vector<Camera*>& list;
    ~Return() { Submitters().cameras.swap(list); }
  } giveBack{cameras};
  // One view more than there are cameras: two cameras fill views 0 and 1, and the overlay, with a
  // null camera, is view 2. Views that remain keep their lists' storage.
  frame.views.resize(cameras.size() + 1);
  for (std::size_t i = 0; i <= cameras.size(); ++i) {
    ViewDrawList& v = frame.views[i];
    v.view = RenderView{i < cameras.size() ? cameras[i] : nullptr, screenWidth, screenHeight};
    // With no enabled camera the overlay is view 0, so it does the clearing.
    v.clears = (i == 0);
    v.list.Clear();
    CollectView(v.view, v.list);
  }
}

// Starts from an empty frame, so no item storage carries over from one call to the next.
RenderFrame RenderRegistry::BuildFrame(int screenWidth, int screenHeight) {
  RenderFrame frame;
  BuildFrame(screenWidth, screenHeight, frame);
  return frame;
}

}  // namespace engine
