/*
 * Runs the flow of one battle from setup to result dialog. InitGame stores the mode, and StartGame
 * prepares the plane, the skills and then a boss, a level or the endless buff choice.
 * UpdateGameState counts waves; the last one leads to a boss or, through PrepareFinishGame, to the
 * GoToEnd routine, while StartBouns may put the GenerateBonus routine in between. Death takes
 * another path, through ShowRevivalDialog and RevivalPlayer or through ExplorePlayer to
 * ShowLoseDialog. The exploded_ flag keeps the paths apart, since StartBouns and PrepareFinishGame
 * check it before starting a routine. Other managers are looked up at each use and skipped when
 * absent.
 */
#include "game/battle/game_manager.hpp"

#include <stdexcept>
#include <string>

#include "client/host/stat_event.hpp"
#include "engine/core/random.hpp"
#include "framework/localization/localized_util.hpp"
#include "framework/util/timer.hpp"
#include "game/battle/driver_skill/driver_skill_manager.hpp"
#include "game/battle/event_manager.hpp"
#include "game/battle/hud/battle_hud.hpp"
#include "game/battle/pickups/drop_manager.hpp"
#include "game/battle/pickups/player_buff_manager.hpp"
#include "game/battle/player.hpp"
#include "game/battle/skills/skill_controller.hpp"
#include "game/battle/sounds/gaming_sound_controller.hpp"
#include "game/data/driver_service.hpp"
#include "game/data/equipment_rows.hpp"
#include "game/data/game_config_loader.hpp"
#include "game/data/game_data.hpp"
#include "game/data/plane_controller.hpp"
#include "game/data/services.hpp"
#include "game/data/utils.hpp"
#include "game/opponents/background/map_bg_reassign.hpp"
#include "game/opponents/enemies/base_enemy.hpp"
#include "game/opponents/spawn/boss_spawn_controller.hpp"
#include "game/opponents/spawn/enemy_spawn.hpp"
#include "ui/screens/battle_dialogs/battle_dialogs.hpp"
#include "ui/screens/boss_result/boss_over_dialog.hpp"
#include "ui/screens/endless_dialogs/endless_dialogs.hpp"
#include "ui/screens/guide/guide_service.hpp"
#include "ui/screens/level_result/over_dialog.hpp"
#include "ui/screens/tips/common_tip.hpp"

