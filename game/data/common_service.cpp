/*
 * Reads the tutorial flags and the player's name from one stored JSON record and writes them back.
 * Init takes what the record alone can answer and keeps it parsed; ReadModeFlags then reschedules
 * itself until the unlocked level is available. Save works at both stages, using the kept record
 * for mode flags not read yet.
 */
#include "game/data/common_service.hpp"

#include "client/host/stat_event.hpp"
#include "engine/core/engine.hpp"
#include "engine/text/format.hpp"
#include "framework/util/timer.hpp"
#include "game/data/json_table.hpp"
#include "game/data/record_reader.hpp"
#include "game/data/services.hpp"
#include "game/data/utils.hpp"

namespace UI {

using VelPlugin::Data::Json::JObject;

std::string CommonService::RandomID() {
  return engine::text::Format("ID: {0}", engine::Random::Range(100000, 999999));
}

void CommonService::Init() {
  using game::data::RecordReader;
  const RecordReader reader(kRecord);
  record_ = reader.Object();
  const auto& record = *record_;
  isGuideDone_ = RecordReader::Bool(record, "IsGuideDone", false);
  PackageGuide = RecordReader::Bool(record, "PackageGuide", false);
  ItemMergeGuide = RecordReader::Bool(record, "ItemMergeGuide", false);
  MyID = RecordReader::String(record, "MyID", RandomID());
  Timer::NextFrame(Services::Ins(), [this] { ReadModeFlags(); });
}

void CommonService::ReadModeFlags() {
  // UnlockLevel starts as an empty function, and calling it then would throw, so an unset provider
  // counts as no level yet.
  const std::optional<int> unlocked = UnlockLevel ? UnlockLevel() : std::nullopt;
  if (!unlocked) {
    // The profile is not there yet: try again next frame.
    Timer::NextFrame(Services::Ins(), [this] { ReadModeFlags(); });
    return;
  }
  using game::data::RecordReader;
  const auto& record = *record_;
  // The comparison is strict: for a mode unlocking at level 5, a player at 5 gets false and one at
  // 6 gets true, unless the record already holds a value.
  DailyCombatGuide = RecordReader::Bool(record, "DailyCombatGuide", MiscConfig::DailyCombatUnlock() < *unlocked);
  AbyssTrailGuide = RecordReader::Bool(record, "AbyssTrailGuide", MiscConfig::AbyssTrailUnlock() < *unlocked);
  EndlessGuide = RecordReader::Bool(record, "EndlessGuide", MiscConfig::EndlessUnlock() < *unlocked);
  modeFlagsRead_ = true;
}

void CommonService::Save() {
  // Before the mode flags are read, a save keeps the stored ones rather than the interim false.
  const auto stored = [&](const char* key, bool current) {
    // Before Init there is no record to fall back on, so the current members are written.
    return modeFlagsRead_ || !record_ ? current : game::data::RecordReader::Bool(*record_, key, current);
  };
  auto record = std::make_shared<JObject>();
  record->Set("IsGuideDone", isGuideDone_);
  record->Set("DailyCombatGuide", stored("DailyCombatGuide", DailyCombatGuide));
  record->Set("AbyssTrailGuide", stored("AbyssTrailGuide", AbyssTrailGuide));
  record->Set("EndlessGuide", stored("EndlessGuide", EndlessGuide));
  record->Set("PackageGuide", PackageGuide);
  record->Set("ItemMergeGuide", ItemMergeGuide);
  record->Set("MyID", MyID);
  _Scripts::Utils::SaveJson(kRecord, *record);
}

void CommonService::CompleteGuide() {
  isGuideDone_ = true;
  // The flag has to be set first, or this save would store the tutorial as unfinished.
  Services::SaveServices();
  GameClient::StatEvent::新手引导.Trigger({{"完成基础引导", 1}});
}

}  // namespace UI
