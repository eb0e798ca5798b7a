#pragma once
// EnemyWeapons: an enemy's gun. The formation gives it a weapon string ("type,damage;..."),
// each StartShoot picks one entry at random and starts its pattern. The 15 patterns are one
// table (the template slot, bullets per volley, volleys, pause, speed and whether the level's
// bulletSpeedReduction scales it, the rotation and offset rule, the aim), run by one volley
// runner: a volley fires all its bullets at once at the weapon's position plus the pattern's
// offset, then the run waits the pattern's pause; after the last pause it ends. Runs do not
// wait for each other, and deactivating the weapon's object ends them all. The laser (1009)
// blinks its warning five times (0.25 s on, 0.25 s off), then shows its beam for 2 s, whose
// pieces deal 999.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/math/vector.hpp"

namespace Game {

enum class EnemyWeaponType : int {
  Single_1 = 1001,
  Circle = 1002,
  Single_3_Skew = 1003,
  Rotate = 1004,
  Split = 1005,
  Missile = 1006,
  Single_3_Line = 1007,
  Single_3_Side = 1008,
  Laser = 1009,
  Single_More = 1010,
  Single_NoTrace = 1011,
  Single_Five = 1012,
  SmallRotate = 1013,
  SingleLongLine = 1014,
  Single_FiveII = 1015,
};

struct EnemyWeaponData {
  EnemyWeaponType weaponType{};
  float damage = 0.0f;
};

// The template slots of the bullets, in the order of the weapon's fields.
enum class EnemyBulletSlot : int {
  enemyBullet0,
  enemyBullet,
  enemyBullet4,
  enemyBullet5,
  enemyBullet6,
  enemyBullet7,
  enemyBullet8,
  enemyBullet9,
  enemyBullet10,
  enemyBullet11,
  enemyBullet_2,
  enemyBullet13,
  enemyBullet2,
  enemyBullet3,
  Count,
};

// How a pattern turns and places the bullets of a volley.
enum class VolleyRule : int {
  None,          // rotation 0, no offset
  Ring,          // angles × k + 30 + s, s drawn once per run
  Listed,        // rotation[k] (+ spin × volley), offset[k]
  RandomOffset,  // no rotation; offset drawn per shot
  Sweep,         // one bullet per volley at the sweep's angle
};

struct PatternRow {
  int number = 0;  // 1..15
  EnemyBulletSlot slot{};
  int perVolley = 0;
  int volleys = 0;
  float pause = 0.0f;
  float speed = 0.0f;
  bool scaled = true;  // speed × bulletSpeedReduction
  VolleyRule rule = VolleyRule::None;
  bool aimed = false;            // SetTarget() at the plane
  bool aimAtPoint = false;       // SetTarget((0, -1, 0))
  bool firstAfterFrame = false;  // the first volley one frame after the start
  float spin = 0.0f;             // degrees added per volley (Listed)
  const float* rotations = nullptr;
  const engine::Vector2* offsets = nullptr;
  bool missile = false;  // MoveBullet(bulletXPos[k], k)
};

// The pattern table; index n − 1 for pattern n (entry 9, the laser, fires no bullets).
const std::array<PatternRow, 15>& EnemyPatterns();

class EnemyWeapons : public engine::Behaviour {
 public:
  // Template paths of the bullet slots.
  std::array<std::string, static_cast<std::size_t>(EnemyBulletSlot::Count)> bullets;
  engine::Ref<engine::GameObject> enemyLaser_1;
  engine::Ref<engine::GameObject> larserWaring;
  std::vector<EnemyWeaponData> usingWeaponData;

  static constexpr int fireCount = 36;
  static constexpr int angles = 10;
  static constexpr float bulletZRotate[3] = {-10, 0, 10};
  static constexpr float bulletZRotate_12[3] = {-7, 0, 7};
  static constexpr float bulletZRotate_14[5] = {-50, -25, 0, 25, 50};
  static constexpr float bulletZRotate_15[5] = {-20, -10, 0, 10, 20};
  static constexpr float Weapon_4_Rotate[4] = {0, 90, 180, 270};
  static constexpr float bullet2ZRotate[5] = {0, -8, 8, -16, 16};
  static constexpr engine::Vector2 bullet2pos[5] = {{0, 0}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {-1, 1}, {1, 1}};
  static constexpr int weapon_5_fireCount = 3;
  static constexpr int Weapon_6_fireLine = 6;
  static constexpr float bulletXPos[6] = {-2.5f, -1.5f, -0.5f, 0.5f, 1.5f, 2.5f};
  static constexpr engine::Vector2 Weapon_7_bulletpos[3] = {{-0.6f, 0.4f}, {0, 0.4f}, {0.6f, 0.4f}};
  static constexpr int Weapon_7_fireLine = 3;
  static constexpr float Weapon_8_bulletZRotate[6] = {-45, -30, -15, 15, 30, 45};
  static constexpr engine::Vector2 Weapon_8_bulletpos[6] = {{0, 0.4f}, {0, 0}, {0, -0.4f}, {0, -0.4f}, {0, 0}, {0, 0.4f}};
  static constexpr int Weapon_8_fireLine = 6;

  // Appends the entries of `weaponDatas`; std::invalid_argument at the first entry without a
  // comma or with a number that does not parse (the entries before it stay).
  void AnalyzingWeapon(std::string_view weaponDatas);
  void StartShoot() { Shoot(); }
  // One pattern of an entry drawn at random; nothing without entries or for a type outside
  // 1001..1015.
  void Shoot();
  // Ends every pattern by deactivating the weapon's object.
  void StopShoot();
  // The level's bullet speed factor (1 without a spawner).
  float bulletSpeedReduction() const;
  // The frame's step of the running patterns (Update runs it).
  void RunVolleys();
  // Patterns running now.
  int runningCount() const { return static_cast<int>(runs_.size()); }

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  struct Run {
    const PatternRow* pattern = nullptr;  // none for the laser
    int damage = 0;
    int volley = 0;
    int spinStart = 0;
    int phase = 0;        // laser: 0 warning shown, 1 warning hidden, 2 beam shown
    float laserCount = 0.0f;
    bool sweepPause = false;  // pattern 14: the extra 0.1 s after a sweep is due
    double waitStart = 0.0;
    std::int64_t waitFrame = 0;
    double waitFor = 0.0;  // < 0: one frame
  };
  void Begin(Run& run, double seconds);
  bool Ready(const Run& run) const;
  // Fires the run's next volley; false when the run has ended.
  bool Step(Run& run);
  bool StepLaser(Run& run);
  void FireVolley(Run& run);
  std::vector<Run> runs_;
  std::array<int, static_cast<std::size_t>(EnemyBulletSlot::Count)> pools_{};
  bool poolsResolved_ = false;
};

// The weapon text a formation writes: "type,damage" with the damage as a decimal number.
std::string WeaponText(int type, float damage);

}  // namespace Game
