/*
 * Scrolls the battle background and clouds by moving transforms. Backgrounds, and clouds while
 * waiting, derive their position from the start position saved in Awake and the game clock, so
 * errors do not add up. Clouds in other run states, and the sideways movers, add a step to their
 * current position instead.
 */
#include "game/opponents/background/bg_movement.hpp"

#include <cmath>

#include "game/battle/game_manager.hpp"

namespace Game {

namespace {

bool RunIs(GameState state) {
  const GameManager* game = GameManager::Ins();
  return game && game->gameState == state;
}

}  // namespace

// Flooring keeps the result from 0 up to `length` for negative `x` too: -1 with length 10 gives 9.
// `length` must not be zero.
float RepeatFloat(float x, float length) { return x - std::floor(x / length) * length; }

void BGMoveMent::Awake() { startPos = transform()->position(); }

void BGMoveMent::Update() {
  if (RunIs(GameState::Over)) return;
  const float t = static_cast<float>(engine::Time::time());
  transform()->SetPosition(startPos + engine::Vector3{0.0f, -1.0f, 0.0f} * RepeatFloat(t * speed, tileSizeZ));
}

void CloudMoveMent::Awake() { startPos = transform()->position(); }

void CloudMoveMent::Update() {
  const GameManager* game = GameManager::Ins();
  if (game && game->gameState != GameState::Wait) {
    transform()->Translate(engine::Vector3{0.0f, -1.0f, 0.0f} * (speed * engine::Time::deltaTime()),
                           engine::Space::Self);
  } else {
    const float t = static_cast<float>(engine::Time::time());
    transform()->SetPosition(startPos + engine::Vector3{0.0f, -1.0f, 0.0f} * RepeatFloat(t * speed, tileSizeZ));
  }
  // Switches off the whole parent, not just this cloud.
  if (transform()->position().y <= -100.0f)
    if (engine::Transform* parent = transform()->parent()) parent->gameObject()->SetActive(false);
}

void CloudMove::FixedUpdate() {
  engine::Vector3 position = transform()->position();
  if (position.x <= -_width) {
    // The jump spans at least three widths: with a width of 10, x = -10 becomes 20.
    position.x = 2.0f * _width;
    transform()->SetPosition(position);
  }
  transform()->Translate(engine::Vector3{-1.0f, 0.0f, 0.0f} * (speed * engine::Time::deltaTime()),
                         engine::Space::Self);
}

}  // namespace Game
