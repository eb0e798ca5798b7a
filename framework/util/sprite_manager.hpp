#pragma once
// SpriteManager: the icons of pilots, items, ranks and pilot skills, looked up by name in four
// sprite atlases. The atlases are loaded once, on first use, through UResources (downloaded
// patches first, then the shipped resources), in this order:
//   DriverIcon       "Atlas/DriverIcon"       "i_driver_{id}", "i_driver_big_{id}"
//   ItemIcon         "Atlas/ItemIcon"         the item id in decimal
//   Number           "Atlas/Number"           "i_{rank}"
//   DriverSkillIcon  "Atlas/DriverSkillIcon"  "i_driver_skill_{id}"
// and stay referenced for the rest of the run: a patch of one of them that arrives later takes
// effect at the next start. Every lookup gives none when the atlas has no sprite of that name
// or could not be loaded; callers then show no icon.
//
// Atlases are the resource manager's Atlas type (framework/resources/atlas.hpp): a manifest of
// parallel sprite names and sprite paths, shipped at the atlas path or in a patch bundle; a
// listed name whose image is not shipped is drawn as placeholder art.

#include <memory>
#include <string>
#include <string_view>

#include "engine/render/sprite.hpp"
#include "framework/resources/atlas.hpp"

class SpriteManager {
 public:
  using Atlas = std::shared_ptr<const VelPlugin::UI::Atlas>;
  using SpritePtr = std::shared_ptr<engine::Sprite>;

  static Atlas DriverIcon();
  static Atlas ItemIcon();
  static Atlas Number();
  static Atlas DriverSkillIcon();

  static SpritePtr GetDriverIcon(int id, bool big);
  static SpritePtr GetItemIcon(int itemId);
  static SpritePtr GetNumber(int rank);
  static SpritePtr GetDriverSkillIcon(int skillId);

 private:
  static SpritePtr Find(const Atlas& atlas, std::string_view name);
};
