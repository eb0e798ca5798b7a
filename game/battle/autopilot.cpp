#include "game/battle/autopilot.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/camera/camera.hpp"
#include "game/battle/battle_radar.hpp"
#include "game/battle/game_manager.hpp"
#include "game/battle/play_scene.hpp"
#include "game/battle/player.hpp"
#include "game/battle/skills/skill_controller.hpp"
#include "game/data/services.hpp"
#include "game/opponents/spawn/enemy_spawn.hpp"
#include "ui/screens/guide/guide_service.hpp"

namespace Game {

namespace {

engine::Vector2 ToScreen(engine::Vector3 world) {
  if (!engine::Camera::main()) return {world.x, world.y};
  const engine::Vector3 screen = BattleWorldToScreen(world);
  return {screen.x, screen.y};
}

engine::Vector2 ScreenOf(const engine::GameObject* button) {
  const engine::Camera* camera = engine::Camera::main();
  const engine::Vector3 at = button->transform()->position();
  if (!camera) return {at.x, at.y};
  const engine::Vector3 screen = camera->WorldToScreenPoint(at);
  return {screen.x, screen.y};
}

}  // namespace

void AutoPilot::Tap(engine::Vector2 at) {
  if (pressed_) script_.push_back({Step::Kind::Up, pointer_});
  script_.push_back({Step::Kind::Down, at});
  script_.push_back({Step::Kind::Up, at});
  pressed_ = false;
  ++taps_;
}

engine::Vector3 AutoPilot::ChooseGoal(engine::Vector3 plane) const {
  engine::Vector3 goal{0.0f, kCruiseY, 0.0f};
  // The nearest bullet coming down within reach: step away from it.
  float nearest = std::numeric_limits<float>::max();
  const RadarMark* threat = nullptr;
  for (const RadarMark* mark : BattleRadar::Marks(RadarKind::Threat)) {
    const engine::Vector3 at = mark->transform()->position();
    const float dx = at.x - plane.x, dy = at.y - plane.y;
    if (dy < -0.5f) continue;
    const float d = dx * dx + dy * dy;
    if (d < kThreatRadius * kThreatRadius && d < nearest) {
      nearest = d;
      threat = mark;
    }
  }
  if (threat) {
    const float tx = threat->transform()->position().x;
    const float away = tx >= plane.x ? -1.5f : 1.5f;
    goal.x = std::clamp(plane.x + away, Player::kMinX, Player::kMaxX);
    // Against a wall, step through to the other side.
    if (std::fabs(goal.x - plane.x) < 0.3f) goal.x = std::clamp(plane.x - away, Player::kMinX, Player::kMaxX);
    return goal;
  }
  // Under the nearest enemy on the board.
  if (const EnemySpawn* spawn = EnemySpawn::Ins()) {
    float best = std::numeric_limits<float>::max();
    bool found = false;
    for (const auto& listed : spawn->allBoardEnemy) {
      const BaseEnemy* enemy = listed.Get();
      if (!enemy || enemy->cantBeDamage) continue;
      const engine::Vector3 at = enemy->transform()->position();
      const float d = std::fabs(at.x - plane.x) + 0.25f * std::fabs(at.y - plane.y);
      if (d < best) {
        best = d;
        goal.x = std::clamp(at.x, Player::kMinX, Player::kMaxX);
        found = true;
      }
    }
    if (found) return goal;
  }
  // Towards the nearest pickup.
  float best = std::numeric_limits<float>::max();
  for (const RadarMark* mark : BattleRadar::Marks(RadarKind::Good)) {
    const engine::Vector3 at = mark->transform()->position();
    if (at.y < Player::kMinY || at.y > 5.0f) continue;
    const float d = std::fabs(at.x - plane.x) + std::fabs(at.y - plane.y);
    if (d < best) {
      best = d;
      goal.x = std::clamp(at.x, Player::kMinX, Player::kMaxX);
      goal.y = std::clamp(at.y, Player::kMinY, kCruiseY + 2.0f);
    }
  }
  return goal;
}

void AutoPilot::Poll(std::vector<engine::InputEvent>& events) {
  ++frame_;
  // A tap in progress plays out first, one step a frame.
  if (!script_.empty()) {
    const Step step = script_.front();
    script_.pop_front();
    pointer_ = step.at;
    switch (step.kind) {
      case Step::Kind::Down: events.push_back(engine::InputEvent::Pointer(0, true, step.at)); break;
      case Step::Kind::Up: events.push_back(engine::InputEvent::Pointer(0, false, step.at)); break;
      case Step::Kind::Move: events.push_back(engine::InputEvent::PointerMove(step.at)); break;
    }
    return;
  }
  Player* player = Player::Ins();
  const GameManager* game = GameManager::Ins();
  if (!player || !game || !player->isActiveAndEnabled()) return;

  // A tutorial step holding the battle still: tap it away, as a player would.
  if (const UI::GuideService* guide = UI::Services::Guide();
      guide && guide->showing && engine::Time::timeScale() == 0.0f) {
    Tap(ToScreen(player->transform()->position()));
    return;
  }
  if (!player->isGameInit) return;
  const GameState state = game->gameState;
  if (state != GameState::Fly && state != GameState::Play && !pressed_) return;

  const engine::Vector3 plane = player->transform()->position();
  if (!pressed_) {
    pointer_ = ToScreen(plane);
    events.push_back(engine::InputEvent::Pointer(0, true, pointer_));
    pressed_ = true;
    return;
  }

  // The skill button, now and then, when the board is crowded and a charge is ready (without
  // one the button offers the purchase, which holds the battle still).
  if (state == GameState::Play && frame_ - lastSkillTap_ >= kSkillPeriodFrames)
    if (const SkillController* skills = SkillController::Ins(); skills && skills->skillCount() > 0 && !skills->inCold())
      if (const engine::GameObject* button = skills->skillBtn.Get(); button && button->activeInHierarchy())
        if (const EnemySpawn* spawn = EnemySpawn::Ins(); spawn && spawn->BoardCount() >= kSkillCrowd) {
          lastSkillTap_ = frame_;
          Tap(ScreenOf(button));
          return;
        }

  goal_ = ChooseGoal(plane);
  // Where the finger must be for the plane to head for the goal.
  engine::Vector3 finger = goal_;
  if (player->moveMethod() == MoveMethod::FollowFinger) {
    finger = goal_ + player->dir;
  } else {
    finger.y -= Player::kDownFingerLift;
  }
  pointer_ = ToScreen(finger);
  events.push_back(engine::InputEvent::PointerMove(pointer_));
}

}  // namespace Game
