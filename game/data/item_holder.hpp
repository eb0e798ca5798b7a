#pragma once
// What items, merges and the leaderboards read and change of the player: the held counts of the
// player profile (GameData) and the equipment rows of the loadout (PlaneController). By default
// both are reached through their live scene instances; a test or a tool may set its own.
//
// While no holder answers, every held count reads 0 and an amount above 0 is not held, so nothing
// can be paid. While no loadout answers, no equipment row is found.

#include <functional>
#include <memory>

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

  // Replaces the live profile as the holder when set.
  static inline std::function<IItemHolder*()> Current;
  // The holder: Current, else the live profile; none without either.
  static IItemHolder* Get();
};

class IEquipmentRows {
 public:
  virtual ~IEquipmentRows() = default;
  // The row in effect of any equipment id (plane, armour, second weapon, wingman), or none.
  virtual std::shared_ptr<BaseData> GetBaseDataById(int id) const = 0;
  // The combat power of the equipment in use.
  virtual int TotalCombat() const = 0;

  // Replaces the live loadout when set.
  static inline std::function<IEquipmentRows*()> Current;
  // Current, else the live loadout; none without either.
  static IEquipmentRows* Get();
};
