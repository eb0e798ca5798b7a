#pragma once
// The main weapons' object templates and their bullet templates, registered in code:
//   "Weapons/MainWeapon_2001" … "Weapons/MainWeapon_2008"   a weapon with five bullet templates
//   "Bullets/MainWeapon_<kind>_<n>" (n 0..4)                  a pooled bullet of that weapon
// Pooled bullets: a picture by path, a trigger collider on the player-bullet layer, the 10 s
// end, and Move flying them straight ahead (2007's wave bullets turn as they fly). 2003's
// bullets are five Laser beams on child objects of the weapon (DontNeedDeSpawn).

#include <string>

namespace Game {

// Registers every template above that is not yet registered, and those of the second weapons
// and the wingmen (second_weapons.hpp, wings.hpp).
void RegisterWeaponTemplates();
std::string MainWeaponTemplatePath(int kind);
std::string MainBulletTemplatePath(int kind, int index);

}  // namespace Game
