/*
 * Merges the equipment tables with the player's saved progress and keeps the result as the live
 * loadout, which it can rate, change and write back. Start hands the tables to Load, which reads
 * the ids in use first and then builds the four maps one kind at a time, because each map needs
 * the corrected id in use to know which record to unlock. The loaded flag is raised last, and
 * saving depends on it. The four kinds share one array of ids in use, indexed by a slot number
 * whose order the reading, writing and summing code all repeat by hand.
 */
#include "game/data/plane_controller.hpp"

#include <algorithm>
#include <string>

#include "client/host/stat_event.hpp"
#include "engine/core/engine.hpp"
#include "framework/json/json_writer.hpp"
#include "framework/security/player_prefs_aes.hpp"
#include "client/host/defines.hpp"
#include "game/data/profile_links.hpp"
#include "game/data/record_reader.hpp"
#include "game/data/services.hpp"
#include "game/data/utils.hpp"
#include "ui/screens/tips/common_tip.hpp"

using GameClient::Defines;
using VelPlugin::Data::Json::JObjectPtr;

namespace {

// One past the last index of usingId_, so it must be tested for before it is used as an index.
constexpr std::size_t kNoSlot = 4;

// One kind's member of "AllInfoJson": the saved form of each module under its id.
template <class T>
void WriteKind(VelPlugin::Data::Json::JsonWriter& writer, std::string_view member,
               const OrderedMap<int, BaseInfo<T>>& infos) {
  writer.WritePropertyName(member);
  writer.WriteObjectStart();
  for (const auto& [id, info] : infos) {
    writer.WritePropertyName(std::to_string(id));
    info.WriteJson(writer);
  }
  writer.WriteObjectEnd();
}

// Locked records and records without a row are skipped. The search starts at 0, so an empty or
// fully locked kind adds nothing to the caller's sum.
template <class T>
int HighestCombat(const OrderedMap<int, BaseInfo<T>>& infos) {
  int highest = 0;
  for (const auto& [id, info] : infos)
    if (info.IsUnlock && info.Data) highest = std::max(highest, info.Data->FCombat());
  return highest;
}

// Gives null both for an unknown id and for a record without a row, so callers need a single test.
template <class T>
std::shared_ptr<BaseData> RowOf(const OrderedMap<int, BaseInfo<T>>& infos, int id) {
  const BaseInfo<T>* info = infos.Find(id);
  return info ? info->Data : nullptr;
}

}  // namespace

// The slot order is also written out in LoadInfo, in the name list of SaveInfo and in TotalCombat.
// Changing it here alone would store one kind's id under another kind's name.
std::size_t PlaneController::Slot(ModuleType type) {
  switch (type) {
    case ModuleType::Player: return 0;
    case ModuleType::Armor: return 1;
    case ModuleType::SecondWeapon: return 2;
    case ModuleType::Wingman: return 3;
  }
  return kNoSlot;
}

void PlaneController::Awake() {
  // The test comes before the base Awake so that a duplicate skips both that step and
  // DontDestroyOnLoad. Start compares with Ins() again, so a duplicate does not load even if its
  // Start still runs.
  if (PlaneController* live = Ins(); live && live != this) {
    engine::Log::Warning("A second loadout came to life; it removes itself and the running loadout stays");
    engine::Destroy(gameObject());
    return;
  }
  Singleton::Awake();
  engine::DontDestroyOnLoad(gameObject());
}

void PlaneController::Start() {
  // A loadout already filled through Load is left alone; reading again would replace progress in
  // memory with the saved state.
  if (Ins() != this || loaded_) return;
  // Reaching the registry brings it up when it is not up yet.
  GameConfigLoader* tables =
      game::data::ProfileLinks::Tables ? game::data::ProfileLinks::Tables() : UI::Services::GameConfigLoader();
  if (!tables || !tables->Available()) {
    engine::Log::Error("The loadout found no equipment tables; it stays empty");
    return;
  }
  Load(*tables);
}

int PlaneController::UsingId(ModuleType type) const {
  const std::size_t slot = Slot(type);
  return slot == kNoSlot ? 0 : usingId_[slot];
}

