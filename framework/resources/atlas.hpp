#pragma once
// Atlas: a sprite-atlas data asset, sprites looked up by name. Its two arrays run in parallel:
// Sprites[i] is the sprite named SpriteNames[i]. GetSprite builds the name-to-sprite map on
// first use, walking the arrays in order: the first sprite of a name wins, an entry without a
// sprite logs the error "null sprite for " + name and gives that name no sprite, and arrays of
// unequal length are read to the shorter one (with a warning). A name the atlas does not list
// gives none.
//
// Loaded by path as the resource type "Atlas" (framework/resources/res_object.hpp). Its file
// is a manifest, a JSON object with the parallel arrays of names and sprite paths:
//   {"SpriteAtlas": "ItemIcon", "SpriteNames": ["3001", "3002"],
//    "Sprites": ["Atlas/ItemIcon/3001", null]}
// A sprite path is a resource path without extension; null or "" stands for an entry without a
// sprite. Shipped, the manifest is the text resource at the atlas path ("Atlas/ItemIcon.json")
// and each sprite is the engine's sprite of its path, drawn as placeholder art when no image is
// shipped. In a patch bundle the manifest is the text entry named after the asset
// ("ItemIcon.json"); a sprite comes from the bundle's image entry of its path with an image
// extension ("Atlas/ItemIcon/3001.png"), else from the shipped resources as above.
//
// Main thread only (the map is built lazily inside a const lookup).

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/sprite.hpp"

namespace VelPlugin::UI {

class Atlas {
 public:
  using SpritePtr = std::shared_ptr<engine::Sprite>;
  // Loads the sprite of one path; none for an entry without a sprite is never asked.
  using SpriteLoader = std::function<SpritePtr(std::string_view spritePath)>;

  Atlas() = default;
  Atlas(std::vector<SpritePtr> sprites, std::vector<std::string> names)
      : Sprites(std::move(sprites)), SpriteNames(std::move(names)) {}

  // The packed atlas the arrays were made from; kept for reference, not read at run time.
  std::string SpriteAtlas;
  std::vector<SpritePtr> Sprites;
  std::vector<std::string> SpriteNames;

  // The sprite of that name, or none.
  SpritePtr GetSprite(std::string_view spriteName) const;
  // The number of names in the map (after building it).
  std::size_t mappedCount() const;

  // An atlas from manifest text; none (with an error naming `what`) when the text is not a JSON
  // object or lacks either array. Sprites are loaded through `load` in manifest order.
  static std::shared_ptr<Atlas> FromManifest(std::string_view json, const SpriteLoader& load, std::string_view what);

 private:
  const std::map<std::string, SpritePtr, std::less<>>& Dics() const;
  mutable std::optional<std::map<std::string, SpritePtr, std::less<>>> dics_;
};

}  // namespace VelPlugin::UI
