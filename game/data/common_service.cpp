#include "game/data/common_service.hpp"

#include "client/host/stat_event.hpp"
#include "engine/core/engine.hpp"
#include "engine/text/format.hpp"
#include "framework/util/timer.hpp"
#include "game/data/json_table.hpp"
#include "game/data/services.hpp"
#include "game/data/utils.hpp"

namespace UI {

using VelPlugin::Data::Json::JObject;

std::string CommonService::RandomID() {
  return engine::text::Format("ID: {0}", engine::Random::Range(100000, 999999));
}

void CommonService::Init() {
  record_ = _Scripts::Utils::GetJson(kRecord);
  const auto& record = *record_;
  isGuideDone_ = record["IsGuideDone"]->OptBool(false);
  PackageGuide = record["PackageGuide"]->OptBool(false);
  ItemMergeGuide = record["ItemMergeGuide"]->OptBool(false);
  const auto id = record["MyID"];
  MyID = id->IsValid() ? id->OptString(RandomID()) : RandomID();
  Timer::NextFrame(Services::Ins(), [this] { ReadModeFlags(); });
}

void CommonService::ReadModeFlags() {
  const std::optional<int> unlocked = UnlockLevel ? UnlockLevel() : std::nullopt;
  if (!unlocked) {
    // The profile is not there yet: try again next frame.
    Timer::NextFrame(Services::Ins(), [this] { ReadModeFlags(); });
    return;
  }
  const auto& record = *record_;
  DailyCombatGuide = record["DailyCombatGuide"]->OptBool(MiscConfig::DailyCombatUnlock() < *unlocked);
  AbyssTrailGuide = record["AbyssTrailGuide"]->OptBool(MiscConfig::AbyssTrailUnlock() < *unlocked);
  EndlessGuide = record["EndlessGuide"]->OptBool(MiscConfig::EndlessUnlock() < *unlocked);
  modeFlagsRead_ = true;
}

void CommonService::Save() {
  // Before the mode flags are read, a save keeps the stored ones rather than the interim false.
  const auto stored = [&](const char* key, bool current) {
    return modeFlagsRead_ || !record_ ? current : (*record_)[key]->OptBool(current);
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
  Services::SaveServices();
  GameClient::StatEvent::新手引导.Trigger({{"完成基础引导", 1}});
}

}  // namespace UI
