#pragma once
// The volley runner both guns share: EnemyWeapons (an enemy's gun) and BossWeapons (a boss's)
// are VolleyWeapons that differ in their pattern tables, in where their bullets come from and in
// when they fire (see their own headers).
//
// A gun's 15 patterns are a table of PatternRow (the template slot, bullets per volley,
// volleys, pause, speed, the rotation and offset rule, the aim). A started pattern is a run: a
// volley fires each of its bullets at the gun's position plus the pattern's offset with the
// pattern's rotation, sets its damage (the run's) and speed, aims it where the pattern says, and
// the run then waits the pattern's pause; after the last pause it ends. Runs do not wait for each
// other, and deactivating the gun's object ends them all. The laser (pattern 9) is a run of its
// own steps: its warning blinks five times (0.25 s shown, 0.25 s hidden), then its beam shows for
// 2 s, every piece of it dealing 999, and hides.
//
// Where the two guns differ, a row says so: `scaled` (enemy speeds × the level's bullet speed
// factor; boss speeds never), `stopsHover` and `hoverBackAfter` (a boss pattern that pauses the
// boss's hovering, and the missiles that resume it after their first pause), `firstAfterFrame`,
// `randomStart` and `aimAtPoint` (enemy patterns only). A wait of d seconds ends in the first
// frame whose game time has moved d on; the runner allocates nothing once its list has grown.

#include <array>
#include <cstddef>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/math/vector.hpp"
#include "game/opponents/fire/fire_timing.hpp"
#include "game/opponents/fire/pattern_types.hpp"

namespace Game {

// How a pattern turns and places the bullets of a volley (k: the bullet in the volley, v: the
// volley in the run).
enum class VolleyRule : int {
  None,          // rotation 0, no offset
  Ring,          // angles × k + 30 + s; s drawn once per run when the row says `randomStart`, else 0
  Listed,        // rotations[k % rotationCount] + spin × v, offsets[k] when listed
  RandomOffset,  // no rotation; offset (x, y) drawn per shot, x from −0.5 to 0.5, y from −0.3 to 0
  Sweep,         // one bullet per volley: out along the list and back, a rest after each sweep
  Spiral,        // angles × j + 10, j = 0..199 then 200 down to 1
  SideWave,      // +10 i and −10 i, i = 0..8 then 9 down to 1, per wave of 18 volleys
  Fans,          // for each listed angle a a fan of 5 at a + r + 0..40, r drawn per fan from 0..179
  Hexagon,       // for each listed angle a a pair a − 4 v, a + 4 v
};

struct PatternRow {
  int number = 0;  // 1..15
  int slot = 0;    // the gun's bullet template slot
  int perVolley = 0;
  int volleys = 0;
  float pause = 0.0f;
  float speed = 0.0f;
  VolleyRule rule = VolleyRule::None;
  bool aimed = false;       // SetTarget() at the plane after the rotation is set
  bool aimAtPoint = false;  // SetTarget((0, −1, 0)) after the rotation is set
  bool missile = false;     // bullet k gets MoveBullet(bulletXPos[k], k)
  float spin = 0.0f;        // degrees added per volley (Listed)
  const float* rotations = nullptr;
  int rotationCount = 0;
  const engine::Vector2* offsets = nullptr;
  // Sweep: the rest after each sweep of 2 × rotationCount volleys.
  double sweepRest = 0.0;
  // Enemy patterns.
  bool scaled = false;           // speed × the level's bulletSpeedReduction, read for each bullet
  bool firstAfterFrame = false;  // the first volley one frame after the start
  bool randomStart = false;      // Ring: the start angle s drawn once per run from 0..359
  // Boss patterns.
  bool stopsHover = false;      // the boss stops hovering at the start and resumes at the end
  double hoverBackAfter = 0.0;  // > 0: it resumes after the last volley's pause, then the run
                                // waits this much more
};

// Filling a gun's table: row n (1..15) with its template slot, bullets per volley, volleys,
// pause, speed and rule; the other fields as they were.
PatternRow& SetPattern(std::array<PatternRow, 15>& table, int n, int slot, int perVolley, int volleys, float pause,
                       float speed, VolleyRule rule);
// The row's rotation list (count entries) and its offsets, if any.
PatternRow& ListAngles(PatternRow& row, const float* rotations, int count, const engine::Vector2* offsets = nullptr);

class VolleyWeapon : public engine::Behaviour {
 public:
  // The geometry both guns share (degrees; offsets x, y from the gun's position, z 0).
  static constexpr int fireCount = 36;
  static constexpr int angles = 10;
  static constexpr float Weapon_4_Rotate[4] = {0, 90, 180, 270};
  static constexpr float bullet2ZRotate[5] = {0, -8, 8, -16, 16};
  static constexpr engine::Vector2 bullet2pos[5] = {{0, 0}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {-1, 1}, {1, 1}};
  static constexpr int Weapon_6_fireLine = 6;
  static constexpr float bulletXPos[6] = {-2.5f, -1.5f, -0.5f, 0.5f, 1.5f, 2.5f};
  static constexpr int Weapon_7_fireLine = 3;
  static constexpr float Weapon_8_bulletZRotate[6] = {-45, -30, -15, 15, 30, 45};
  static constexpr engine::Vector2 Weapon_8_bulletpos[6] = {{0, 0.4f}, {0, 0}, {0, -0.4f}, {0, -0.4f}, {0, 0}, {0, 0.4f}};
  static constexpr int Weapon_8_fireLine = 6;

