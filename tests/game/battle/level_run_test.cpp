// The level run: waves and the hand-over, tallies, the bonus stage, death, revival, explosion
// and loss, the end sequence after an explosion, the weapon-up and bad modes. Frames are at the
// headless step of 1/60 s.

#include <cmath>
#include <stdexcept>

#include "battle_fixture.hpp"
#include "engine/core/templates.hpp"
#include "game/battle/event_manager.hpp"
#include "game/battle/pickups/drop_manager.hpp"
#include "game/battle/skills/skill_controller.hpp"
#include "game/battle/sounds/gaming_sound_controller.hpp"
#include "game/battle/weapons/weapon_controller.hpp"
#include "game/data/daily_task.hpp"
#include "game/data/driver_service.hpp"
#include "game/data/game_config_loader.hpp"
#include "game/data/utils.hpp"
#include "game/opponents/boss_info.hpp"
#include "game/opponents/spawn/boss_spawn_controller.hpp"
#include "ui/screens/guide/guide_service.hpp"

using battletest::BattleTest;
using Game::EnemySpawn;
using UI::DialogCalls;

namespace {

// Where each bonus group came, in order.
std::vector<engine::Vector3>& BonusPlaces() {
  static std::vector<engine::Vector3> places;
  return places;
}
// The frame of each.
std::vector<std::int64_t>& BonusFrames() {
  static std::vector<std::int64_t> frames;
  return frames;
}
int BonusSpawns() { return static_cast<int>(BonusPlaces().size()); }

// Bonus groups that record their place instead of the shipped ones, while the guard lives.
struct BonusProbe {
  BonusProbe();
  ~BonusProbe();
};

BonusProbe::BonusProbe() {
  BonusPlaces().clear();
  BonusFrames().clear();
  for (int i = 1; i <= 5; ++i) {
    engine::Templates::Register("Bonus/Bonus" + std::to_string(i), [](engine::GameObject& root) {
      struct Probe : engine::Behaviour {
        void Awake() override {
          BonusPlaces().push_back(transform()->position());
          BonusFrames().push_back(engine::Time::frameCount());
        }
      };
      root.AddComponent<Probe>();
    });
  }
}

BonusProbe::~BonusProbe() {
  for (int i = 1; i <= 5; ++i) engine::Templates::Unregister("Bonus/Bonus" + std::to_string(i));
  Game::PlayScene::Register();
}

}  // namespace

TEST_F(BattleTest, StagesOfThreeWavesSpawnEightFormationsAndHandOverAtTheNinthStep) {
  StartBattle(1);  // level 1: stages of 3, 3 and 3 waves, no boss
  EXPECT_EQ(Gm().targetWavies, 9);
  Game::UITopScore& bar = *Game::UITopScore::Ins();
  // Hold the end sequence with one enemy on the board.
  ASSERT_LT(FramesUntil([] { return EnemySpawn::Ins()->waveSteps() == 8; }), 20000);
  Game::Enemy* last = AddEnemy();
  ASSERT_LT(FramesUntil([] { return EnemySpawn::Ins()->waveSteps() == 9; }), 1000);
  EXPECT_EQ(EnemySpawn::Ins()->mainFormations(), 8);
  EXPECT_TRUE(EnemySpawn::Ins()->stopSpawnEnemy);
  Frames(30);
  EXPECT_EQ(bar.progress(), 9.0f / 10.0f);
  EXPECT_EQ(Gm().gameState, GameState::Play);
  last->DestroyByPlayer();
  ASSERT_LT(FramesUntil([] { return Game::GameManager::Ins()->gameState == GameState::Over; }), 100);
  EXPECT_EQ(bar.progress(), 1.0f);
  EXPECT_EQ(bar.wave(), 9);

  Frames(12);
  EXPECT_EQ(bar.progressDes->text(), "100%");
  EXPECT_EQ(Gm().destoryPlaneCount, 1);
  EXPECT_EQ(Gm().Score, 100);
  ASSERT_LT(FramesUntil([] { return DialogCalls::Count("OverDialog") == 1; }), 600);
  EXPECT_EQ(DialogCalls::Last("OverDialog")->args, "true");
}

TEST_F(BattleTest, ALevelWithoutARowSpawnsNothingAndIsReported) {
  StartBattle(9999);
  EXPECT_EQ(Gm().levelData, nullptr);
  EXPECT_TRUE(log_.ContainsAny("level 9999 has no row"));
  Frames(900);
  EXPECT_EQ(EnemySpawn::Ins()->waveSteps(), 0);
  EXPECT_EQ(DialogCalls::All().size(), 0u);
}

