#pragma once
// The bosses' templates.
//
// "Boss/Boss_{id}": a Boss on a root tagged "Enemy" (layer of the enemies) with its picture,
// two trigger boxes, a kinematic body, a hidden health bar, a disabled UIRandomMove and the
// child "BossWeapon" (a BossWeapons with its 11 bullet templates "Boss/BossBullet/<slot>",
// its laser and the laser's warning). "Boss/Waring": the arrival's warning sign.
// "Explosion/Explosion_Boss": one burst of the death sequence.

#include <string>
#include <vector>

namespace Game {

class BossTemplates {
 public:
  // The fixed templates; safe to call again.
  static void Register();
  // "Boss/Boss_{id}" of these ids, those not registered yet.
  static void RegisterBosses(const std::vector<int>& ids);
  // Every boss id the shipped tables can ask for: the "Boss" table's ids and the ids of
  // "BossBank" in "Config". Sorted, each once.
  static std::vector<int> KnownBossIds();
  // The template path of a boss id.
  static std::string PathOf(int id);
};

}  // namespace Game
