#pragma once
// What items, merges and the leaderboards read and change of the player. The held counts live in
// the player profile and the equipment rows in the loadout; each sets its lookup here when it
// comes to life (for example `IItemHolder::Current = [] { return GameData::Ins(); }`), so a
// destroyed owner reads as none.
//
// While no holder answers, every held count reads 0, an amount above 0 is not held, and a change
// is refused with an error in the log. While no loadout answers, no equipment row is found and
// the total combat power is 0 and an equipment description is empty.

#include <functional>
#include <string>

#include "game/data/equipment_rows.hpp"
#include "game/data/item.hpp"

class IItemHolder {
 public:
  virtual ~IItemHolder() = default;
  // The count held of `type` (never below 0).
  virtual int GetItemCount(ItemType type) const = 0;
  // The player holds at least `amount` of `type`.
  virtual bool CheckItemAmount(ItemType type, int amount) const = 0;
  // Adds `change` (negative to pay) to the held count, which never goes below 0.
  virtual void ChangeItemAmount(ItemType type, int change) = 0;

  // The live holder, or none.
  static inline std::function<IItemHolder*()> Current;
  static IItemHolder* Get() { return Current ? Current() : nullptr; }
};

class IEquipmentRows {
 public:
  virtual ~IEquipmentRows() = default;
  // The row in effect of any equipment id (plane, armour, second weapon, wingman), or none.
  virtual const BaseData* GetBaseDataById(int id) const = 0;
  // The description of the row in effect of an equipment id; empty for an id no table holds.
  virtual std::string GetDetailById(int id) const = 0;
  // The combat power of the equipment in use.
  virtual int TotalCombat() const = 0;

  static inline std::function<IEquipmentRows*()> Current;
  static IEquipmentRows* Get() { return Current ? Current() : nullptr; }
};
