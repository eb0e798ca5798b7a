#pragma once
// SimpleDisplay: the home page's plane preview. It shows the equipped plane and armour models
// and fires the battle's own guns of the plane, second weapon and wingman into the scene's
// bullet pool, cycling the weapon level 1, 2, 3, 4, 5 for 1, 1, 1, 1 and 3 s of game time.

#include <set>

#include "engine/core/engine.hpp"
#include "game/battle/weapons/weapon_controller.hpp"
#include "game/data/equipment_rows.hpp"

namespace UI {

class SimpleDisplay : public engine::Behaviour {
 public:
  engine::Ref<Game::WeaponController> weaponController;
  int changeNum = 0;  // carries on across restarts of the cycle
  engine::Ref<engine::GameObject> planeObj;
  engine::Ref<engine::GameObject> armorObj;

  // Makes the models afresh, arms every gun at level 1 firing, and starts the level cycle.
  void SetPlane();
  // The level now shown (1 to 5), 0 before SetPlane.
  int DisplayedLevel() const { return displayed_; }
  bool CycleRunning() const { return cycling_; }

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  engine::GameObject* MakeModel(ModuleType type, int id, engine::Vector3 scale);
  engine::Routine LevelCycle();
  engine::Routine WaitLoadout();

  int displayed_ = 0;
  bool cycling_ = false;
  // Modules already reported without a model template.
  std::set<int> reported_;
};

}  // namespace UI
