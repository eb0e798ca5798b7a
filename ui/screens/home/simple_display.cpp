/*
 * Replaces the previewed models and keeps the weapon cycle running through two named engine
 * routines. Awake goes straight to SetPlane when the loadout tables are loaded and otherwise waits
 * for them in WaitLoadout. SetPlane clears the old state, builds both models, hands the plane's
 * animator and the equipped rows to the weapon controller, then starts LevelCycle. The cycle's
 * place is kept in changeNum, while cycling_ and displayed_ report its state to callers.
 */
#include "ui/screens/home/simple_display.hpp"

#include <string>

#include "engine/animation/animator.hpp"
#include "game/data/plane_controller.hpp"
#include "game/data/utils.hpp"

namespace UI {

void SimpleDisplay::Awake() {
  const PlaneController* planes = PlaneController::Ins();
  if (planes && planes->Loaded()) {
    SetPlane();
    return;
  }
  // At the first start the page opens before the loadout has its tables.
  StartRoutine("WaitLoadout", WaitLoadout());
}

engine::Routine SimpleDisplay::WaitLoadout() {
  co_await engine::Wait::Until([] {
    const PlaneController* planes = PlaneController::Ins();
    return planes && planes->Loaded();
  });
  SetPlane();
}

void SimpleDisplay::OnDisable() {
  // Deactivation ends the cycle's routine.
  cycling_ = false;
}

engine::GameObject* SimpleDisplay::MakeModel(ModuleType type, int id, engine::Vector3 scale) {
  const auto prefab = _Scripts::Utils::GetPrefab(type, id);
  if (!prefab) {
    // insert gives true in second only for an id not yet in the set, so rebuilding the preview
    // again and again warns once per id.
    if (reported_.insert(id).second)
      engine::Log::Warning("SimpleDisplay: no model template for " + std::string(ModuleTypeName(type)) + " " +
                           std::to_string(id));
    return nullptr;
  }
  engine::GameObject* model = prefab->Instantiate(transform());
  if (model) model->transform()->SetLocalScale(scale);
  return model;
}

void SimpleDisplay::SetPlane() {
  // The old cycle ends before anything is replaced, so a repeated call never leaves two cycles
  // stepping the same weapons.
  StopRoutine("LevelCycle");
  cycling_ = false;
  if (engine::GameObject* old = planeObj.Get()) engine::Destroy(old);
  if (engine::GameObject* old = armorObj.Get()) engine::Destroy(old);
  planeObj.Reset();
  armorObj.Reset();
  PlaneController* planes = PlaneController::Ins();
  if (!planes) return;
  planeObj = MakeModel(ModuleType::Player, planes->UsingId(ModuleType::Player), {40.0f, 40.0f, 1.0f});
  armorObj = MakeModel(ModuleType::Armor, planes->UsingId(ModuleType::Armor), {80.0f, 80.0f, 80.0f});
  Game::WeaponController* weapons = weaponController.Get();
  if (!weapons) return;
  engine::GameObject* plane = planeObj.Get();
  weapons->SetPlaneAnim(plane ? plane->GetComponentInChildren<engine::Animator>(true) : nullptr);
  auto rowOf = [](auto* info) { return info ? info->Data : nullptr; };
  weapons->InitAllWeapon(rowOf(planes->UsingPlane()), rowOf(planes->UsingSecondWeapon()), rowOf(planes->UsingWingman()),
                         1, true);
  // An inactive component still gets its models and weapons, but no routine is started and
  // cycling_ stays false.
  if (!isActiveAndEnabled()) return;
  cycling_ = true;
  StartRoutine("LevelCycle", LevelCycle());
}

engine::Routine SimpleDisplay::LevelCycle() {
  for (;;) {
    // With changeNum 4, k is 4: level 5 stands for 3 s and the step passed is -10. With changeNum
    // 5, k is 0 again: level 1 stands for 1 s and the step is 1.
    const int k = changeNum % 5;
    displayed_ = k + 1;
    co_await engine::Wait::Seconds(k == 4 ? 3.0 : 1.0);
    if (Game::WeaponController* weapons = weaponController.Get()) weapons->ChangeWeaponLevel(displayed_ < 5 ? 1 : -10);
    ++changeNum;
  }
}

}  // namespace UI
