#pragma once
// The enemies: BaseEnemy (every enemy and boss), Enemy (a formation's enemy) and Boss.
//
// Enemy: Init sets life, score and contact damage from the table row, the level's factors and
// the mode (single precision, truncated toward zero), and lists it on the spawner's board.
// Player bullets hit it through BulletHit (nothing while out of view or shielded), skills
// through Hit; the pilot's burning bullets add one burn at a time (a tick a second for
// Duration seconds). A death (life at or below 0) counts the kill task and achievement and
// runs DestroyByPlayer: the explosion, the camera shake and the destruction at the end of the
// frame. Once the death has run, further hits, ticks, contacts and deaths do nothing. Contacts
// by tag: "DestoryWall" destroys it without score, "Shell" and "Player" kill it (a ram on the
// plane hurts the plane unless GameManager.Invincible). Its destruction always announces
// EventManager.EnemyDestroyed; only an enemy without life left reaches
// GameManager.EnemyBeDestory (score, drop, count).
//
// `life` is the remaining life (curLife) and `fullLife` the full one as a float.
//
// A boss reports its death to the battle (hasKillBoss, PrepareWin, the plane's guns stop,
// StartBouns 1.5 s later) and drops every 7 s while it lives; its movement and weapons come
// with the bosses.

#include <cstdint>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/math/color.hpp"
#include "engine/tween/tween.hpp"

namespace GameClient {
class EnemyData;
}

namespace engine {
class SpriteRenderer;
}

namespace Game {

class BaseBullet;
class EnemyWeapons;

class BaseEnemy : public engine::Behaviour {
 public:
  // While set, player bullets do no damage and the random pick skips it.
  bool cantBeDamage = false;
  // Seen by a camera.
  bool isInSceneView = false;
  // A burn runs on it.
  bool isInFire = false;
  float life = 1.0f;
  float fullLife = 1.0f;
  // Its gun, attached by its formation; may be none.
  engine::Ref<EnemyWeapons> weapon;

  // A raw-damage hit.
  virtual void Hit(float damage) = 0;
  // A player bullet of this power touched it: nothing while out of view or shielded, else a
  // hit of `power`.
  virtual void BulletHit(float power) {
    if (!isInSceneView || cantBeDamage) return;
    Hit(power);
  }
  virtual void StartShoot() {}
  virtual void StopShoot() {}
  virtual void Init(const GameClient::EnemyData& data) { (void)data; }

 protected:
  void OnBecameVisible() override { isInSceneView = true; }
  void OnBecameInvisible() override { isInSceneView = false; }
};

class Enemy : public BaseEnemy {
 public:
  Enemy() { life = 100.0f; }

  std::int64_t Life = 0;
  int Score = 0;
  float Damage = 999999.0f;
  // Template of the death explosion; none when empty.
  std::string explosionPrefab;
  // The health bar's fill (scaled along x) and its parent, shown from the first hit.
  engine::Ref<engine::GameObject> hpSlider;
  engine::Ref<engine::SpriteRenderer> plane;

  // Life = controlArgs × bloodArgs × (stage3Args in stage 3) × GameManager.ControlArgs in
  // single precision, truncated; Score = Life / 50; Damage = levelArgs; listed on the board.
  void Init(const GameClient::EnemyData& data) override;
  void BulletHit(float power) override;
  // Life drops by damage × the pilot's bullet-damage factor; a burn may start.
  void Hit(float damage) override;
  // Dies (false) or flashes (true).
  bool CheckAlive();
  // Killed by the player: no life left, explosion, shake, destroyed at the end of the frame.
  void DestroyByPlayer();
  void StartShoot() override;
  bool killed() const { return deathRun_; }

  // Life of a row in single precision, as Init computes it.
  static std::int64_t LifeOf(float controlArgs, float bloodArgs, float stageFactor, float modeFactor);

 protected:
  void Awake() override;
  void OnDestroy() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

 private:
  engine::Routine EnemyFiring(float damage);
  void SetBarShown(bool shown);
  engine::TweenOf<engine::Color> tw_;
  bool reported_ = false;
  bool deathRun_ = false;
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
