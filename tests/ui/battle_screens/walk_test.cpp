// The battle dialogs reached and left by clicks through the event system: the pause button,
// continue and give up; a level won and one lost reach their results, the card flip and the
// way back to "Main"; an endless run's buff choice and confirmation.

#include "game/battle/game_manager.hpp"
#include "game/battle/play_scene.hpp"
#include "game/battle/player.hpp"
#include "game/data/game_data.hpp"
#include "game/opponents/modes/endless_mode.hpp"
#include "game/opponents/spawn/enemy_spawn.hpp"
#include "tests/ui/screens/screens_fixture.hpp"
#include "ui/screens/battle_dialogs/battle_dialogs.hpp"
#include "ui/screens/battle_dialogs/open_card_dialog.hpp"
#include "ui/screens/dialog_calls/dialog_calls.hpp"
#include "ui/screens/endless_dialogs/endless_dialogs.hpp"
#include "ui/screens/explore/explore_dialog.hpp"
#include "ui/screens/guide/guide_service.hpp"
#include "ui/screens/home/home_controller.hpp"
#include "ui/screens/level_result/over_dialog.hpp"

namespace {

using screens_test::Walk;
using UI::DialogCalls;

class BattleWalkTest : public screens_test::ScreensTest {
 protected:
  BattleWalkTest() {
    Game::PlayScene::Register();
    DialogCalls::Clear();
    GameData::NowBossInfo.reset();
  }
  ~BattleWalkTest() override {
    UI::GuideService::StartsAtLaunch = false;
    DialogCalls::Clear();
    GameData::NowBossInfo.reset();
    EndlessModeMod::_endlessModeBuffDatas.clear();
  }

