// The plane: steering in both finger modes with its clamps and speed cap, presses over the
// HUD, damage in the order and precision of the game, the buff hooks, and the fly-off.

#include <cmath>

#include "battle_fixture.hpp"
#include "engine/ui/event_system.hpp"
#include "game/battle/pickups/drop_manager.hpp"
#include "game/battle/pickups/player_buff_manager.hpp"

using battletest::BattleTest;
using Game::MoveMethod;
using Game::Player;
using UI::DialogCalls;

namespace {

// Pointer input is two-dimensional, so the depth of the projected point is dropped.
engine::Vector2 Screen(engine::Vector3 world) {
  const engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(world);
  return {s.x, s.y};
}

}  // namespace

class PlaneTest : public BattleTest {
 protected:
  // The fixed speed makes the distances predictable: 10 units a second at 60 frames a second is
  // about 0.167 units a frame.
  void SetUp() override {
    StartBattle(1);
    UntilPlay();
    Game::EnemySpawn::Ins()->StopSpawnEnemy();
    Plane().MoveSpeed = 10.0f;
  }
  // Presses at `world`, drags to `to` and holds for `frames` frames.
  void Drag(engine::Vector3 from, engine::Vector3 to, int frames) {
    // The frame between press and move lets the plane see the finger at `from` first; the
    // displacement is measured from there. The finger is still down on return, so a caller that
    // wants a fresh press has to lift it.
    input.PointerDown(Screen(from));
    Frame();
    input.PointerMove(Screen(to));
    Frames(frames);
  }
  engine::Vector3 At() const { return Plane().transform()->position(); }
};

