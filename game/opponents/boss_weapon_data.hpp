#pragma once
// One weapon of a boss: the pattern it fires and the damage of that pattern's bullets.

#include "game/opponents/fire/pattern_types.hpp"

// The patterns; the first nine are the enemy's too (game/opponents/fire/pattern_types.hpp).
enum class BossWeaponType : int {
  SKYRAID_SHARED_WEAPON_TYPES,
  Radian = 1010,
  Wave = 1011,
  RotateSelf = 1012,
  SideWave = 1013,
  FiveRandomShoot = 1014,
  Hexagon = 1015,
};

// The damage of an entry is a whole number (an enemy's is decimal).
struct BossWeaponData {
  BossWeaponType weaponType{};
  int damage = 0;

  BossWeaponData() = default;
  BossWeaponData(BossWeaponType type, int harm) : weaponType(type), damage(harm) {}
};
