/*
 * Builds sprites from texture regions, caches them by path and gathers them into atlases that can
 * be bound late by tag. A path lookup tries the cache, then disk, and falls back to generated art
 * that is cached like a real image, so Sprites::Load hands back a sprite even when there is no
 * image. An atlas with a folder joins folder and name into such a path and goes through the same
 * cache. The sprite cache is shared state behind a mutex; the atlas bindings are a separate table
 * without a lock.
 */
#include "engine/render/sprite.hpp"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_set>

#include "engine/assets/resources.hpp"
#include "engine/core/log.hpp"
#include "engine/render/placeholder_art.hpp"

namespace engine {

// Repairs its input instead of failing: a null texture becomes the white one, and a non-finite
// pivot becomes the centre. A finite pivot outside 0..1 is kept, so a sprite may turn about a
// point beyond its edges.
std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit, Vector4 border) {
  if (!texture) texture = WhiteTexture();
  auto sprite = std::make_shared<Sprite>();
  const float tw = static_cast<float>(texture->width());
  const float th = static_cast<float>(texture->height());
  const float xMin = std::clamp(rect.XMin(), 0.0f, tw), yMin = std::clamp(rect.YMin(), 0.0f, th);
  // The lower bound is the clamped minimum, so width and height cannot go negative. On a
  // 64-pixel-wide texture a rect from 50 to 90 becomes 50 to 64, 14 wide.
  const float xMax = std::clamp(rect.XMax(), xMin, tw), yMax = std::clamp(rect.YMax(), yMin, th);
  sprite->rect_ = Rect::MinMaxRect(xMin, yMin, xMax, yMax);
  sprite->pivot_ = (pivot.IsFinite()) ? pivot : Vector2(0.5f, 0.5f);
  sprite->pixelsPerUnit_ = (pixelsPerUnit > 0.0f && std::isfinite(pixelsPerUnit)) ? pixelsPerUnit : 100.0f;
  const float w = sprite->rect_.width, h = sprite->rect_.height;
  auto nonNeg = [](float f) { return std::isfinite(f) && f > 0.0f ? f : 0.0f; };
  float l = nonNeg(border.x), b = nonNeg(border.y), r = nonNeg(border.z), t = nonNeg(border.w);
  // Opposite borders that overlap shrink in proportion until they just meet. With w = 40, l = 30
  // and r = 50, s is 0.5 and they become 15 and 25, leaving no middle column.
  if (l + r > w) { const float s = w / (l + r); l *= s; r *= s; }
  if (b + t > h) { const float s = h / (b + t); b *= s; t *= s; }
  sprite->border_ = Vector4(l, b, r, t);
  // The name has to be read before the next line moves the texture away.
  sprite->name_ = texture->name();
  sprite->texture_ = std::move(texture);
  return sprite;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture) {
  if (!texture) texture = WhiteTexture();
  const Rect whole(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
  return Create(std::move(texture), whole);
}

// The pivot sits at the local origin, so the box centre is offset by the pivot's distance from the
// middle. A 2 by 1 unit sprite with pivot (0, 0) has its centre at (1, 0.5).
Bounds Sprite::bounds() const {
  const Vector2 size = worldSize();
  const Vector2 centre((0.5f - pivot_.x) * size.x, (0.5f - pivot_.y) * size.y);
  return Bounds(Vector3(centre.x, centre.y, 0.0f), Vector3(size.x, size.y, 0.0f));
}

Vector4 Sprite::outerUV() const {
  const float tw = static_cast<float>(texture_->width()), th = static_cast<float>(texture_->height());
  return {rect_.x / tw, rect_.y / th, (rect_.x + rect_.width) / tw, (rect_.y + rect_.height) / th};
}

// Left and bottom borders push inwards from the minimum edge, right and top from the maximum. For
// a 64-wide texture, rect x 16, width 32 and side borders of 4, u runs from 20/64 = 0.3125 to
// 44/64 = 0.6875.
Vector4 Sprite::innerUV() const {
  const float tw = static_cast<float>(texture_->width()), th = static_cast<float>(texture_->height());
  return {(rect_.x + border_.x) / tw, (rect_.y + border_.y) / th, (rect_.x + rect_.width - border_.z) / tw,
          (rect_.y + rect_.height - border_.w) / th};
}

namespace {

struct SpriteCache {
  // Guards both containers. It is not recursive, so no function here may call another that locks
  // it while holding it.
  std::mutex mutex;
  std::unordered_map<std::string, std::shared_ptr<Sprite>> sprites;  // found on disk or placeholder
  std::unordered_set<std::string> missing;                          // paths already warned about
};

SpriteCache& Cache() {
  static SpriteCache cache;
  return cache;
}

std::string LeafName(std::string_view path) {
  const auto slash = path.find_last_of('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::shared_ptr<Sprite> LoadFromDisk(std::string_view path) {
  auto texture = Texture2D::Load(path);
  if (!texture) return nullptr;
  auto sprite = Sprite::Create(std::move(texture));
  sprite->SetName(LeafName(path));
  return sprite;
}

}  // namespace

// A cached placeholder counts as not found. A failed disk load is not remembered here, so repeated
// calls go to disk again until Load has stored a placeholder for the path.
std::shared_ptr<Sprite> Sprites::TryLoad(std::string_view path) {
  auto& cache = Cache();
  std::string key(path);
  {
    std::lock_guard lock(cache.mutex);
    auto it = cache.sprites.find(key);
    if (it != cache.sprites.end()) return it->second->isPlaceholder() ? nullptr : it->second;
    if (cache.missing.count(key)) return nullptr;
  }
  // Loading runs without the lock so that slow file work does not block other lookups. Two threads
  // may load the same path; emplace keeps the first entry and both get that one.
  auto sprite = LoadFromDisk(path);
  std::lock_guard lock(cache.mutex);
  if (!sprite) return nullptr;
  return cache.sprites.emplace(std::move(key), sprite).first->second;
}

std::shared_ptr<Sprite> Sprites::Load(std::string_view path) {
  if (auto sprite = TryLoad(path)) return sprite;
  auto& cache = Cache();
  std::string key(path);
  {
    // TryLoad returns null for a stored placeholder too, so this second look finds it and skips
    // the warning and the drawing.
    std::lock_guard lock(cache.mutex);
    auto it = cache.sprites.find(key);
    if (it != cache.sprites.end()) return it->second;
  }
  Log::Warning("Sprite missing or unreadable: " + key + " (drawn as placeholder art)");
  const PlaceholderArt art = GeneratePlaceholder(path);
  const Rect whole(0, 0, static_cast<float>(art.texture->width()), static_cast<float>(art.texture->height()));
  auto sprite = Sprite::Create(art.texture, whole, {0.5f, 0.5f}, 100.0f, art.border);
  sprite->SetName(LeafName(path));
  sprite->MarkPlaceholder();
  std::lock_guard lock(cache.mutex);
  cache.missing.insert(key);
  return cache.sprites.emplace(std::move(key), sprite).first->second;
}

std::shared_ptr<Texture2D> Sprites::LoadTexture(std::string_view path) { return Load(path)->texture(); }

bool Sprites::ExistsOnDisk(std::string_view path) { return Resources::Exists(path, AssetKind::Image); }

// Sprites still held elsewhere stay alive through their shared pointers; only later lookups read
// the disk again, and missing paths warn again.
void Sprites::ClearCache() {
  auto& cache = Cache();
  std::lock_guard lock(cache.mutex);
  cache.sprites.clear();
  cache.missing.clear();
}

std::size_t Sprites::cachedCount() {
  auto& cache = Cache();
  std::lock_guard lock(cache.mutex);
  return cache.sprites.size();
}

// Touches no file: it only records the folder, and images are loaded one at a time as GetSprite
// asks for them.
std::shared_ptr<SpriteAtlas> SpriteAtlas::Load(std::string_view path) {
  auto atlas = std::make_shared<SpriteAtlas>(LeafName(path));
  atlas->folder_ = std::string(path);
  return atlas;
}

void SpriteAtlas::Add(std::shared_ptr<Sprite> sprite) {
  if (!sprite) return;
  // The key is the name at this moment; a later SetName on the sprite does not move its entry.
  // std::move is only a cast here, so name() is still read from a live pointer.
  sprites_[sprite->name()] = std::move(sprite);
}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(std::string_view name) const {
  if (name.empty()) return nullptr;
  auto it = sprites_.find(std::string(name));
  if (it != sprites_.end()) return it->second;
  if (folder_.empty()) return nullptr;
  // Separators and dot names are refused so that a name stays inside the atlas folder.
  if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos || name == ".." ||
      name == ".") {
    Log::Error("SpriteAtlas " + name_ + ": refused sprite name " + std::string(name));
    return nullptr;
  }
  return Sprites::Load(folder_ + "/" + std::string(name));
}

// Answers without loading anything. GetSprite can still return a placeholder for a name that gives
// false here.
bool SpriteAtlas::Contains(std::string_view name) const {
  if (sprites_.count(std::string(name))) return true;
  return !folder_.empty() && !name.empty() && name.find('/') == std::string_view::npos &&
         Sprites::ExistsOnDisk(folder_ + "/" + std::string(name));
}

// Lists only sprites put in with Add, not those found through the folder. Sorting by name gives a
// steady order, which the hash map does not.
std::vector<std::shared_ptr<Sprite>> SpriteAtlas::GetSprites() const {
  std::vector<std::shared_ptr<Sprite>> out;
  out.reserve(sprites_.size());
  for (const auto& [name, sprite] : sprites_) out.push_back(sprite);
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a->name() < b->name(); });
  return out;
}

