/*
 * Loads a sprite directly or through an atlas and hands the result to the image, replacing
 * whatever it showed, even when nothing was found.
 */
#include "ui/toolkit/fit/image_sprite_reassign.hpp"

#include <exception>
#include <memory>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "framework/localization/lresources.hpp"
#include "framework/resources/atlas.hpp"

namespace VelPlugin::UI {

void ImageSpriteReassign::ReAssign() {
  if (!image) image = GetComponent<engine::ui::Image>();
  engine::ui::Image* target = image.Get();
  if (!target) return;
  using VelPlugin::Localization::LResources;
  std::shared_ptr<engine::Sprite> sprite;
  // Only an exception logs a warning; an atlas that comes back null skips the lookup and leaves
  // the sprite null silently.
  try {
    if (atlasPath.empty()) {
      sprite = LResources::Load<engine::Sprite>(spriteName);
    } else if (auto atlas = LResources::Load<Atlas>(atlasPath)) {
      sprite = atlas->GetSprite(spriteName);
    }
  } catch (const std::exception& error) {
    engine::Log::Warning("ImageSpriteReassign on " + gameObject()->ToString() + ": the sprite " + spriteName +
                         " cannot be loaded: " + error.what());
    sprite = nullptr;
  }
  // Tested before the move below, which leaves `sprite` empty.
  const bool found = sprite != nullptr;
  target->SetSprite(std::move(sprite));
  if (autoResize && found) target->SetNativeSize();
}

}  // namespace VelPlugin::UI