TEST_F(BattleTest, ScoreAndCoinGainsAreTakenInSinglePrecision) {
  StartBattle(1);
  UI::DriverInfo* pilot = UI::Services::Driver()->CurrentDriver();
  ASSERT_NE(pilot, nullptr);
  const struct {
    float gain;
    int added;
  } cases[] = {{0.05f, 104}, {0.15f, 115}, {0.0f, 100}};
  for (const auto& c : cases) {
    pilot->ScoreGain = c.gain;
    const int before = Gm().Score;
    Gm().AddScore(100);
    EXPECT_EQ(Gm().Score - before, c.added) << c.gain;
  }
  // In double precision the first case would give 105.
  EXPECT_EQ(static_cast<int>((0.05 + 1.0) * 100.0), 105);

  pilot->CoinGain = 0.1f;
  Gm().AddCoin(10);
  EXPECT_EQ(Gm().coinTotalGet, 11);
  EXPECT_EQ(Game::UITopScore::Ins()->coinText->text(), "11");
  Gm().AddDiamond(2);
  EXPECT_EQ(Game::UITopScore::Ins()->diamondText->text(), "2");
}

TEST_F(BattleTest, EndlessCoinsCountDoubleAndFloorsFollowTheBuffChoice) {
  StartBattle(1, GameMode::EndlessMode);
  EXPECT_EQ(Gm().coinBonus(), 2);
  EXPECT_EQ(DialogCalls::Count("BuffChooseDialog"), 1);
  // The choice goes on to floor 1 and flies the plane in.
  ASSERT_LT(FramesUntil([] { return Game::GameManager::Ins()->EndlessModeFloor() == 1; }), 10);
  EXPECT_EQ(Gm().gameState, GameState::Fly);
  const auto* floor = UI::Services::GameConfigLoader()->EndlessModeDatas.Find(1);
  ASSERT_NE(floor, nullptr);
  EXPECT_EQ(Gm().challengeLevel, (*floor)->Level);
  EXPECT_EQ(Gm().ControlArgs(), (*floor)->ControlArgs);
  UI::Services::Driver()->CurrentDriver()->CoinGain = 0.0f;
  Gm().AddCoin(7);
  EXPECT_EQ(Gm().coinTotalGet, 14);
}

TEST_F(BattleTest, AnEndlessTableNotKeyedOneToNEndsTheRunWithItsDialog) {
  Boot();
  GameConfigLoader* tables = UI::Services::GameConfigLoader();
  const auto saved = tables->EndlessModeDatas;
  OrderedMap<int, std::shared_ptr<EndlessModeData>> gapped;
  gapped.Set(5, *saved.Find(1));
  tables->EndlessModeDatas = gapped;
  StartBattle(1, GameMode::EndlessMode);
  Frames(3);
  EXPECT_TRUE(log_.ContainsAny("the endless table has no floor 1"));
  EXPECT_EQ(DialogCalls::Count("EndlessModeOverDialog"), 1);
  EXPECT_EQ(Gm().gameState, GameState::Over);
  tables->EndlessModeDatas = saved;
}

TEST_F(BattleTest, StartBounsFollowsTheModeAndTheLevelsHistory) {
  StartBattle(3);
  UntilPlay();
  EnemySpawn::Ins()->StopSpawnEnemy();
  const BonusProbe probe;
  struct Case {
    const char* what;
    int unlock;
    bool bossFight;
    bool bonus;
  };
  GameData& profile = *GameData::Ins();
  // A replay of a cleared level and a boss fight go straight to the end; a first clear runs
  // the bonus stage.
  for (const Case c : {Case{"replay", 4, false, false}, Case{"boss fight", 3, true, false},
                       Case{"first clear", 3, false, true}}) {
    profile.SetUnlockLevel(c.unlock);
    if (c.bossFight) GameData::NowBossInfo = std::make_shared<BossInfo>();
    Gm().StartBouns();
    EXPECT_EQ(Gm().hasGenerateBonus, c.bonus) << c.what;
    GameData::NowBossInfo.reset();
    // Straight to the end: the end sequence runs (and is stopped here for the next case).
    if (!c.bonus) {
      EXPECT_EQ(Gm().StopRoutine("GoToEnd"), 1) << c.what;
    }
  }
  // The first clear: after 1 s, 15 groups at (0, 6), 0.6 s apart, then the end sequence, which
  // draws nothing in.
  const int frames = FramesUntil([] { return Game::GameManager::Ins()->gameState == GameState::Over; }, 3000);
  EXPECT_EQ(BonusSpawns(), 15);
  for (const engine::Vector3& at : BonusPlaces()) EXPECT_EQ(at, (engine::Vector3{0.0f, 6.0f, 0.0f}));
  // 0.6 s apart: 36 frames at the 1/60 s step.
  for (std::size_t i = 1; i < BonusFrames().size(); ++i) EXPECT_EQ(BonusFrames()[i] - BonusFrames()[i - 1], 36) << i;
  // 1 s, then 14 gaps of 0.6 s (36 frames each), then a frame for the end sequence at least.
  EXPECT_GT(frames, 60 + 14 * 36);
  EXPECT_FALSE(Gm().startCollectAllCoin);
}

