#include "framework/util/sprite_manager.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <typeinfo>

#include "engine/assets/bundle.hpp"
#include "engine/assets/paths.hpp"
#include "engine/assets/resources.hpp"
#include "engine/render/texture.hpp"
#include "framework/resources/uresources.hpp"

namespace {

namespace fs = std::filesystem;
using VelPlugin::Update::ResObject;
using VelPlugin::Update::ResType;

// A relative resource path of plain parts: no "." or ".." part, no empty part, no backslash
// or colon, not absolute.
bool PlainResourcePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find_first_of("\\:") != std::string_view::npos) return false;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

bool HasImageExtension(std::string_view file, std::size_t dot) {
  std::string ext(file.substr(dot));
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  const auto exts = engine::AssetExtensions(engine::AssetKind::Image);
  return std::find(exts.begin(), exts.end(), ext) != exts.end();
}

ResObject LoadShippedAtlas(const ResType& self, std::string_view path) {
  if (!PlainResourcePath(path)) return {};
  std::error_code ec;
  if (!fs::is_directory(engine::Paths::ResourcesDir() / fs::path(std::string(path)), ec)) return {};
  return ResObject(std::shared_ptr<const engine::SpriteAtlas>(engine::SpriteAtlas::Load(path)), &self);
}

ResObject LoadBundledAtlas(const ResType& self, const engine::Bundle& bundle, std::string_view name) {
  auto atlas = std::make_shared<engine::SpriteAtlas>(std::string(name));
  for (const std::string& entry : bundle.Names()) {
    if (entry.size() <= name.size() + 1 || entry.compare(0, name.size(), name) != 0 || entry[name.size()] != '/')
      continue;
    const std::string file = entry.substr(name.size() + 1);
    const std::size_t dot = file.find_last_of('.');
    if (file.find('/') != std::string::npos || dot == std::string::npos || dot == 0 || !HasImageExtension(file, dot))
      continue;
    const std::string spriteName = file.substr(0, dot);
    if (atlas->Contains(spriteName)) continue;  // the first of two equal names wins
    const std::optional<engine::Image> image = bundle.LoadImage(entry);
    if (!image) continue;
    auto sprite = engine::Sprite::Create(engine::Texture2D::FromImage(*image, spriteName));
    sprite->SetName(spriteName);
    atlas->Add(std::move(sprite));
  }
  if (atlas->spriteCount() == 0) return {};
  return ResObject(std::shared_ptr<const engine::SpriteAtlas>(std::move(atlas)), &self);
}

struct Atlases {
  SpriteManager::Atlas driverIcon, itemIcon, number, driverSkillIcon;
};

SpriteManager::Atlas LoadAtlas(std::string_view path) {
  using VelPlugin::Update::UResources;
  SpriteManager::Atlas atlas = UResources::Load<engine::SpriteAtlas>(path);
  if (!atlas) engine::Log::Warning("SpriteManager: no atlas at " + std::string(path));
  return atlas;
}

const Atlases& Loaded() {
  static const Atlases atlases = [] {
    SpriteManager::RegisterAtlasType();
    Atlases a;
    a.driverIcon = LoadAtlas("Atlas/DriverIcon");
    a.itemIcon = LoadAtlas("Atlas/ItemIcon");
    a.number = LoadAtlas("Atlas/Number");
    a.driverSkillIcon = LoadAtlas("Atlas/DriverSkillIcon");
    return a;
  }();
  return atlases;
}

}  // namespace

void SpriteManager::RegisterAtlasType() {
  static const bool registered = [] {
    VelPlugin::Update::ResTypes::Register("SpriteAtlas", typeid(engine::SpriteAtlas), &LoadShippedAtlas,
                                          &LoadBundledAtlas);
    return true;
  }();
  (void)registered;
}

SpriteManager::Atlas SpriteManager::DriverIcon() { return Loaded().driverIcon; }
SpriteManager::Atlas SpriteManager::ItemIcon() { return Loaded().itemIcon; }
SpriteManager::Atlas SpriteManager::Number() { return Loaded().number; }
SpriteManager::Atlas SpriteManager::DriverSkillIcon() { return Loaded().driverSkillIcon; }

SpriteManager::SpritePtr SpriteManager::Find(const Atlas& atlas, const std::string& name) {
  if (!atlas || !atlas->Contains(name)) return nullptr;
  return atlas->GetSprite(name);
}

SpriteManager::SpritePtr SpriteManager::GetDriverIcon(int id, bool big) {
  return Find(DriverIcon(), (big ? "i_driver_big_" : "i_driver_") + std::to_string(id));
}

SpriteManager::SpritePtr SpriteManager::GetItemIcon(int itemId) { return Find(ItemIcon(), std::to_string(itemId)); }

SpriteManager::SpritePtr SpriteManager::GetNumber(int rank) { return Find(Number(), "i_" + std::to_string(rank)); }

SpriteManager::SpritePtr SpriteManager::GetDriverSkillIcon(int skillId) {
  return Find(DriverSkillIcon(), "i_driver_skill_" + std::to_string(skillId));
}
