/*
 * Prepares the endless mode, counts its daily attempts, offers buffs and applies the chosen one to
 * the player. InitEndlessMode comes first: it loads the buff table, checks the floors and restores
 * or refills the attempts. Offers are then built from the loaded rows, and EndlessModeController
 * applies a chosen offer and records it. The attempts live both in remainTimes and in the
 * encrypted store, and each change here writes both, except Reset, which clears memory only.
 */
#include "game/opponents/modes/endless_mode.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <stdexcept>

#include "client/host/stat_event.hpp"
#include "engine/core/log.hpp"
#include "framework/localization/localized_util.hpp"
#include "framework/security/player_prefs_aes.hpp"
#include "framework/util/time_util.hpp"
#include "game/battle/player.hpp"
#include "game/data/game_config_loader.hpp"
#include "game/data/services.hpp"
#include "game/data/table_columns.hpp"
#include "game/data/utils.hpp"
#include "game/opponents/boss_info.hpp"
#include "game/opponents/endless_mode_data.hpp"

namespace {

using VelPlugin::Data::Json::JToken;
using VelPlugin::Localization::LocalizedUtil;
using VelPlugin::Security::PlayerPrefsAES;

}  // namespace

std::string EndlessModeBuffTypeName(int buffId) {
  switch (static_cast<EndlessModeBuffType>(buffId)) {
    case EndlessModeBuffType::UpPower: return "UpPower";
    case EndlessModeBuffType::UpLife: return "UpLife";
    case EndlessModeBuffType::PlaneShootUp: return "PlaneShootUp";
    case EndlessModeBuffType::ArmorPropUp: return "ArmorPropUp";
    case EndlessModeBuffType::WingManPropUp: return "WingManPropUp";
    case EndlessModeBuffType::DefenseShield: return "DefenseShield";
    case EndlessModeBuffType::ReduceHpUpPower: return "ReduceHpUpPower";
    case EndlessModeBuffType::RecoverHp: return "RecoverHp";
    case EndlessModeBuffType::ContinueRecoverHp: return "ContinueRecoverHp";
    case EndlessModeBuffType::ReduceDamage: return "ReduceDamage";
    case EndlessModeBuffType::UpSkillCount: return "UpSkillCount";
    case EndlessModeBuffType::SecondWeaponPropUp: return "SecondWeaponPropUp";
  }
  // An id without a name is reported as its number, so the usage event still tells which buff it
  // was.
  return std::to_string(buffId);
}

// ---- Rows ----

std::vector<float> EndlessModeBuffData::ParseArgs(const std::string& text, std::string_view member) {
  // Blank text is allowed here and gives an empty list, which makes LoadBuffTable drop just that
  // row. A piece that is no number throws instead, and that refuses the whole table.
  if (game::tables::TrimBlanks(text).empty()) return {};
  return _Scripts::Utils::Str2TargetArr<float>(text, [member](const std::string& piece) {
    const auto value = game::tables::ParseFloatCell(piece);
    if (!value) throw std::invalid_argument("\"" + std::string(member) + "\" holds \"" + piece + "\", no decimal number");
    return *value;
  });
}

EndlessModeBuffData::EndlessModeBuffData(const JToken& row)
    : ID(row["ID"]->AsInt()),
      Args(ParseArgs(row["Args"]->AsString(), "Args")),
      ArgsDouble(ParseArgs(row["ArgsDouble"]->AsString(), "ArgsDouble")),
      UpCombat(row["UpCombat"]->AsFloat()),
      Weigth(row["Weigth"]->AsInt()) {}

// ---- The table ----

