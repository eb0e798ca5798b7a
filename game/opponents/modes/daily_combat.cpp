/*
 * Runs the daily challenge from configuration and player profile. Awake checks the configuration
 * first, then either starts a new day or restores the stored bosses, falling back to generation
 * when restoring fails. Generation and replacement both go through GetRandomBoss and end by
 * storing the full list, so memory and profile stay in step. The flag configOk_ guards these
 * paths, because GetRandomBoss relies on a checked configuration.
 */
#include "game/opponents/modes/daily_combat.hpp"

#include <algorithm>
#include <array>
#include <exception>
#include <string>

#include "engine/core/random.hpp"
#include "framework/util/time_util.hpp"
#include "game/data/game_data.hpp"
#include "game/data/plane_controller.hpp"

namespace {

using VelPlugin::Data::Json::JArray;
using VelPlugin::Data::Json::JToken;

// Generate and ReadBack share this count, so after a change to it stored lists of the former
// length are rejected and made again.
constexpr int kBossCount = 3;
// The colours in ascending order of value, None first (weight 0).
constexpr std::array<BossType, 4> kTypes = {BossType::None, BossType::Purple, BossType::Red, BossType::Green};

// Why a colour entry cannot make bosses, or empty.
std::string ColourProblem(const JToken& entry) {
  // These checks follow the members that the daily BossInfo constructor reads strictly, so a gap
  // shows up once at start rather than as an exception while a boss is being drawn.
  if (!entry.IsObject()) return "has no entry";
  if (!entry["ShootRate"]->GetFloat() || !entry["RateVal"]->GetFloat()) return "lacks ShootRate or RateVal";
  for (const char* key : {"SettlementIds", "DropIds", "UsingWeapons"})
    if (!entry[key]->IsArray()) return std::string("lacks the array ") + key;
  const auto rewards = entry["Rewards"]->GetArray();
  if (!rewards || rewards->Count() < 3) return "has fewer than 3 rewards";
  return {};
}

}  // namespace

int HighestCombatNow() {
  const PlaneController* planes = PlaneController::Ins();
  // With 0 the strength formulas still work: life becomes 400000 times the rate, and the
  // recommended power is 0.
  return planes && planes->Loaded() ? planes->GetHighestCombat() : 0;
}

bool DailyCombat::CheckConfig(const JToken& bank, const JToken& infos) {
  const auto entries = bank.GetArray();
  if (!entries || entries->Count() == 0) {
    engine::Log::Error("DailyCombat: the configuration \"BossBank\" is empty; the daily challenge has no bosses");
    return false;
  }
  for (const auto& entry : *entries) {
    if (!entry->IsObject() || !(*entry)["BossId"]->IsNumber() || !(*entry)["BossId"]->GetInt()) {
      engine::Log::Error("DailyCombat: an entry of \"BossBank\" has no whole \"BossId\"; the daily challenge has no bosses");
      return false;
    }
  }
  if (!infos.IsObject()) {
    engine::Log::Error("DailyCombat: the configuration \"BossInfos\" is missing; the daily challenge has no bosses");
    return false;
  }
  for (BossType type : kTypes) {
    // None has weight 0 and is never drawn, so the configuration needs no entry for it.
    if (type == BossType::None) continue;
    const std::string name(BossTypeName(type));
    const std::string problem = ColourProblem(*infos[name]);
    if (!problem.empty()) {
      engine::Log::Error("DailyCombat: the colour " + name + " of \"BossInfos\" " + problem +
                         "; the daily challenge has no bosses");
      return false;
    }
  }
  return true;
}

int DailyCombat::SurplusNum() {
  const GameData* profile = GameData::Ins();
  // Not clamped: a count above 5 gives a negative number, which a test for at least 1 still
  // refuses.
  return profile ? TotalCombatNum - profile->DailyCombatNum() : 0;
}

DailyCombat* DailyCombat::Ensure() {
  if (DailyCombat* live = Ins()) return live;
  return engine::GameObject::Create("DailyCombat")->AddComponent<DailyCombat>();
}

