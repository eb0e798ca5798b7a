#pragma once
// Sprites: a rectangle of a texture with a pivot, a border for nine-slicing and a scale of
// pixels per world unit. Sprites are loaded by resource path; a path with no image on disk is
// drawn by the placeholder generator (placeholder_art.hpp), so nothing shows as a blank quad.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/rect.hpp"
#include "engine/math/vector.hpp"
#include "engine/render/texture.hpp"

namespace engine {

class Sprite {
 public:
  // `rect` in texture pixels (clamped into the texture), `pivot` as a fraction of the rect
  // (0.5, 0.5 is the centre), `border` in pixels: left, bottom, right, top (each clamped to be
  // non-negative and to fit the rect). A pixels-per-unit that is not positive becomes 100.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = 100.0f, Vector4 border = {});
  // The whole texture, centred.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture);

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  // In texture pixels.
  Rect rect() const { return rect_; }
  Rect textureRect() const { return rect_; }
  // In pixels from the rect's bottom-left corner.
  Vector2 pivot() const { return {pivot_.x * rect_.width, pivot_.y * rect_.height}; }
  Vector2 normalizedPivot() const { return pivot_; }
  Vector4 border() const { return border_; }
  bool hasBorder() const { return border_.x > 0 || border_.y > 0 || border_.z > 0 || border_.w > 0; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  // Size in world units (rect size / pixels per unit).
  Vector2 worldSize() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }
  // Local box in world units around the pivot.
  Bounds bounds() const;

  // Texture coordinates of the rect: xMin, yMin, xMax, yMax.
  Vector4 outerUV() const;
  // Texture coordinates of the rect inset by the border.
  Vector4 innerUV() const;

  // Drawn by the placeholder generator because no image was found for its path.
  bool isPlaceholder() const { return placeholder_; }
  void MarkPlaceholder() { placeholder_ = true; }

 private:
  std::shared_ptr<Texture2D> texture_;
  std::string name_;
  Rect rect_;
  Vector2 pivot_{0.5f, 0.5f};
  Vector4 border_;
  float pixelsPerUnit_ = 100.0f;
  bool placeholder_ = false;
};

// Sprites and textures by resource path ("UI/Icons/coin"), cached for the run. A path whose
// image is missing logs one warning and gives a placeholder that is the same for the same path
// every time; an unsafe path (see Resources) gives the placeholder too.
class Sprites {
 public:
  static std::shared_ptr<Sprite> Load(std::string_view path);
  // None when no image is on disk (no log line, no placeholder).
  static std::shared_ptr<Sprite> TryLoad(std::string_view path);
  static std::shared_ptr<Texture2D> LoadTexture(std::string_view path);
  static bool ExistsOnDisk(std::string_view path);
  // Drops every cached sprite (after a patch changes the files).
  static void ClearCache();
  static std::size_t cachedCount();
};

// A named set of sprites. An atlas loaded by path is the folder of that path: its sprites are
// the images in it, looked up by name ("UI/Atlas/Common" + "btn_ok"); a name with no image gives
// the placeholder for that path, with a warning.
class SpriteAtlas {
 public:
  SpriteAtlas() = default;
  explicit SpriteAtlas(std::string name) : name_(std::move(name)) {}
  static std::shared_ptr<SpriteAtlas> Load(std::string_view path);

  const std::string& name() const { return name_; }
  // Adds or replaces the sprite under its name.
  void Add(std::shared_ptr<Sprite> sprite);
  // The sprite of that name; sprites added in code first, then the folder; none for an empty
  // or unsafe name.
  std::shared_ptr<Sprite> GetSprite(std::string_view name) const;
  bool Contains(std::string_view name) const;
  std::size_t spriteCount() const { return sprites_.size(); }
  std::vector<std::shared_ptr<Sprite>> GetSprites() const;

 private:
  std::string name_;
  std::string folder_;  // resource folder of an atlas loaded by path
  std::unordered_map<std::string, std::shared_ptr<Sprite>> sprites_;
};

// Late binding of sprite atlases: an atlas asked for by its tag before anything has loaded it
// is requested from the handlers of AtlasRequested, which answer through the callback they are
// given (at once or later). The first atlas answered for a tag is bound to it, and the handlers
// of AtlasRegistered hear it. Main thread only.
class SpriteAtlasManager {
 public:
  using Answer = std::function<void(std::shared_ptr<const SpriteAtlas>)>;
  using RequestHandler = std::function<void(const std::string& tag, const Answer& answer)>;
  using RegisteredHandler = std::function<void(const std::shared_ptr<const SpriteAtlas>& atlas)>;

  // Handlers are kept until removed by the id they return.
  static int AddAtlasRequested(RequestHandler handler);
  static int AddAtlasRegistered(RegisteredHandler handler);
  static void Remove(int id);
  // The atlas bound to `tag`; unbound, the request handlers are asked first. None while no
  // answer has come.
  static std::shared_ptr<const SpriteAtlas> RequestAtlas(std::string_view tag);
  // Forgets every binding and handler.
  static void Clear();
};

}  // namespace engine