bool EndlessModeMod::LoadBuffTable(const JToken& table) {
  // Cleared before parsing, so a refused table leaves no buffs to offer instead of the previous
  // ones.
  _endlessModeBuffDatas.clear();
  std::vector<std::shared_ptr<EndlessModeBuffData>> rows;
  try {
    for (const auto& row : *table.AsArray()) rows.push_back(std::make_shared<EndlessModeBuffData>(*row));
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("EndlessModeMod: the table \"EndlessModeBuffData\" is refused: ") + e.what());
    return false;
  }
  std::vector<std::shared_ptr<EndlessModeBuffData>> kept;
  std::int64_t total = 0;
  for (auto& row : rows) {
    // Both lists are required because a buff can be taken single or doubled, and EnableBuffByType
    // needs a first argument in either case.
    if (row->Args.empty() || row->ArgsDouble.empty()) {
      engine::Log::Error("EndlessModeMod: the buff " + std::to_string(row->ID) +
                         " has no arguments and is never offered");
      continue;
    }
    if (row->Weigth < 0) {
      engine::Log::Error("EndlessModeMod: the buff " + std::to_string(row->ID) +
                         " has a negative weight and is never offered");
      continue;
    }
    // Summed in 64 bits so that an excessive total is noticed instead of wrapping: two rows of
    // 2000000000 give 4000000000, above the int limit, and the table is refused. A row of weight 0
    // is kept but adds nothing.
    total += row->Weigth;
    kept.push_back(std::move(row));
  }
  // A total of 0 also covers the case where every row was dropped above.
  if (total <= 0 || total > std::numeric_limits<int>::max()) {
    engine::Log::Error("EndlessModeMod: the buffs of \"EndlessModeBuffData\" weigh " + std::to_string(total) +
                       " in all; no buff is offered");
    return false;
  }
  _endlessModeBuffDatas = std::move(kept);
  return true;
}

// Floors must run from 1 to the highest id without a gap. With ids 1, 2 and 4, last is 4 and the
// missing 3 fails the check. A null row counts as missing, and ids below 1 are not looked at.
bool EndlessModeMod::CheckFloors(const OrderedMap<int, std::shared_ptr<EndlessModeData>>& floors) {
  int last = 0;
  for (const auto& [id, row] : floors) last = std::max(last, id);
  if (last < 1) {
    engine::Log::Error("EndlessModeMod: the table \"EndlessModeData\" has no floor");
    return false;
  }
  for (int id = 1; id <= last; ++id) {
    const auto* row = floors.Find(id);
    if (!row || !*row) {
      engine::Log::Error("EndlessModeMod: the table \"EndlessModeData\" has no floor " + std::to_string(id) +
                         " below its last floor " + std::to_string(last));
      return false;
    }
  }
  return true;
}

void EndlessModeMod::InitEndlessMode() {
  // The table is loaded only while the list is empty, so repeated calls do not parse it again, yet
  // a failed load is retried on the next call. The floor check and the day check run every time.
  if (_endlessModeBuffDatas.empty()) {
    try {
      const auto table = _Scripts::Utils::GetLocalJson("EndlessModeBuffData");
      // Thrown into the handler below, so a missing table is logged like an unreadable one and the
      // day check still runs.
      if (!table) throw std::invalid_argument("it holds no JSON");
      LoadBuffTable(*table);
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("EndlessModeMod: the table \"EndlessModeBuffData\" cannot be read: ") + e.what());
    }
  }
  const GameConfigLoader* tables = UI::Services::GameConfigLoader();
  floorsOk_ = tables && CheckFloors(tables->EndlessModeDatas);
  // The day check.
  const std::int64_t today = UI::TimeUtil::TodayTicks();
  // Tests for a different date, not a later one, so a clock set back also refills the attempts.
  // Clearing IsReset here makes the flag cover a single day.
  if (PlayerPrefsAES::GetLong(DataTimeKey, 0) != today) {
    PlayerPrefsAES::SetLong(DataTimeKey, today);
    PlayerPrefsAES::SetBool(IsReset, false);
    remainTimes = MaxTimes;
    RecordRemainTimes();
  } else {
    // On the same day the stored count wins over memory, so a restart does not give attempts back.
    remainTimes = PlayerPrefsAES::GetInt(RemainTimesKey, 0);
  }
}

