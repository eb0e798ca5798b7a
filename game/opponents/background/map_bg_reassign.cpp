#include "game/opponents/background/map_bg_reassign.hpp"

#include <string>

namespace Game {

void MapBGReassign::SetMapSprite(int mapIndex) {
  mapIndex_ = mapIndex;
  const std::string path = "GameMap/Map_" + std::to_string(mapIndex);
  if (!engine::Templates::Contains(path)) {
    engine::Log::Warning("MapBGReassign: no map template " + path);
    return;
  }
  if (engine::GameObject* old = map_.Get()) engine::Destroy(old);
  map_ = engine::Instantiate(path, transform());
}

}  // namespace Game
