#pragma once
// The boss's bullets: BaseBullet kinds handed out and taken back by the battle's BulletPool.
//
// A copy keeps the field values of its last use: the patterns set the speed and damage of the
// copies they fire, only the aiming ones set the direction, and the ring bullets of a split
// get only their speed. Nothing resets a copy when it goes back to the pool.
//
// The motion rule: each frame a moving bullet goes by targetDir × speed × the frame's time
// step in its own frame (turned by its rotation: θ = 0 moves down the screen, 90 to the right,
// a negative speed the other way).
//
// Contacts: "Player" hurts the plane by `damage` (through its shield rules) and ends the
// bullet unless DontDestroy; "Shell" and "Armor" end it unless DontDestroy; others do nothing.
// From BaseBullet: a copy ends when it leaves the view and, with DeSpwanByTime, 10 s after it
// comes out of the pool.
//
//   BossBullet_1      straight
//   BossBullet_Trail  straight, its trails cleared when it ends
//   BossBullet_2      splits 2 s after it comes out of the pool into `fireCount` copies of
//                     `bullet1` at 360 / fireCount degrees apart (whole-number division), each
//                     given speed 2, and ends
//   BossBullet_3      moves only while not waiting; MoveBullet slides its local x toward a
//                     point (lerp 0.15 every 0.02 s until within 0.01), drifts at its speed for
//                     1 s, stops, waits delay × 0.5 s and dives at speed −8
//
// The split runs on the bullet's lifetime, the slide on the frame step with stamps (a wait of d
// seconds ends in the first frame whose game time has moved d on; the slide, wait and dive are
// the enemy missile's, game/opponents/fire/missile_steps.hpp), so a copy carries no timer of an
// old life.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/vector.hpp"
#include "engine/render/line_renderer.hpp"
#include "game/battle/bullets/base_bullet.hpp"
#include "game/opponents/fire/missile_steps.hpp"

namespace Game {

class BossBaseBullet : public BaseBullet {
 public:
  int damage = 10;
  engine::Vector3 targetDir{0.0f, -1.0f, 0.0f};
  float speed = 3.0f;
  bool DontDestroy = false;

  void SetSpeed(float value) { speed = value; }
  // targetDir = the unit vector from the bullet to the plane's current position (nothing
  // without a plane).
  void SetTarget();
  // The same toward a world point.
  void SetTarget(engine::Vector3 point);
  // World units per second, as the motion rule gives them now.
  engine::Vector3 velocity() const;

 protected:
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void Update() override;
  // Whether the motion rule moves it now.
  virtual bool Moving() const { return true; }
};

class BossBullet_1 : public BossBaseBullet {};

class BossBullet_Trail : public BossBullet_1 {
 public:
  std::vector<engine::Ref<engine::TrailRenderer>> trails;
  void DestroySelf() override;
};

class BossBullet_2 : public BossBaseBullet {
 public:
  static constexpr double kSplitAfter = 2.0;
  std::string bullet1;  // template of the ring's bullets (a BossBullet_1)
  int fireCount = 12;

  void DestroySelf() override;
  // The split (its time has come).
  void Split();

 protected:
  void OnEnable() override;
  void OnLifetimeEnd() override;

 private:
  BulletLifetime split_;
  bool splitting_ = false;
};

class BossBullet_3 : public BossBaseBullet {
 public:
  bool isWait = true;
  float delayTime = 0.0f;

  void MoveBullet(float targetPosX, float delay);
  void DestroySelf() override;

 protected:
  bool Moving() const override { return !isWait; }
  void Update() override;

 private:
  MissileSteps steps_;
};

}  // namespace Game