TEST_F(BattleTest, TheBonusStageOfLevelsTenToFourteenHasTwentyOneGroups) {
  StartBattle(12);
  UntilPlay();
  EnemySpawn::Ins()->StopSpawnEnemy();
  const BonusProbe probe;
  GameData::Ins()->SetUnlockLevel(12);
  Gm().StartBouns();
  FramesUntil([] { return Game::GameManager::Ins()->gameState == GameState::Over; }, 3000);
  EXPECT_EQ(BonusSpawns(), 21);
}

TEST_F(BattleTest, InTheEndlessModeStartBounsOffersTheNextFloorsBuffs) {
  StartBattle(1, GameMode::EndlessMode);
  Frames(2);
  const int offers = DialogCalls::Count("BuffChooseDialog");
  Gm().StartBouns();
  EXPECT_EQ(DialogCalls::Count("BuffChooseDialog"), offers + 1);
  EXPECT_FALSE(Gm().hasGenerateBonus);
  EXPECT_TRUE(log_.ContainsAny("[CommonTip]"));
}

TEST_F(BattleTest, AFirstDeathFreezesTheBattleAndOffersTheRevivalOneRealSecondLater) {
  StartBattle(1);
  UntilPlay();
  Plane().ChangePlayerHp(-1000.0f, false);
  EXPECT_EQ(Plane().curHp, 0.0f);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_EQ(Gm().gameState, GameState::Over);
  EXPECT_FALSE(Plane().weaponController->isShooting());
  // Timer waits of 1 s real time: the first frame whose elapsed real time reaches it, 60
  // frames at the 1/60 s step.
  Frames(59);
  EXPECT_EQ(DialogCalls::Count("RevivalDialog"), 0);
  Frames(1);
  EXPECT_EQ(DialogCalls::Count("RevivalDialog"), 1);
  // The dialog's HideMask leaves the frozen battle frozen.
  EXPECT_FALSE(Game::PauseMask::Ins()->shown());
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  // A second death report while the dialog is pending changes nothing; nor does damage in Over.
  Gm().ShowRevivalDialog();
  Plane().ChangePlayerHp(50.0f, false);
  EXPECT_EQ(Plane().curHp, 0.0f);
  Frames(120);
  EXPECT_EQ(DialogCalls::Count("RevivalDialog"), 1);
}

TEST_F(BattleTest, RevivalRestoresThePlaneAndClearsTheBoardAsKillsThenASecondDeathExplodesAtOnce) {
  StartBattle(1);
  UntilPlay();
  AddEnemy({1, 2, 0}, 100);
  AddEnemy({-1, 2, 0}, 50);
  Plane().ChangePlayerHp(-1000.0f, false);
  Gm().RevivalPlayer();
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(Gm().gameState, GameState::Play);
  EXPECT_EQ(Plane().curHp, Plane().Hp);
  EXPECT_EQ(Plane().weaponController->MainLevel(), Game::WeaponController::kMaxLevel);
  EXPECT_TRUE(Plane().weaponController->isRage());
  EXPECT_TRUE(Plane().weaponController->isShooting());
  Frame();
  EXPECT_EQ(Gm().Score, 150);
  EXPECT_EQ(Gm().destoryPlaneCount, 2);
  EXPECT_EQ(EnemySpawn::Ins()->BoardCount(), 0);

  Plane().BeCrushByEnemy(-1000.0f, false);
  EXPECT_TRUE(Gm().exploded());
  EXPECT_EQ(Gm().gameState, GameState::Over);
  EXPECT_FALSE(Plane().gameObject()->activeSelf());
  EXPECT_NE(engine::GameObject::Find("Explosion_2"), nullptr);
  EXPECT_TRUE(EnemySpawn::Ins()->stopSpawnEnemy);
  EXPECT_EQ(DialogCalls::Count("RevivalDialog"), 0);
  // The lose dialog 2 s of game time later (120 frames), once.
  Frames(119);
  EXPECT_EQ(DialogCalls::Count("OverDialog"), 0);
  Frames(1);
  EXPECT_EQ(DialogCalls::Count("OverDialog"), 1);
  EXPECT_EQ(DialogCalls::Last("OverDialog")->args, "false");
  Frames(300);
  EXPECT_EQ(DialogCalls::Count("OverDialog"), 1);
}