  // Frames until `done` holds, at most `limit`; whether it did.
  bool Until(const std::function<bool()>& done, int limit = 1200) {
    for (int i = 0; i < limit && !done(); ++i) Frames(1);
    return done();
  }
  // From the home page into a battle of level 1 in `mode`, until play begins (Level) or the
  // battle has started (other modes).
  void Start(GameMode mode = GameMode::Level) {
    MarkTutorialDone();
    Boot();
    ASSERT_TRUE(Until([] { return UI::Services::GameConfigLoader() != nullptr; }));
    GameData::PlayLevel = 1;
    ASSERT_TRUE(UI::HomeController::PlayGame(mode));
    ASSERT_TRUE(Until([] {
      const Game::GameManager* gm = Game::GameManager::Ins();
      return gm && IsGameMode(static_cast<int>(gm->gameMode()));
    }));
    if (mode != GameMode::Level) return;
    ASSERT_TRUE(Until([] { return Game::GameManager::Ins()->gameState == GameState::Play; }));
    Game::EnemySpawn::Ins()->StopSpawnEnemy();
  }
  // Presses and releases the pointer over a HUD button of the battle.
  void ClickHud(Walk& walk, const char* name) {
    const engine::GameObject* button = engine::GameObject::Find(name);
    ASSERT_NE(button, nullptr);
    walk.TapWorld(button->transform()->position());
  }
  static Game::GameManager& Gm() { return *Game::GameManager::Ins(); }
};

TEST_F(BattleWalkTest, ThePauseButtonContinueAndGiveUp) {
  Start();
  Walk walk(*this);
  ClickHud(walk, "BtnPause");
  ASSERT_NE(UI::PauseDialog::Ins(), nullptr);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  ASSERT_TRUE(walk.Click("ContinueBtn"));
  EXPECT_EQ(UI::PauseDialog::Ins(), nullptr);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  ClickHud(walk, "BtnPause");
  ASSERT_TRUE(walk.Click("GiveUpBtn"));
  ASSERT_TRUE(Until([] { return engine::SceneManager::GetActiveScene().name() == "Main"; }));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(DialogCalls::Count("OverDialog"), 0);
}

TEST_F(BattleWalkTest, AWonLevelReachesItsResultTheCardFlipAndTheMap) {
  Start();
  Gm().PrepareFinishGame();
  ASSERT_TRUE(Until([] { return UI::OverDialog::Ins() != nullptr; }));
  EXPECT_TRUE(UI::OverDialog::Ins()->isWin);
  ASSERT_TRUE(Until([] { return UI::OpenCardDialog::Ins() && UI::OpenCardDialog::Ins()->canClick; }));
  Walk walk(*this);
  ASSERT_TRUE(walk.Click("CardBg4"));
  EXPECT_EQ(UI::OpenCardDialog::Ins()->totalClickTimes, 1);
  ASSERT_TRUE(walk.Click("CloseBtn"));
  EXPECT_EQ(UI::OpenCardDialog::Ins(), nullptr);
  ASSERT_TRUE(Until([] { return !UI::OverDialog::Ins()->isTween; }));
  ASSERT_TRUE(walk.Click("BackBtn"));
  ASSERT_TRUE(Until([] { return TopScreen() == UI::ExploreDialog::kTemplate; }));
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Main");
}

// A new player's first battle, won: the result's continue leads back to "Main", where the
// tutorial goes on with its next step behind the blocker instead of the level map.
TEST_F(BattleWalkTest, TheWonTutorialBattleGoesOnWithTheNextStepOverTheHomePage) {
  UI::GuideService::StartsAtLaunch = true;
  Boot();
  ASSERT_TRUE(Until([] {
    const Game::GameManager* gm = Game::GameManager::Ins();
    return gm && gm->gameState == GameState::Play;
  }));
  UI::GuideService& guide = *UI::Services::Guide();
  // The first step stands the battle still; a tap answers it. The steps in between belong to
  // the battle; the last one before the win is the skill.
  ASSERT_TRUE(Until([&] { return guide.showing && engine::Time::timeScale() == 0.0f; }));
  Walk walk(*this);
  walk.input().PointerDown({100.0f, 100.0f});
  Frames(1);
  walk.input().PointerUp({100.0f, 100.0f});
  Frames(1);
  ASSERT_FALSE(guide.showing);
  Game::EnemySpawn::Ins()->StopSpawnEnemy();
  guide.CurrentStep = UI::GuideStep::UseSkill;
  Gm().PrepareFinishGame();
  ASSERT_TRUE(Until([] { return UI::OverDialog::Ins() != nullptr; }));
  EXPECT_EQ(guide.CurrentStep, UI::GuideStep::ExploreDone);
  EXPECT_FALSE(guide.showing);  // the win closed the step
  ASSERT_TRUE(Until([] { return UI::OpenCardDialog::Ins() && UI::OpenCardDialog::Ins()->canClick; }));
  ASSERT_TRUE(walk.Click("CloseBtn"));
  ASSERT_TRUE(Until([] { return !UI::OverDialog::Ins()->isTween; }));
  ASSERT_TRUE(walk.Click("BackBtn"));
  ASSERT_TRUE(Until([&] { return guide.BlockGroup() != nullptr; }));
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Main");
  EXPECT_EQ(guide.CurrentStep, UI::GuideStep::MainBoardTip1);
  EXPECT_NE(UI::HomeController::Ins(), nullptr);
  EXPECT_EQ(TopScreen(), UI::GuideService::kBlock);
  // 0.2f s of real time, 0.200000003 s: twelve frames of 1/60 s fall just short of it.
  int frames = 0;
  while (!guide.showing && frames < 60) {
    Frames(1);
    ++frames;
  }
  EXPECT_EQ(frames, 13);
  EXPECT_EQ(guide.BlockGroup(), nullptr);
  EXPECT_EQ(TopScreen(), "Guide/MainBoardTip1");
  EXPECT_EQ(UI::ExploreDialog::Ins(), nullptr);
}

TEST_F(BattleWalkTest, ALostLevelReachesItsResultAndTheMap) {
  Start();
  Game::Player::Ins()->ChangePlayerHp(-1000.0f, false);
  ASSERT_TRUE(Until([] { return UI::RevivalDialog::Ins() != nullptr; }));
  Walk walk(*this);
  // No video to watch: the countdown runs out and the plane explodes.
  auto* desktop = dynamic_cast<engine::DesktopNativeSide*>(&GameClient::NativeModule::Bridge().Side());
  ASSERT_NE(desktop, nullptr);
  engine::DesktopNativeSettings settings = desktop->Settings();
  settings.videoReady = false;
  desktop->SetSettings(settings);
  ASSERT_TRUE(walk.Click("AdBtn"));
  ASSERT_TRUE(Until([] { return UI::OverDialog::Ins() != nullptr; }));
  EXPECT_FALSE(UI::OverDialog::Ins()->isWin);
  ASSERT_TRUE(Until([] { return !UI::OverDialog::Ins()->isTween; }));
  EXPECT_EQ(UI::OpenCardDialog::Ins(), nullptr);
  // A first-level player has no hangar button yet.
  EXPECT_EQ(walk.Find("UpCombatBtn"), nullptr);
  ASSERT_TRUE(walk.Click("BackBtn"));
  ASSERT_TRUE(Until([] { return TopScreen() == UI::ExploreDialog::kTemplate; }));
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Main");
}

TEST_F(BattleWalkTest, AnEndlessRunsBuffChoiceAndConfirmationByClicks) {
  for (const char* row : {R"({"ID":1001,"Args":"0.2","ArgsDouble":"0.4","UpCombat":0.5,"Weigth":1})"})
    EndlessModeMod::_endlessModeBuffDatas.push_back(
        std::make_shared<EndlessModeBuffData>(*VelPlugin::Data::Json::JToken::Parse(row)));
  Start(GameMode::EndlessMode);
  ASSERT_TRUE(Until([] { return UI::BuffChooseDialog::Ins() != nullptr; }));
  Walk walk(*this);
  ASSERT_TRUE(walk.Click("Buff1"));
  ASSERT_NE(UI::GetBuffDialog::Ins(), nullptr);
  EXPECT_EQ(UI::BuffChooseDialog::Ins(), nullptr);
  ASSERT_TRUE(walk.Click("Get"));
  EXPECT_EQ(UI::GetBuffDialog::Ins(), nullptr);
  EXPECT_EQ(Gm().EndlessModeFloor(), 1);
  EXPECT_EQ(EndlessModeController::Ins()->AllEndlessModeBuffGet().size(), 1u);
  ClickHud(walk, "BtnPause");
  ASSERT_NE(UI::EndlessModePauseDialog::Ins(), nullptr);
  ASSERT_TRUE(walk.Click("Continue"));
  EXPECT_EQ(UI::EndlessModePauseDialog::Ins(), nullptr);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
