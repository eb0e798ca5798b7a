#pragma once
// BossSpawnController: brings a level's boss, or a challenge's boss, onto the board.
//
// NeedSpawnBoss (a chapter level's last wave step) looks the level up in the boss table and,
// with a row, starts the arrival after 0.1 s; GenerateBossForDailyCombat builds the row from
// a challenge record and starts it after 3 s. The arrival waits until the spawner's board is
// empty (looked at every 0.1 s), then the wait; a second arrival stops there. Then the warning
// "Boss/Waring" at the origin with its sound, shown 0.5 s and then hidden and shown every
// 0.25 s, destroyed 3 s after it came; 2.5 s after the warning the boss of the row's template
// at (0, 5) turned 180°, initialised with the row, in `boss`. A row whose template is missing
// is logged, no boss comes, and the battle goes on to its end.

#include <memory>

#include "framework/util/singleton.hpp"
#include "game/opponents/enemies/base_enemy.hpp"

class BossInfo;

namespace GameClient {
class BossData;
}

namespace Game {

class BossSpawnController : public Singleton<BossSpawnController> {
 public:
  static constexpr const char* kWaring = "Boss/Waring";

  // The boss to create.
  std::shared_ptr<GameClient::BossData> bossData;
  // The boss of this arrival has been announced.
  bool hasSpawnBoss = false;
  // The live boss of this level; none before it comes and after it is gone.
  engine::Ref<Boss> boss;

  // True, and the arrival starts, when the boss table has a row for GameManager.challengeLevel;
  // false and nothing done otherwise.
  bool NeedSpawnBoss();
  // The boss of a challenge record (template "Boss/Boss_" + id, move speed 5, the record's
  // rate, life, patterns and hard flag), 3 s after the board is empty.
  void GenerateBossForDailyCombat(const std::shared_ptr<BossInfo>& info);

  // The boss is due and has not come.
  bool bossPending() const { return pending_; }
  // The warning of this arrival while it blinks.
  engine::GameObject* warning() const { return warning_.Get(); }

 private:
  engine::Routine Arrival(double wait);
  engine::Routine Blink(engine::Ref<engine::GameObject> warning);
  bool pending_ = false;
  engine::Ref<engine::GameObject> warning_;
};

}  // namespace Game
