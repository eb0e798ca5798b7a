/*
 * Makes, stores and hands out twelve bosses, three for each of four resource types, and keeps the
 * count of daily tries. CheckGenerateAbyssBoss fills BossInfos from the stored preferences or by
 * drawing new bosses from configuration and a table. GetTrailTypeBossInfo cuts one type's share
 * out by position, so the list order must survive both routes. The tries live in remainTimes,
 * which GetTimesDesStr has to load before they can be spent.
 */
#include "game/opponents/modes/abyss_trail.hpp"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string_view>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "framework/security/player_prefs_aes.hpp"
#include "framework/util/time_util.hpp"
#include "game/data/game_data.hpp"
#include "game/data/table_columns.hpp"
#include "game/data/utils.hpp"
#include "game/opponents/modes/daily_combat.hpp"

namespace {

using VelPlugin::Data::Json::JArray;
using VelPlugin::Data::Json::JArrayPtr;
using VelPlugin::Data::Json::JToken;
using VelPlugin::Security::PlayerPrefsAES;

// BossInfos is built in this order, which has to follow the enum's numbers because
// GetTrailTypeBossInfo computes positions from them.
constexpr TrailType kTypes[] = {TrailType::SecondWeaponRes, TrailType::MainPlaneRes, TrailType::WingManRes,
                                TrailType::ArmorRes};
constexpr int kTypeCount = 4;

JArrayPtr ListMember(const JToken& row, const char* key) {
  try {
    // A parse error is rethrown with the member's name, so the line logged by Generate tells which
    // list is bad.
    return AbyssBossData::AnalysisStrToArr(row[key]->OptString());
  } catch (const std::exception&) {
    throw std::invalid_argument(std::string("the member \"") + key + "\" is not a list of whole numbers");
  }
}

}  // namespace

JArrayPtr AbyssBossData::AnalysisStrToArr(const std::string& text) {
  auto array = std::make_shared<JArray>();
  for (int value : _Scripts::Utils::Str2TargetArr<int>(text, [](const std::string& piece) {
         return game::tables::ParseIntStrict(piece);
       }))
    array->Add(value);
  return array;
}

// The numbers have a fallback of 0, but a list that cannot be parsed throws out of the constructor
// and makes Generate fail as a whole.
AbyssBossData::AbyssBossData(const JToken& row)
    : ID(row["ID"]->OptInt(0)),
      ShootRate(row["ShootRate"]->OptFloat(0.0f)),
      RateVal(row["RateVal"]->OptFloat(0.0f)),
      SettlementIdMain(ListMember(row, "SettlementId_Main")),
      SettlementIdSecond(ListMember(row, "SettlementId_Second")),
      SettlementIdWingMan(ListMember(row, "SettlementId_WingMan")),
      SettlementIdArmor(ListMember(row, "SettlementId_Armor")),
      DropIdsMain(ListMember(row, "DropIds_Main")),
      DropIdsSecond(ListMember(row, "DropIds_Second")),
      DropIdsWingMan(ListMember(row, "DropIds_WingMan")),
      DropIdsArmor(ListMember(row, "DropIds_Armor")),
      UsingWeapons(ListMember(row, "UsingWeapons")) {}

std::array<JArrayPtr, 2> AbyssTrailMod::GetDropID(TrailType type, const AbyssBossData& data) {
  switch (type) {
    case TrailType::SecondWeaponRes: return {data.SettlementIdSecond, data.DropIdsSecond};
    case TrailType::MainPlaneRes: return {data.SettlementIdMain, data.DropIdsMain};
    case TrailType::WingManRes: return {data.SettlementIdWingMan, data.DropIdsWingMan};
    case TrailType::ArmorRes: return {data.SettlementIdArmor, data.DropIdsArmor};
  }
  throw std::out_of_range("AbyssTrailMod.GetDropID: type " + std::to_string(static_cast<int>(type)) +
                          " is not a resource type (101..104)");
}

std::vector<std::shared_ptr<BossInfo>> AbyssTrailMod::GetTrailTypeBossInfo(TrailType type) {
  const int n = static_cast<int>(type);
  if (n < static_cast<int>(TrailType::SecondWeaponRes) || n > static_cast<int>(TrailType::ArmorRes))
    throw std::out_of_range("AbyssTrailMod.GetTrailTypeBossInfo: type " + std::to_string(n) +
                            " is not a resource type (101..104)");
  // For ArmorRes this is (104 - 101) * 3 = 9, so entries 9 to 11. The size test in the loop turns
  // an unfilled list into an empty result, so CheckGenerateAbyssBoss has to come first.
  const std::size_t start = static_cast<std::size_t>(n - static_cast<int>(TrailType::SecondWeaponRes)) * kRows;
  std::vector<std::shared_ptr<BossInfo>> bosses;
  for (std::size_t i = start; i < start + kRows && i < BossInfos.size(); ++i) bosses.push_back(BossInfos[i]);
  return bosses;
}

std::int64_t AbyssTrailMod::GetAbyssBossGenerateTime() { return PlayerPrefsAES::GetLong(GenerateBossTimeKey, 0); }

