#pragma once
// BossInfo: one generated boss of the boss challenges (the daily boss challenge and the abyss
// trial). It names the boss template and its name, and carries the boss's life, the damage of
// its patterns' bullets, the patterns it fires, the combat power recommended to beat it, the
// rewards shown for it and the drop and settlement ids read after the fight.
// GameData::NowBossInfo holds the record of the next boss battle; BossSpawnController reads the
// template number, the fire rate, the life, the patterns with their damage and the hard flag.
//
// Strength follows the player's highest combat power c and the colour's (or abyss row's) rate R,
// in single precision:
//   BossLife   = (int)(R * float((c + 4000) * 100))
//   _bossHarm  = (int)(R * float(c + 4000) / 60)
//   RecCombat  = a whole number drawn from [-(c / 100), c / 100) + (int)(R * float(c))
// The products and the sum are taken in 64 bits and every conversion to int saturates to the
// int range (a huge combat power gives the int maximum, never a negative life); below that the
// results are the plain truncated values.
//
// Stored form (ToJson, members in this order): "BossType", "Name", "BossId", "SettlementIds",
// "ShootRate", "DropIds", "UsingWeapons", "BossLife", "BossHarm", "RecCombat", "Rewards"
// (objects {"ItemId", "Amount"}), "IsFromAbyss". IsHard and EnoughCombat are not stored.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/json/json_token.hpp"
#include "game/data/item.hpp"
#include "game/opponents/boss_weapon_data.hpp"

// The colour of a daily boss; each value is also its weight out of 10.
enum class BossType : int { None = 0, Purple = 2, Red = 3, Green = 5 };

// "None", "Purple", "Red", "Green"; empty for another value.
std::string_view BossTypeName(BossType type);

class AbyssBossData;

class BossInfo {
 public:
  using JToken = VelPlugin::Data::Json::JToken;
  using JArrayPtr = VelPlugin::Data::Json::JArrayPtr;
  using JObjectPtr = VelPlugin::Data::Json::JObjectPtr;

  // An empty record (no boss): BossId 0, no patterns, no rewards.
  BossInfo() = default;
  // A daily boss of colour `type` from its colour entry of "BossInfos" and a "BossBank" entry.
  // The arrays are the colour entry's own nodes. Three distinct rewards are drawn from
  // info["Rewards"] (each drawn element moves to the end of that array), then RecCombat.
  // Raises the JSON model's error for a bad entry and std::invalid_argument for fewer than
  // three rewards.
  BossInfo(const JToken& info, const JToken& boss, int highestCombat, BossType type);
  // An abyss boss from a row, a "BossBank" entry and the (settlement list, drop list) of its
  // resource type: DropIds is the settlement list, SettlementIds empty, the rewards the first
  // three ids of the drop list with amount 0 (std::invalid_argument for fewer than three).
  BossInfo(const AbyssBossData& data, const JToken& boss, int highestCombat, const std::array<JArrayPtr, 2>& dropIds);
  // A record read back from its stored object, strictly: a missing or wrongly typed member, or
  // "Rewards" with fewer than three elements, raises (JSON model errors, std::invalid_argument).
  explicit BossInfo(const JToken& info);
  virtual ~BossInfo() = default;

  BossType Type = BossType::None;
  std::string BossName;  // the text key of the name
  int BossId = 0;        // the template "Boss/Boss_<id>"
  float ShootRate = 0.0f;
  JArrayPtr SettlementIds = std::make_shared<VelPlugin::Data::Json::JArray>();
  JArrayPtr DropIds = std::make_shared<VelPlugin::Data::Json::JArray>();
  // The boss's patterns (BossWeaponType numbers).
  JArrayPtr _usingWeaponArr = std::make_shared<VelPlugin::Data::Json::JArray>();
  std::vector<Item> Rewards;
  int BossLife = 0;
  // The damage of every pattern's bullets.
  int _bossHarm = 0;
  int RecCombat = 0;
  bool IsHard = false;
  bool EnoughCombat = false;
  bool IsFromAbyss = false;

  // One weapon per element of _usingWeaponArr, each with the damage _bossHarm.
  std::vector<BossWeaponData> UsingWeapons() const;
  JObjectPtr ToJson() const;
  // EnoughCombat = now >= RecCombat; IsHard = now < RecCombat and the shortfall is at least a
  // tenth of RecCombat.
  void RefreshCombat(int nowCombat);

  // The strength formulas (see the top of this file).
  static int LifeFor(int highestCombat, float rate);
  static int HarmFor(int highestCombat, float rate);
  // Draws one whole number from the gameplay stream.
  static int RecCombatFor(int highestCombat, float rate);
  // `value` truncated toward zero and saturated to the int range (NaN gives 0).
  static int SaturateToInt(float value);
  static int SaturateToInt(std::int64_t value);

 private:
  void SetStrength(int highestCombat, float rate);
};
