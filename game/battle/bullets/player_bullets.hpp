#pragma once
// The player's bullet kinds. Each is a component of a bullet template; a weapon takes a copy
// from the bullet pool, sets its Power and, for some kinds, starts its motion (the Start...
// calls below); the bullet does the rest.
//
//   Bullet, Wing_1_Bullet, ShapeBullet   end on their first hit
//   SecondBullet_1, _6, WaveIIBullet     turn while flying (SecondBullet_6 clears its trails)
//   SecondBullet_3                       thrown to a point, then straight on at 10 units/s
//   SecondBullet_4                       swings left and right for ever
//   TraceBullet                          homes on the boss, else on a random enemy in view
//   Laser                                a beam: hurts every enemy in contact each damageRate
//   ArmorBullet                          the armour's damaging part: hits at every contact
//
// A bullet hits only while its own object is active, so a bullet that ended in a physics
// step ignores the other contacts of that step (Laser excepted). The motion tweens use the
// tweening package's default ease.

#include <vector>

#include "engine/render/line_renderer.hpp"
#include "engine/tween/tween.hpp"
#include "game/battle/bullets/base_bullet.hpp"

namespace Game {

class Bullet : public BaseBullet {
 protected:
  void OnTriggerEnter2D(engine::Collider2D& other) override { HitAndEnd(EnemyByCollider(other)); }
};

class Wing_1_Bullet : public BaseBullet {
 protected:
  void OnTriggerEnter2D(engine::Collider2D& other) override { HitAndEnd(EnemyByCollider(other)); }
};

class ShapeBullet : public BaseBullet {
 protected:
  void OnTriggerEnter2D(engine::Collider2D& other) override { HitAndEnd(EnemyByBody(other)); }
};

class SecondBullet_1 : public BaseBullet {
 public:
  // Turns to (0, 0, endValue) degrees over 0.8 s.
  void StartRotation(float endValue);
  void DestroySelf() override;

 protected:
  void OnTriggerEnter2D(engine::Collider2D& other) override { HitAndEnd(EnemyByCollider(other)); }
  engine::Tween tw;
};

class SecondBullet_6 : public SecondBullet_1 {
 public:
  // The trails of the bullet's looks; cleared when it ends, so a reused copy draws no streak.
  std::vector<engine::Ref<engine::TrailRenderer>> trails;
  void DestroySelf() override;
};

class WaveIIBullet : public BaseBullet {
 public:
  // Turns to (0, 0, endValue) degrees over 0.5 s.
  void StartRotation(float endValue);
  void DestroySelf() override;

 protected:
  void OnTriggerEnter2D(engine::Collider2D& other) override { HitAndEnd(EnemyByCollider(other)); }

 private:
  engine::Tween tw;
};

class SecondBullet_3 : public BaseBullet {
 public:
  // Moves to the world point `pos` over 0.2 s, then flies on along its up axis.
  void StartMove(engine::Vector3 pos);
  bool straightFlight() const { return startMove; }

 protected:
  void OnTriggerEnter2D(engine::Collider2D& other) override { HitAndEnd(EnemyByCollider(other)); }
  void Update() override;
  void OnDisable() override { startMove = false; }

 private:
  bool startMove = false;
};

class SecondBullet_4 : public BaseBullet {
 public:
  // Swings the world x to startX and back over 0.2 s each way, for ever.
  void StartLoopMove(float startX);
  void DestroySelf() override;

 protected:
  void OnTriggerEnter2D(engine::Collider2D& other) override { HitAndEnd(EnemyByCollider(other)); }

 private:
  engine::Tween tw;
};

class TraceBullet : public BaseBullet {
 public:
  static constexpr float kSpeed = 10.0f;
  // Chooses the target (the live boss, else a random enemy in view, else none) and homes.
  void StartTracePlane();
  BaseEnemy* target() const { return target_.Get(); }

 protected:
  void OnEnable() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override { HitAndEnd(EnemyByBody(other)); }

 private:
  engine::Routine TracePlane();
  void FlyStraight();
  float defaultFlyTime = 0.04f;
  float _timer = 0.0f;
  engine::Ref<BaseEnemy> target_;
};

}  // namespace Game

namespace _Scripts::PlayScene::Weapons::Armor {

class ArmorBullet : public Game::BaseBullet {
 protected:
  // Takes the plane's Power once.
  void Awake() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace _Scripts::PlayScene::Weapons::Armor

// The beam: every enemy in contact (by body) is hurt each time damageRate seconds of contact
// have added up; the count starts again when every enemy has left. It never ends by a hit or
// by leaving the view.
class Laser : public Game::BaseBullet {
 public:
  float damageRate = 0.5f;
  std::size_t contactCount() const { return attackEnemys.size(); }
  float tickTimer() const { return timer; }

 protected:
  void OnBecameInvisible() override {}
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;
  void Update() override;

 private:
  float timer = 0.0f;
  std::vector<engine::Ref<Game::BaseEnemy>> attackEnemys;
  std::vector<engine::Ref<Game::BaseEnemy>> tick_;
  bool needAttack = false;
};
