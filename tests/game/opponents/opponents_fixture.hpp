#pragma once
// The battle fixture with helpers of the opponents' tests: enemies made from their shipped
// templates, fixture formations that record what the spawner makes, and level rows built in
// place. Frames are at the headless step of 1/60 s.

#include <string>
#include <vector>

#include "engine/core/templates.hpp"
#include "game/data/game_config_loader.hpp"
#include "game/opponents/enemies/base_enemy.hpp"
#include "game/opponents/enemies/enemy_templates.hpp"
#include "game/opponents/formations/motion_trail.hpp"
#include "tests/game/battle/battle_fixture.hpp"

namespace opponentstest {

// What a fixture formation saw when it was made.
struct Made {
  std::string name;  // the template's last part: "MotionTrail_3", "ETEnemy_2", "MotionTrail_1000"
  int row = 0;       // id of its row
  int number = 0;    // morionTrail of its row
  int stage = 0;     // the spawner's stage then
  std::int64_t frame = 0;
  std::int64_t endFrame = -1;
};

inline std::vector<Made>& Log() {
  static std::vector<Made> made;
  return made;
}

// Records itself and ends 1 s after Init.
class ProbeFormation : public Game::MotionTrail {
 protected:
  void SpawnEnemy() override {
    index_ = Log().size();
    Log().push_back({gameObject()->name(), enemyData.id, enemyData.morionTrail, Game::EnemySpawn::Ins()->currentStage,
                     engine::Time::frameCount()});
    Invoke("FinishMotion", 1.0, [this] { FinishMotion(); });
  }
  void OnDestroy() override {
    Log()[index_].endFrame = engine::Time::frameCount();
    MotionTrail::OnDestroy();
  }

 private:
  std::size_t index_ = 0;
};

inline std::vector<std::string> FormationPaths() {
  std::vector<std::string> paths;
  for (int n = 1; n <= 13; ++n) paths.push_back("MotionTrail/MotionTrail_" + std::to_string(n));
  for (int n = 1; n <= 4; ++n) paths.push_back("MotionTrail_Other/ETEnemy_" + std::to_string(n));
  paths.push_back("MotionTrail/MotionTrail_1000");
  paths.push_back("MotionTrail/MotionTrail_2000");
  return paths;
}

// While it lives, every formation the spawner asks for is a ProbeFormation.
struct ProbeFormations {
  ProbeFormations() {
    Log().clear();
    for (const std::string& path : FormationPaths())
      engine::Templates::Register(path, [](engine::GameObject& root) { root.AddComponent<ProbeFormation>(); });
  }
  ~ProbeFormations() {
    for (const std::string& path : FormationPaths()) engine::Templates::Unregister(path);
    Game::OpponentTemplates::Register();
  }
};

inline LevelEnemyData Row(std::string enemies, std::string waves, std::string side = "[[61],[62],[63]]") {
  LevelEnemyData row;
  row.Level = 1;
  row.Stage3Args = 1.2f;
  row.BloodArgs = 100.0f;
  row.LevelArgs = 20.0f;
  row.BulletSpeedReduction = 1.0f;
  row.EnemiesStr = std::move(enemies);
  row.ETEnemiesStr = std::move(side);
  row.WavesStr = std::move(waves);
  return row;
}

// The shipped row of an enemy id (its formation is the id for ids 1..13).
inline const GameClient::EnemyData& EnemyRow(int id) {
  for (const auto& row : UI::Services::GameConfigLoader()->EnemyConfig)
    if (row->id == id) return *row;
  throw std::out_of_range("no enemy row " + std::to_string(id));
}

class OpponentsTest : public battletest::BattleTest {
 protected:
  // An enemy of the shipped template of `id`, initialised with its row, in view at `at`.
  Game::Enemy* MakeEnemy(int id = 1, engine::Vector3 at = {0, 2, 0}) {
    engine::GameObject* go = engine::Instantiate("Enemies/Enemy_" + std::to_string(id), at, engine::Quaternion::Identity());
    auto* enemy = go->GetComponent<Game::Enemy>();
    enemy->Init(EnemyRow(id));
    enemy->isInSceneView = true;
    return enemy;
  }
};

}  // namespace opponentstest
