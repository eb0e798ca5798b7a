/*
 * Describes the columns of the equipment tables and derives further values from their rows. The
 * loader fills the plain fields through the column tables; settings, texts and boosted values are
 * then computed on demand from those fields, the configuration and the pilot's gain. Setting
 * lookups go through Member, which answers with the none node where there is nothing to find, so
 * the default is chosen where the value is read. The two cost lists are parsed once and kept in
 * their row.
 */
#include "game/data/equipment_rows.hpp"

#include <cmath>

#include "engine/text/format.hpp"
#include "game/data/game_data.hpp"
#include "game/data/profile_links.hpp"

using game::tables::Column;
using game::tables::ColumnTable;
using game::tables::Field;
using VelPlugin::Data::Json::JArray;
using VelPlugin::Data::Json::JTokenPtr;

namespace {

// The columns every equipment row has, then the row class's own.
template <class R>
ColumnTable<R> EquipmentColumns(std::initializer_list<Column<R>> own) {
  // Each entry ties a column name of the table to the member that receives its value, so a column
  // renamed in the data must be renamed here too.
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
  // C++ runs the initialiser of a local static once, at the first call; later calls share the same
  // table.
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

// ---- Settings, costs and derived values ----

std::string ModuleTypeName(ModuleType type) {
  // A number outside the enum, such as 3, leaves the switch without a match and comes back as "3".
  switch (type) {
    case ModuleType::Player: return "Player";
    case ModuleType::Armor: return "Armor";
    case ModuleType::SecondWeapon: return "SecondWeapon";
    case ModuleType::Wingman: return "Wingman";
  }
  return std::to_string(static_cast<int>(type));
}

namespace {

// trunc((gain + 1) * value) in single precision.
int Scaled(float gain, int value) { return static_cast<int>((gain + 1.0f) * static_cast<float>(value)); }

std::string IdKey(std::string_view pattern, int id) { return engine::text::Format(pattern, id); }

// The member of an object; the none node (named by the key) for anything else.
JTokenPtr Member(const JTokenPtr& node, std::string_view key) {
  // A null pointer and a node of another kind both end in the none node, so lookups can be chained
  // without checks: with no "Advance" object, a Member call on that result gives none again.
  if (const auto object = node ? node->GetObject() : nullptr) return (*object)[key];
  return std::make_shared<VelPlugin::Data::Json::JNone>(std::string(key));
}

JTokenPtr Setting(const BaseData& row, std::string_view key) { return Member(row.PlaneConfig(), key); }

::WeaponType ReadWeaponType(const BaseData& row) { return Setting(row, "WeaponType")->OptEnum(WeaponType::Other); }

}  // namespace

// Looked up at each call, so settings follow a reloaded configuration, unlike a list that
// AdvanceItems has already kept.
JTokenPtr BaseData::PlaneConfig() const {
  return Member(GameData::GetConfig("PlaneConfig"), std::to_string(Id));
}

::UnlockOption BaseData::UnlockOption() const {
  return Setting(*this, "UnlockOption")->OptEnum(UnlockOption::None);
}

int BaseData::UnlockAmount() const { return Setting(*this, "UnlockAmount")->OptInt(0); }

bool BaseData::CanAdvance() const {
  // The member name is the level as decimal text: level 10 asks for "10", its advanced row, level
  // -10, for "-10".
  return Member(Setting(*this, "Advance"), std::to_string(Level))->IsValid();
}

const std::vector<Item>& BaseData::AdvanceItems() const {
  // An empty list is kept too, so a row without an offer is not looked up again. If an amount
  // raises, nothing is stored and the next call tries anew.
  if (!advanceItems_) {
    const JTokenPtr entry = Member(Setting(*this, "Advance"), std::to_string(Level));
    const auto items = Member(entry, "AdvanceItems")->OptArray(std::make_shared<JArray>());
    const auto amounts = Member(entry, "AdvanceAmounts")->OptArray(std::make_shared<JArray>());
    advanceItems_ = Json2List(*items, *amounts);
  }
  return *advanceItems_;
}

const std::vector<Item>& BaseData::NeedItems() const {
  if (!items_) items_ = Json2List(*JArray::OptParse(NeedItem), *JArray::OptParse(NeedItemAmount));
  return *items_;
}

std::vector<Item> BaseData::Json2List(const JArray& items, const JArray& amounts) {
  std::vector<Item> list;
  list.reserve(static_cast<std::size_t>(items.Count()));
  // The item list sets the length: ids [1, 3] with amounts [100, 5] give (1, 100) and (3, 5), and
  // surplus amounts are ignored.
  for (int i = 0; i < items.Count(); ++i) {
    const int id = items[i]->OptInt(static_cast<int>(ItemType::None));
    list.emplace_back(id, amounts[i]->AsInt());
  }
  return list;
}

std::string BaseData::Name() const { return game::data::T(IdKey("L_{0}_Name", Id)); }

std::string BaseData::Detail() const { return game::data::T(IdKey("L_{0}_Detail", Id)); }

// With Combat 250 and a gain of 0.15 the product is about 287.5, which is cut to 287.
int BaseData::GetCombat(ModuleType type) const { return Scaled(PilotGain(type), Combat); }

int BaseData::GetHarm(ModuleType type) const { return Scaled(PilotGain(type), Harm); }

int BaseData::ShowHarm(ModuleType type) const {
  // Harm 120 at FireRate 0.5 with a gain of 0.25 gives 240 * 1.25 = 300. A FireRate of 0 gives
  // infinity or NaN here, which the check below turns into 0.
  const float value = static_cast<float>(Harm) / FireRate * (PilotGain(type) + 1.0f);
  // A row without a fire rate (0 or less) has no damage per second to show; a value that no int
  // holds is never converted.
  if (!(FireRate > 0.0f) || !std::isfinite(value) || value >= 2147483648.0f || value <= -2147483648.0f) return 0;
  return static_cast<int>(value);
}

std::string PlaneData::TypeName() const { return game::data::T("PLANEDATA"); }

int PlaneData::FBlood() const { return Scaled(PilotGain(ModuleType::Player), Blood); }

int PlaneData::SkillId() const { return Setting(*this, "UltimateSkill")->AsInt(); }

std::string PlaneData::SkillName() const { return game::data::T(IdKey("L_{0}_SkillName", Id)); }

std::string PlaneData::SkillDesc() const { return game::data::T(IdKey("L_{0}_SkillDesc", Id)); }

::WeaponType PlaneData::WeaponType() const { return ReadWeaponType(*this); }

float PlaneData::MoveSpeed() const { return Setting(*this, "MoveSpeed")->OptFloat(10.0f); }

std::string ArmorData::TypeName() const { return game::data::T("ARMORDATA"); }

int ArmorData::FLife() const { return Scaled(PilotGain(ModuleType::Armor), Life); }

::ArmorBuffType ArmorData::BuffType() const {
  return Setting(*this, "BuffType")->OptEnum(ArmorBuffType::None);
}

std::string ArmorData::Detail() const {
  // Two decimals the way the table's authors rounded them: scaled, halves to even, scaled back.
  const double reduction = std::nearbyint(static_cast<double>(1.0f - BuffVal) * 100.0) / 100.0;
  // For BuffVal 0.85 the single-precision difference is slightly off 0.15; the rounding removes
  // that error and the text gets 15.
  return game::data::T(IdKey("L_{0}_Detail", Id), reduction * 100.0);
}

std::string SecondWeaponData::TypeName() const { return game::data::T("SECONDWEAPONDATA"); }

::WeaponType SecondWeaponData::WeaponType() const { return ReadWeaponType(*this); }

std::string WingmanData::TypeName() const { return game::data::T("WINGMANDATA"); }

::WeaponType WingmanData::WeaponType() const { return ReadWeaponType(*this); }
