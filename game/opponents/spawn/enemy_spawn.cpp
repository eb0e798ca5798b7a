/*
 * Drives a level's waves as a chain of timed steps. InitData takes over the stages and starts
 * SpawnEnemy, which runs the first SpawnWaveEnemy once play begins; each step makes a formation
 * whose WaveFinished leads through OnWaveFinish to the next step. datas holds the main rows of the
 * current stage and useETEnemies the side rows, both refilled on a stage change and drawn from at
 * random. The board list lives beside this chain: AddEnemyToBoardEnemy fills it and the
 * EnemyDestroyed event empties it.
 */
#include "game/opponents/spawn/enemy_spawn.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

#include "engine/core/random.hpp"
#include "game/opponents/formations/motion_trail.hpp"
#include "framework/util/timer.hpp"
#include "game/battle/event_manager.hpp"
#include "game/battle/game_manager.hpp"
#include "game/battle/hud/battle_hud.hpp"
#include "game/battle/skills/skill_controller.hpp"
#include "game/data/game_config_loader.hpp"
#include "game/data/services.hpp"
#include "ui/screens/guide/guide_service.hpp"

namespace Game {

namespace {

// Short texts (template paths, log lines) put together in a buffer of their own, so that the
// wave steps allocate nothing; a longer text is cut at the buffer's end.
class Text {
 public:
  template <typename... Parts> explicit Text(const Parts&... parts) { (Append(parts), ...); }
  operator std::string_view() const { return {buffer_.data(), size_}; }  // NOLINT(google-explicit-constructor)

