/*
 * Loads three atlases when the component wakes and hands out their sprites by name built from a
 * number. While it lives it also fills two ScreenSeams hooks, through which other code can ask for
 * sprites without knowing this class. Lookups give null instead of failing, so callers must be
 * ready for no sprite.
 */
#include "ui/screens/equipment/plane_sprite.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "framework/resources/res_object.hpp"
#include "game/data/screen_seams.hpp"

namespace UI {

namespace {
std::shared_ptr<engine::Sprite> Find(const std::shared_ptr<const VelPlugin::UI::Atlas>& atlas, const std::string& name) {
  return atlas ? atlas->GetSprite(name) : nullptr;
}
}  // namespace

// A failed load is logged and gives null; the other atlases still load and answer.
PlaneSprite::AtlasPtr PlaneSprite::LoadShipped(const char* path) {
  const VelPlugin::Update::ResType* type = VelPlugin::Update::ResTypes::Of<VelPlugin::UI::Atlas>();
  AtlasPtr atlas = type ? type->LoadShipped(path).TryAs<VelPlugin::UI::Atlas>() : nullptr;
  if (!atlas) engine::Log::Warning(std::string("PlaneSprite: no atlas at ") + path);
  return atlas;
}

void PlaneSprite::Awake() {
  Singleton::Awake();
  _sprite = LoadShipped(kSpritesAtlas);
  _quality = LoadShipped(kQualityAtlas);
  _mapIcon = LoadShipped(kMapIconAtlas);
  // The hook asks Ins() on each call instead of capturing this, so it answers with the current
  // catalogue, or null when there is none.
  ScreenSeams::PlaneSpriteById = [](int id) {
    const PlaneSprite* live = Ins();
    return live ? live->GetSpriteById(id) : nullptr;
  };
  ScreenSeams::QualityFrame = [](int quality) {
    const PlaneSprite* live = Ins();
    return live ? live->GetQuality(quality) : nullptr;
  };
}

void PlaneSprite::OnDestroy() {
  // Read before the base class's OnDestroy, which may give up the instance and make the comparison
  // useless.
  const bool current = Ins() == this;
  Singleton::OnDestroy();
  // Another catalogue that woke later answers on its own; the seams stay with it.
  if (current) {
    ScreenSeams::PlaneSpriteById = nullptr;
    ScreenSeams::QualityFrame = nullptr;
  }
}

std::shared_ptr<engine::Sprite> PlaneSprite::GetSpriteById(int id) const { return Find(_sprite, std::to_string(id)); }

std::shared_ptr<engine::Sprite> PlaneSprite::GetQuality(int quality) const {
  return Find(_quality, "f_quality_" + std::to_string(quality));
}

std::shared_ptr<engine::Sprite> PlaneSprite::GetMapIcon(int mapIndex) const {
  return Find(_mapIcon, std::to_string(mapIndex));
}

PlaneSprite* PlaneSprite::Create() {
  engine::GameObject* go = engine::GameObject::Create("PlaneSprite");
  return go->AddComponent<PlaneSprite>();
}

}  // namespace UI
