#include "game/opponents/spawn/boss_spawn_controller.hpp"

#include <string>

#include "game/battle/game_manager.hpp"
#include "game/data/game_config_loader.hpp"
#include "game/data/services.hpp"

namespace Game {

bool BossSpawnController::NeedSpawnBoss() {
  const GameManager* game = GameManager::Ins();
  const GameConfigLoader* tables = UI::Services::GameConfigLoader();
  if (!game || !tables || !tables->BossDatasConfig.Find(game->challengeLevel)) return false;
  pending_ = true;
  engine::Log::Info("BossSpawnController: the boss of level " + std::to_string(game->challengeLevel) +
                    " is due; its arrival is not built yet, so the level waits at its boss");
  return true;
}

void BossSpawnController::GenerateBossForDailyCombat(const std::shared_ptr<BossInfo>& info) {
  if (!info) return;
  pending_ = true;
  engine::Log::Info("BossSpawnController: the challenge boss is due; challenge bosses are not built yet");
}

}  // namespace Game