namespace Game {

using VelPlugin::Localization::LocalizedUtil;

namespace {

[[noreturn]] void BadMode(GameMode mode, const char* where) {
  throw std::out_of_range(std::string(where) + ": game mode " + std::to_string(static_cast<int>(mode)) +
                          " is out of range");
}

// Null when the driver service is absent or has no current pilot; AddScore and AddCoin then count
// with a gain of 0.
const UI::DriverInfo* Pilot() {
  const UI::DriverService* drivers = UI::Services::Driver();
  return drivers ? drivers->CurrentDriver() : nullptr;
}

}  // namespace

void GameManager::Awake() {
  Singleton::Awake();
  // listening_ records that this registration happened, so OnDestroy removes the listener only if
  // Awake got this far.
  EventManager::PlayerShellEnabled.Register(this, &GameManager::ShellEnabled);
  listening_ = true;
}

void GameManager::OnDestroy() {
  if (listening_) EventManager::PlayerShellEnabled.Remove(this, &GameManager::ShellEnabled);
  Singleton::OnDestroy();
}

// ---- Beginning ----

void GameManager::InitGame(GameMode mode) {
  _gameMode = mode;
  StartGame();
  if (GamingSoundController* sound = GamingSoundController::Ins()) sound->PlayGameBGM();
  // The clock belongs to this object's invocations, so the plain CancelInvoke() calls in GoToEnd,
  // ExplorePlayer and ContinueEndlessMode freeze levelCostTime at the end of the battle.
  InvokeRepeating("AddTime", 3.0, 1.0, [this] { ++levelCostTime; });
}

void GameManager::StartGame() {
  // _gameMode starts as 0, which is no valid mode. The check comes before any manager is touched,
  // so a bad mode raises with nothing set up, no music and no clock.
  if (!IsGameMode(static_cast<int>(_gameMode))) BadMode(_gameMode, "GameManager.StartGame");
  if (Player* player = Player::Ins()) {
    PlaneController* planes = PlaneController::Ins();
    auto* using_ = planes ? planes->UsingPlane() : nullptr;
    if (using_ && using_->Data) {
      player->Init(*using_->Data);
    } else {
      engine::Log::Error("GameManager: no plane in use to fly");
    }
  }
  if (SkillController* skills = SkillController::Ins()) skills->Init(_gameMode);
  switch (_gameMode) {
    case GameMode::DailyCombat:
    case GameMode::AbyssTrail:
      // Both boss modes depend on NowBossInfo being set before the battle starts; without it no
      // boss is requested here.
      if (GameData::NowBossInfo)
        if (BossSpawnController* bosses = BossSpawnController::Ins())
          bosses->GenerateBossForDailyCombat(GameData::NowBossInfo);
      break;
    case GameMode::EndlessMode:
      // Doubles every coin gain in AddCoin. No floor is loaded yet: the first row is read when
      // ContinueEndlessMode raises the floor from 0 to 1.
      _coinBonus = 2;
      UI::BuffChooseDialog::Show();
      break;
    case GameMode::Level: ResetToNewLevel(GameData::PlayLevel); break;
  }
}

// Resets only the wave count and the level row. Score, coins, diamonds and kills are left alone,
// so they add up across the floors of an endless run. With no row, levelData is null and the
// spawner is not given new data.
void GameManager::ResetToNewLevel(int level) {
  challengeLevel = level;
  currentWavies = 0.0f;
  const GameConfigLoader* tables = UI::Services::GameConfigLoader();
  levelData = tables ? tables->GetLevelEnemyData(level) : nullptr;
  if (levelData) {
    if (EnemySpawn* spawn = EnemySpawn::Ins()) spawn->InitData(*levelData);
  } else {
    engine::Log::Warning("GameManager: level " + std::to_string(level) + " has no row; nothing is spawned");
  }
  RefreshSlider();
}

void GameManager::RefreshSlider() {
  if (UITopScore* hud = UITopScore::Ins())
    hud->SetSliderProgress(currentWavies / static_cast<float>(targetWavies), static_cast<int>(currentWavies));
}

// ---- Waves and tallies ----

void GameManager::UpdateGameState() {
  // Waves reported after the explosion must not restart the ending.
  if (exploded_) return;
  currentWavies += 1.0f;
  // With targetWavies at 5, calls one to four only move the bar; the fifth stops the spawner and
  // chooses between boss and end.
  if (currentWavies < static_cast<float>(targetWavies)) {
    RefreshSlider();
    return;
  }
  if (EnemySpawn* spawn = EnemySpawn::Ins()) spawn->StopSpawnEnemy();
  BossSpawnController* bosses = BossSpawnController::Ins();
  // With a boss due, the end sequence must not start yet, so the finish is left to the boss's own
  // path.
  if (bosses && bosses->NeedSpawnBoss()) return;
  PrepareFinishGame();
}

void GameManager::EnemyBeDestory(Enemy* enemy) {
  if (!enemy) return;
  AddScore(enemy->Score);
  if (DropManager* drops = DropManager::Ins()) drops->DropItem(enemy);
  ++destoryPlaneCount;
}

void GameManager::AddScore(int enemyScore) {
  const UI::DriverInfo* pilot = Pilot();
  const float gain = pilot ? pilot->ScoreGain : 0.0f;
  const DriverSkillManager* rage = DriverSkillManager::Ins();
  const float addition = rage ? rage->ScoreAddition : 1.0f;
  const float product = (gain + 1.0f) * static_cast<float>(enemyScore) * addition;
  Score += static_cast<int>(product);
  EventManager::playScoreChanged.Trigger(Score);
}

void GameManager::AddCoin(int coin) {
  const UI::DriverInfo* pilot = Pilot();
  const float gain = pilot ? pilot->CoinGain : 0.0f;
  const float product = (gain + 1.0f) * static_cast<float>(coin);
  // The cut to a whole number comes before the mode's bonus. With a gain of 0.25, 3 coins make
  // 3.75, cut to 3; the endless bonus of 2 then adds 6, not 7.
  coinTotalGet += _coinBonus * static_cast<int>(product);
  if (UITopScore* hud = UITopScore::Ins()) hud->FreshCoin(coinTotalGet);
}

void GameManager::AddDiamond(int d) {
  diamond += d;
  if (UITopScore* hud = UITopScore::Ins()) hud->FreshDiamond(diamond);
}

// A plain ratio of current to full health, not clamped; 0 when there is no plane.
float GameManager::GetPlayerHpPrecent() const {
  const Player* player = Player::Ins();
  return player ? player->curHp / player->Hp : 0.0f;
}

float GameManager::GetLevelEnemyDestroyPrecent() const {
  const EnemySpawn* spawn = EnemySpawn::Ins();
  const int total = spawn ? spawn->totalEnemySpawn : 0;
  return static_cast<float>(destoryPlaneCount) / static_cast<float>(total);
}

// ---- Boss, bonus stage and end ----

void GameManager::StartBouns() {
  if (exploded_) return;
  // More than a question: in the endless mode this call has already opened the next dialog, so
  // nothing else may follow.
  if (CheckInEndlessMode()) return;
  const GameData* profile = GameData::Ins();
  const int unlocked = profile ? profile->UnlockLevel() : 1;
  // Only a level at or above the unlocked one earns the bonus stage. With level 5 unlocked, a
  // replay of level 3 goes straight to the end, as does any boss battle. Without a profile the
  // limit is 1.
  if (challengeLevel < unlocked || GameData::NowBossInfo) {
    PrepareFinishGame();
    return;
  }
  if (Player* player = Player::Ins()) player->StopShoot();
  StartRoutine("GenerateBonus", GenerateBonus());
}

engine::Routine GameManager::GenerateBonus() {
  // Scales the field itself, then the loop runs from 0 up to and including bonusTime. The default
  // 20 stays 20 on levels 10 to 14, giving 21 objects; elsewhere it becomes 14, giving 15. They
  // come 0.6 s apart, so bonusTime acts as a count and not as seconds.
  bonusTime *= (challengeLevel >= 10 && challengeLevel <= 14) ? 1.0f : 0.7f;
  // Read by GoToEnd, which leaves startCollectAllCoin false after a bonus stage.
  hasGenerateBonus = true;
  co_await engine::Wait::EndOfFrame();
  co_await engine::Wait::NextFrame();
  co_await engine::Wait::Seconds(1.0);
  for (float count = 0.0f; count <= bonusTime; count += 1.0f) {
    const std::string path = "Bonus/Bonus" + std::to_string(engine::Random::Range(1, 6));
    engine::Instantiate(path, engine::Vector3{0.0f, 6.0f, 0.0f}, engine::Quaternion::Identity());
    co_await engine::Wait::Seconds(0.6);
  }
  PrepareFinishGame();
}

void GameManager::PrepareFinishGame() {
  if (exploded_) return;
  StartRoutine("GoToEnd", GoToEnd());
}

engine::Routine GameManager::GoToEnd() {
  // Waits for the board to empty before anything is decided, polling every 0.1 s. The divisor is
  // one above the wave count, so with 5 of 5 waves started the bar stops at 5/6 while enemies
  // remain; the RefreshSlider call further down brings it to full.
  co_await engine::Wait::NextFrame();
  while (true) {
    const EnemySpawn* spawn = EnemySpawn::Ins();
    if (!spawn || spawn->BoardCount() == 0) break;
    if (UITopScore* hud = UITopScore::Ins())
      hud->SetSliderProgress(currentWavies / static_cast<float>(targetWavies + 1), static_cast<int>(currentWavies));
    co_await engine::Wait::Seconds(0.1);
  }
  gameState = GameState::PrepareWin;
  // An endless run leaves here in PrepareWin, with the level clock still running.
  // ContinueEndlessMode later puts the state back to Play.
  if (CheckInEndlessMode()) co_return;
  RefreshSlider();
  gameState = GameState::Over;
  Player* player = Player::Ins();
  if (player) {
    player->StopShoot();
    if (WeaponController* weapons = player->weaponController.Get())
      if (WingController* wings = weapons->wingController()) wings->FlyAway();
  }
  if (ShellController* shell = ShellController::Ins()) shell->DisableShell();
  if (MagnetController* magnet = MagnetController::Ins()) magnet->DisableManget();
  startCollectAllCoin = !hasGenerateBonus;
  CancelInvoke();
  if (player) player->FlyAcrossTheBoard();
}

// Returns false without side effects outside the endless mode. Inside it, opens the next dialog
// and returns true, telling the caller to stop. With 10 rows in the table, finishing floor 9
// offers another buff choice and finishing floor 10 ends the run.
bool GameManager::CheckInEndlessMode() {
  if (_gameMode != GameMode::EndlessMode) return false;
  const GameConfigLoader* tables = UI::Services::GameConfigLoader();
  const int floors = tables ? static_cast<int>(tables->EndlessModeDatas.size()) : 0;
  if (endlessModeFloor >= floors) {
    // The last floor is done (or the table cannot give another).
    UI::CommonTip::Show(LocalizedUtil::T("GAME_GAMEMANAGER_CHECKINENDLESSMODE"));
    UI::EndlessModeOverDialog::Show();
  } else {
    UI::BuffChooseDialog::Show();
    UI::CommonTip::Show(LocalizedUtil::T("GAME_GAMEMANAGER_CHECKINENDLESSMODE_1", endlessModeFloor));
  }
  return true;
}

void GameManager::ContinueEndlessMode() {
  if (exploded_ || gameState == GameState::Over) return;
  Player* player = Player::Ins();
  // Wait means the plane has not flown in yet, so the first floor starts with the fly-in; later
  // floors resume play and fire at once.
  if (gameState != GameState::Wait) {
    gameState = GameState::Play;
    if (player) player->StartShoot();
  } else if (player) {
    player->FlyTween();
  }
  ++endlessModeFloor;
  // The remainder keeps the index within 0 to 6: floor 6 takes 6, floor 7 takes 0 and floor 8
  // takes 1.
  if (MapBGReassign* map = MapBGReassign::Ins()) map->SetMapSprite(endlessModeFloor % 7);
  const GameConfigLoader* tables = UI::Services::GameConfigLoader();
  const auto* row = tables ? tables->EndlessModeDatas.Find(endlessModeFloor) : nullptr;
  if (!row || !*row) {
    engine::Log::Error("GameManager: the endless table has no floor " + std::to_string(endlessModeFloor) +
                       " (its floors must be keyed 1 to n); the run ends here");
    gameState = GameState::Over;
    if (player) player->StopShoot();
    CancelInvoke();
    UI::EndlessModeOverDialog::Show();
    return;
  }
  // Set before the level is reset, so the floor's factor is already in place when the spawner gets
  // its data.
  _controlArgs = (*row)->ControlArgs;
  ResetToNewLevel((*row)->Level);
}

void GameManager::ShowWinDialog() {
  gameState = GameState::Over;
  if (GameData::NowBossInfo) {
    UI::BossOverDialog::Show(true);
  } else {
    if (UI::GuideService::IsStep(UI::GuideStep::ExploreDone))
      if (UI::GuideService* guide = UI::Services::Guide()) guide->HideGuide(UI::GuideStep::ExploreDone, -1.0f);
    UI::OverDialog::Show(true);
    const Player* player = Player::Ins();
    const bool healthy = player && player->curHp / player->Hp >= 0.5f;
    GameClient::StatEvent::关卡剩余血量.Trigger(
        {{std::to_string(GameData::PlayLevel) + LocalizedUtil::T("OPENCARDDIALOG_ONCARDBGCLICK"),
          LocalizedUtil::T(healthy ? "GAME_GAMEMANAGER_SHOWWINDIALOG" : "GAME_GAMEMANAGER_SHOWWINDIALOG_1")}});
  }
  _Scripts::Utils::ShowInter("win");
}

// ---- Death, revival, explosion, loss ----

void GameManager::ShowRevivalDialog() {
  // isShow is not cleared in RevivalPlayer, so the dialog can open only once per battle and a
  // second death gets no further here.
  if (isShow) return;
  isShow = true;
  // Scale 0 freezes all scaled clocks, so the delay before the dialog has to run in real time.
  // RevivalPlayer and ExplorePlayer both set the scale back to 1.
  engine::Time::SetTimeScale(0.0f);
  gameState = GameState::Over;
  Player* player = Player::Ins();
  if (player) player->StopShoot();
  Timer::Schedule(this, 1.0f, [] {
    UI::RevivalDialog::Show();
    if (Player* live = Player::Ins()) live->StopWaver();
  });
}

void GameManager::RevivalPlayer() {
  if (exploded_) return;
  hasRevivalOnce = true;
  engine::Time::SetTimeScale(1.0f);
  gameState = GameState::Play;
  Player* player = Player::Ins();
  if (player) player->StartShoot();
  if (PlayerBuffManager* buffs = PlayerBuffManager::Ins()) buffs->RevivalGiven();
  if (player) player->ChangePlayerHp(player->Hp, false);
  if (EnemySpawn* spawn = EnemySpawn::Ins()) spawn->ExplosionAllEnemyByRevival();
}

void GameManager::ExplorePlayer() {
  if (exploded_) return;
  // Set before anything else so that calls arriving during the teardown already find the battle
  // lost.
  exploded_ = true;
  StopRoutine("GoToEnd");
  StopRoutine("GenerateBonus");
  // The revival dialog may have left the scale at 0, and the 2 s delay below would then never run
  // out.
  engine::Time::SetTimeScale(1.0f);
  gameState = GameState::Over;
  if (EnemySpawn* spawn = EnemySpawn::Ins()) spawn->StopSpawnEnemy();
  // Must come before the Invoke at the end, which it would otherwise cancel along with the level
  // clock.
  CancelInvoke();
  Player* player = Player::Ins();
  if (player) {
    player->StopShoot();
    if (WeaponController* weapons = player->weaponController.Get())
      if (WingController* wings = weapons->wingController()) wings->FlyAway();
  }
  if (MagnetController* magnet = MagnetController::Ins()) magnet->DisableManget();
  if (ShellController* shell = ShellController::Ins()) shell->DisableShell();
  if (player) {
    if (engine::GameObject* marker = player->lifePoint.Get()) marker->SetActive(false);
    const engine::Vector3 at = player->transform()->position() + engine::Vector3{0.0f, 1.0f, 0.0f};
    engine::Instantiate("Explosion/Explosion_2", at, engine::Quaternion::Identity());
    player->gameObject()->SetActive(false);
  }
  Invoke("ShowLoseDialog", 2.0, [this] { ShowLoseDialog(); });
}

void GameManager::ShowLoseDialog() {
  gameState = GameState::Over;
  // Boss info is tested before the mode, so a boss battle shows the boss result whatever the mode.
  if (GameData::NowBossInfo) {
    UI::BossOverDialog::Show(false);
  } else if (_gameMode == GameMode::EndlessMode) {
    UI::EndlessModeOverDialog::Show();
  } else {
    UI::OverDialog::Show(false);
  }
  _Scripts::Utils::ShowInter("lose");
}

// ---- Pause screen ----

void GameManager::OnPauseGameClick() {
  switch (_gameMode) {
    case GameMode::Level:
    case GameMode::DailyCombat:
    case GameMode::AbyssTrail: UI::PauseDialog::Show(); return;
    case GameMode::EndlessMode: UI::EndlessModePauseDialog::Show(); return;
  }
  // Each valid mode returns from the switch, so only a value outside the enum gets here.
  BadMode(_gameMode, "GameManager.OnPauseGameClick");
}

void GameManager::ShowUpWeaponBtn() {
  if (hasUpedWeapon || gameState == GameState::Fly) return;
  if (engine::GameObject* button = upWeaponOnPause.Get()) button->SetActive(true);
}

void GameManager::HideUpWeaponBtn() {
  if (engine::GameObject* button = upWeaponOnPause.Get()) button->SetActive(false);
}

void GameManager::ClickOnUpWeapon() {
  // Sent before the checks, so refused clicks are counted too.
  GameClient::StatEvent::探索.Trigger({{"操作", std::string("升级武器")}});
  if (gameState == GameState::Over) {
    engine::Log::Info("GameManager: no weapon-up once the battle is over");
    return;
  }
  GameData* profile = GameData::Ins();
  if (!profile || profile->TotalRuby() < upWeaponCost) {
    UI::CommonTip::Show(LocalizedUtil::T("NoEnoughDiamonds"));
    return;
  }
  // Stops ShowUpWeaponBtn from bringing the button back. The diamonds are taken only after both
  // refusals have been ruled out.
  hasUpedWeapon = true;
  profile->ChangeRuby(-upWeaponCost);
  if (PlayerBuffManager* buffs = PlayerBuffManager::Ins()) buffs->RevivalGiven();
  HideUpWeaponBtn();
}

// ---- Shell ----

void GameManager::ShellEnabled(GameClient::ClientEvent&, const GameClient::EventArgs& args) {
  if (args.size() < 2) return;
  // The pointer form of any_cast gives null on a type mismatch instead of throwing. The trigger
  // must therefore pass exactly a bool and a shared_ptr<ArmorData>, or the event is ignored.
  const bool* on = std::any_cast<bool>(&args[0]);
  const auto* armour = std::any_cast<std::shared_ptr<ArmorData>>(&args[1]);
  if (!on || !armour || !*armour) return;
  if ((*armour)->BuffType() != ArmorBuffType::LowHarm) return;
  // An armour value of 0.6 sets the rate to 0.6 while the shell is on; switching off restores the
  // neutral 1.
  if (Player* player = Player::Ins()) player->downDamageRate = *on ? (*armour)->BuffVal : 1.0f;
}

}  // namespace Game
