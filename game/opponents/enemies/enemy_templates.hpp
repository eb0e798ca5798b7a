#pragma once
// The opponents' templates and their part of the scene "Play".
//
// Templates: "Enemies/Enemy_{id}" (an Enemy with its picture, trigger box, health bar and
// explosion), "Enemies/Enemy_Stone", "Enemies/Enemy_Bonus", "Enemies/EnemyWeapon" (an
// EnemyWeapons with its 14 bullet templates "Enemies/EnemyBullet/<slot>", its laser and the
// laser's warning), "Explosion/Explosion_Enemy", the formations built so far and the bosses'
// templates (game/opponents/boss/boss_templates.hpp; BuildPlay adds every known boss id).
//
// In "Play": the wall tagged "DestoryWall" below and beside the board (enemies that touch it
// leave without score), the enemy-bullet updater, and the layers: the wall meets only
// enemies, enemy bullets meet only the plane's layer (the plane, its shell and its armour).

#include <vector>

namespace Game {

namespace layers {
inline constexpr int kWall = 13;
}  // namespace layers

class OpponentTemplates {
 public:
  // The fixed templates; safe to call again.
  static void Register();
  // "Enemies/Enemy_{id}" of these ids, those not registered yet.
  static void RegisterEnemies(const std::vector<int>& ids);
  // The opponents' objects of the scene being built (after the battle's own layer matrix).
  static void BuildPlay();
};

}  // namespace Game
