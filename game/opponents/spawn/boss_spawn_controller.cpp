/*
 * Brings a boss in through two coroutines: both entry points fill bossData, set pending_ and start
 * Arrival, which starts Blink for the warning and goes on to create the boss while Blink is still
 * running. bossData is read only after the waits, so the row it holds at that moment is the one
 * that comes. hasSpawnBoss lets a single arrival through between two successful calls of
 * NeedSpawnBoss, the one place that clears it.
 */
#include "game/opponents/spawn/boss_spawn_controller.hpp"

#include <string>

#include "engine/core/templates.hpp"
#include "game/battle/game_manager.hpp"
#include "game/battle/sounds/gaming_sound_controller.hpp"
#include "game/data/game_config_loader.hpp"
#include "game/data/level_tables.hpp"
#include "game/data/services.hpp"
#include "game/opponents/boss_info.hpp"
#include "game/opponents/spawn/enemy_spawn.hpp"

namespace Game {

bool BossSpawnController::NeedSpawnBoss() {
  const GameManager* game = GameManager::Ins();
  const GameConfigLoader* tables = UI::Services::GameConfigLoader();
  // Find gives a pointer to the stored row, so both a level without an entry and an entry holding
  // null count as no boss.
  const auto* row = game && tables ? tables->BossDatasConfig.Find(game->challengeLevel) : nullptr;
  if (!row || !*row) return false;
  bossData = *row;
  hasSpawnBoss = false;
  pending_ = true;
  StartRoutine("Arrival", Arrival(0.1));
  return true;
}

void BossSpawnController::GenerateBossForDailyCombat(const std::shared_ptr<BossInfo>& info) {
  if (!info) return;
  auto data = std::make_shared<GameClient::BossData>();
  data->id = info->BossId;
  data->Prefab = "Boss/Boss_" + std::to_string(info->BossId);
  data->movespeed = 5.0f;
  data->shootrate = info->ShootRate;
  data->life = static_cast<float>(info->BossLife);
  data->SetBossUseWeapons(info->UsingWeapons());
  data->isHard = info->IsHard;
  bossData = std::move(data);
  pending_ = true;
  StartRoutine("Arrival", Arrival(3.0));
}

engine::Routine BossSpawnController::Arrival(double wait) {
  while (true) {
    const EnemySpawn* spawn = EnemySpawn::Ins();
    // A missing spawner counts as an empty board, so the arrival does not hang on one that is
    // gone.
    if (!spawn || spawn->allBoardEnemy.empty()) break;
    co_await engine::Wait::Seconds(0.1);
  }
  co_await engine::Wait::Seconds(wait);
  if (hasSpawnBoss) co_return;
  hasSpawnBoss = true;
  engine::GameObject* sign = engine::Instantiate(kWaring, engine::Vector3{}, engine::Quaternion::Identity());
  if (sign) {
    warning_ = engine::Ref<engine::GameObject>(sign);
    StartRoutine("Blink", Blink(warning_));
  }
  co_await engine::Wait::Seconds(2.5);
  // Cleared before the boss is made, so a template that fails leaves no boss due either.
  pending_ = false;
  const std::shared_ptr<GameClient::BossData> data = bossData;
  const std::string path = data ? data->Prefab : std::string();
  engine::GameObject* made = nullptr;
  if (!path.empty() && engine::Templates::Contains(path))
    made = engine::Instantiate(path, engine::Vector3{0.0f, 5.0f, 0.0f}, engine::Quaternion::Euler(0.0f, 0.0f, 180.0f));
  Boss* created = made ? made->GetComponent<Boss>() : nullptr;
  // A null row, an empty or unknown path and a template without a Boss all end here, so data is
  // not null below.
  if (!created) {
    engine::Log::Error("BossSpawnController: \"" + path + "\" is no boss template; the battle goes on to its end");
    if (made) engine::Destroy(made);
    if (GameManager* game = GameManager::Ins()) game->PrepareFinishGame();
    co_return;
  }
  boss = engine::Ref<Boss>(created);
  created->Init(*data);
  engine::Log::Info("BossSpawnController: boss " + std::to_string(data->id) + " comes with life " +
                    std::to_string(static_cast<long long>(created->Life)));
}

engine::Routine BossSpawnController::Blink(engine::Ref<engine::GameObject> warning) {
  if (GamingSoundController* sound = GamingSoundController::Ins()) sound->PlayWaringClip();
  co_await engine::Wait::Seconds(0.5);
  // Five full passes of 0.5 s follow the first 0.5 s; the sixth raises count to 3.0 and leaves
  // with the sign hidden, 3 s after it came.
  float count = 0.0f;
  while (true) {
    if (engine::GameObject* sign = warning.Get()) sign->SetActive(false);
    count += 0.5f;
    if (count > 2.5f) break;
    co_await engine::Wait::Seconds(0.25);
    if (engine::GameObject* sign = warning.Get()) sign->SetActive(true);
    co_await engine::Wait::Seconds(0.25);
  }
  if (engine::GameObject* sign = warning.Get()) engine::Destroy(sign);
}

}  // namespace Game