bool EndlessModeMod::isReset() { return PlayerPrefsAES::GetBool(IsReset, false); }

// The reduced count is stored at once, before the caller starts anything, so leaving the game
// afterwards does not return the attempt.
bool EndlessModeMod::UseRemainTimes() {
  if (remainTimes < 1) return false;
  --remainTimes;
  RecordRemainTimes();
  return true;
}

void EndlessModeMod::RecordRemainTimes() { PlayerPrefsAES::SetInt(RemainTimesKey, remainTimes); }

// Sets the count to MaxTimes rather than adding to it, so attempts still left are not carried
// over. The flag is set but not tested here; a caller that wants one refill a day asks isReset
// first.
void EndlessModeMod::ResetChallengeTimeByAd() {
  PlayerPrefsAES::SetBool(IsReset, true);
  PlayerPrefsAES::SetInt(RemainTimesKey, MaxTimes);
  remainTimes = MaxTimes;
}

// The stored date, count and flag remain, so the next InitEndlessMode on the same day picks up the
// same number of attempts.
void EndlessModeMod::Reset() {
  _endlessModeBuffDatas.clear();
  floorsOk_ = false;
  remainTimes = 0;
}

// ---- Offers and texts ----

std::vector<EndlessBuffInfo> EndlessModeMod::GetRandom3BuffInfo() {
  std::vector<EndlessBuffInfo> offers;
  if (_endlessModeBuffDatas.empty()) return offers;
  // Nothing removes a drawn buff between the three draws, so the same buff can be offered more
  // than once. Offers carry the single-strength texts; the doubled form is built when a buff is
  // taken.
  for (int i = 0; i < 3; ++i)
    offers.push_back(GenerateEndlessBuffInfo(_Scripts::Utils::RandomList(_endlessModeBuffDatas), false));
  return offers;
}

EndlessBuffInfo EndlessModeMod::GenerateEndlessBuffInfo(const std::shared_ptr<const EndlessModeBuffData>& data,
                                                        bool isDouble) {
  EndlessBuffInfo info;
  info.BuffData = data;
  // Without a row the offer stays without BuffData, which EnableBuffByType takes as nothing to do.
  if (!data) return info;
  info.BuffName = GetEndlessBuffName(data->ID);
  info.BuffDes = GetEndlessBuffDes(data->ID, GetEndlessBuffArgs(*data, isDouble));
  // The combat gain is doubled by calculation, while the doubled arguments come from their own
  // table column and need not be twice the single ones.
  info.UpCombat = isDouble ? data->UpCombat * 2.0f : data->UpCombat;
  return info;
}

// Returns a reference into the row, so the row must stay alive while the result is in use.
const std::vector<float>& EndlessModeMod::GetEndlessBuffArgs(const EndlessModeBuffData& data, bool isDouble) {
  return isDouble ? data.ArgsDouble : data.Args;
}

std::string EndlessModeMod::GetEndlessBuffName(int buffId) {
  return LocalizedUtil::T("EndlessModeBuffName_" + std::to_string(buffId), std::span<const engine::text::FormatArg>());
}

std::string EndlessModeMod::GetEndlessBuffDes(int buffId, std::span<const float> args) {
  const std::string key = "EndlessModeBuff_" + std::to_string(buffId);
  // The number of arguments selects the call: none, one or two are passed to the text, and further
  // ones are ignored.
  if (args.empty()) return LocalizedUtil::T(key);
  if (args.size() == 1) return LocalizedUtil::T(key, FloatToPrecent(args[0]));
  return LocalizedUtil::T(key, FloatToPrecent(args[0]), FloatToPrecent(args[1]));
}