 private:
  void Append(std::string_view part) {
    // Only the room left is copied: with 150 characters held, a piece of 20 adds 10.
    const std::size_t n = std::min(part.size(), buffer_.size() - size_);
    std::copy_n(part.data(), n, buffer_.data() + size_);
    size_ += n;
  }
  void Append(int number) {
    const auto [end, error] = std::to_chars(buffer_.data() + size_, buffer_.data() + buffer_.size(), number);
    // A number that does not fit is dropped whole, since a cut one would read as another number.
    if (error == std::errc()) size_ = static_cast<std::size_t>(end - buffer_.data());
  }
  std::array<char, 160> buffer_{};
  std::size_t size_ = 0;
};

}  // namespace

void EnemySpawn::Start() {
  EventManager::EnemyDestroyed.Register(this, &EnemySpawn::RemoveEnemyFromDestory);
  listening_ = true;
}

void EnemySpawn::OnDestroy() {
  if (listening_) EventManager::EnemyDestroyed.Remove(this, &EnemySpawn::RemoveEnemyFromDestory);
  Singleton::OnDestroy();
}

void EnemySpawn::InitData(const LevelEnemyData& data) {
  // Routines of an earlier level go first, or they would carry on with the rows replaced below.
  StopAllRoutines();
  stopSpawnEnemy = false;
  hasSpawnETEnemy = false;
  currentWave = 0;
  stageTotalWave = 0;
  stage3Args = data.Stage3Args;
  bloodArgs = data.BloodArgs;
  levelArgs = data.LevelArgs;
  bulletSpeedReduction = data.BulletSpeedReduction;
  stageDatas = data.StageData();
  totalStage = static_cast<int>(stageDatas.size());
  // The row lists hold the largest stage from the start, so that stepping to a stage allocates nothing.
  std::size_t mainRows = 0, sideRows = 0;
  std::vector<std::shared_ptr<GameClient::EnemyData>> rows;
  for (int stage = 0; stage < totalStage; ++stage) {
    FindUsingEnemys(stage, false, rows);
    mainRows = std::max(mainRows, rows.size());
    FindUsingEnemys(stage, true, rows);
    sideRows = std::max(sideRows, rows.size());
  }
  datas.reserve(mainRows);
  useETEnemies.reserve(sideRows);
  if (GameManager* game = GameManager::Ins()) game->targetWavies = GetTotalWaves();
  if (UITopScore* hud = UITopScore::Ins()) hud->InitLevelProgressPoint(stageDatas);
  StartRoutine("SpawnEnemy", SpawnEnemy());
}

int EnemySpawn::GetTotalWaves() const {
  int total = 0;
  for (int i = 0; i < totalStage && i < static_cast<int>(stageDatas.size()); ++i) total += stageDatas[i].Waves;
  return total;
}

engine::Routine EnemySpawn::SpawnEnemy() {
  while (true) {
    const GameManager* game = GameManager::Ins();
    if (game && game->gameState == GameState::Play) break;
    co_await engine::Wait::Seconds(1.0);
  }
  currentStage = 1;
  currentWave = 0;
  stageTotalWave = stageDatas.empty() ? 0 : stageDatas[0].Waves;
  FindUsingEnemys(0, false, datas);
  SpawnWaveEnemy();
}

void EnemySpawn::FindUsingEnemys(int stage, bool sideRows,
                                 std::vector<std::shared_ptr<GameClient::EnemyData>>& rows) const {
  rows.clear();
  const GameConfigLoader* tables = UI::Services::GameConfigLoader();
  if (!tables || stage < 0 || stage >= static_cast<int>(stageDatas.size())) return;
  const auto& ids = sideRows ? stageDatas[stage].ETEnemyIds : stageDatas[stage].EnemyIds;
  // The rows follow the order of the ids, and an id listed twice gives its row twice and so a
  // better chance: with one row per id, {3, 3, 7} gives row 3 two of the three places.
  for (int id : ids)
    for (const auto& row : tables->EnemyConfig)
      if (row && row->id == id) rows.push_back(row);
}

void EnemySpawn::SpawnWaveEnemy() {
  ++waveSteps_;
  if (GameManager* game = GameManager::Ins()) game->UpdateGameState();
  if (stopSpawnEnemy) return;
  // currentWave counts the waves this stage has already had. With 3 waves the steps see 0, 1 and 2
  // and spawn; the fourth sees 3, moves to the next stage and spawns that stage's first wave in
  // the same step.
  if (currentWave == stageTotalWave) {
    if (currentStage < totalStage) {
      // currentStage counts from 1 and stageDatas from 0, so the old number is the index of the
      // next stage: on leaving stage 1, p = 1 is stage 2.
      const int p = currentStage;
      currentStage = p + 1;
      // A running side loop reads useETEnemies anew each round, so this alone moves it to the new
      // stage's rows.
      GetETEnemyData(p);
      if (currentStage == 3) {
        GenerateSpecialStone();
      } else if (currentStage == 2) {
        StartRoutine("SpawnETEnemy", SpawnETEnemy());
        GenerateSpecialStone();
        engine::Ref<EnemySpawn> self(this);
        skillGuideCheck_ = Timer::Schedule(this, 3.0f, [self] {
          if (EnemySpawn* spawn = self.Get()) spawn->SkillGuideCheck();
        });
      }
      currentWave = 0;
      stageTotalWave = stageDatas[static_cast<std::size_t>(p)].Waves;
      // Refilled only after GenerateSpecialStone, which draws from the rows of the stage just
      // left.
      FindUsingEnemys(p, false, datas);
    } else {
      stopSpawnEnemy = true;
      return;
    }
  }
  SpawnMainFormation();
  // A failed formation uses up its wave too; OnWaveFinish only schedules the next step, so that
  // step has not run yet here.
  ++currentWave;
}

void EnemySpawn::GetETEnemyData(int stage) { FindUsingEnemys(stage, true, useETEnemies); }

MotionTrail* EnemySpawn::MakeFormation(std::string_view path) {
  if (!engine::Templates::Contains(path)) {
    engine::Log::Error(Text("EnemySpawn: no formation template \"", path, "\""));
    return nullptr;
  }
  engine::GameObject* go = engine::Instantiate(path);
  MotionTrail* formation = go ? go->GetComponent<MotionTrail>() : nullptr;
  // An object without a MotionTrail could not report its end, so it is removed and handled like a
  // missing template.
  if (go && !formation) {
    engine::Log::Error(Text("EnemySpawn: \"", path, "\" carries no formation"));
    engine::Destroy(go);
  }
  return formation;
}

void EnemySpawn::SpawnMainFormation() {
  if (datas.empty()) {
    engine::Log::Error("EnemySpawn: stage " + std::to_string(currentStage) + " has no enemy rows");
    OnWaveFinish();
    return;
  }
  const int count = static_cast<int>(datas.size());
  // The copied pointer keeps the row alive apart from datas. A stage with a single formation
  // number uses up all 100 draws whenever that number was also the last one.
  std::shared_ptr<GameClient::EnemyData> row = datas[static_cast<std::size_t>(engine::Random::Range(0, count))];
  // Never the formation of the wave before; after kMaxRedraws draws the repeat is taken.
  for (int draws = 1; row->morionTrail == lastMotion && draws < kMaxRedraws; ++draws)
    row = datas[static_cast<std::size_t>(engine::Random::Range(0, count))];
  lastMotion = row->morionTrail;
  ++mainFormations_;
  MotionTrail* formation = MakeFormation(Text("MotionTrail/MotionTrail_", row->morionTrail));
  if (!formation) {
    // The waves go on as if the formation had ended at once.
    OnWaveFinish();
    return;
  }
  engine::Ref<EnemySpawn> self(this);
  // Set before Init, so a formation that ends at once is still heard; the Ref makes the call do
  // nothing once the spawner is gone.
  formation->WaveFinished = [self] {
    if (EnemySpawn* spawn = self.Get()) spawn->OnWaveFinish();
  };
  formation->Init(*row);
}

void EnemySpawn::GenerateSpecialStone() {
  if (datas.empty()) {
    engine::Log::Error("EnemySpawn: stage " + std::to_string(currentStage - 1) + " has no rows for its stone formation");
    return;
  }
  const std::string_view path = currentStage == 2 ? "MotionTrail/MotionTrail_1000" : "MotionTrail/MotionTrail_2000";
  const auto& row = datas[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(datas.size())))];
  ++stoneFormations_;
  // No WaveFinished is set, so a stone formation neither delays nor triggers a wave step.
  if (MotionTrail* formation = MakeFormation(path)) formation->Init(*row);
}