// Must run before LoadKind, which reads both infoJson_ and usingId_. The record is dereferenced at
// once, so it must not be null. The maps are not rebuilt here.
void PlaneController::LoadInfo(JObjectPtr record) {
  infoJson_ = std::move(record);
  using game::data::RecordReader;
  // These defaults cover a missing or non-numeric id only; a number that is in no table passes and
  // is corrected in LoadKind. Load passes the same four defaults again, so keep both lists equal.
  usingId_[0] = RecordReader::Int(*infoJson_, Defines::UsingPlaneId, 1001);
  usingId_[1] = RecordReader::Int(*infoJson_, Defines::UsingArmorId, 2001);
  usingId_[2] = RecordReader::Int(*infoJson_, Defines::UsingSecondWeaponId, 4001);
  usingId_[3] = RecordReader::Int(*infoJson_, Defines::UsingWingmanId, 5001);
}

// The table decides which ids exist and in what order, and the saved object only supplies their
// progress. `type` must be one of the four kinds, since its slot is used here without a check.
template <class T>
void PlaneController::LoadKind(const GameConfigLoader::EquipmentTable<T>& table, std::string_view member,
                               ModuleType type, int defaultId, OrderedMap<int, BaseInfo<T>>& infos) {
  // A reference, so a fallback chosen below also becomes the id that the next SaveInfo writes.
  int& usingId = usingId_[Slot(type)];
  if (!table.Contains(usingId)) {
    // With 1009 saved and not in the table, the result is 1001 if the table has it, otherwise the
    // table's first id, say 1002. An empty table leaves 1001 in use with no record behind it.
    const int fallback = table.Contains(defaultId) ? defaultId : (table.empty() ? defaultId : table.begin()->first);
    engine::Log::Warning("The " + ModuleTypeName(type) + " in use, " + std::to_string(usingId) +
                         ", is not in the tables; " + std::to_string(fallback) + " is used");
    usingId = fallback;
  }
  const JObjectPtr saved = game::data::RecordReader::ObjectOf(*infoJson_, member);
  infos.Clear();
  for (const auto& [id, rows] : table) {
    // An id new to the tables has no saved object and gets an empty one, so its record is built
    // from the row data alone.
    const JObjectPtr info = game::data::RecordReader::ObjectOf(*saved, std::to_string(id));
    BaseInfo<T> record(rows, *info);
    if (id == usingId) record.Unlock();
    infos.TryAdd(id, std::move(record));
  }
}

void PlaneController::Load(const GameConfigLoader& tables) {
  // These point into the caller's loader and copy nothing, so the loader must outlive any use of
  // them.
  allPlaneData_ = &tables.AllPlaneData;
  allArmorData_ = &tables.AllArmorData;
  allSecondWeaponData_ = &tables.AllSecondWeaponData;
  allWingmanData_ = &tables.AllWingmanData;
  // Has to come before the reader below: reading a damaged record writes a backup, and by then the
  // store must already be read-only if the key is wrong. The result is not needed, as loading goes
  // on either way.
  game::data::GuardAgainstForeignKey();
  // A damaged record is kept under its backup name and reads as a fresh one; its reader lives
  // while the loadout reads it.
  const game::data::RecordReader reader(Defines::AllInfoJson);
  LoadInfo(reader.Object());
  LoadKind(*allPlaneData_, Defines::PlaneInfoJson, ModuleType::Player, 1001, PlaneInfos);
  LoadKind(*allArmorData_, Defines::ArmorInfoJson, ModuleType::Armor, 2001, ArmorInfos);
  LoadKind(*allSecondWeaponData_, Defines::SecondWeaponInfoJson, ModuleType::SecondWeapon, 4001, SecondWeaponInfos);
  LoadKind(*allWingmanData_, Defines::WingmanInfoJson, ModuleType::Wingman, 5001, WingmanInfos);
  // Set once all four maps are filled, and before the link runs, so code called from there already
  // sees a loaded collection.
  loaded_ = true;
  if (game::data::ProfileLinks::UpdateCombat) game::data::ProfileLinks::UpdateCombat();
}

