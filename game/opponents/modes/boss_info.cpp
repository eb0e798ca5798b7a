/*
 * Builds a boss record in one of three ways: from the daily configuration, from an abyss table
 * row, or from a stored JSON record. The first two derive life, harm and recommended combat power
 * from the player's highest combat power through SetStrength, and the daily one also draws its
 * rewards at random. ToJson writes the finished values and the stored-record constructor takes
 * them as they are, so a boss keeps its numbers when read back. Those two must agree on member
 * names and types. A record that cannot be built throws, which callers use to reject a whole list.
 */
#include "game/opponents/boss_info.hpp"

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>

#include "engine/core/random.hpp"
#include "game/opponents/modes/abyss_trail.hpp"

namespace {

using VelPlugin::Data::Json::JArray;
using VelPlugin::Data::Json::JObject;

constexpr int kRewardCount = 3;

}  // namespace

// The names double as the member names of "BossInfos" in the daily configuration, so changing one
// here breaks the lookup there. A value outside the enum gives an empty view.
std::string_view BossTypeName(BossType type) {
  switch (type) {
    case BossType::None: return "None";
    case BossType::Purple: return "Purple";
    case BossType::Red: return "Red";
    case BossType::Green: return "Green";
  }
  return {};
}

int BossInfo::SaturateToInt(float value) {
  // NaN compares false with both bounds below and would reach the cast, which is undefined for it.
  if (std::isnan(value)) return 0;
  // 2^31 is exactly representable; every float below it truncates into the int range.
  if (value >= 2147483648.0f) return std::numeric_limits<int>::max();
  if (value <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

int BossInfo::SaturateToInt(std::int64_t value) {
  if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

// The sum is widened to 64 bits before the addition so a huge combat power cannot overflow. With
// combat 1000 and rate 1.5: (1000 + 4000) * 100 * 1.5 = 750000.
int BossInfo::LifeFor(int highestCombat, float rate) {
  const std::int64_t base = (static_cast<std::int64_t>(highestCombat) + 4000) * 100;
  return SaturateToInt(rate * static_cast<float>(base));
}

// Same base as LifeFor without the factor 100, divided by 60: combat 1000 and rate 1.5 give 5000 *
// 1.5 / 60 = 125.
int BossInfo::HarmFor(int highestCombat, float rate) {
  const std::int64_t base = static_cast<std::int64_t>(highestCombat) + 4000;
  return SaturateToInt(rate * static_cast<float>(base) / 60.0f);
}

// The scaled power is shifted by up to one percent of the unscaled power. With combat 1000 and
// rate 1.5 the spread is 10, and since Range excludes its upper bound the result lies in 1490 to
// 1509. Below 100 the integer division makes the spread 0.
int BossInfo::RecCombatFor(int highestCombat, float rate) {
  const int spread = highestCombat / 100;
  const int drawn = engine::Random::Range(-spread, spread);
  return SaturateToInt(static_cast<std::int64_t>(drawn) +
                       SaturateToInt(rate * static_cast<float>(highestCombat)));
}

void BossInfo::SetStrength(int highestCombat, float rate) {
  BossLife = LifeFor(highestCombat, rate);
  _bossHarm = HarmFor(highestCombat, rate);
  RecCombat = RecCombatFor(highestCombat, rate);
}

BossInfo::BossInfo(const JToken& info, const JToken& boss, int highestCombat, BossType type) : Type(type) {
  BossName = boss["Name"]->OptString();
  BossId = boss["BossId"]->AsInt();
  ShootRate = info["ShootRate"]->AsFloat();
  SettlementIds = info["SettlementIds"]->AsArray();
  DropIds = info["DropIds"]->AsArray();
  _usingWeaponArr = info["UsingWeapons"]->AsArray();
  const JArrayPtr rewards = info["Rewards"]->AsArray();
  const float rate = info["RateVal"]->AsFloat();
  const int count = rewards->Count();
  // The third draw below picks from count - 2 elements, so fewer than three would leave it an
  // empty range.
  if (count < kRewardCount)
    throw std::invalid_argument("BossInfo: a colour needs at least 3 rewards, it has " + std::to_string(count));
  // Draws three different entries by a partial shuffle. From [A, B, C, D], index 1 takes B and
  // leaves [A, C, D, B]; the next draw covers only the first three. Adding before removing leaves
  // the index valid, because the addition is at the end, and the array ends with the same elements
  // in another order.
  for (int k = 0; k < kRewardCount; ++k) {
    const int index = engine::Random::Range(0, count - k);
    const auto element = (*rewards)[index];
    Rewards.emplace_back(*element);
    // The drawn element goes to the end, out of reach of the next draws.
    rewards->Add(element);
    rewards->RemoveAt(index);
  }
  SetStrength(highestCombat, rate);
}

BossInfo::BossInfo(const AbyssBossData& data, const JToken& boss, int highestCombat,
                   const std::array<JArrayPtr, 2>& dropIds)
    : IsFromAbyss(true) {
  BossName = boss["Name"]->OptString();
  BossId = boss["BossId"]->AsInt();
  ShootRate = data.ShootRate;
  // The pointer is shared with the table row, so changing this list through one boss would change
  // it for every boss made from that row.
  _usingWeaponArr = data.UsingWeapons;
  DropIds = dropIds[0];
  SettlementIds = std::make_shared<JArray>();
  const JArrayPtr& shown = dropIds[1];
  if (!shown || shown->Count() < kRewardCount)
    throw std::invalid_argument("BossInfo: an abyss drop list needs at least 3 ids");
  // Abyss rewards are not drawn: the first three ids are taken in order, each with 0 as its second
  // argument.
  for (int k = 0; k < kRewardCount; ++k) Rewards.emplace_back((*shown)[k]->AsInt(), 0);
  SetStrength(highestCombat, data.RateVal);
}

// Strength is read, not recomputed, so later growth of the player leaves a stored boss unchanged.
// Type, name and the abyss flag have fallbacks; the other members use the strict reads. Rewards
// after the third are ignored.
BossInfo::BossInfo(const JToken& info) {
  Type = info["BossType"]->OptEnum<BossType>(BossType::None);
  BossName = info["Name"]->OptString();
  BossId = info["BossId"]->AsInt();
  SettlementIds = info["SettlementIds"]->AsArray();
  ShootRate = info["ShootRate"]->AsFloat();
  DropIds = info["DropIds"]->AsArray();
  _usingWeaponArr = info["UsingWeapons"]->AsArray();
  BossLife = info["BossLife"]->AsInt();
  _bossHarm = info["BossHarm"]->AsInt();
  RecCombat = info["RecCombat"]->AsInt();
  const JArrayPtr rewards = info["Rewards"]->AsArray();
  if (rewards->Count() < kRewardCount)
    throw std::invalid_argument("BossInfo: a stored boss needs 3 rewards, it has " + std::to_string(rewards->Count()));
  for (int k = 0; k < kRewardCount; ++k) Rewards.emplace_back(*(*rewards)[k]);
  IsFromAbyss = info["IsFromAbyss"]->OptBool(false);
}

std::vector<BossWeaponData> BossInfo::UsingWeapons() const {
  std::vector<BossWeaponData> weapons;
  if (!_usingWeaponArr) return weapons;
  weapons.reserve(static_cast<std::size_t>(_usingWeaponArr->Count()));
  for (const auto& element : *_usingWeaponArr)
    weapons.emplace_back(static_cast<BossWeaponType>(element->OptInt(0)), _bossHarm);
  return weapons;
}

BossInfo::JObjectPtr BossInfo::ToJson() const {
  auto json = std::make_shared<JObject>();
  // A null list is written as an empty array, so the strict array read finds an array when the
  // record is loaded.
  const auto arrayOrEmpty = [](const JArrayPtr& array) { return array ? array : std::make_shared<JArray>(); };
  json->Set("BossType", static_cast<int>(Type));
  json->Set("Name", BossName);
  json->Set("BossId", BossId);
  json->Set("SettlementIds", arrayOrEmpty(SettlementIds));
  json->Set("ShootRate", ShootRate);
  json->Set("DropIds", arrayOrEmpty(DropIds));
  json->Set("UsingWeapons", arrayOrEmpty(_usingWeaponArr));
  json->Set("BossLife", BossLife);
  json->Set("BossHarm", _bossHarm);
  json->Set("RecCombat", RecCombat);
  auto rewards = std::make_shared<JArray>();
  for (const Item& item : Rewards) rewards->Add(item.ToJson());
  json->Set("Rewards", rewards);
  json->Set("IsFromAbyss", IsFromAbyss);
  return json;
}

void BossInfo::RefreshCombat(int nowCombat) {
  EnoughCombat = nowCombat >= RecCombat;
  const std::int64_t shortfall = static_cast<std::int64_t>(RecCombat) - nowCombat;
  // The comparison comes first so that a recommended power of 0 never reaches the division while
  // nowCombat is not negative. A boss is hard from a shortfall of ten percent: against 1000, a
  // player with 900 finds it hard and one with 901 does not.
  IsHard = nowCombat < RecCombat && static_cast<float>(shortfall) / static_cast<float>(RecCombat) >= 0.1f;
}
