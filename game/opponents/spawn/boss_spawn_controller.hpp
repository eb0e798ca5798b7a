#pragma once
// BossSpawnController: brings a level's boss, or a challenge's boss, onto the board.
//
// What stands here: NeedSpawnBoss tells whether the level being played has a boss row (and
// logs that its boss is due); the boss's coming (waiting for an empty board, the warning, the
// boss itself) and the challenge bosses fill this module later, so until then a boss level
// waits at its boss and never ends by itself.

#include <memory>

#include "framework/util/singleton.hpp"
#include "game/opponents/enemies/base_enemy.hpp"

class BossInfo;

namespace Game {

class BossSpawnController : public Singleton<BossSpawnController> {
 public:
  // The live boss of this level; none before it comes and after it is gone.
  engine::Ref<Boss> boss;

  // True (logged) when the boss table has a row for GameManager.challengeLevel; false and
  // nothing done otherwise.
  bool NeedSpawnBoss();
  // The boss of a challenge record, 3 s later.
  void GenerateBossForDailyCombat(const std::shared_ptr<BossInfo>& info);

  // The boss is due and has not come.
  bool bossPending() const { return pending_; }

 private:
  bool pending_ = false;
};

}  // namespace Game
