#pragma once
// BaseBullet: the base of the player's bullets and of the boss's bullets. It carries the damage
// of one hit, ends the bullet 10 s after it is enabled (DeSpwanByTime) or when it leaves the
// view of every camera, and hands a pool copy back to the bullet pool.
//
// The 10 s end is a stamp on the battle's one bullet lifetime updater (bullet_lifetime.hpp):
// DestroySelf resets it, so a copy handed back and out again never ends by an old stamp.
// DontNeedDeSpawn marks a bullet that is not a pool copy (a beam of its weapon): ending it
// never hands it to the pool.
//
// The hit tests: by collider (the other collider's own object is tagged "Enemy") or by body
// (the other collider's attached body's object is tagged "Enemy"); the enemy is the BaseEnemy
// of that object and gets this bullet's Power.

#include "engine/core/engine.hpp"
#include "game/battle/bullet_lifetime.hpp"

namespace engine {
class Collider2D;
}

namespace Game {

class BaseEnemy;

class BaseBullet : public engine::Behaviour, public LifetimeEnd {
 public:
  static constexpr double kTimedEnd = 10.0;

  // Damage of one hit; set by whoever fires the bullet.
  float Power = 0.0f;
  // The bullet ends 10 s after it is enabled.
  bool DeSpwanByTime = false;
  // Not a pool copy: ending it never hands it to the pool.
  bool DontNeedDeSpawn = false;

  // Ends the bullet: the timed end is reset, invocations and routines stop, and a pool copy
  // goes back to the bullet pool (deactivated).
  virtual void DestroySelf();

  // The end stamp (for tests and diagnostics).
  const BulletLifetime& lifetime() const { return lifetime_; }

  // The enemy of a contact, or none.
  static BaseEnemy* EnemyByCollider(engine::Collider2D& other);
  static BaseEnemy* EnemyByBody(engine::Collider2D& other);

 protected:
  void OnEnable() override;
  void OnBecameInvisible() override;
  void OnLifetimeEnd() override { DestroySelf(); }
  // Hurts `enemy` with this bullet.
  void HitEnemy(BaseEnemy& enemy);
  // The common contact step of the bullets that end on their first hit.
  void HitAndEnd(BaseEnemy* enemy);
  bool ownActive() const;

 private:
  void PutToPool();
  BulletLifetime lifetime_;
};

}  // namespace Game
