#pragma once
// BossWeapons: a boss's gun, on a child of the boss; a VolleyWeapon
// (game/opponents/fire/volley_weapon.hpp runs its patterns). StartShoot stores the boss's weapon
// entries and its rate and starts the fire loop: one frame, then every ShootRate seconds one
// pattern of an entry drawn at random (gameplay stream), whether or not earlier ones have ended.
// A type outside 1001..1015 fires nothing; so does an empty entry list.
//
// Unlike the enemy's gun: every bullet comes from the battle's BulletPool, speeds are not
// multiplied by the level's bullet speed factor, the damage is the entry's whole damage, and the
// patterns that stop the hover call StopMove on BossSpawnController.boss when they start and
// ContinueMove when they end (the missiles, 1006, resume it after their first second).
// StopShoot deactivates the weapon's object: the loop and every running pattern end.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/math/vector.hpp"
#include "game/opponents/boss_weapon_data.hpp"
#include "game/opponents/fire/volley_weapon.hpp"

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

// The pattern table; index n − 1 for pattern n (entry 9, the laser, fires no bullets).
const std::array<PatternRow, 15>& BossPatterns();

class BossWeapons : public VolleyWeapon {
 public:
  // Template paths of the bullet slots.
  std::array<std::string, static_cast<std::size_t>(BossBulletSlot::Count)> bullets;
  engine::Ref<engine::GameObject> bossLaser_1;
  engine::Ref<engine::GameObject> larserWaring;
  std::vector<BossWeaponData> usingWeaponData;
  float ShootRate = 0.5f;

  // The boss's own geometry; the rest is VolleyWeapon's.
  static constexpr float bulletZRotate[3] = {-5, 0, 5};
  static constexpr engine::Vector2 bulletpos[3] = {{-0.4f, 0.4f}, {0, 0.4f}, {0.4f, 0.4f}};
  static constexpr int fireLine = 3;
  static constexpr int weapon_5_fireCount = 5;
  static constexpr engine::Vector2 Weapon_7_bulletpos[3] = {{-0.5f, 0.4f}, {0, 0.4f}, {0.5f, 0.4f}};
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
  // Patterns started by the fire loop so far.
  std::int64_t patternsStarted() const { return started_; }
  // Bullets taken from the pool so far.
  std::int64_t firedCount() const { return fired_; }

 protected:
  void Awake() override;
  void OnDisable() override;
  engine::GameObject* laserObject() const override { return bossLaser_1.Get(); }
  engine::GameObject* warningObject() const override { return larserWaring.Get(); }
  void ArmLaser(engine::GameObject& laser) override;
  bool CanFire(const PatternRow& pattern) override;
  void FireBullet(const PatternRow& pattern, int k, engine::Vector3 at, float rotation, int damage,
                  float speed) override;
  void SetHover(bool on) override;

 private:
  engine::Routine FireLoop();
  std::int64_t started_ = 0;
  std::int64_t fired_ = 0;
  bool looping_ = false;
};

}  // namespace Game