// Values below 1 are treated as fractions and shown as percent, rounded down: 0.255 gives 25. From
// 1 upwards the value is an amount with its decimals cut off: 3 gives 3 and 1.5 gives 1. Exactly 1
// therefore shows as 1, not 100.
int EndlessModeMod::FloatToPrecent(float val) {
  if (val < 1.0f) return BossInfo::SaturateToInt(std::floor(val * 100.0f));
  return BossInfo::SaturateToInt(val);
}

// ---- The controller ----

EndlessModeController* EndlessModeController::Ins() {
  // The qualified call reaches the base class lookup; a plain Ins() would call this method again
  // without end. When no component is live, one is created, so callers need not place it in the
  // scene.
  if (EndlessModeController* live = Singleton::Ins()) return live;
  return engine::GameObject::Create("EndlessModeController")->AddComponent<EndlessModeController>();
}

void EndlessModeController::EnableBuffByType(const EndlessBuffInfo& info, bool isDouble) {
  if (!info.BuffData) return;
  // Only the row and isDouble decide the effect. The texts and combat gain in info may describe
  // the single form and are not used.
  const std::vector<float>& args = EndlessModeMod::GetEndlessBuffArgs(*info.BuffData, isDouble);
  if (args.empty()) {
    engine::Log::Error("EndlessModeController: the buff " + std::to_string(info.BuffData->ID) +
                       " has no arguments; it is not taken");
    return;
  }
  const float a0 = args[0];
  // A missing second argument counts as 0, so a row with one value still works for buffs that take
  // two.
  const float a1 = args.size() > 1 ? args[1] : 0.0f;
  // Only the effect depends on a live player; recording and reporting below happen either way. An
  // id that matches no case likewise changes nothing on the player but is still recorded.
  if (Game::Player* player = Game::Player::Ins()) {
    switch (static_cast<EndlessModeBuffType>(info.BuffData->ID)) {
      case EndlessModeBuffType::UpPower: player->UpPlanePower(a0); break;
      case EndlessModeBuffType::UpLife: player->ChangePlayerMaxAndCurHpByBuff(a0); break;
      case EndlessModeBuffType::PlaneShootUp: player->UpPlaneShootRate(a0); break;
      case EndlessModeBuffType::ArmorPropUp: player->UpArmorProp(a0); break;
      case EndlessModeBuffType::WingManPropUp: player->UpWingManDamageAndShootRate(a0, a1); break;
      // This call gets a whole number, so decimals are cut off: 2.7 counts as 2.
      case EndlessModeBuffType::DefenseShield: player->AddDefenceAttackTimes(BossInfo::SaturateToInt(a0)); break;
      case EndlessModeBuffType::ReduceHpUpPower:
        // The row holds the loss as a positive number, so the sign is turned here; the second
        // argument is the power gained in return.
        player->ChangePlaneCurHpByBuff(-a0);
        player->UpPlanePower(a1);
        break;
      case EndlessModeBuffType::RecoverHp: player->RecoverHpByBuff(a0); break;
      case EndlessModeBuffType::ContinueRecoverHp: player->ContinueRecoverHp(a0, a1); break;
      case EndlessModeBuffType::ReduceDamage: player->ReduceDamageByBuff(a0); break;
      case EndlessModeBuffType::UpSkillCount: player->AddSkillCountByBuff(BossInfo::SaturateToInt(a0)); break;
      case EndlessModeBuffType::SecondWeaponPropUp: player->UpSecondWeaponDamageAndShootRate(a0, a1); break;
    }
  }
  // Built anew instead of storing info, because an offer from GetRandom3BuffInfo holds
  // single-strength texts and combat gain, which would be wrong for a buff taken doubled.
  _allEndlessModeBuffGet.push_back(EndlessModeMod::GenerateEndlessBuffInfo(info.BuffData, isDouble));
  GameClient::StatEvent::无尽模式.Trigger({{"使用Buff", EndlessModeBuffTypeName(info.BuffData->ID)}});
}
