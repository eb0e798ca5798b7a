#pragma once
// UIRandomMove: a slow wander around the point where it started: it picks a point on the
// circle of `Radius` around that point (a whole number of degrees drawn from 0..359), goes
// there in a straight line at `Speed` units a second, and picks the next once within `offset`.
// Formations hover their members with it; boss templates carry it.
//
// ItemRandomMove: a drift down the board at 2 units a second toward (x, -8), x moving by up to
// 0.2 to a side every 10 s (clamped to [-4, 4]); the first target is drawn around x = 0.

#include "engine/core/engine.hpp"
#include "engine/math/vector.hpp"

namespace Game {

class UIRandomMove : public engine::Behaviour {
 public:
  float Radius = 1.0f;
  float offset = 0.1f;
  float Speed = 0.5f;
  engine::Vector3 originPos{};
  engine::Vector3 destination{};
  engine::Vector3 startPos{};
  float distance = 0.0f;
  float Timer = 0.0f;

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Vector3 RandomDestination() const;
};

class ItemRandomMove : public engine::Behaviour {
 public:
  engine::Vector3 destination{};
  float Timer = 10.0f;
  float MoveTime = 10.0f;

 protected:
  void Update() override;
};

}  // namespace Game

namespace GameUI {
using Game::ItemRandomMove;
using Game::UIRandomMove;
}  // namespace GameUI
