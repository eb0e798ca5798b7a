#include "game/battle/pickups/drop_manager.hpp"

namespace Game {

void DropManager::DropItem(Enemy*) {}

void DropManager::JustDropFromBoss(Boss*) {}

}  // namespace Game
