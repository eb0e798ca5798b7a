#pragma once
// EnemySpawn: the wave spawner of the battle scene. It takes a level's row (InitData), counts
// its waves through GameManager.UpdateGameState, steps through the stages, and keeps the list
// of enemies on the board that the end of a level, the revival and the random pick use.
//
// The wave cadence: once the state is Play (polled every 1 s), wave steps follow one another;
// each first counts one wave, then stops when spawning was stopped, then moves to the next
// stage when the current one has had all its waves (at the entry to stage 2 the tutorial's
// skill-guide check is scheduled 3 s later in real time), then spawns the wave's main
// formation; the next step comes 2 s after that formation has ended.
//
// Each step draws a row of the stage ("MotionTrail/MotionTrail_{morionTrail}"), never the
// formation number of the step before (re-drawn up to 100 draws, then the repeat is taken);
// from stage 2 a side formation ("MotionTrail_Other/ETEnemy_{n}") comes every 8 or 9 s while
// in Play, and the entries to stages 2 and 3 bring a stone formation
// ("MotionTrail/MotionTrail_1000", "_2000") with a row of the stage before. A missing
// formation template is logged; a main one counts as ended at once, so the waves go on, and a
// stage without rows is logged and hands on 2 s later.

#include <string_view>
#include <vector>

#include "client/host/client_event.hpp"
#include "framework/util/singleton.hpp"
#include "game/data/level_tables.hpp"
#include "game/opponents/enemies/base_enemy.hpp"
#include "game/opponents/stage_data.hpp"

namespace Game {

class MotionTrail;

class EnemySpawn : public Singleton<EnemySpawn> {
 public:
  float bloodArgs = 0.0f;
  float stage3Args = 0.0f;
  float levelArgs = 0.0f;
  // The enemies on the board, each once.
  std::vector<engine::Ref<BaseEnemy>> allBoardEnemy;
  int totalEnemySpawn = 0;
  bool stopSpawnEnemy = false;
  int currentStage = 0;
  std::vector<std::shared_ptr<GameClient::EnemyData>> datas;
  int totalStage = 0;
  std::vector<StageData> stageDatas;
  std::vector<std::shared_ptr<GameClient::EnemyData>> useETEnemies;
  float bulletSpeedReduction = 1.0f;
  int currentWave = 0;
  int stageTotalWave = 0;
  bool hasSpawnETEnemy = false;
  int lastMotion = 0;

  void InitData(const LevelEnemyData& data);
  // Stops every routine of the spawner and blocks further waves; a step already scheduled
  // still counts its wave.
  void StopSpawnEnemy();
  // A random enemy on the board that is in view and may be damaged, or none (one draw).
  Enemy* GetRandomEnemy();
  // Every enemy on the board dies as if the player had shot it.
  void ExplosionAllEnemyByRevival();
  void AddEnemyToBoardEnemy(BaseEnemy* enemy);
  int GetTotalWaves() const;
  // Enemies on the board that still live.
  int BoardCount() const;
  // Wave steps run so far in this scene, and those of them that spawned a main formation.
  int waveSteps() const { return waveSteps_; }
  int mainFormations() const { return mainFormations_; }
  int sideFormations() const { return sideFormations_; }
  int stoneFormations() const { return stoneFormations_; }
  static constexpr int kMaxRedraws = 100;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine SpawnEnemy();
  void SpawnWaveEnemy();
  void OnWaveFinish();
  void SpawnMainFormation();
  engine::Routine SpawnETEnemy();
  void GenerateSpecialStone();
  void GetETEnemyData(int stage);
  // The formation of a template path, or none (logged).
  MotionTrail* MakeFormation(std::string_view path);
  // The rows of a stage's main (or side) formations into `rows`, emptied first; it keeps its storage.
  void FindUsingEnemys(int stage, bool sideRows, std::vector<std::shared_ptr<GameClient::EnemyData>>& rows) const;
  void RemoveEnemyFromDestory(GameClient::ClientEvent& event, const GameClient::EventArgs& args);
  void SkillGuideCheck();

  engine::RoutineHandle skillGuideCheck_;
  int waveSteps_ = 0;
  int mainFormations_ = 0;
  int sideFormations_ = 0;
  int stoneFormations_ = 0;
  bool listening_ = false;
};

}  // namespace Game
