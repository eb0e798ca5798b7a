#pragma once
// Row classes of the equipment tables ("PlaneData", "ArmorData", "SecondWeaponData",
// "WingmanData"): one row per module id and level (a negative level -N is the advanced variant
// of level N). These are the table columns; the values derived from the module settings and the
// pilot bonus belong to the equipment module built over them.

#include <string>

#include "game/data/table_columns.hpp"

class BaseData {
 public:
  virtual ~BaseData() = default;

  int Id = 0;
  int Level = 0;
  int Quality = 0;
  std::string NeedItem;        // JSON array of the item ids paid to upgrade from this level
  std::string NeedItemAmount;  // JSON array of their amounts, by position
  int Combat = 0;
  int Harm = 0;
  float FireRate = 0;
};

class PlaneData : public BaseData {
 public:
  int Blood = 0;
  static const game::tables::ColumnTable<PlaneData>& Columns();
};

class ArmorData : public BaseData {
 public:
  int Life = 0;
  float BuffVal = 0;
  static const game::tables::ColumnTable<ArmorData>& Columns();
};

class SecondWeaponData : public BaseData {
 public:
  static const game::tables::ColumnTable<SecondWeaponData>& Columns();
};

class WingmanData : public BaseData {
 public:
  static const game::tables::ColumnTable<WingmanData>& Columns();
};
