/*
 * Builds atlases from JSON manifests and finds their sprites by name. FromManifest fills the two
 * parallel arrays, asking a loader passed in by the caller for each sprite, and the first lookup
 * turns the arrays into a map that later lookups reuse. AddAtlasType registers two ways to load an
 * atlas, from the shipped resources and from a bundle, which differ in where the manifest text and
 * the sprites come from.
 */
#include "framework/resources/atlas.hpp"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/assets/resources.hpp"
#include "engine/core/log.hpp"
#include "framework/json/json.hpp"
#include "framework/resources/engine_asset_types.hpp"
#include "framework/resources/res_object.hpp"

namespace VelPlugin::UI {

// The map is built once and then kept, so the arrays must be complete before the first GetSprite
// or mappedCount; later changes to them are not seen.
const std::map<std::string, Atlas::SpritePtr, std::less<>>& Atlas::Dics() const {
  if (dics_) return *dics_;
  dics_.emplace();
  if (Sprites.size() != SpriteNames.size()) {
    engine::Log::Warning("Atlas " + SpriteAtlas + ": " + std::to_string(Sprites.size()) + " sprites and " +
                         std::to_string(SpriteNames.size()) + " names; the first " +
                         std::to_string(std::min(Sprites.size(), SpriteNames.size())) + " are used");
  }
  // Indexing stops at the shorter array: 3 sprites with 2 names give i = 0 and 1, and the third
  // sprite is not reachable by name.
  const std::size_t n = std::min(Sprites.size(), SpriteNames.size());
  for (std::size_t i = 0; i < n; ++i) {
    const std::string& name = SpriteNames[i];
    if (!Sprites[i]) {
      engine::Log::Error("null sprite for " + name);
      // Nothing is stored for the name here, so a later entry of the same name that has a sprite
      // still fills it: names "a", "a" with sprites null, S map "a" to S.
      continue;
    }
    dics_->emplace(name, Sprites[i]);  // keeps the first sprite of a name
  }
  return *dics_;
}

Atlas::SpritePtr Atlas::GetSprite(std::string_view spriteName) const {
  const auto& map = Dics();
  const auto it = map.find(spriteName);
  return it == map.end() ? nullptr : it->second;
}

// Can be lower than the number of names, since repeated names and entries without a sprite add
// nothing.
std::size_t Atlas::mappedCount() const { return Dics().size(); }

std::shared_ptr<Atlas> Atlas::FromManifest(std::string_view json, const SpriteLoader& load, std::string_view what) {
  using namespace VelPlugin::Data::Json;
  JObjectPtr root;
  try {
    root = JObject::Parse(json);
  } catch (const std::exception& error) {
    engine::Log::Error("Atlas " + std::string(what) + ": the manifest is not a JSON object: " + error.what());
    return nullptr;
  }
  const JArrayPtr names = (*root)["SpriteNames"]->GetArray();
  const JArrayPtr sprites = (*root)["Sprites"]->GetArray();
  if (!names || !sprites) {
    engine::Log::Error("Atlas " + std::string(what) + ": the manifest needs the arrays SpriteNames and Sprites");
    return nullptr;
  }
  auto atlas = std::make_shared<Atlas>();
  atlas->SpriteAtlas = (*root)["SpriteAtlas"]->OptString(std::string(what));
  for (int i = 0; i < names->Count(); ++i) atlas->SpriteNames.push_back((*names)[i]->OptString());
  for (int i = 0; i < sprites->Count(); ++i) {
    // An entry that is not a string counts as an empty path. It still adds a null sprite below,
    // because leaving it out would shift every later sprite onto the wrong name.
    const std::string path = (*sprites)[i]->IsString() ? (*sprites)[i]->AsString() : std::string();
    atlas->Sprites.push_back(path.empty() || !load ? nullptr : load(path));
  }
  return atlas;
}

}  // namespace VelPlugin::UI

namespace VelPlugin::Update::detail {
namespace {

// Looks for the path with each image extension in the engine's order, and the first entry the
// bundle lists decides. The sprite is named by the last part of its path, "3001" for
// "Atlas/ItemIcon/3001".
std::shared_ptr<engine::Sprite> SpriteFromBundleOrShipped(const engine::Bundle& bundle, std::string_view path) {
  for (std::string_view ext : engine::AssetExtensions(engine::AssetKind::Image)) {
    const std::string entry = std::string(path) + std::string(ext);
    if (std::find(bundle.Names().begin(), bundle.Names().end(), entry) == bundle.Names().end()) continue;
    auto image = bundle.LoadImage(entry);
    // An entry that is listed but gives no image ends the search, without trying other extensions,
    // and the shipped sprite is used.
    if (!image) break;
    auto texture = engine::Texture2D::FromImage(*image, std::string(path));
    auto sprite = engine::Sprite::Create(std::move(texture));
    const auto slash = path.rfind('/');
    sprite->SetName(std::string(slash == std::string_view::npos ? path : path.substr(slash + 1)));
    return sprite;
  }
  return engine::Sprites::Load(path);
}

}  // namespace

void AddAtlasType(const AddResType& add) {
  add("Atlas", typeid(VelPlugin::UI::Atlas),
      [](const ResType& self, std::string_view path) {
        auto text = engine::Resources::LoadText(path);
        if (!text) return ResObject();
        auto atlas = VelPlugin::UI::Atlas::FromManifest(
            *text, [](std::string_view sprite) { return engine::Sprites::Load(sprite); }, path);
        return ResObject(std::shared_ptr<const VelPlugin::UI::Atlas>(std::move(atlas)), &self);
      },
      [](const ResType& self, const engine::Bundle& bundle, std::string_view name) {
        auto entry = bundle.Find(name, engine::AssetKind::Text);
        if (!entry) return ResObject();
        auto text = bundle.LoadText(*entry);
        if (!text) return ResObject();
        // Capturing the bundle by reference is enough, because FromManifest calls the loader only
        // while it runs and the atlas does not keep it.
        auto atlas = VelPlugin::UI::Atlas::FromManifest(
            *text, [&bundle](std::string_view sprite) { return SpriteFromBundleOrShipped(bundle, sprite); }, name);
        return ResObject(std::shared_ptr<const VelPlugin::UI::Atlas>(std::move(atlas)), &self);
      });
}

}  // namespace VelPlugin::Update::detail
