#include "game/battle/side_gun/driver_hor_shoot.hpp"

namespace Game {

void DriverHorShoot::RegisterTemplate() {
  if (engine::Templates::Contains("DriverHorShoot")) return;
  engine::Templates::Register("DriverHorShoot", [](engine::GameObject& root) { root.AddComponent<DriverHorShoot>(); });
}

}  // namespace Game
