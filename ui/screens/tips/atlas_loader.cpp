/*
 * Binds two atlas handlers to the engine and keeps their ids in function statics, which lets a
 * repeated call replace the earlier pair.
 */
#include "ui/screens/tips/atlas_loader.hpp"

#include <string>

#include "engine/core/engine.hpp"
#include "engine/render/sprite.hpp"
#include "framework/localization/lresources.hpp"

namespace UI {

void AtlasLoader::Init() {
  // One handler of each kind however often this runs.
  static int requestId = 0;
  static int registeredId = 0;
  // Removal must come before the ids are overwritten, since they are the only hold on the earlier
  // handlers.
  engine::SpriteAtlasManager::Remove(requestId);
  engine::SpriteAtlasManager::Remove(registeredId);
  requestId = engine::SpriteAtlasManager::AddAtlasRequested(
      [](const std::string& tag, const engine::SpriteAtlasManager::Answer& answer) {
        engine::Log::Info("请求图集" + tag);
        answer(VelPlugin::Localization::LResources::Load<engine::SpriteAtlas>(tag));
      });
  registeredId = engine::SpriteAtlasManager::AddAtlasRegistered([](const std::shared_ptr<const engine::SpriteAtlas>&) {});
}

}  // namespace UI
