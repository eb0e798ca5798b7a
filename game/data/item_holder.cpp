/*
 * Forwards item counts and equipment lookups to the live GameData and PlaneController singletons.
 * The adapters hold no state and look the singleton up on every call, so one static object of each
 * serves every caller.
 */
#include "game/data/item_holder.hpp"

#include "game/data/game_data.hpp"
#include "game/data/plane_controller.hpp"

namespace {

// The live profile as the holder of the items.
class ProfileHolder final : public IItemHolder {
 public:
  int GetItemCount(ItemType type) const override { return Profile()->GetItemCount(type); }
  bool CheckItemAmount(ItemType type, int amount) const override { return Profile()->CheckItemAmount(type, amount); }
  void ChangeItemAmount(ItemType type, int change) override { Profile()->ChangeItemAmount(type, change); }

 private:
  static GameData* Profile() { return GameData::Ins(); }
};

class LoadoutRows final : public IEquipmentRows {
 public:
  std::shared_ptr<BaseData> GetBaseDataById(int id) const override { return PlaneController::Ins()->GetBaseDataById(id); }
  int TotalCombat() const override { return PlaneController::Ins()->TotalCombat(); }
};

}  // namespace

IItemHolder* IItemHolder::Get() {
  // When Current is set its answer is final: a null it returns reaches the caller without falling
  // back to the live profile.
  if (Current) return Current();
  static ProfileHolder profile;
  return GameData::Ins() ? &profile : nullptr;
}

IEquipmentRows* IEquipmentRows::Get() {
  if (Current) return Current();
  static LoadoutRows loadout;
  return PlaneController::Ins() ? &loadout : nullptr;
}
