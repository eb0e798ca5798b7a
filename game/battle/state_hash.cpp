#include "game/battle/state_hash.hpp"

#include <bit>

#include "engine/core/time.hpp"
#include "game/battle/game_manager.hpp"
#include "game/battle/pickups/drop_manager.hpp"
#include "game/battle/player.hpp"
#include "game/opponents/spawn/enemy_spawn.hpp"

namespace Game {

namespace {
// FNV-1a over 64-bit words.
struct Digest {
  std::uint64_t value = 14695981039346656037ull;
  void Add(std::uint64_t word) {
    for (int i = 0; i < 8; ++i) {
      value ^= (word >> (8 * i)) & 0xffu;
      value *= 1099511628211ull;
    }
  }
  void Add(float f) { Add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(f))); }
  void Add(int i) { Add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(i))); }
  void Add(bool b) { Add(static_cast<std::uint64_t>(b)); }
};
}  // namespace

std::uint64_t BattleStateHash::Compute() {
  const GameManager* game = GameManager::Ins();
  if (!game) return 0;
  Digest d;
  d.Add(static_cast<int>(game->gameState));
  d.Add(static_cast<int>(game->gameMode()));
  d.Add(game->currentWavies);
  d.Add(game->targetWavies);
  d.Add(game->Score);
  d.Add(game->coinTotalGet);
  d.Add(game->diamond);
  d.Add(game->destoryPlaneCount);
  d.Add(game->levelCostTime);
  d.Add(game->hasRevivalOnce);
  d.Add(game->EndlessModeFloor());
  d.Add(engine::Time::timeScale());
  if (const Player* player = Player::Ins()) {
    const engine::Vector3 at = player->transform()->position();
    d.Add(at.x);
    d.Add(at.y);
    d.Add(player->curHp);
    d.Add(player->Hp);
    d.Add(player->isPress);
    if (const WeaponController* weapons = player->weaponController.Get()) d.Add(weapons->MainLevel());
  }
  if (const EnemySpawn* spawn = EnemySpawn::Ins()) {
    d.Add(spawn->BoardCount());
    d.Add(spawn->totalEnemySpawn);
    d.Add(spawn->waveSteps());
  }
  if (const DropManager* drops = DropManager::Ins()) d.Add(drops->dropItemsCount);
  return d.value;
}

}  // namespace Game
