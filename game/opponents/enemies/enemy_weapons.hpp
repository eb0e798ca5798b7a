#pragma once
// EnemyWeapons: an enemy's gun, a VolleyWeapon (game/opponents/fire/volley_weapon.hpp runs its
// patterns). The formation gives it a weapon string ("type,damage;..."); each StartShoot picks one
// entry at random and starts its pattern with the entry's damage, fraction dropped. Its bullets
// come from EnemyBullets (made from their templates, destroyed after use) and most of its speeds
// are multiplied by the level's bulletSpeedReduction.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/math/vector.hpp"
#include "game/opponents/fire/pattern_types.hpp"
#include "game/opponents/fire/volley_weapon.hpp"

namespace Game {

// The patterns; the first nine are the boss's too (game/opponents/fire/pattern_types.hpp).
enum class EnemyWeaponType : int {
  SKYRAID_SHARED_WEAPON_TYPES,
  Single_More = 1010,
  Single_NoTrace = 1011,
  Single_Five = 1012,
  SmallRotate = 1013,
  SingleLongLine = 1014,
  Single_FiveII = 1015,
};

// The damage of an entry is a decimal number (a boss's is whole).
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

// The pattern table; index n − 1 for pattern n (entry 9, the laser, fires no bullets).
const std::array<PatternRow, 15>& EnemyPatterns();

class EnemyWeapons : public VolleyWeapon {
 public:
  // Template paths of the bullet slots.
  std::array<std::string, static_cast<std::size_t>(EnemyBulletSlot::Count)> bullets;
  engine::Ref<engine::GameObject> enemyLaser_1;
  engine::Ref<engine::GameObject> larserWaring;
  std::vector<EnemyWeaponData> usingWeaponData;

  // The enemy's own geometry; the rest is VolleyWeapon's.
  static constexpr float bulletZRotate[3] = {-10, 0, 10};
  static constexpr float bulletZRotate_12[3] = {-7, 0, 7};
  static constexpr float bulletZRotate_14[5] = {-50, -25, 0, 25, 50};
  static constexpr float bulletZRotate_15[5] = {-20, -10, 0, 10, 20};
  static constexpr int weapon_5_fireCount = 3;
  static constexpr engine::Vector2 Weapon_7_bulletpos[3] = {{-0.6f, 0.4f}, {0, 0.4f}, {0.6f, 0.4f}};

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

 protected:
  void Awake() override;
  engine::GameObject* laserObject() const override { return enemyLaser_1.Get(); }
  engine::GameObject* warningObject() const override { return larserWaring.Get(); }
  void ArmLaser(engine::GameObject& laser) override;
  void FireBullet(const PatternRow& pattern, int k, engine::Vector3 at, float rotation, int damage,
                  float speed) override;
  float SpeedFactor() const override { return bulletSpeedReduction(); }

 private:
  std::array<int, static_cast<std::size_t>(EnemyBulletSlot::Count)> pools_{};
  bool poolsResolved_ = false;
};

// The weapon text a formation writes: "type,damage" with the damage as a decimal number.
std::string WeaponText(int type, float damage);

}  // namespace Game