  // The frame's step of the running patterns (Update runs it).
  void RunVolleys();
  // Patterns running now.
  int runningCount() const { return static_cast<int>(runs_.size()); }

 protected:
  struct Run {
    const PatternRow* pattern = nullptr;  // none for the laser
    int damage = 0;
    int volley = 0;
    int spinStart = 0;
    int phase = 0;  // laser: 0 warning shown, 1 warning hidden, 2 beam shown; 1 after the hover's return
    float laserCount = 0.0f;
    bool sweepRest = false;  // the rest after a sweep is due
    FireStamp waitStart;
    double waitFor = 0.0;  // < 0: one frame
    bool ended = false;
  };

  // Starts pattern n of `table` (1..15, 9 the laser; the caller has checked n) with `damage`;
  // its first volley fires now unless the row says one frame later.
  void StartPattern(const std::array<PatternRow, 15>& table, int n, int damage);

  // What each gun does its own way.
  virtual engine::GameObject* laserObject() const = 0;
  virtual engine::GameObject* warningObject() const = 0;
  // Every piece of the shown beam deals 999.
  virtual void ArmLaser(engine::GameObject& laser) = 0;
  // Whether a volley of the row can fire at all (checked before any of its draws).
  virtual bool CanFire(const PatternRow& pattern) { (void)pattern; return true; }
  // One bullet of the row's template at `at` turned by `rotation`, given `damage` and `speed`
  // and aimed as the row says; bullet k of its volley.
  virtual void FireBullet(const PatternRow& pattern, int k, engine::Vector3 at, float rotation, int damage,
                          float speed) = 0;
  // The level's bullet speed factor, for the rows that are scaled by it.
  virtual float SpeedFactor() const { return 1.0f; }
  // The boss's hover off (false) and on (true), for the rows that stop it.
  virtual void SetHover(bool on) { (void)on; }

  // Damage, speed and aim of a fired bullet as the row says; the bullet kinds of both guns have
  // the same members for it.
  template <class Missile, class Bullet>
  static void Arm(Bullet& bullet, const PatternRow& pattern, int k, int damage, float speed) {
    bullet.damage = damage;
    bullet.SetSpeed(speed);
    if (pattern.aimed) bullet.SetTarget();
    if (pattern.aimAtPoint) bullet.SetTarget(engine::Vector3{0.0f, -1.0f, 0.0f});
    if (pattern.missile)
      if (auto* missile = dynamic_cast<Missile*>(&bullet)) missile->MoveBullet(bulletXPos[k], static_cast<float>(k));
  }

  void Update() override { RunVolleys(); }
  void OnDisable() override { runs_.clear(); }

  std::vector<Run> runs_;

 private:
  void Begin(Run& run, double seconds);
  bool Ready(const Run& run) const;
  // The run's next step; false when it has ended.
  bool Step(Run& run);
  bool StepLaser(Run& run);
  void FireVolley(Run& run);
  void End(Run& run);
};

}  // namespace Game