TEST_F(BattleTest, ADeclinedRevivalExplodesThePlaneAndTheLoseDialogFollows) {
  StartBattle(1);
  UntilPlay();
  Plane().ChangePlayerHp(-1000.0f, false);
  // 1 s to the dialog, 3 s of countdown, then the explosion and 2 s to the dialog.
  ASSERT_LT(FramesUntil([] { return DialogCalls::Count("OverDialog") == 1; }, 600), 600);
  EXPECT_TRUE(Gm().exploded());
  EXPECT_EQ(DialogCalls::Last("OverDialog")->args, "false");
}

TEST_F(BattleTest, AfterTheExplosionTheEndSequenceAndTheBonusStageStopAndTheLossStands) {
  StartBattle(1);
  UntilPlay();
  AddEnemy();
  Gm().PrepareFinishGame();  // the end sequence waits for the board
  Frames(5);
  Gm().hasRevivalOnce = true;
  Plane().ChangePlayerHp(-1000.0f, false);
  ASSERT_TRUE(Gm().exploded());
  for (auto* enemy : std::vector<Game::BaseEnemy*>{EnemySpawn::Ins()->allBoardEnemy[0].Get()})
    static_cast<Game::Enemy*>(enemy)->DestroyByPlayer();
  // Calls that would start an end or a bonus now do nothing; a second explosion neither.
  Gm().StartBouns();
  Gm().PrepareFinishGame();
  Gm().UpdateGameState();
  const float waves = Gm().currentWavies;
  Gm().ExplorePlayer();
  Frames(300);
  EXPECT_EQ(Gm().gameState, GameState::Over);
  EXPECT_EQ(Gm().currentWavies, waves);
  EXPECT_FALSE(Gm().hasGenerateBonus);
  EXPECT_EQ(DialogCalls::Count("OverDialog"), 1);
  EXPECT_EQ(DialogCalls::Last("OverDialog")->args, "false");
  EXPECT_FALSE(Plane().isWin);
}

TEST_F(BattleTest, ThePlaneTakesNoDamageInPrepareWinOrOver) {
  StartBattle(1);
  UntilPlay();
  for (GameState state : {GameState::PrepareWin, GameState::Over}) {
    Gm().gameState = state;
    Plane().BeCrushByEnemy(-1000.0f, false);
    EXPECT_EQ(Plane().curHp, Plane().Hp) << ToString(state);
  }
  EXPECT_EQ(DialogCalls::All().size(), 0u);
  EXPECT_FALSE(Gm().isShow);
}

TEST_F(BattleTest, TheWeaponUpCostsThreeDiamondsOnceAndIsRefusedWhenOverOrShort) {
  StartBattle(1);
  UntilPlay();
  GameData& profile = *GameData::Ins();
  profile.SetTotalRuby(2);
  Gm().ClickOnUpWeapon();
  EXPECT_EQ(profile.TotalRuby(), 2);
  EXPECT_FALSE(Gm().hasUpedWeapon);
  EXPECT_TRUE(log_.ContainsAny("[CommonTip]"));

  profile.SetTotalRuby(10);
  Gm().gameState = GameState::Over;
  Gm().ClickOnUpWeapon();
  EXPECT_EQ(profile.TotalRuby(), 10);
  EXPECT_FALSE(Gm().hasUpedWeapon);

  Gm().gameState = GameState::Play;
  Gm().ShowUpWeaponBtn();
  EXPECT_TRUE(Gm().upWeaponOnPause->activeSelf());
  Gm().ClickOnUpWeapon();
  EXPECT_EQ(profile.TotalRuby(), 7);
  EXPECT_TRUE(Gm().hasUpedWeapon);
  EXPECT_EQ(Plane().weaponController->MainLevel(), 5);
  EXPECT_FALSE(Gm().upWeaponOnPause->activeSelf());
  Gm().ShowUpWeaponBtn();
  EXPECT_FALSE(Gm().upWeaponOnPause->activeSelf());
}

