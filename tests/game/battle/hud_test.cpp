// The battle HUD in the scene "Play": the top bar's texts and wave bar, the hit-point label,
// the pause mask and its time scale, and the finger bindings. Frames are at the headless
// step of 1/60 s.

#include <cmath>

#include "battle_fixture.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/device.hpp"
#include "framework/localization/localized_util.hpp"
#include "game/battle/event_manager.hpp"
#include "game/opponents/boss_info.hpp"
#include "ui/toolkit/effects/ugui_grey.hpp"

using battletest::BattleTest;
using Game::EventManager;
using Game::PauseMask;
using Game::PlayerHpController;
using Game::UITopScore;
using VelPlugin::UI::UGUIGrey;

namespace {

std::vector<StageData> Stages(std::initializer_list<int> waves) {
  std::vector<StageData> stages;
  const VelPlugin::Data::Json::JArray none;
  for (int w : waves) stages.emplace_back(none, none, w);
  return stages;
}

bool Near(engine::Vector3 a, engine::Vector3 b) {
  return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f;
}

}  // namespace

TEST_F(BattleTest, TopBarShowsScoreCoinsAndDiamonds) {
  StartBattle(1);
  UITopScore& top = *UITopScore::Ins();
  EventManager::playScoreChanged.Trigger(1234);
  EXPECT_EQ(top.scoreText->text(), "00001234");
  EventManager::playScoreChanged.Trigger(123456789);  // beyond eight digits: whole
  EXPECT_EQ(top.scoreText->text(), "123456789");
  // The pop ends at scale 1.
  Frames(13);
  EXPECT_EQ(top.scoreText->transform()->localScale(), (engine::Vector3{1, 1, 1}));

  top.FreshCoin(1500);
  EXPECT_EQ(top.coinText->text(), "1.50K");
  EXPECT_EQ(top.CoinIcon->localScale(), (engine::Vector3{1.3f, 1.3f, 1}));
  top.FreshDiamond(7);  // kills the coin pop: its icon is back at 1
  EXPECT_EQ(top.CoinIcon->localScale(), (engine::Vector3{1, 1, 1}));
  EXPECT_EQ(top.diamondText->text(), "7");
}

TEST_F(BattleTest, WaveBarMarkersHighlightsAndPercent) {
  UGUIGrey::Init();
  StartBattle(1);
  UITopScore& top = *UITopScore::Ins();
  top.InitLevelProgressPoint(Stages({3, 4, 5}));
  EXPECT_EQ(top.progressPoints[0]->transform()->localPosition().y, -122.5f);
  EXPECT_EQ(top.progressPoints[1]->transform()->localPosition().y, 47.5f);
  EXPECT_TRUE(UGUIGrey::IsGrey(top.progressPoints[1].Get()));
  EXPECT_FALSE(top.bgTween[1]->activeSelf());

  top.SetSliderProgress(0.999f, 3);
  EXPECT_FALSE(top.bgTween[0]->activeSelf());
  EXPECT_TRUE(top.bgTween[1]->activeSelf());
  EXPECT_FALSE(UGUIGrey::IsGrey(top.progressPoints[1].Get()));
  Frames(13);  // the 0.2 s value tween
  EXPECT_EQ(top.levelProgress->value(), 0.999f);
  EXPECT_EQ(top.sliderFg->fillAmount(), 0.999f);
  EXPECT_EQ(top.progressDes->text(), "99%");
  top.SetSliderProgress(0.5f, 7);
  EXPECT_FALSE(top.bgTween[1]->activeSelf());
}

TEST_F(BattleTest, ALevelWithOneStagePlacesWhatExistsAndLogs) {
  StartBattle(1);
  UITopScore& top = *UITopScore::Ins();
  engine::RecordingLogSink log;
  top.InitLevelProgressPoint(Stages({4}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "UITopScore"));
  EXPECT_TRUE(top.progressPoints[0]->gameObject()->activeSelf());
  EXPECT_EQ(top.progressPoints[0]->transform()->localPosition().y, 260.0f);
  EXPECT_FALSE(top.progressPoints[1]->gameObject()->activeSelf());
}

TEST_F(BattleTest, AfterTheFlyInTheNormalOrBossSetShowsAndLeavingClearsTheBoss) {
  StartBattle(1);
  UITopScore& top = *UITopScore::Ins();
  EXPECT_FALSE(top.hideByFlyObjInNormal[0]->activeSelf());
  UntilPlay();
  EXPECT_TRUE(top.hideByFlyObjInNormal[0]->activeSelf());
  EXPECT_FALSE(top.hideByFlyObjInBoss[0]->activeSelf());
  GameData::NowBossInfo = std::make_shared<BossInfo>();
  top.ShowHideObj();
  EXPECT_TRUE(top.hideByFlyObjInBoss[0]->activeSelf());
  engine::Destroy(top.gameObject());
  Frame();
  EXPECT_EQ(GameData::NowBossInfo, nullptr);
}

