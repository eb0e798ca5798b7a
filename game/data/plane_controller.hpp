#pragma once
// PlaneController: the player's equipment collection and loadout (not the plane in battle), a
// scene component reached as PlaneController::Ins(). It holds one progress record per module id
// of the four equipment tables, in the tables' id order, knows the module in use of each kind,
// and saves it all as the record "AllInfoJson":
//   {"UsingPlaneId": 1001, "UsingArmorId": 2001, "UsingSecondWeaponId": 4001,
//    "UsingWingmanId": 5001, "PlaneInfoJson": {"<id>": saved form, ...}, "ArmorInfoJson": {...},
//    "SecondWeaponInfoJson": {...}, "WingmanInfoJson": {...}}
// (defaults as shown; members within each object follow the table's order). Saved objects of
// ids the tables no longer hold are dropped at the next save.
//
// The collection is loaded when the component first runs (Start), from the registry's table
// loader (Services::GameConfigLoader()); the module in use of each kind is unlocked then, so a new profile starts with its
// four first modules unlocked (a coin or diamond price is paid by that first unlock). A saved id
// in use that the tables lack falls back to the kind's default id (or its first module).
// Until the collection is loaded the maps are empty and SaveInfo writes nothing, so an early
// save never overwrites the stored loadout.
//
// Like the profile, one loadout lives for the whole run across scene loads; a second one that
// comes to life removes its own object.

#include <array>
#include <memory>

#include "framework/json/json_token.hpp"
#include "framework/util/singleton.hpp"
#include "game/data/base_info.hpp"
#include "game/data/equipment_rows.hpp"
#include "game/data/game_config_loader.hpp"
#include "game/data/ordered_map.hpp"

class PlaneController : public Singleton<PlaneController> {
 public:
  OrderedMap<int, BaseInfo<PlaneData>> PlaneInfos;
  OrderedMap<int, BaseInfo<ArmorData>> ArmorInfos;
  OrderedMap<int, BaseInfo<SecondWeaponData>> SecondWeaponInfos;
  OrderedMap<int, BaseInfo<WingmanData>> WingmanInfos;

  // The module id in use of the kind (0 for another kind, or before loading).
  int UsingId(ModuleType type) const;
  // The records of the modules in use; none before loading.
  BaseInfo<PlaneData>* UsingPlane() { return PlaneInfos.Find(UsingId(ModuleType::Player)); }
  BaseInfo<ArmorData>* UsingArmor() { return ArmorInfos.Find(UsingId(ModuleType::Armor)); }
  BaseInfo<SecondWeaponData>* UsingSecondWeapon() { return SecondWeaponInfos.Find(UsingId(ModuleType::SecondWeapon)); }
  BaseInfo<WingmanData>* UsingWingman() { return WingmanInfos.Find(UsingId(ModuleType::Wingman)); }

  // Makes `newId` the module in use of the kind (unchecked, not saved) and reports "装备情况".
  void SwitchUsing(ModuleType moduleType, int newId);
  // The row in effect of any module id, routed by id / 1000; none for an id without a record.
  // An id of another kind also shows the tip "PLANECONTROLLER_GETBASEDATABYID".
  std::shared_ptr<BaseData> GetBaseDataById(int id) const;
  // Unlocks the record of any module id (BaseInfo::Unlock); other ids do nothing. With `pay`
  // false the module's coin or diamond price is not charged (a module given as a reward).
  void UnlockById(int id, bool pay = true);
  // The sum of FCombat of the rows in effect of the four modules in use.
  int TotalCombat() const;
  // Per kind the highest FCombat among its unlocked records (0 without one), summed.
  int GetHighestCombat() const;

  // Writes "AllInfoJson"; nothing before the collection is loaded.
  void SaveInfo() const;
  // Reads "AllInfoJson" and the ids in use.
  void LoadInfo(VelPlugin::Data::Json::JObjectPtr record);
  // Loads the collection from the tables (Start does this with the registry's loader), then
  // gives the combat leaderboard the new total.
  void Load(const GameConfigLoader& tables);
  bool Loaded() const { return loaded_; }

 protected:
  void Awake() override;
  void Start() override;

 private:
  template <class T>
  void LoadKind(const GameConfigLoader::EquipmentTable<T>& table, std::string_view member, ModuleType type,
                int defaultId, OrderedMap<int, BaseInfo<T>>& infos);
  static std::size_t Slot(ModuleType type);

  std::array<int, 4> usingId_{};
  const GameConfigLoader::EquipmentTable<PlaneData>* allPlaneData_ = nullptr;
  const GameConfigLoader::EquipmentTable<ArmorData>* allArmorData_ = nullptr;
  const GameConfigLoader::EquipmentTable<SecondWeaponData>* allSecondWeaponData_ = nullptr;
  const GameConfigLoader::EquipmentTable<WingmanData>* allWingmanData_ = nullptr;
  VelPlugin::Data::Json::JObjectPtr infoJson_;
  bool loaded_ = false;
};
