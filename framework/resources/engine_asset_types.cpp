#include "framework/resources/engine_asset_types.hpp"

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/assets/paths.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/core/log.hpp"
#include "engine/render/font.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/texture.hpp"

namespace VelPlugin::Update::detail {
namespace {

std::string_view Leaf(std::string_view path) {
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The file name without its extension.
std::string_view Stem(std::string_view entry) {
  std::string_view leaf = Leaf(entry);
  const auto dot = leaf.rfind('.');
  return dot == std::string_view::npos || dot == 0 ? leaf : leaf.substr(0, dot);
}

bool HasImageExtension(std::string_view entry) {
  std::string_view leaf = Leaf(entry);
  const auto dot = leaf.rfind('.');
  if (dot == std::string_view::npos) return false;
  std::string ext(leaf.substr(dot));
  for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  for (std::string_view known : engine::AssetExtensions(engine::AssetKind::Image))
    if (ext == known) return true;
  return false;
}

template <class T>
ResObject Hold(std::shared_ptr<T> object, const ResType& type) {
  return ResObject(std::shared_ptr<const T>(std::move(object)), &type);
}

std::shared_ptr<engine::Texture2D> TextureFromBundle(const engine::Bundle& bundle, std::string_view name) {
  auto image = bundle.LoadImage(name);
  if (!image) return nullptr;
  return engine::Texture2D::FromImage(*image, std::string(Stem(name)));
}

std::shared_ptr<engine::Sprite> SpriteFromBundle(const engine::Bundle& bundle, std::string_view name) {
  auto texture = TextureFromBundle(bundle, name);
  if (!texture) return nullptr;
  auto sprite = engine::Sprite::Create(std::move(texture));
  sprite->SetName(std::string(Stem(name)));
  return sprite;
}

// The encoded bytes of the bundle's asset `name` of a kind; none when it has none.
std::optional<std::vector<std::uint8_t>> BundleBytes(const engine::Bundle& bundle, std::string_view name,
                                                     engine::AssetKind kind) {
  auto entry = bundle.Find(name, kind);
  if (!entry) return std::nullopt;
  return bundle.LoadBytes(*entry);
}

}  // namespace

void AddEngineAssetTypes(const AddResType& add) {
  // A sprite is the whole of an image. A missing image gives none here (the engine's own
  // Sprites::Load is the one that draws placeholder art).
  add("Sprite", typeid(engine::Sprite),
      [](const ResType& self, std::string_view path) { return Hold(engine::Sprites::TryLoad(path), self); },
      [](const ResType& self, const engine::Bundle& bundle, std::string_view name) {
        return Hold(SpriteFromBundle(bundle, name), self);
      });
  add("Texture2D", typeid(engine::Texture2D),
      [](const ResType& self, std::string_view path) { return Hold(engine::Texture2D::Load(path), self); },
      [](const ResType& self, const engine::Bundle& bundle, std::string_view name) {
        return Hold(TextureFromBundle(bundle, name), self);
      });
  // An atlas is a folder of images: shipped, the folder at the path; in a bundle, the image
  // entries "<name>/<sprite>.<ext>" directly inside the folder named after the asset, each a
  // sprite named by its file name (the first of two equal names wins); none without any.
  add("SpriteAtlas", typeid(engine::SpriteAtlas),
      [](const ResType& self, std::string_view path) {
        if (!engine::IsSafeRelativePath(path)) return ResObject();
        auto folder = engine::JoinInside(engine::Paths::ResourcesDir(), path, "SpriteAtlas");
        std::error_code error;
        if (!folder || !std::filesystem::is_directory(*folder, error)) return ResObject();
        return Hold(engine::SpriteAtlas::Load(path), self);
      },
      [](const ResType& self, const engine::Bundle& bundle, std::string_view name) {
        auto atlas = std::make_shared<engine::SpriteAtlas>(std::string(name));
        for (const std::string& entry : bundle.Names()) {
          std::string_view e = entry;
          if (e.size() <= name.size() + 1 || e.substr(0, name.size()) != name || e[name.size()] != '/') continue;
          const std::string_view file = e.substr(name.size() + 1);
          if (file.find('/') != std::string_view::npos || !HasImageExtension(file) || Stem(file) == file) continue;
          if (atlas->Contains(Stem(file))) continue;  // the first of two equal names wins
          if (auto sprite = SpriteFromBundle(bundle, e)) atlas->Add(std::move(sprite));
        }
        if (atlas->spriteCount() == 0) return ResObject();
        return Hold(std::move(atlas), self);
      });
  // Shipped fonts come from the engine's font cache, so every text of one font shares its
  // glyphs; a font file that cannot be read gives the built-in font there, with a log line.
  add("Font", typeid(engine::Font),
      [](const ResType& self, std::string_view path) {
        if (!engine::IsSafeRelativePath(path) || !engine::Resources::Exists(path, engine::AssetKind::Font))
          return ResObject();
        return Hold(engine::Font::Load(path), self);
      },
      [](const ResType& self, const engine::Bundle& bundle, std::string_view name) {
        auto bytes = BundleBytes(bundle, name, engine::AssetKind::Font);
        if (!bytes) return ResObject();
        return Hold(engine::Font::FromBytes(std::move(*bytes), std::string(name)), self);
      });
  add("AudioClip", typeid(engine::AudioClip),
      [](const ResType& self, std::string_view path) {
        if (!engine::IsSafeRelativePath(path) || !engine::Resources::Exists(path, engine::AssetKind::Audio))
          return ResObject();
        return ResObject(engine::AudioClips::Load(path), &self);
      },
      [](const ResType& self, const engine::Bundle& bundle, std::string_view name) {
        auto bytes = BundleBytes(bundle, name, engine::AssetKind::Audio);
        if (!bytes) return ResObject();
        std::string error;
        auto clip = engine::AudioClip::FromBytes(std::move(*bytes), std::string(name), &error);
        if (!clip) engine::Log::Warning("Audio clip \"" + std::string(name) + "\" in a bundle cannot be read: " + error);
        return ResObject(std::move(clip), &self);
      });
}

}  // namespace VelPlugin::Update::detail
