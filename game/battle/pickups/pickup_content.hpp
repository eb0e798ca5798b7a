#pragma once
// What the play scene holds for pickups and buffs.

#include <vector>

#include "engine/core/engine.hpp"

namespace Game {

// The battle's pickup templates: the dropped kinds "Item/<kind>", "CoinPrefab",
// "DiamondPrefab", "ItemEffect", "ShieldDefense", "MagnetEffect", the pilot's side gun "DriverHorShoot" and the armour models
// "Armor/<id>" of `armourIds` (those not registered yet).
void RegisterPickupTemplates(const std::vector<int>& armourIds);

// In the scene being built, once the singletons and the plane stand: the magnet effect and the
// shell's holder on the plane, the drop list, the buff icons and the pilot's skill
// icon with its anger ring on the HUD, the pilot's fire effect on the plane.
void BuildBuffObjects(engine::GameObject& plane, engine::Transform* hud);

}  // namespace Game
