/*
 * Builds a sprite name from an id and looks it up in the atlas for that kind of icon. Every lookup
 * reaches its atlas through Loaded, so the first one loads all four, whichever it needs. Find
 * turns a missing atlas into a null sprite.
 */
#include "framework/util/sprite_manager.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "framework/resources/uresources.hpp"

namespace {

struct Atlases {
  SpriteManager::Atlas driverIcon, itemIcon, number, driverSkillIcon;
};

SpriteManager::Atlas LoadAtlas(std::string_view path) {
  using VelPlugin::Update::UResources;
  SpriteManager::Atlas atlas = UResources::Load<VelPlugin::UI::Atlas>(path);
  // A failed load is stored as null by Loaded and not tried again, so the warning appears once per
  // atlas.
  if (!atlas) engine::Log::Warning("SpriteManager: no atlas at " + std::string(path));
  return atlas;
}

const Atlases& Loaded() {
  // A function-local static: the loading waits for the first call and runs once even if threads
  // arrive together.
  static const Atlases atlases = [] {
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

SpriteManager::Atlas SpriteManager::DriverIcon() { return Loaded().driverIcon; }
SpriteManager::Atlas SpriteManager::ItemIcon() { return Loaded().itemIcon; }
SpriteManager::Atlas SpriteManager::Number() { return Loaded().number; }
SpriteManager::Atlas SpriteManager::DriverSkillIcon() { return Loaded().driverSkillIcon; }

SpriteManager::SpritePtr SpriteManager::Find(const Atlas& atlas, std::string_view name) {
  return atlas ? atlas->GetSprite(name) : nullptr;
}

SpriteManager::SpritePtr SpriteManager::GetDriverIcon(int id, bool big) {
  // The parentheses matter, since + binds tighter than ?:. Id 7 with big set gives
  // "i_driver_big_7".
  return Find(DriverIcon(), (big ? "i_driver_big_" : "i_driver_") + std::to_string(id));
}

SpriteManager::SpritePtr SpriteManager::GetItemIcon(int itemId) { return Find(ItemIcon(), std::to_string(itemId)); }

SpriteManager::SpritePtr SpriteManager::GetNumber(int rank) { return Find(Number(), "i_" + std::to_string(rank)); }

SpriteManager::SpritePtr SpriteManager::GetDriverSkillIcon(int skillId) {
  return Find(DriverSkillIcon(), "i_driver_skill_" + std::to_string(skillId));
}
