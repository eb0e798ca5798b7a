#pragma once
// BossWeapons: a boss's gun, on a child of the boss. StartShoot stores the boss's weapon
// entries and its rate and starts the fire loop: one frame, then every ShootRate seconds one
// pattern of an entry drawn at random (gameplay stream), whether or not earlier ones have
// ended. A type outside 1001..1015 fires nothing; so does an empty entry list.
//
// The 15 patterns are one table (the template slot, bullets per volley, volleys, pause,
// speed, the rotation and offset rule, the aim and whether the boss stops hovering), run by a
// volley runner: a volley takes each of its bullets from the bullet pool at the weapon's
// position plus the pattern's offset with the pattern's rotation, sets its damage (the entry's
// whole damage) and speed, aims it where the pattern says, and the run then waits the
// pattern's pause; after the last pause it ends. A pattern that stops the hover calls
// StopMove on BossSpawnController.boss when it starts and ContinueMove when it ends (the
// missiles, 1006, resume it after their first second). The laser (1009) blinks its warning
// five times (0.25 s on, 0.25 s off), then shows its beam for 2 s, whose pieces deal 999.
// StopShoot deactivates the weapon's object: the loop and every running pattern end.
//
// A wait of d seconds ends in the first frame whose game time has moved d on, as the
// engine's waits do; the runner allocates nothing once its list of runs has grown.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/math/vector.hpp"
#include "game/opponents/boss_weapon_data.hpp"

namespace Game {

// The template slots of the bullets, in the order of the weapon's fields.
enum class BossBulletSlot : int {
  bossBullet0,
  bossBullet,
  bossBullet4,
  bossBullet10,
  bossBullet11,
  bossBullet12,
  bossBullet13,
  bossBullet14,
  bossBullet15,
  bossBullet2,
  bossBullet3,
  Count,
};

// How a pattern turns and places the bullets of a volley.
enum class BossVolleyRule : int {
  None,       // rotation 0, no offset
  Listed,     // rotation[k] (+ spin × volley), offset[k]
  Sweep,      // one bullet per volley: out along the list and back, a pause after each sweep
  Spiral,     // 1012: angles × j + 10, j = 0..199 then 200 down to 1
  SideWave,   // 1013: +10 i and −10 i, i = 0..8 then 9 down to 1, per wave of 18
  Fans,       // 1014: for each listed angle a a fan of 5 at a + r + 0..40, r drawn per fan
  Hexagon,    // 1015: for each listed angle a a pair a − 4 s, a + 4 s at volley s
};

struct BossPatternRow {
  int number = 0;  // 1..15
  BossBulletSlot slot{};
  int perVolley = 0;
  int volleys = 0;
  float pause = 0.0f;
  float speed = 0.0f;
  BossVolleyRule rule = BossVolleyRule::None;
  bool aimed = false;      // SetTarget() at the plane after the rotation is set
  bool stopsHover = false;
  float spin = 0.0f;       // degrees added per volley (Listed)
  const float* rotations = nullptr;
  int rotationCount = 0;
  const engine::Vector2* offsets = nullptr;
  bool missile = false;    // MoveBullet(bulletXPos[k], k); the hover resumes after 1 s
};

// The pattern table; index n − 1 for pattern n (entry 9, the laser, fires no bullets).
const std::array<BossPatternRow, 15>& BossPatterns();

class BossWeapons : public engine::Behaviour {
 public:
  // Template paths of the bullet slots.
  std::array<std::string, static_cast<std::size_t>(BossBulletSlot::Count)> bullets;
  engine::Ref<engine::GameObject> bossLaser_1;
  engine::Ref<engine::GameObject> larserWaring;
  std::vector<BossWeaponData> usingWeaponData;
  float ShootRate = 0.5f;

  static constexpr int fireCount = 36;
  static constexpr int angles = 10;
  static constexpr float bulletZRotate[3] = {-5, 0, 5};
  static constexpr engine::Vector2 bulletpos[3] = {{-0.4f, 0.4f}, {0, 0.4f}, {0.4f, 0.4f}};
  static constexpr int fireLine = 3;
  static constexpr float Weapon_4_Rotate[4] = {0, 90, 180, 270};
  static constexpr float bullet2ZRotate[5] = {0, -8, 8, -16, 16};
  static constexpr engine::Vector2 bullet2pos[5] = {{0, 0}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {-1, 1}, {1, 1}};
  static constexpr int weapon_5_fireCount = 5;
  static constexpr int Weapon_6_fireLine = 6;
  static constexpr float bulletXPos[6] = {-2.5f, -1.5f, -0.5f, 0.5f, 1.5f, 2.5f};
  static constexpr engine::Vector2 Weapon_7_bulletpos[3] = {{-0.5f, 0.4f}, {0, 0.4f}, {0.5f, 0.4f}};
  static constexpr int Weapon_7_fireLine = 3;
  static constexpr float Weapon_8_bulletZRotate[6] = {-45, -30, -15, 15, 30, 45};
  static constexpr engine::Vector2 Weapon_8_bulletpos[6] = {{0, 0.4f}, {0, 0}, {0, -0.4f}, {0, -0.4f}, {0, 0}, {0, 0.4f}};
  static constexpr int Weapon_8_fireLine = 6;
  static constexpr float bulletZRotate_10[7] = {-21, -14, -7, 0, 7, 14, 21};
  static constexpr float bulletZRotate_11[11] = {-50, -40, -30, -20, -10, 0, 10, 20, 30, 40, 50};
  static constexpr float Weapon_14_Rotate[4] = {0, 90, 180, 270};
  static constexpr float Weapon_15_Rotate[6] = {30, 90, 150, 210, 270, 330};

  // Stores the entries and the rate and starts the fire loop (a loop already running goes on
  // with the new values).
  void StartShoot(const std::vector<BossWeaponData>& bossWeaponList, float shootRate);
  // Deactivates the weapon's object: the loop and every pattern end.
  void StopShoot();
  // Starts one pattern of this entry now (the fire loop's step).
  void Fire(const BossWeaponData& entry);
  // The frame's step of the running patterns (Update runs it).
  void RunVolleys();
  // Patterns running now.
  int runningCount() const { return static_cast<int>(runs_.size()); }
  // Patterns started by the fire loop so far.
  std::int64_t patternsStarted() const { return started_; }
  // Bullets taken from the pool so far.
  std::int64_t firedCount() const { return fired_; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  struct Run {
    const BossPatternRow* pattern = nullptr;  // none for the laser
    int damage = 0;
    int volley = 0;
    int phase = 0;  // laser: 0 warning shown, 1 warning hidden, 2 beam shown; missiles: 1 after the resume
    float laserCount = 0.0f;
    bool sweepPause = false;
    double waitStart = 0.0;
    std::int64_t waitFrame = 0;
    double waitFor = 0.0;
    bool ended = false;
  };
  engine::Routine FireLoop();
  void Begin(Run& run, double seconds);
  bool Ready(const Run& run) const;
  bool Step(Run& run);
  bool StepLaser(Run& run);
  void FireVolley(Run& run);
  void End(Run& run);
  std::vector<Run> runs_;
  std::int64_t started_ = 0;
  std::int64_t fired_ = 0;
  bool looping_ = false;
};

}  // namespace Game