void DailyCombat::Awake() {
  Singleton::Awake();
  _bossBank = GameData::GetConfig("BossBank");
  _bossInfos = GameData::GetConfig("BossInfos");
  configOk_ = CheckConfig(*_bossBank, *_bossInfos);
  GameData* profile = GameData::Ins();
  if (!profile) {
    engine::Log::Error("DailyCombat: no player profile; the daily challenge has no bosses");
    // Clearing the flag also stops ChangeBoss and ResetBoss, which would otherwise generate bosses
    // without a profile to keep them.
    configOk_ = false;
    return;
  }
  // Leaving before the day check keeps the stored time and attempts untouched, so a later start
  // with a usable configuration can still begin the new day.
  if (!configOk_) return;
  if (profile->GenerateBossTime() < UI::TimeUtil::TodayStamp()) {
    profile->SetGenerateBossTime(UI::TimeUtil::Timestamp());
    profile->SetDailyCombatNum(0);
    Generate();
    return;
  }
  if (!ReadBack()) Generate();
}

bool DailyCombat::ReadBack() {
  const auto list = GameData::Ins()->BossList();
  std::vector<std::shared_ptr<BossInfo>> read;
  // Records are collected in a local list and moved over only when all have been read, so a
  // failure at the third leaves BossInfos as it was. The wrong-count throw shares the handler with
  // a bad record. The profile must exist here; Awake has checked it.
  try {
    if (!list || list->Count() != kBossCount) throw std::invalid_argument("not three records");
    for (const auto& element : *list) read.push_back(std::make_shared<BossInfo>(*element));
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("DailyCombat: the stored \"BossList\" cannot be read (") + e.what() +
                       "); today's bosses are made again");
    return false;
  }
  BossInfos = std::move(read);
  return true;
}

void DailyCombat::Generate() {
  BossInfos.clear();
  // Read once, so the three bosses are built from the same combat power.
  const int combat = HighestCombatNow();
  for (int i = 0; i < kBossCount; ++i) BossInfos.push_back(GetRandomBoss(combat));
  SaveBossInfo();
}

// An enum value is also the colour's weight, so changing one changes the odds, and the weights
// must add up to the 10 used in GetRandomBoss. For a = 4, Purple covers 0 to 1 and fails, the sum
// becomes 2, and Red covers 2 to 4 and matches. A draw outside 0 to 9 falls through to Green.
BossType DailyCombat::ColourForDraw(int a) {
  int sum = 0;
  for (BossType type : kTypes) {
    const int weight = static_cast<int>(type);
    if (sum <= a && a < sum + weight) return type;
    sum += weight;
  }
  return BossType::Green;
}

std::shared_ptr<BossInfo> DailyCombat::GetRandomBoss(int highestCombat) {
  const BossType colour = ColourForDraw(engine::Random::Range(0, 10));
  const auto bank = _bossBank->AsArray();
  // Range excludes its upper bound, so the count is a valid limit. CheckConfig has ensured that
  // the bank is not empty.
  const auto entry = (*bank)[engine::Random::Range(0, bank->Count())];
  return std::make_shared<BossInfo>(*(*_bossInfos)[BossTypeName(colour)], *entry, highestCombat, colour);
}

void DailyCombat::SaveBossInfo() {
  GameData* profile = GameData::Ins();
  if (!profile) return;
  auto list = std::make_shared<JArray>();
  for (const auto& info : BossInfos) list->Add(info->ToJson());
  profile->SetBossList(list);
}

void DailyCombat::ChangeBoss(const std::shared_ptr<BossInfo>& info) {
  if (!configOk_) return;
  // The search compares pointers, so an equal copy of a record is not found.
  const auto it = std::find(BossInfos.begin(), BossInfos.end(), info);
  if (it == BossInfos.end()) return;
  // A caller may pass a reference to an element of this very list, so info must not be used after
  // the erase. The replacement goes to the end: replacing A in [A, B, C] gives [B, C, D].
  BossInfos.erase(it);
  BossInfos.push_back(GetRandomBoss(HighestCombatNow()));
  SaveBossInfo();
}

void DailyCombat::ResetBoss() {
  if (!configOk_) return;
  Generate();
}