void PlaneController::SaveInfo() const {
  if (!loaded_) return;
  // Written member by member, in the order of the record's members.
  _Scripts::Utils::SaveWritten(Defines::AllInfoJson, [this](VelPlugin::Data::Json::JsonWriter& writer) {
    writer.WriteObjectStart();
    // Indexed by slot, so the names must stay in the order of Slot.
    const std::string_view using_[] = {Defines::UsingPlaneId, Defines::UsingArmorId, Defines::UsingSecondWeaponId,
                                       Defines::UsingWingmanId};
    for (std::size_t slot = 0; slot < usingId_.size(); ++slot) {
      writer.WritePropertyName(using_[slot]);
      writer.Write(usingId_[slot]);
    }
    WriteKind(writer, Defines::PlaneInfoJson, PlaneInfos);
    WriteKind(writer, Defines::ArmorInfoJson, ArmorInfos);
    WriteKind(writer, Defines::SecondWeaponInfoJson, SecondWeaponInfos);
    WriteKind(writer, Defines::WingmanInfoJson, WingmanInfos);
    writer.WriteObjectEnd();
  });
}

// Neither unlocks the module nor refreshes the combat leaderboard. An id without a record counts
// as 0 in TotalCombat and, once saved, is replaced by LoadKind at the next load.
void PlaneController::SwitchUsing(ModuleType moduleType, int newId) {
  const std::size_t slot = Slot(moduleType);
  if (slot == kNoSlot) return;
  usingId_[slot] = newId;
  GameClient::StatEvent::装备情况.Trigger({{"装备情况", ModuleTypeName(moduleType) + std::to_string(newId)}});
}

std::shared_ptr<BaseData> PlaneController::GetBaseDataById(int id) const {
  // The thousands digit names the kind and is not the slot: 4001 / 1000 is 4, yet second weapons
  // sit in slot 2. An id such as 1999 with no record gives null without a tip, while 3001 reaches
  // the default and shows it.
  switch (id / 1000) {
    case 1: return RowOf(PlaneInfos, id);
    case 2: return RowOf(ArmorInfos, id);
    case 4: return RowOf(SecondWeaponInfos, id);
    case 5: return RowOf(WingmanInfos, id);
    default: break;
  }
  const std::string tip = game::data::T("PLANECONTROLLER_GETBASEDATABYID");
  if (game::data::ProfileLinks::ShowTip) {
    game::data::ProfileLinks::ShowTip(tip);
  } else {
    UI::CommonTip::Show(tip);
  }
  return nullptr;
}

// Changes the record inside its map. This method does not call SaveInfo, put the module in use or
// update the leaderboard; those are left to the caller.
void PlaneController::UnlockById(int id, bool pay) {
  switch (id / 1000) {
    case 1:
      if (auto* info = PlaneInfos.Find(id)) info->Unlock(pay);
      return;
    case 2:
      if (auto* info = ArmorInfos.Find(id)) info->Unlock(pay);
      return;
    case 4:
      if (auto* info = SecondWeaponInfos.Find(id)) info->Unlock(pay);
      return;
    case 5:
      if (auto* info = WingmanInfos.Find(id)) info->Unlock(pay);
      return;
    default:
      return;
  }
}

// Lock state is not looked at, unlike in GetHighestCombat, so a locked module in use still counts
// here.
int PlaneController::TotalCombat() const {
  int total = 0;
  if (const auto row = RowOf(PlaneInfos, usingId_[0])) total += row->FCombat();
  if (const auto row = RowOf(ArmorInfos, usingId_[1])) total += row->FCombat();
  if (const auto row = RowOf(SecondWeaponInfos, usingId_[2])) total += row->FCombat();
  if (const auto row = RowOf(WingmanInfos, usingId_[3])) total += row->FCombat();
  return total;
}

// Each kind is maximized on its own. Unlocked planes rated 120 and 150, an armor of 80, no second
// weapon and a wingman of 40 give 150 + 80 + 0 + 40 = 270.
int PlaneController::GetHighestCombat() const {
  return HighestCombat(PlaneInfos) + HighestCombat(ArmorInfos) + HighestCombat(SecondWeaponInfos) +
         HighestCombat(WingmanInfos);
}
