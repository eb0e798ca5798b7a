#pragma once
// What the enemy's and the boss's pattern numbers share. Both guns number their 15 patterns
// 1001..1015 and name the routine of type t "Weapon_{t - 1000}_Shoot"; the first nine patterns
// carry the same names and numbers in both (EnemyWeaponType, BossWeaponType), the last six differ.

// The enumerators both EnemyWeaponType and BossWeaponType begin with.
#define SKYRAID_SHARED_WEAPON_TYPES                                                                  \
  Single_1 = 1001, Circle = 1002, Single_3_Skew = 1003, Rotate = 1004, Split = 1005, Missile = 1006, \
  Single_3_Line = 1007, Single_3_Side = 1008, Laser = 1009

namespace Game {

// The pattern number of a weapon type: t − 1000 for t in 1001..1015, else 0 (no routine of
// that name: nothing fires).
constexpr int PatternNumber(int type) { return type >= 1001 && type <= 1015 ? type - 1000 : 0; }

// The laser's pattern number, in both guns.
inline constexpr int kLaserPattern = 9;

}  // namespace Game