TEST_F(PlaneTest, FollowFingerDragsByTheFingersDisplacementAndDownFingerHeadsAboveIt) {
  ASSERT_EQ(Plane().moveMethod(), MoveMethod::FollowFinger);  // the setting off
  const engine::Vector3 start = At();
  // A press away from the plane and a drag of (1, 1) moves the plane by (1, 1).
  Drag(start + engine::Vector3{-1.0f, 2.0f, 0.0f}, start + engine::Vector3{0.0f, 3.0f, 0.0f}, 60);
  // The way is about 1.41 units long, some 9 full steps, so 60 frames leave the plane ample time
  // to arrive and stand still.
  EXPECT_NEAR(At().x, start.x + 1.0f, 0.02f);
  EXPECT_NEAR(At().y, start.y + 1.0f, 0.02f);
  // Lifted before the mode changes, so that the next drag starts as a new press.
  input.PointerUp(Screen(At()));
  Frame();
  EXPECT_FALSE(Plane().isPress);

  Plane().SetMoveMethod(MoveMethod::DownFinger);
  Drag({0.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, 60);
  EXPECT_NEAR(At().x, -1.0f, 0.02f);
  EXPECT_NEAR(At().y, Player::kDownFingerLift, 0.02f);
}

TEST_F(PlaneTest, TargetsAreClampedAndTheSpeedIsCapped) {
  Plane().SetMoveMethod(MoveMethod::DownFinger);
  const engine::Vector3 start = At();
  input.PointerDown(Screen({2.7f, 4.9f, 0.0f}));
  Frame();  // the press frame moves one step
  const float step = Plane().MoveSpeed * (1.0f / 60.0f);
  const engine::Vector3 one = At();
  // The first frame has just an upper bound; the full step is asked of the second one.
  EXPECT_LE(engine::Vector3::Distance(start, one), step + 1e-4f);
  Frame();
  EXPECT_NEAR(engine::Vector3::Distance(one, At()), step, 1e-3f);
  Frames(120);
  // Exact equality: the plane has to land on the limit itself and stay there, not just come close.
  EXPECT_EQ(At().x, Player::kMaxX);
  EXPECT_EQ(At().y, Player::kMaxY);
  // Still the same press, now pulled past the opposite corner.
  input.PointerMove(Screen({-4.0f, -9.0f, 0.0f}));
  Frames(120);
  EXPECT_EQ(At().x, Player::kMinX);
  EXPECT_EQ(At().y, Player::kMinY);
}

TEST_F(PlaneTest, APressThatBeginsOverAButtonNeverSteers) {
  ASSERT_NE(engine::ui::EventSystem::current(), nullptr);
  engine::GameObject* pause = engine::GameObject::Find("HUD/BtnPause");
  ASSERT_NE(pause, nullptr);
  const engine::Vector3 start = At();
  const engine::Vector3 button = engine::Camera::main()->WorldToScreenPoint(pause->transform()->position());
  input.PointerDown({button.x, button.y});
  Frame();
  EXPECT_FALSE(Plane().isPress);
  input.PointerMove(Screen(start + engine::Vector3{-1.0f, 0.0f, 0.0f}));
  Frames(30);
  // The finger has moved one unit and been held for 30 frames, so even a single step of steering
  // would show here.
  EXPECT_EQ(At(), start);
  // The button does not act while the finger is held, since a click needs a release over it.
  EXPECT_EQ(DialogCalls::Count("PauseDialog"), 0);
  input.PointerUp(Screen(start));
  Frame();
  EXPECT_EQ(DialogCalls::Count("PauseDialog"), 0);  // released off the button: no click

  // Once a finger is down, the HUD no longer matters until it is lifted.
  input.PointerDown(Screen(start));
  Frame();
  ASSERT_TRUE(Plane().isPress);
  input.PointerMove({button.x, button.y});
  Frame();
  EXPECT_TRUE(Plane().isPress);
  EXPECT_NE(At(), start);
}

TEST_F(PlaneTest, DamageIsTakenInTheGamesOrderAndPrecisionAndShieldsAbsorbHits) {
  Plane().Hp = 100.0f;
  Plane().curHp = 100.0f;
  Plane().downDamageRate = 0.8f;
  Plane().damageReducePrecent = 0.9f;
  // 30 · 0.8 · 0.9 is 21.6 on paper and 21.5999985 in float. The comparisons are exact, so
  // multiplying in another order or precision can change the last digit and fail the test.
  Plane().BeCrushByEnemy(-30.0f, false);
  EXPECT_EQ(100.0f - Plane().curHp, 21.5999985f);
  EXPECT_EQ(Plane().curHp, 78.4000015f);

  // One charge swallows one whole hit: health stays the same, and the plane's count and the shield
  // controller's count both fall from 1 to 0. The two have to move together.
  Plane().AddDefenceAttackTimes(1);
  EXPECT_EQ(Game::ShieldDefenseController::Ins()->curDefense(), 1);
  Plane().BeCrushByEnemy(-30.0f, false);
  EXPECT_EQ(Plane().curHp, 78.4000015f);
  EXPECT_EQ(Plane().defenseTimes, 0);
  EXPECT_EQ(Game::ShieldDefenseController::Ins()->curDefense(), 0);
  // The boss's body ignores the charges.
  Plane().AddDefenceAttackTimes(2);
  Plane().BeCrushByEnemy(-10.0f, true);
  EXPECT_EQ(Plane().defenseTimes, 2);
  EXPECT_LT(Plane().curHp, 78.4000015f);
  // A heal never passes the maximum.
  Plane().SetPlayerHP(5.0f);
  EXPECT_EQ(Plane().curHp, Plane().Hp);
}

TEST_F(PlaneTest, BuffHooksChangeHealthPowerAndDamage) {
  Plane().Hp = 100.0f;
  Plane().curHp = 50.0f;
  // The maximum grows by 20, and current health gains those same 20 points: 50 becomes 70, not the
  // 60 that scaling it would give.
  Plane().ChangePlayerMaxAndCurHpByBuff(0.2f);
  EXPECT_EQ(Plane().Hp, 120.0f);
  EXPECT_EQ(Plane().curHp, 70.0f);
  // The hooks act also where damage is ignored.
  Gm().gameState = GameState::PrepareWin;
  // The share is taken of the maximum: 0.1 · 120 adds 12 to 70.
  Plane().RecoverHpByBuff(0.1f);
  EXPECT_EQ(Plane().curHp, 82.0f);
  // Here the share is of current health: half of 82 is lost. Half of the maximum would have left
  // 22.
  Plane().ChangePlaneCurHpByBuff(-0.5f);
  EXPECT_EQ(Plane().curHp, 41.0f);
  Gm().gameState = GameState::Play;
  Plane().Power = 10.0f;
  Plane().UpPlanePower(0.5f);
  EXPECT_EQ(Plane().Power, 15.0f);
  // Reductions multiply, 1 · 0.5 · 0.5; adding them up would cancel damage entirely.
  Plane().ReduceDamageByBuff(0.5f);
  Plane().ReduceDamageByBuff(0.5f);
  EXPECT_EQ(Plane().damageReducePrecent, 0.25f);
  // Health every 1 s: the first after 60 frames.
  Plane().ContinueRecoverHp(1.0f, 0.1f);
  // One frame short of the second nothing has been healed; the 60th frame adds 0.1 · 120 = 12 to
  // 41.
  Frames(59);
  EXPECT_EQ(Plane().curHp, 41.0f);
  Frame();
  EXPECT_EQ(Plane().curHp, 53.0f);
}

TEST_F(PlaneTest, TheFlyOffWaitsForTheLastPickupAndHappensOnce) {
  // One item still counted as dropped holds the plane in place, even over 300 frames, until the
  // count is set to 0.
  Game::DropManager::Ins()->dropItemsCount = 1;
  Gm().gameState = GameState::Over;
  Plane().FlyAcrossTheBoard();
  Plane().FlyAcrossTheBoard();
  const engine::Vector3 start = At();
  Frames(300);
  EXPECT_EQ(At(), start);
  Game::DropManager::Ins()->dropItemsCount = 0;
  ASSERT_LT(FramesUntil([] { return DialogCalls::Count("OverDialog") > 0; }, 600), 600);
  EXPECT_GT(At().y, 6.0f);
  // Time for a second fly-off to open its own dialog, had the second call started one.
  Frames(120);
  EXPECT_EQ(DialogCalls::Count("OverDialog"), 1);
  EXPECT_EQ(DialogCalls::Last("OverDialog")->args, "true");
}

TEST_F(PlaneTest, ThePlaneModelCarriesTheRageAnimator) {
  engine::GameObject* model = Plane().planeModel();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->transform()->localScale(), (engine::Vector3{0.5f, 0.5f, 1.0f}));
  auto* animator = model->GetComponent<engine::Animator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_FALSE(animator->GetBool("Rage"));
  Game::PlayerBuffManager::Ins()->RevivalGiven();
  EXPECT_TRUE(animator->GetBool("Rage"));
  // The drop is clamped at level 1, and losing the levels also ends the rage that the revival
  // switched on.
  Plane().weaponController->ChangeWeaponLevel(-10);
  EXPECT_EQ(Plane().weaponController->MainLevel(), 1);
  EXPECT_FALSE(animator->GetBool("Rage"));
}