TEST_F(BattleTest, HitPointLabelSitsTowardsTheMiddleAboveOnReleaseAndBlinksInRealTime) {
  StartBattle(1);
  UntilPlay();
  PlayerHpController& hp = *PlayerHpController::Ins();
  Plane().transform()->SetPosition({1.0f, -3.0f, 0.0f});
  EventManager::PlayerHpChanged.Trigger(0.736f, -10.0f);
  EXPECT_EQ(hp.hpLabel->text(), "73%");
  EXPECT_TRUE(hp.hpObj->activeSelf());
  EXPECT_TRUE(Near(hp.hpObj->transform()->position(), {0.2f, -2.6f, 0}));
  Plane().transform()->SetPosition({-1.0f, -3.0f, 0.0f});
  EXPECT_TRUE(Near(hp.TargetPoint(), {-0.2f, -2.6f, 0}));

  // The blink goes on with the battle frozen: 11 turns of 0.3 s real time.
  engine::Time::SetTimeScale(0.0f);
  Frames(11 * 18 - 1);
  EXPECT_EQ(hp.blinkTurns(), 10);
  Frames(1);
  EXPECT_EQ(hp.blinkTurns(), 11);
  Frames(60);
  EXPECT_EQ(hp.blinkTurns(), 11);
  EXPECT_TRUE(hp.hpObj->activeSelf());  // the last 0.15 s is scaled time
  engine::Time::SetTimeScale(1.0f);
  Frames(10);
  EXPECT_FALSE(hp.hpObj->activeSelf());

  hp.ChangeHp(true, true);  // finger lifted
  EXPECT_TRUE(Near(hp.hpObj->transform()->position(), {-1.0f, -2.3f, 0}));
  hp.ChangeHp(false, false);  // pressed
  EXPECT_FALSE(hp.hpObj->activeSelf());

  // A heal moves the label above the plane for 3 s of scaled time.
  EventManager::PlayerHpChanged.Trigger(0.9f, 5.0f);
  EXPECT_EQ(hp.hpLabel->text(), "90%");
  Frame();
  EXPECT_TRUE(Near(hp.hpObj->transform()->position(), {-1.0f, -2.3f, 0}));
  Frames(178);
  EXPECT_TRUE(hp.hpObj->activeSelf());
  Frames(2);
  EXPECT_FALSE(hp.hpObj->activeSelf());
}

TEST_F(BattleTest, PauseMaskSlowsOnlyARunningBattleAndUndoesOnlyItsOwnSlowMotion) {
  StartBattle(1);
  ASSERT_LT(FramesUntil([] { return Gm().gameState == GameState::Fly; }, 60), 60);
  PauseMask& mask = *PauseMask::Ins();
  mask.ShowMask();  // the fly-in never runs slowed
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  UntilPlay();
  mask.ShowMask();
  EXPECT_EQ(engine::Time::timeScale(), 0.1f);
  EXPECT_TRUE(mask.tip->activeSelf());  // the help was not seen yet
  Frames(120);  // the fade runs in real time
  EXPECT_EQ(mask.mask->color().a, 1.0f);
  mask.HideMask();
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(mask.tip->activeSelf());

  // Frozen by someone else: the mask neither slows nor restores it.
  engine::Time::SetTimeScale(0.0f);
  mask.ShowMask();
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  mask.HideMask();
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
}

TEST_F(BattleTest, LiftingAFingerOffTheInterfaceLaysTheMaskAndPressingLiftsIt) {
  StartBattle(1);
  UntilPlay();
  const engine::Vector2 board{360.0f, 400.0f};
  input.PointerDown(board);
  Frame();
  input.PointerUp(board);
  Frame();
  EXPECT_TRUE(PauseMask::Ins()->shown());
  EXPECT_EQ(engine::Time::timeScale(), 0.1f);
  EXPECT_TRUE(Game::PlayerWaitCircle::Ins()->waitCircle->gameObject()->activeSelf());
  input.PointerDown(board);
  Frame();
  EXPECT_FALSE(PauseMask::Ins()->shown());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  input.PointerUp(board);
  Frame();
  PauseMask::Ins()->HideMask();

  // A press that began on the pause button leaves the time scale to its dialog.
  const engine::GameObject* pause = engine::GameObject::Find("BtnPause");
  ASSERT_NE(pause, nullptr);
  const engine::Vector3 at = engine::Camera::main()->WorldToScreenPoint(pause->transform()->position());
  input.PointerDown({at.x, at.y});
  Frame();
  input.PointerUp({at.x, at.y});
  Frame();
  EXPECT_FALSE(PauseMask::Ins()->shown());
  EXPECT_NE(engine::Time::timeScale(), 0.1f);
}

// The mask's hint reads its text key; on a tall screen (height / width of 2 or more) the help
// stands 4.25 − r above the plane when it first shows.
TEST_F(BattleTest, TheMaskHintIsKeyedAndStandsAboveThePlaneOnTallScreens) {
  engine::Device::SetScreenSize(720, 1560);
  StartBattle(1);
  UntilPlay();
  PauseMask& mask = *PauseMask::Ins();
  engine::GameObject* tip = mask.tip.Get();
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->GetComponent<engine::ui::Text>()->text(), VelPlugin::Localization::LocalizedUtil::T("HUD_MaskTip"));
  mask.ShowMask();
  Frame();
  const engine::Vector3 plane = Plane().transform()->position();
  EXPECT_FLOAT_EQ(tip->transform()->position().x, plane.x);
  EXPECT_FLOAT_EQ(tip->transform()->position().y, plane.y + 2.25f);
  mask.HideMask();
  engine::Device::SetScreenSize(720, 1280);
}
