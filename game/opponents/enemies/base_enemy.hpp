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
// Boss: the boss of a level or a challenge, made by BossSpawnController and built in
// game/opponents/boss (boss.cpp has its rules).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/math/color.hpp"
#include "engine/tween/tween.hpp"
#include "game/opponents/boss_weapon_data.hpp"

namespace GameClient {
class BossData;
class EnemyData;
}

namespace engine {
class SpriteRenderer;
}

namespace Game {

class BaseBullet;
class BossWeapons;
class EnemyWeapons;
class UIRandomMove;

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
  // A player bullet's hit: Hit(bullet.Power) unless the kind says otherwise (the boss).
  virtual void Hit(BaseBullet& bullet);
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

  // Shared by Enemy and Boss, which take hits, flash and burn alike.
  // The pilot's bullet-damage factor (1 without a pilot skill manager).
  static float BulletDamageAddition();
  static void PlayBulletClip();
  // The health bar (the parent of its fill) shown or hidden.
  static void SetBarShown(engine::GameObject* fill, bool shown);
  // The hit flash: a running one is killed, `sprite` turns red (1, 0, 0, 1) in 0.05 s and white
  // again when that ends.
  void Flash(engine::SpriteRenderer* sprite);
  void KillFlash() { tw_.Kill(); }
  // After a hit that left it `alive`: a burn of `damage` starts (as routine `name`) when the
  // pilot's bullets burn and no burn runs.
  void MayStartBurn(bool alive, std::string_view name, float damage);
  // A burn tick: `amount` off the life, then the death check; the kind that burns says what its
  // life is (nothing here).
  virtual void BurnTick(float amount) { (void)amount; }
  // Whether its death has run (a burn then ends at its next tick, leaving isInFire set).
  virtual bool deathHasRun() const { return false; }

 private:
  // The burn: while the elapsed count is below DriverSkillManager.Duration (read at every step),
  // wait 1 s, tick damage × Param (read at the tick), count 1 more; isInFire while it runs. At
  // most one at a time; a tick is not multiplied by the bullet-damage factor.
  engine::Routine Burn(float damage);
  engine::TweenOf<engine::Color> tw_;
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
  using BaseEnemy::Hit;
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
  void BurnTick(float amount) override;
  bool deathHasRun() const override { return deathRun_; }
  bool reported_ = false;
  bool deathRun_ = false;
};

class Boss : public BaseEnemy {
 public:
  float Life = 0.0f;
  float curLife = 0.0f;
  float ShotRate = 0.5f;
  // Template of the death explosions; none when empty.
  std::string explosionPrefab;
  // The health bar's fill (its x scale follows the life left); its parent is the bar.
  engine::Ref<engine::GameObject> hpSlider;
  engine::Ref<engine::SpriteRenderer> plane;
  engine::Ref<UIRandomMove> randomMove;
  // Factor on bullet damage: 0.8 for a hard boss.
  float damageReduce = 1.0f;
  engine::Ref<BossWeapons> bossWeapon;
  std::vector<BossWeaponData> bossWeaponData;
  // The death sequence has started.
  bool isTween = false;

  // Life, fire rate, weapons and the damage factor of the row.
  void Init(GameClient::BossData& data);
  // A player bullet: nothing while out of view; else Hit(Power × damageReduce × the pilot's
  // bullet-damage factor) and a hit spark (at the boss for a bullet that is no pool copy,
  // else at the bullet).
  void Hit(BaseBullet& bullet) override;
  // A raw hit (skills): the full value. The bar shows, the life drops, the bullet sound
  // plays, the boss flashes or dies, and a burn may start.
  void Hit(float value) override;
  // Dies (false) or flashes (true).
  bool CheckAlive();
  // The hover off and on.
  void StopMove();
  void ContinueMove();
  // The death: once; later hits, ticks and calls do nothing.
  void DestroyByPlayer();
  bool dead() const { return dead_; }
  // The entry move has reached the hover (y <= 3) and the weapon has started.
  bool arrived() const { return arrived_; }

 protected:
  void Awake() override;
  void OnDestroy() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

 private:
  engine::Routine EntryMove();
  engine::Routine DeathSequence();
  void BurnTick(float amount) override;
  bool deathHasRun() const override { return dead_; }
  bool dead_ = false;
  bool arrived_ = false;
  bool counted_ = false;
  float barScale_ = 1.0f;  // the fill's x scale at full life
};

}  // namespace Game