namespace {
struct AtlasBinding {
  int nextId = 1;
  std::vector<std::pair<int, SpriteAtlasManager::RequestHandler>> requested;
  std::vector<std::pair<int, SpriteAtlasManager::RegisteredHandler>> registered;
  std::unordered_map<std::string, std::shared_ptr<const SpriteAtlas>> bound;
};
AtlasBinding& Binding() {
  static AtlasBinding binding;
  return binding;
}
}  // namespace

// Both kinds of handler draw ids from one counter, so Remove can search both lists with a single
// id.
int SpriteAtlasManager::AddAtlasRequested(RequestHandler handler) {
  AtlasBinding& b = Binding();
  b.requested.emplace_back(b.nextId, std::move(handler));
  return b.nextId++;
}

int SpriteAtlasManager::AddAtlasRegistered(RegisteredHandler handler) {
  AtlasBinding& b = Binding();
  b.registered.emplace_back(b.nextId, std::move(handler));
  return b.nextId++;
}

void SpriteAtlasManager::Remove(int id) {
  AtlasBinding& b = Binding();
  std::erase_if(b.requested, [id](const auto& h) { return h.first == id; });
  std::erase_if(b.registered, [id](const auto& h) { return h.first == id; });
}

// Handlers are asked in the order they were added, stopping at the first that answers at once. If
// none does, the caller gets null and a later answer still binds the tag for the next request.
std::shared_ptr<const SpriteAtlas> SpriteAtlasManager::RequestAtlas(std::string_view tag) {
  const std::string key(tag);
  if (auto it = Binding().bound.find(key); it != Binding().bound.end()) return it->second;
  // Copies: a handler may add or remove handlers.
  const auto handlers = Binding().requested;
  for (const auto& [id, handler] : handlers) {
    // The callback owns a copy of the key and fetches the table afresh, because it may run long
    // after this call has returned.
    handler(key, [key](std::shared_ptr<const SpriteAtlas> atlas) {
      if (!atlas || Binding().bound.count(key) != 0) return;
      // Bound before the listeners run, so a listener that requests the same tag gets this atlas
      // rather than starting another request.
      Binding().bound.emplace(key, atlas);
      const auto listeners = Binding().registered;
      for (const auto& [lid, listener] : listeners) listener(atlas);
    });
    if (auto it = Binding().bound.find(key); it != Binding().bound.end()) return it->second;
  }
  return nullptr;
}

// Ids start from 1 again, so ids handed out earlier must not be passed to Remove afterwards.
void SpriteAtlasManager::Clear() { Binding() = AtlasBinding(); }

}  // namespace engine
