#pragma once
// PlaneSprite: the sprite catalogue of equipment, chips, plane skills, quality frames and map
// icons, one per scene (the screen shell makes it before any screen asks for an icon). Coming to
// life it loads three atlases from the shipped resources (never a downloaded patch):
//   "Atlas/Sprites"  modules, chips (the module's own image) and plane skills, by decimal id
//   "Atlas/Quality"  quality frames "f_quality_<q>"
//   "Atlas/MapIcon"  the chapter maps' icons, by decimal map index
// and, while it lives, answers ScreenSeams::PlaneSpriteById and ScreenSeams::QualityFrame for
// the data services (item icons). A name an atlas lacks, or an atlas that could not be loaded,
// gives no sprite.

#include <memory>

#include "engine/render/sprite.hpp"
#include "framework/resources/atlas.hpp"
#include "framework/util/singleton.hpp"

namespace UI {

class PlaneSprite : public Singleton<PlaneSprite> {
 public:
  static constexpr const char* kSpritesAtlas = "Atlas/Sprites";
  static constexpr const char* kQualityAtlas = "Atlas/Quality";
  static constexpr const char* kMapIconAtlas = "Atlas/MapIcon";

  std::shared_ptr<engine::Sprite> GetSpriteById(int id) const;
  std::shared_ptr<engine::Sprite> GetQuality(int quality) const;
  std::shared_ptr<engine::Sprite> GetMapIcon(int mapIndex) const;

  // Makes the catalogue on its own object (the screen shell's call).
  static PlaneSprite* Create();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  using AtlasPtr = std::shared_ptr<const VelPlugin::UI::Atlas>;
  static AtlasPtr LoadShipped(const char* path);

  AtlasPtr _sprite;
  AtlasPtr _quality;
  AtlasPtr _mapIcon;
};

}  // namespace UI
