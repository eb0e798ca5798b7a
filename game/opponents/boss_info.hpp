#pragma once
// BossInfo: the record of one boss of the boss challenges (daily combat and abyss trial). The
// battle only tells whether one is set (GameData.NowBossInfo: a boss fight) and hands it to
// BossSpawnController, which reads the boss template's number, the fire rate, the life, the
// patterns with their damage and the hard flag. The record's other fields, its generation
// and its JSON form come with the challenge modes.

#include <memory>
#include <vector>

#include "framework/json/json_token.hpp"
#include "game/opponents/boss_weapon_data.hpp"

class BossInfo {
 public:
  virtual ~BossInfo() = default;
  int BossId = 0;
  float ShootRate = 0.0f;
  int BossLife = 0;
  // The damage of every pattern's bullets.
  int _bossHarm = 0;
  // The boss's patterns (BossWeaponType numbers).
  std::shared_ptr<VelPlugin::Data::Json::JArray> _usingWeaponArr = std::make_shared<VelPlugin::Data::Json::JArray>();
  bool IsHard = false;

  // A new list: one entry per pattern of _usingWeaponArr, each with damage _bossHarm.
  std::vector<BossWeaponData> UsingWeapons() const {
    std::vector<BossWeaponData> list;
    if (!_usingWeaponArr) return list;
    for (int i = 0; i < _usingWeaponArr->Count(); ++i)
      list.emplace_back(static_cast<BossWeaponType>((*_usingWeaponArr)[i]->OptInt(0)), _bossHarm);
    return list;
  }
};
