#include "game/data/equipment_rows.hpp"

using game::tables::Column;
using game::tables::ColumnTable;
using game::tables::Field;

namespace {

// The columns every equipment row has, then the row class's own.
template <class R>
ColumnTable<R> EquipmentColumns(std::initializer_list<Column<R>> own) {
  std::vector<Column<R>> all{
      Field<R>("Id", &BaseData::Id),
      Field<R>("Level", &BaseData::Level),
      Field<R>("Quality", &BaseData::Quality),
      Field<R>("NeedItem", &BaseData::NeedItem),
      Field<R>("NeedItemAmount", &BaseData::NeedItemAmount),
      Field<R>("Combat", &BaseData::Combat),
      Field<R>("Harm", &BaseData::Harm),
      Field<R>("FireRate", &BaseData::FireRate),
  };
  all.insert(all.end(), own.begin(), own.end());
  return ColumnTable<R>(std::move(all));
}

}  // namespace

const ColumnTable<PlaneData>& PlaneData::Columns() {
  static const ColumnTable<PlaneData> columns = EquipmentColumns<PlaneData>({Field<PlaneData>("Blood", &PlaneData::Blood)});
  return columns;
}

const ColumnTable<ArmorData>& ArmorData::Columns() {
  static const ColumnTable<ArmorData> columns = EquipmentColumns<ArmorData>(
      {Field<ArmorData>("Life", &ArmorData::Life), Field<ArmorData>("BuffVal", &ArmorData::BuffVal)});
  return columns;
}

const ColumnTable<SecondWeaponData>& SecondWeaponData::Columns() {
  static const ColumnTable<SecondWeaponData> columns = EquipmentColumns<SecondWeaponData>({});
  return columns;
}

const ColumnTable<WingmanData>& WingmanData::Columns() {
  static const ColumnTable<WingmanData> columns = EquipmentColumns<WingmanData>({});
  return columns;
}
