#pragma once
// The enemies as the battle sees them: BaseEnemy (every enemy and boss), Enemy (a formation's
// enemy) and Boss.
//
// What stands here: the fields the battle reads and writes (cantBeDamage, isInSceneView,
// Score, Damage, the life), raw-damage hits with the pilot's factor, the kill by the player
// and what an enemy's destruction tells the battle (EnemyDestroyed always; a kill also reaches
// GameManager.EnemyBeDestory), and an enemy's ram on the plane. A boss reports its death to
// the battle (hasKillBoss, PrepareWin, the plane's guns stop, StartBouns 1.5 s later) and
// drops every 7 s while it lives. Bullet hits (with their sparks and burns), explosions,
// enemy templates and the boss's movement and weapons fill this module later.

#include "engine/core/engine.hpp"

namespace Game {

class BaseBullet;

class BaseEnemy : public engine::Behaviour {
 public:
  // While set, player bullets do no damage and the random pick skips it.
  bool cantBeDamage = false;
  // Seen by a camera.
  bool isInSceneView = false;
  float life = 1.0f;
  float fullLife = 1.0f;

  // A raw-damage hit.
  virtual void Hit(float damage) = 0;

 protected:
  void OnBecameVisible() override { isInSceneView = true; }
  void OnBecameInvisible() override { isInSceneView = false; }
};

class Enemy : public BaseEnemy {
 public:
  int Score = 0;
  float Damage = 0.0f;

  // Life drops by damage × the pilot skill's bullet-damage factor; at or below 0 the enemy is
  // killed by the player.
  void Hit(float damage) override;
  // Killed by the player: no life left, destroyed at the end of the frame.
  void DestroyByPlayer();
  bool killed() const { return life <= 0.0f; }

 protected:
  void OnDestroy() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

 private:
  bool reported_ = false;
};

class Boss : public BaseEnemy {
 public:
  float damageReduce = 1.0f;
  int score = 0;

  void Hit(float damage) override;
  // The boss dies: tells the battle and, 1.5 s later, starts the bonus stage.
  void Die();
  bool dead() const { return dead_; }

 protected:
  void Start() override;

 private:
  bool dead_ = false;
};

}  // namespace Game