void AbyssTrailMod::CheckGenerateAbyssBoss() {
  if (!BossInfos.empty()) return;
  // The stamp is tested first, so a list stamped before today is not read back; a missing stamp
  // counts as 0 and leads to Generate too. The new stamp is written only after Generate has
  // succeeded and saved the list, so a failed attempt is repeated at the next call.
  if (GetAbyssBossGenerateTime() < UI::TimeUtil::TodayStamp() || !ReadBack()) {
    if (Generate()) PlayerPrefsAES::SetLong(GenerateBossTimeKey, UI::TimeUtil::Timestamp());
  }
}

bool AbyssTrailMod::Generate() {
  BossInfos.clear();
  try {
    const auto bank = GameData::GetConfig("BossBank")->GetArray();
    if (!bank || bank->Count() == 0) throw std::invalid_argument("the configuration \"BossBank\" is empty");
    // Every entry is checked, not just those drawn, so a bad bank fails each time and not only
    // when chance picks the bad entry.
    for (const auto& entry : *bank)
      if (!entry->IsObject() || !(*entry)["BossId"]->IsNumber())
        throw std::invalid_argument("an entry of \"BossBank\" has no whole \"BossId\"");
    const auto table = _Scripts::Utils::GetLocalJson("AbyssBossData");
    const auto rows = table ? table->GetArray() : nullptr;
    if (!rows || rows->Count() != kRows)
      throw std::invalid_argument("the table \"AbyssBossData\" must hold exactly 3 rows, it holds " +
                                  std::to_string(rows ? rows->Count() : 0));
    std::vector<AbyssBossData> data;
    for (const auto& row : *rows) {
      data.emplace_back(*row);
      for (const JArrayPtr& list : {data.back().DropIdsMain, data.back().DropIdsSecond, data.back().DropIdsWingMan,
                                    data.back().DropIdsArmor})
        if (list->Count() < 3)
          throw std::invalid_argument("a \"DropIds_\" list of row " + std::to_string(data.back().ID) +
                                      " has fewer than 3 ids");
    }
    const int combat = HighestCombatNow();
    std::vector<std::shared_ptr<BossInfo>> made;
    for (TrailType type : kTypes) {
      for (const AbyssBossData& row : data) {
        const auto& entry = (*bank)[engine::Random::Range(0, bank->Count())];
        made.push_back(std::make_shared<BossInfo>(row, *entry, combat, GetDropID(type, row)));
      }
    }
    // Only a complete set gets here; an exception in the loops above leaves BossInfos empty and
    // the stored list untouched.
    BossInfos = std::move(made);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("AbyssTrailMod: no abyss bosses can be made: ") + e.what());
    return false;
  }
  SaveBossInfo();
  return true;
}

bool AbyssTrailMod::ReadBack() {
  std::vector<std::shared_ptr<BossInfo>> read;
  try {
    const auto text = PlayerPrefsAES::GetString(AbyssBossJsonKey);
    if (!text) throw std::invalid_argument("nothing is stored");
    const auto list = JArray::Parse(*text);
    // With any count other than 4 * 3 = 12 the position arithmetic would hand out the wrong
    // bosses, so the list is taken whole or not at all.
    if (!list || list->Count() != kTypeCount * kRows)
      throw std::invalid_argument("it does not hold " + std::to_string(kTypeCount * kRows) + " bosses");
    for (const auto& element : *list) read.push_back(std::make_shared<BossInfo>(*element));
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("AbyssTrailMod: the stored \"") + AbyssBossJsonKey + "\" cannot be read (" +
                       e.what() + "); the bosses are made again");
    return false;
  }
  BossInfos = std::move(read);
  return true;
}

void AbyssTrailMod::SaveBossInfo() {
  JArray list;
  for (const auto& info : BossInfos) list.Add(info->ToJson());
  PlayerPrefsAES::SetString(AbyssBossJsonKey, list.ToString());
}

std::string AbyssTrailMod::GetTimesDesStr() {
  const std::int64_t today = UI::TimeUtil::TodayTicks();
  // More than formatting: on the stored day this loads the count into remainTimes, and on any
  // other day it refills it to MaxTimes and saves both day and count.
  if (PlayerPrefsAES::GetLong(DataTimeKey, 0) == today) {
    remainTimes = PlayerPrefsAES::GetInt(RemainTimesKey, 0);
  } else {
    PlayerPrefsAES::SetLong(DataTimeKey, today);
    remainTimes = MaxTimes;
    RecordRemainTimes();
  }
  return "<color=yellow>" + std::to_string(remainTimes) + "</color>/" + std::to_string(MaxTimes);
}

bool AbyssTrailMod::UseRemainTimes() {
  // Works on the count in memory, which is 0 after Reset, so no try can be used until
  // GetTimesDesStr has loaded it.
  if (remainTimes < 1) return false;
  --remainTimes;
  RecordRemainTimes();
  return true;
}

void AbyssTrailMod::AddRemainTimes(int val) {
  remainTimes += val;
  RecordRemainTimes();
}

void AbyssTrailMod::RecordRemainTimes() { PlayerPrefsAES::SetInt(RemainTimesKey, remainTimes); }

// Clears memory only. The stored bosses, stamp and count stay, so on the same day
// CheckGenerateAbyssBoss and GetTimesDesStr bring them back.
void AbyssTrailMod::Reset() {
  BossInfos.clear();
  remainTimes = 0;
}
