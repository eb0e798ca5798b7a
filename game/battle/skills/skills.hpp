#pragma once
// The plane skills' components: each sits on the skill's object template "Skill/Skill_<id>",
// starts on the object's first frame, does its work and then removes its object (and what it
// made), so an endless run does not pile them up. Power is the plane's Power read at each hit
// (0 without a plane); pooled bullets come from the bullet pool.
//
//   Skill_1     (8001) five escort planes rise by 4 in 0.4 s, each fires 51 shots of Power × 5,
//               0.1 s apart, then leaves downwards: centre at once, inner pair 0.5 s and outer
//               pair 1 s later.
//   Skill_2     (8002, 8005) a wall of bullets inside the template, each of Power × 10, crossing
//               the board by their own motion (not pool copies: DontNeedDeSpawn).
//   Skill_3     (8003) a thunder ball splits into three that turn about the board's middle;
//               each strikes 31 picks (a random enemy, else the boss, else nothing) 0.2 s apart
//               with chain lightning for Power × 10.
//   Skill_4     (8004) the escort planes with a laser each (Power, every 0.5 s) for 5 s.
//   Skill_5006  (8006) four thunder balls, no turning; a boss takes Power × 5.
//   Skill_8007  (8007) three storms of 31 strikes: an enemy (Power × 10), else the boss
//               (Power × 5), else a random point (no hit).
//   Skill_8008  (8008) an orb above the plane fires 51 rings of eight bullets (Power), 0.1 s
//               apart, after 1 s.
// A strike hits only when its target still exists after the 0.2 s.
//
// Camera shakes (SkillShake): a new shake first completes a running one, so the camera always
// comes back to where it rests, however close two skills follow each other.

#include <array>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/tween/tween.hpp"
#include "game/battle/bullets/base_bullet.hpp"

class UVChainLightning;

namespace Game {

class BaseEnemy;

class SkillShake {
 public:
  // Shakes the main camera's position for `seconds` (strength 0.3, vibrato 30, randomness 90,
  // no snapping, fading out) after completing a running skill shake.
  static void Shake(float seconds);
  static bool running();

 private:
  static engine::Tween& current();
};

// The plane's Power now (0 without a plane).
float SkillPower();

class EscortSkill : public engine::Behaviour {
 public:
  // Template of an escort plane and of its bullet (Skill_1) or laser (Skill_4).
  std::string usingBullet;
  std::string planeObj;
  std::array<engine::Vector3, 5> StartPos = {{{0, -7, 0}, {-1, -7.5f, 0}, {1, -7.5f, 0}, {-2, -8, 0}, {2, -8, 0}}};

  static float GetWaitTime(int i) { return i == 1 || i == 2 ? 0.5f : (i == 3 || i == 4 ? 1.0f : 0.0f); }
  int planesLeft() const { return left_; }

 protected:
  void Start() override;
  virtual engine::Routine Shoot(engine::Ref<engine::GameObject> plane, float extraTime) = 0;
  // The plane turns down and sinks by 4 in 1 s; it is removed then, and the skill's object
  // with the last one.
  void Leave(engine::Ref<engine::GameObject> plane);

 private:
  int left_ = 0;
};

class Skill_1 : public EscortSkill {
 protected:
  engine::Routine Shoot(engine::Ref<engine::GameObject> plane, float extraTime) override;
};

class Skill_4 : public EscortSkill {
 protected:
  engine::Routine Shoot(engine::Ref<engine::GameObject> plane, float extraTime) override;
};

class Skill_2 : public engine::Behaviour {
 public:
  std::vector<engine::Ref<BaseBullet>> bullets;  // inside the template
  float lifeSeconds = 3.0f;

 protected:
  void Awake() override;
  void Start() override;
};

// The thunder balls of Skill_3 and Skill_5006.
class ThunderBallSkill : public engine::Behaviour {
 public:
  std::string ballObj;
  std::vector<engine::Vector3> targetPos;

 protected:
  void Start() override;
  engine::Routine DoSkill();
  engine::Routine DestoryEnemyByThunder(engine::Ref<UVChainLightning> chainLightning);
  virtual engine::Vector3 FirstStop() const = 0;
  virtual bool Turns() const = 0;
  virtual float BossFactor() const = 0;

 private:
  int running_ = 0;
};

class Skill_3 : public ThunderBallSkill {
 public:
  Skill_3() { targetPos = {{-1, 0, 0}, {0, 1.732f, 0}, {1, 0, 0}}; }

 protected:
  engine::Vector3 FirstStop() const override { return {0, 0.865f, 0}; }
  bool Turns() const override { return true; }
  float BossFactor() const override { return 10.0f; }
};

class Skill_5006 : public ThunderBallSkill {
 public:
  Skill_5006() { targetPos = {{-1.5f, 1.5f, 0}, {1.5f, 1.5f, 0}, {-1.5f, -1.5f, 0}, {1.5f, -1.5f, 0}}; }

 protected:
  engine::Vector3 FirstStop() const override { return {0, 0, 0}; }
  bool Turns() const override { return false; }
  float BossFactor() const override { return 5.0f; }
};

class Skill_8007 : public engine::Behaviour {
 public:
  std::string thundObj;
  // Strikes made so far (for tests and diagnostics).
  int strikes() const { return strikes_; }

 protected:
  void Start() override;

 private:
  engine::Routine DestoryEnemyByThunder();
  int running_ = 0;
  int strikes_ = 0;
};

class Skill_8008 : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> ballShowObject;
  std::string ballObj;
  float _existTime = 5.0f;
  float hitEnemyInterval = 0.1f;
  std::array<float, 8> eulersZ = {0, 45, 90, 135, 180, 225, 270, 315};

 protected:
  void Start() override;

 private:
  engine::Routine DoSkill();
};

// The skill templates "Skill/Skill_8001" … "Skill/Skill_8008" and their parts (escort planes,
// bullets, lasers, thunder balls, strikes, the orb's bullet), registered when not yet.
void RegisterSkillTemplates();

}  // namespace Game
