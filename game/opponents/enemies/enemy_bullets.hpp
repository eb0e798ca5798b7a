#pragma once
// The enemies' bullets and the one updater that moves them and ends them.
//
// A bullet is made from its template ("Enemies/EnemyBullet_..."), fires with the template's
// values (damage, speed, direction, DontDestroy), moves by the motion rule and is destroyed
// after use. Behind that create-and-destroy there is a pool: EnemyBullets::Fire takes a
// resting object of the template (or instantiates one), resets it to the template's values and
// activates it; EnemyBaseBullet::Destroy marks it, and the bullet still answers every other
// contact of that step, as a deferred destruction does, and returns to the pool at the end of
// the frame (LateUpdate of the updater). Nothing of a bullet's old life reaches its next one:
// its times are stamps that the next Fire overwrites.
//
// The motion rule: each frame a moving bullet goes by targetDir × speed × the frame's time step
// turned by its rotation about z (θ = 0 moves down the screen, 90 to the right). The updater
// keeps that world velocity and recomputes it only when the direction, the speed or the
// rotation changes; one loop moves every live bullet.
//
// Lifetimes: EnemyBullet_1 10 s, EnemyBullet_3 15 s, EnemyBullet_2 splits after 1 s into a ring
// of `fireCount` bullets of its `bullet1` template (speed 2.2, the template's damage) and ends.
// EnemyBullet_3's MoveBullet runs its slide, wait and dive on stamps too. A wait of d seconds
// ends in the first frame whose elapsed game time reaches d, as the engine's waits do.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/math/vector.hpp"
#include "game/opponents/fire/missile_steps.hpp"

namespace Game {

class EnemyBullets;

class EnemyBaseBullet : public engine::Behaviour {
 public:
  int damage = 10;
  engine::Vector3 targetDir{0.0f, -1.0f, 0.0f};
  float speed = 3.0f;
  bool DontDestroy = false;

  void SetSpeed(float value);
  void SetDirection(engine::Vector3 direction);
  // The bullet's turn about z in degrees; sets the object's rotation too.
  void SetRotationZ(float degrees);
  float rotationZ() const { return rotationZ_; }
  // targetDir = the unit vector from the bullet to `point`.
  void SetTarget(engine::Vector3 point);
  // The same toward the plane's current position (nothing without a plane).
  void SetTarget();
  // The bullet is done: a pooled bullet returns to its pool at the end of the frame, a bullet
  // of a template object (a laser piece) is destroyed. Once is enough; later calls do nothing.
  void Destroy();
  bool pooled() const { return pool_ >= 0; }
  bool destroyPending() const { return releasing_; }
  // World units per second, as the motion rule gives them.
  engine::Vector3 velocity() const { return velocity_; }
  // Fired at this game time.
  double bornAt() const { return bornAt_; }
  std::int64_t bornFrame() const { return bornFrame_; }

 // A contact as the physics step delivers it: "Player" hurts the plane by `damage`, "Player",
  // "Shell" and "Armor" end the bullet unless DontDestroy; other tags do nothing.
  void OnTriggerEnter2D(engine::Collider2D& other) override;

 protected:
  // Whether the motion rule moves it now.
  virtual bool Moving() const { return true; }
  // Per-frame work of the kind beyond moving: time-outs and sequences.
  virtual void Tick(EnemyBullets& owner) { (void)owner; }
  // Back to the template's values before a new life.
  virtual void ResetKind() {}

  bool Due(double since, std::int64_t sinceFrame, double seconds) const;
  // > 0: the kind only ends that long after its fire, checked by the updater without a Tick.
  double lifetime_ = 0.0;

 private:
  friend class EnemyBullets;
  void Recompute();
  struct Values {
    int damage = 10;
    engine::Vector3 targetDir{0.0f, -1.0f, 0.0f};
    float speed = 3.0f;
    bool DontDestroy = false;
  };
  Values template_;
  engine::Vector3 velocity_{};
  float rotationZ_ = 0.0f;
  double bornAt_ = 0.0;
  std::int64_t bornFrame_ = 0;
  engine::Transform* transform_ = nullptr;  // its own, kept while it is listed
  int pool_ = -1;     // index of its template's pool; -1 when not pooled
  int slot_ = -1;     // index in the updater's live list
  bool releasing_ = false;

 protected:
  void OnDestroy() override;
};

// The straight bullet.
class EnemyBullet_1 : public EnemyBaseBullet {
 public:
  static constexpr double kLifetime = 10.0;
  EnemyBullet_1();

 protected:
  void Tick(EnemyBullets& owner) override;
};

// Splits into a ring after 1 s.
class EnemyBullet_2 : public EnemyBaseBullet {
 public:
  static constexpr double kSplitAfter = 1.0;
  std::string bullet1;  // template of the ring's bullets (an EnemyBullet_1)
  int fireCount = 12;

 protected:
  void Tick(EnemyBullets& owner) override;
};

// Slides sideways, waits, then dives.
class EnemyBullet_3 : public EnemyBaseBullet {
 public:
  static constexpr double kLifetime = 15.0;
  bool isWait = true;
  float delayTime = 0.0f;

  void MoveBullet(float targetPosX, float delay);

 protected:
  bool Moving() const override { return !isWait; }
  void Tick(EnemyBullets& owner) override;
  void ResetKind() override;

 private:
  MissileSteps steps_;
};

// The pool and updater of every enemy bullet of the battle: one per scene, made on first use.
class EnemyBullets : public engine::Behaviour {
 public:
  // The scene's updater, made when missing.
  static EnemyBullets& Get();
  static EnemyBullets* Ins();

  // A bullet of the template at `position` turned by `rotationZ`, active, with the template's
  // values. Nullptr (logged once per path) when the template is missing or carries no
  // EnemyBaseBullet.
  EnemyBaseBullet* Fire(std::string_view path, engine::Vector3 position, float rotationZ);
  // The same by the pool's number (PoolOf), with no look-up by name.
  EnemyBaseBullet* Fire(int pool, engine::Vector3 position, float rotationZ);
  // The number of the pool of a template path (made on first ask).
  int PoolOf(std::string_view path);

  int liveCount() const { return static_cast<int>(live_.size()); }
  const std::vector<EnemyBaseBullet*>& live() const { return live_; }
  // Objects resting in the pools.
  int restingCount() const;
  // Bullets made from templates so far (pool misses).
  int madeCount() const { return made_; }
  // Bullets fired so far.
  std::int64_t firedCount() const { return fired_; }
  // The frame's pass (Update runs it): moves every live bullet and runs its times.
  void Advance();
  // The end of the frame (LateUpdate runs it): bullets destroyed in it go back to their pools.
  void Flush();
  // Capacity for `count` live bullets without growing.
  void Reserve(std::size_t count);
  // `count` resting bullets more in the pool of `pool`, made now.
  void Prewarm(int pool, int count);

 protected:
  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  friend class EnemyBaseBullet;
  struct Pool {
    std::string path;
    std::vector<engine::Ref<engine::GameObject>> resting;
  };
  // Off the live list (the last live bullet takes its place).
  void TakeOffLive(EnemyBaseBullet* bullet);
  void Release(EnemyBaseBullet* bullet);
  void Unlist(EnemyBaseBullet* bullet);
  std::vector<EnemyBaseBullet*> live_;
  std::vector<EnemyBaseBullet*> releasing_;
  std::vector<Pool> pools_;
  std::unordered_map<std::string, int> poolIndex_;
  std::vector<std::string> missing_;
  int made_ = 0;
  std::int64_t fired_ = 0;
  inline static engine::Ref<EnemyBullets> instance_;
};

}  // namespace Game
