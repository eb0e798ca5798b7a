#pragma once
// GameManager: one battle, from the scene "Play" being loaded to its result dialog. It holds
// the state machine (GameState) and the mode (GameMode), counts the waves the spawner starts,
// tallies score, coins, diamonds, kills and seconds, decides after the last wave whether a
// boss comes or the level ends, runs the bonus stage after a first boss kill, runs the end
// sequence ("GoToEnd"), handles the plane's death with its one revival, and in the endless
// mode moves from floor to floor. One live instance per play scene (Ins()).
//
// Clocks: the level clock (a repeating invocation, first after 3 s, then every 1 s), the 2 s
// lose delay, the bonus stage and the end sequence run in scaled time; the 1 s before the
// revival dialog is real time.
//
// Once the plane has exploded the battle is lost for good: the end sequence and the bonus
// stage stop, and StartBouns, PrepareFinishGame, UpdateGameState and a second ExplorePlayer
// do nothing, so the lose dialog always follows. The pause screen's weapon-up is refused
// (free) in the state Over, where it could not give anything.

#include <memory>

#include "client/host/client_event.hpp"
#include "engine/core/engine.hpp"
#include "framework/util/singleton.hpp"
#include "game/battle/game_state.hpp"
#include "game/data/level_tables.hpp"

namespace Game {

class Enemy;

class GameManager : public Singleton<GameManager> {
 public:
  int Score = 0;
  int targetWavies = 5;
  float currentWavies = 0.0f;
  GameState gameState = GameState::Wait;
  bool hasRevivalOnce = false;
  int coinTotalGet = 0;
  bool startCollectAllCoin = false;
  int diamond = 0;
  bool Invincible = false;
  int challengeLevel = -1;
  // The weapon-up button on the pause screen (set by the scene).
  engine::Ref<engine::GameObject> upWeaponOnPause;
  bool hasUpedWeapon = false;
  int destoryPlaneCount = 0;
  std::shared_ptr<LevelEnemyData> levelData;
  bool hasKillBoss = false;
  int levelCostTime = 0;
  float bonusTime = 20.0f;
  bool hasGenerateBonus = false;
  bool isShow = false;
  int upWeaponCost = 3;

  GameMode gameMode() const { return _gameMode; }
  int EndlessModeFloor() const { return endlessModeFloor; }
  float ControlArgs() const { return _controlArgs; }
  int coinBonus() const { return _coinBonus; }

  // ---- Called by other parts of the game ----
  // Starts the battle in `mode` (once, by the screen that loaded "Play"). A mode outside 1..4
  // raises std::out_of_range.
  void InitGame(GameMode mode);
  // Counts one wave (the spawner, before each wave step).
  void UpdateGameState();
  void EnemyBeDestory(Enemy* enemy);
  void StartBouns();
  void RevivalPlayer();
  void ExplorePlayer();
  void ContinueEndlessMode();
  void ShowWinDialog();
  void ShowRevivalDialog();
  void ShowLoseDialog();
  void AddScore(int enemyScore);
  void AddCoin(int coin);
  void AddDiamond(int diamond);
  void PrepareFinishGame();

  float GetPlayerHpPrecent() const;
  float GetLevelEnemyDestroyPrecent() const;
  float GetGameProgress() const { return currentWavies / static_cast<float>(targetWavies); }

  // ---- Bound in the play scene ----
  // The pause button; a mode outside 1..4 raises std::out_of_range.
  void OnPauseGameClick();
  void ShowUpWeaponBtn();
  void ClickOnUpWeapon();
  void HideUpWeaponBtn();

  // The plane has exploded in this battle.
  bool exploded() const { return exploded_; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  friend class GameManagerProbe;
  void StartGame();
  void ResetToNewLevel(int level);
  void RefreshSlider();
  bool CheckInEndlessMode();
  engine::Routine GenerateBonus();
  engine::Routine GoToEnd();
  void ShellEnabled(GameClient::ClientEvent& event, const GameClient::EventArgs& args);

  GameMode _gameMode = static_cast<GameMode>(0);
  int _coinBonus = 1;
  int endlessModeFloor = 0;
  float _controlArgs = 1.0f;
  bool exploded_ = false;
  bool listening_ = false;
};

}  // namespace Game