engine::Routine EnemySpawn::SpawnETEnemy() {
  if (hasSpawnETEnemy) co_return;
  hasSpawnETEnemy = true;
  while (true) {
    const GameManager* game = GameManager::Ins();
    if (game && game->gameState == GameState::Play) {
      if (useETEnemies.empty()) co_return;
      // The reference must not be kept across the wait below, as a stage change refills the vector
      // meanwhile.
      const auto& row =
          useETEnemies[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(useETEnemies.size())))];
      ++sideFormations_;
      if (MotionTrail* formation = MakeFormation(Text("MotionTrail_Other/ETEnemy_", row->morionTrail)))
        formation->Init(*row);
    }
    co_await engine::Wait::Seconds(static_cast<double>(engine::Random::Range(8, 10)));
  }
}

void EnemySpawn::OnWaveFinish() {
  // A timed invocation goes with the spawner, so `this` is alive whenever it runs.
  Invoke("SpawnWaveEnemy", 2.0, [this] { SpawnWaveEnemy(); });
}

void EnemySpawn::SkillGuideCheck() {
  // The step is looked up when the timer fires, so a guide that has moved on in those 3 s is left
  // alone.
  if (!UI::GuideService::IsStep(UI::GuideStep::DriverSkillTip)) return;
  if (UI::GuideService* guide = UI::Services::Guide()) guide->NextGuide(0.0f);
  if (SkillController* skills = SkillController::Ins()) skills->SetSkillBtn(false);
  engine::Time::SetTimeScale(0.0f);
}

void EnemySpawn::StopSpawnEnemy() {
  StopAllRoutines();
  stopSpawnEnemy = true;
}

void EnemySpawn::AddEnemyToBoardEnemy(BaseEnemy* enemy) {
  if (!enemy) return;
  for (const auto& listed : allBoardEnemy)
    if (listed.Get() == enemy) return;
  allBoardEnemy.emplace_back(enemy);
  ++totalEnemySpawn;
}

void EnemySpawn::RemoveEnemyFromDestory(GameClient::ClientEvent&, const GameClient::EventArgs& args) {
  if (args.empty()) return;
  // any_cast matches the exact type, so the sender must pass a BaseEnemy*; an Enemy* would be
  // ignored.
  const BaseEnemy* const* enemy = std::any_cast<BaseEnemy*>(&args[0]);
  if (!enemy) return;
  // The entry of the enemy being destroyed, and any whose enemy is already gone.
  std::erase_if(allBoardEnemy, [&](const engine::Ref<BaseEnemy>& listed) {
    return !listed || listed.Get() == *enemy;
  });
}

// Counts live references, not entries: an enemy gone without its event stays listed until the next
// removal.
int EnemySpawn::BoardCount() const {
  return static_cast<int>(std::count_if(allBoardEnemy.begin(), allBoardEnemy.end(),
                                        [](const engine::Ref<BaseEnemy>& e) { return static_cast<bool>(e); }));
}

Enemy* EnemySpawn::GetRandomEnemy() {
  if (allBoardEnemy.empty()) return nullptr;
  const int index = engine::Random::Range(0, static_cast<int>(allBoardEnemy.size()));
  // One draw and no retry: a pick that is gone, out of view or not to be damaged gives none even
  // when others would qualify.
  auto* enemy = dynamic_cast<Enemy*>(allBoardEnemy[static_cast<std::size_t>(index)].Get());
  if (!enemy || !enemy->isInSceneView || enemy->cantBeDamage) return nullptr;
  return enemy;
}

void EnemySpawn::ExplosionAllEnemyByRevival() {
  // Works on a copy because a death can raise EnemyDestroyed, whose handler erases from
  // allBoardEnemy during the loop.
  const std::vector<engine::Ref<BaseEnemy>> board = allBoardEnemy;
  for (const auto& listed : board)
    if (auto* enemy = dynamic_cast<Enemy*>(listed.Get())) enemy->DestroyByPlayer();
}

}  // namespace Game
