#pragma once
// Row classes of the equipment tables ("PlaneData", "ArmorData", "SecondWeaponData",
// "WingmanData"): one row per module id and level (a negative level -N is the advanced variant
// of level N), and the enums that the equipment, the battle and the screens share.
//
// Besides the table columns a row gives the module's settings (the member of the configuration
// object's "PlaneConfig" named by the module id; a missing setting reads as its default), its
// upgrade and advance costs (read once and kept), and the values raised by the bonus of the pilot
// in use. Those are read at every call, never cached, and computed in single precision,
// truncated toward zero:
//   GetCombat(type) = trunc((gain + 1) * Combat)      GetHarm(type) = trunc((gain + 1) * Harm)
//   ShowHarm(type)  = trunc(Harm / FireRate * (gain + 1)), 0 for a row without a fire rate
// The F* members (FCombat, FHarm, FBlood, FLife) are these values for the row's own kind.

#include <optional>
#include <string>
#include <vector>

#include "framework/json/json_token.hpp"
#include "game/data/item.hpp"
#include "game/data/table_columns.hpp"

enum class ModuleType : int { Player = 1, Armor = 2, SecondWeapon = 4, Wingman = 5 };

// The name of a module kind as texts show it ("Player", "Armor", "SecondWeapon", "Wingman"); the
// decimal number for any other value.
std::string ModuleTypeName(ModuleType type);

enum class UnlockOption : int {
  None = 0,
  ByCoin = 1,
  ByRuby = 2,
  BySign = 3,
  ByBoss = 4,
  ByHunt = 5,
  ByLucky = 6,
  ByOwnDebris = 7,
};

enum class OperateState : int {
  None = 0,
  CanDo = 1,
  ItemNotEnough = 2,
  CoinNotEnough = 3,
  RubyNotEnough = 4,
  Fail = 5,
};

enum class WeaponType : int {
  MainWeapon2001 = 2001, MainWeapon2002, MainWeapon2003, MainWeapon2004,
  MainWeapon2005, MainWeapon2006, MainWeapon2007, MainWeapon2008,
  SecondWeapon3001 = 3001, SecondWeapon3002, SecondWeapon3003, SecondWeapon3004,
  SecondWeapon3005, SecondWeapon3006, SecondWeapon3007, SecondWeapon3008,
  Wing4001 = 4001, Wing4002, Wing4003, Wing4004, Wing4005, Wing4006, Wing4007, Wing4008,
  Other = 9999,
};

enum class ArmorBuffType : int {
  None = 6000,
  LowHarm = 6001,
  WingmanShootRateUp = 6002,
  SecondWeaponShootRateUp = 6003,
  MainWeaponShootRateUp = 6004,
};

// The bonus of the pilot in use for a module kind (0.15 is +15 %); 0 without a pilot service.
float PilotGain(ModuleType type);

class BaseData {
 public:
  using JTokenPtr = VelPlugin::Data::Json::JTokenPtr;
  using JArray = VelPlugin::Data::Json::JArray;

  static constexpr int kMaxLevel = 50;

  virtual ~BaseData() = default;

  int Id = 0;
  int Level = 0;
  int Quality = 0;
  std::string NeedItem;        // JSON array of the item ids paid to upgrade from this level
  std::string NeedItemAmount;  // JSON array of their amounts, by position
  int Combat = 0;
  int Harm = 0;
  float FireRate = 0;

  // The module's settings object: "PlaneConfig" of the configuration looked up by Id; the none
  // node for a module without settings.
  JTokenPtr PlaneConfig() const;
  ::UnlockOption UnlockOption() const;
  int UnlockAmount() const;
  // The settings' "Advance" object has a member for this row's Level.
  bool CanAdvance() const;
  // The advance cost offered at this row's level (empty without an offer), read once.
  const std::vector<Item>& AdvanceItems() const;
  // The upgrade cost from this row's level (NeedItem with NeedItemAmount), read once. A
  // NeedItem that is not a JSON array means no cost.
  const std::vector<Item>& NeedItems() const;
  // Item i of `items` (its id as an ItemType, None when it is not a number) with amount i of
  // `amounts` (read strictly: a missing or non-numeric amount raises the JSON model's errors).
  static std::vector<Item> Json2List(const JArray& items, const JArray& amounts);
  // Level is the last one (50); an advanced row never is.
  bool MaxLevel() const { return Level == kMaxLevel; }
  // The localized "L_<Id>_Name".
  std::string Name() const;
  // The localized "L_<Id>_Detail".
  virtual std::string Detail() const;
  // The localized word for the module kind; empty in the base.
  virtual std::string TypeName() const { return {}; }
  // Combat with the pilot bonus for the row's own kind; the table value in the base.
  virtual int FCombat() const { return Combat; }

  int GetCombat(ModuleType type) const;
  int GetHarm(ModuleType type) const;
  int ShowHarm(ModuleType type) const;

 private:
  mutable std::optional<std::vector<Item>> items_;
  mutable std::optional<std::vector<Item>> advanceItems_;
};

class PlaneData : public BaseData {
 public:
  int Blood = 0;
  static const game::tables::ColumnTable<PlaneData>& Columns();

  std::string TypeName() const override;
  int FCombat() const override { return GetCombat(ModuleType::Player); }
  int FHarm() const { return GetHarm(ModuleType::Player); }
  int FBlood() const;
  // "UltimateSkill" of the settings, read strictly: a plane without it raises.
  int SkillId() const;
  std::string SkillName() const;
  std::string SkillDesc() const;
  ::WeaponType WeaponType() const;
  // "MoveSpeed" of the settings, default 10.
  float MoveSpeed() const;
};

class ArmorData : public BaseData {
 public:
  int Life = 0;
  float BuffVal = 0;
  static const game::tables::ColumnTable<ArmorData>& Columns();

  std::string TypeName() const override;
  int FCombat() const override { return GetCombat(ModuleType::Armor); }
  int FLife() const;
  ::ArmorBuffType BuffType() const;
  // The localized "L_<Id>_Detail" formatted with the damage reduction in percent:
  // (1 - BuffVal) rounded to 2 decimals (halves to even) times 100.
  std::string Detail() const override;
};

class SecondWeaponData : public BaseData {
 public:
  static const game::tables::ColumnTable<SecondWeaponData>& Columns();

  std::string TypeName() const override;
  int FCombat() const override { return GetCombat(ModuleType::SecondWeapon); }
  ::WeaponType WeaponType() const;
};

class WingmanData : public BaseData {
 public:
  static const game::tables::ColumnTable<WingmanData>& Columns();

  std::string TypeName() const override;
  int FCombat() const override { return GetCombat(ModuleType::Wingman); }
  ::WeaponType WeaponType() const;
};