TEST_F(BattleTest, ModesOutsideOneToFourRaise) {
  StartBattle(1);
  for (int mode : {0, 5}) {
    EXPECT_THROW(Gm().InitGame(static_cast<GameMode>(mode)), std::out_of_range) << mode;
    EXPECT_THROW(Gm().OnPauseGameClick(), std::out_of_range) << mode;
  }
  Gm().InitGame(GameMode::Level);
  Gm().OnPauseGameClick();
  EXPECT_EQ(DialogCalls::Count("PauseDialog"), 1);
}

TEST_F(BattleTest, TheLowHarmShellSetsTheDamageFactorWhileOn) {
  StartBattle(1);
  const GameConfigLoader& tables = *UI::Services::GameConfigLoader();
  const std::shared_ptr<ArmorData> lowHarm = *tables.AllArmorData.Find(2001)->Find(1);
  const std::shared_ptr<ArmorData> other = *tables.AllArmorData.Find(2002)->Find(1);
  ASSERT_EQ(lowHarm->BuffType(), ArmorBuffType::LowHarm);
  ASSERT_NE(other->BuffType(), ArmorBuffType::LowHarm);
  Game::EventManager::PlayerShellEnabled.Trigger(true, lowHarm);
  EXPECT_EQ(Plane().downDamageRate, lowHarm->BuffVal);
  Game::EventManager::PlayerShellEnabled.Trigger(false, other);
  EXPECT_EQ(Plane().downDamageRate, lowHarm->BuffVal);
  Game::EventManager::PlayerShellEnabled.Trigger(false, lowHarm);
  EXPECT_EQ(Plane().downDamageRate, 1.0f);
}

TEST_F(BattleTest, PlayingALevelCountsTheAchievementSavesTheProfileAndLoadsPlay) {
  Boot();
  DailyTask& tasks = *DailyTask::Ins();
  const auto achievement = tasks.GetAchievement(static_cast<int>(TaskType::PlayGame));
  const int before = achievement ? achievement->Progress : 0;
  GameData::Ins()->SetTotalCoin(1234);
  StartBattle(1);
  ASSERT_NE(achievement, nullptr);
  EXPECT_EQ(achievement->Progress, before + 1);
  // Saved before the battle: a fresh read of the store sees the coins.
  EXPECT_EQ((*_Scripts::Utils::GetJson("DataJson"))["TotalCoin"]->OptInt(0), 1234);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), game::scenes::kPlay);
  EXPECT_EQ(Gm().gameMode(), GameMode::Level);
  EXPECT_EQ(Gm().challengeLevel, 1);
  // The fly-in starts once, in the frame after InitGame.
  EXPECT_EQ(Gm().gameState, GameState::Wait);
  Frame();
  EXPECT_EQ(Gm().gameState, GameState::Fly);
}

TEST_F(BattleTest, TheRandomPickTakesOneEnemyInViewThatMayBeDamaged) {
  StartBattle(1);
  EnemySpawn& spawn = *EnemySpawn::Ins();
  EXPECT_EQ(spawn.GetRandomEnemy(), nullptr);  // an empty board
  Game::Enemy* enemy = AddEnemy();
  spawn.AddEnemyToBoardEnemy(enemy);  // listed once
  EXPECT_EQ(spawn.allBoardEnemy.size(), 1u);
  EXPECT_EQ(spawn.totalEnemySpawn, 1);
  const struct {
    bool inView, shielded;
    bool picked;
  } cases[] = {{false, false, false}, {true, true, false}, {true, false, true}};
  for (const auto& c : cases) {
    enemy->isInSceneView = c.inView;
    enemy->cantBeDamage = c.shielded;
    EXPECT_EQ(spawn.GetRandomEnemy() == enemy, c.picked) << c.inView << c.shielded;
  }
  // A kill leaves the board (and counts for the player); the total stays.
  enemy->Hit(100.0f);
  Frame();
  EXPECT_EQ(spawn.BoardCount(), 0);
  EXPECT_TRUE(spawn.allBoardEnemy.empty());
  EXPECT_EQ(spawn.totalEnemySpawn, 1);
  EXPECT_EQ(Gm().destoryPlaneCount, 1);
  EXPECT_EQ(Gm().GetLevelEnemyDestroyPrecent(), 1.0f);
}

TEST_F(BattleTest, ANewGameManagerHoldsTheGamesDefaults) {
  auto* game = engine::GameObject::Create("Probe")->AddComponent<Game::GameManager>();
  EXPECT_EQ(game->Score, 0);
  EXPECT_EQ(game->targetWavies, 5);
  EXPECT_EQ(game->currentWavies, 0.0f);
  EXPECT_EQ(game->gameState, GameState::Wait);
  EXPECT_EQ(game->challengeLevel, -1);
  EXPECT_EQ(game->coinBonus(), 1);
  EXPECT_EQ(game->ControlArgs(), 1.0f);
  EXPECT_EQ(game->bonusTime, 20.0f);
  EXPECT_EQ(game->upWeaponCost, 3);
  EXPECT_EQ(static_cast<int>(game->gameMode()), 0);
  EXPECT_FALSE(game->Invincible);
}

TEST_F(BattleTest, TheLevelClockAndTheGunsStartWithTheBattle) {
  StartBattle(1);
  // InitGame ran in the last frame: the clock ticks first 3 s later (180 frames), then every
  // 1 s (60 frames).
  EXPECT_FALSE(Plane().weaponController->isShooting());
  Frames(179);
  EXPECT_EQ(Gm().levelCostTime, 0);
  Frame();
  EXPECT_EQ(Gm().levelCostTime, 1);
  Frames(60);
  EXPECT_EQ(Gm().levelCostTime, 2);
  // The guns fire once the fly-in has ended.
  EXPECT_EQ(Gm().gameState, GameState::Play);
  EXPECT_TRUE(Plane().weaponController->isShooting());
  EXPECT_TRUE(Game::GamingSoundController::Ins()->hasPlay);
  // The end sequence stops the clock.
  Game::EnemySpawn::Ins()->StopSpawnEnemy();
  Gm().PrepareFinishGame();
  Frames(5);
  const int seconds = Gm().levelCostTime;
  Frames(300);
  EXPECT_EQ(Gm().levelCostTime, seconds);
}

TEST_F(BattleTest, TheHelpOverlayClosesOnceWhileTheHelpIsUnseen) {
  StartBattle(1);
  GameData::Ins()->SetGameHelp(false);
  Plane().SetShowHelpDialog(true);
  Plane().hideHelp();
  EXPECT_FALSE(Plane().showHelpDialog());
  GameData::Ins()->SetGameHelp(true);
  Plane().SetShowHelpDialog(true);
  Plane().hideHelp();
  EXPECT_TRUE(Plane().showHelpDialog());
}

TEST_F(BattleTest, TheFirstBattleStandsStillForTheTutorialUntilATapAnswersIt) {
  StartBattle(1, GameMode::Level, false);
  UI::GuideService& guide = *UI::Services::Guide();
  ASSERT_EQ(guide.CurrentStep, UI::GuideStep::GuideStart);
  // The fly-in starts the step: 1.8 s of real time later it shows and the battle stands still.
  ASSERT_LT(FramesUntil([&] { return guide.showing && engine::Time::timeScale() == 0.0f; }, 200), 200);
  EXPECT_EQ(guide.CurrentGuide(), UI::GuideStep::GuideStart);
  EXPECT_FALSE(Game::SkillController::Ins()->skillBtn->activeSelf());  // hidden before UseSkill
  Frames(60);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  // Hiding another step does nothing; a tap closes the step, which stays current.
  guide.HideGuide(UI::GuideStep::UseSkill, 0.0f);
  EXPECT_TRUE(guide.showing);
  input.PointerDown({100.0f, 100.0f});
  Frame();
  EXPECT_FALSE(guide.showing);
  EXPECT_EQ(guide.CurrentStep, UI::GuideStep::GuideStart);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  // Going on shows the next step one frame later.
  guide.NextGuide(0.0f);
  EXPECT_EQ(guide.CurrentStep, UI::GuideStep::DriverSkillTip);
  EXPECT_FALSE(guide.showing);
  Frame();
  EXPECT_TRUE(guide.showing);
}
