#pragma once
// Pilots. The pilot in use adds percentage bonuses to a battle's score and coins and to the
// combat power, damage and hit points of the four module kinds, and brings one pilot skill.
// A pilot is unlocked (free, for diamonds, its chips or coins), levelled up with coins, and at
// every tenth level advanced, which needs (but does not take) its chips; every two advances add
// a star. Its skill is levelled separately with items and a chance of failure.
//
// DriverService, a service of the registry, reads the JSON tables "DriverData" (one row per
// pilot; every column required) and "DriverSkillData" (one row per skill level, shared by the
// five skills), keeps one DriverInfo per pilot in table order and the pilot in use, and saves
// the record "DriverInfo":
//   {"CurrentDriver": 0, "<id>": {"Level": 1, "IsUnlock": <UnlockType is Free>,
//    "AdvanceLevel": [levels advanced at], "SkillInfo": {"Level": 1}}, ...}
// (defaults as shown; pilot members in table order).
//
// Table formulas, in single precision: a bonus at (level, advances) = Gain + AdvanceGain *
// advances + Grow * (level - 1); the coins for the next level = trunc((P3 * level + 1) *
// (P2 * (level - 1)) + P1); the chips of advance n = "AdvanceCost"[n], 0 once every priced
// advance is done. An advance past the last priced one is refused, and so is a skill upgrade at
// the last skill level (no table row lies beyond either).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/json/json_token.hpp"
#include "framework/util/sprite_manager.hpp"
#include "game/data/equipment_rows.hpp"
#include "game/data/item.hpp"
#include "game/data/ordered_map.hpp"
#include "game/data/service.hpp"
#include "ui/screens/pilot/skill_info.hpp"

namespace UI {

enum class GetDriverType : int { Free = 0, ByDiamond = 1, ByChip = 2, ByCoin = 3 };
enum class DriverSkillType : int { UpPower = 0, HorShoot = 1, Firing = 2, UpScore = 3, Rage = 4 };

// One row of "DriverData".
class DriverData {
 public:
  using JToken = VelPlugin::Data::Json::JToken;
  // Reads every column strictly (the JSON model's errors; std::runtime_error for an
  // "AdvanceCost" piece that is no integer).
  explicit DriverData(const JToken& row);

  int ID = 0;
  DriverSkillType SkillID{};
  GetDriverType UnlockType{};
  int UnlockCost = 0;

  int UpgradeCost(int level) const;
  // The chips of the advance after `advanceCount` advances; 0 when no further advance is priced.
  int AdvanceCost(int advanceCount) const;
  // The number of priced advances.
  int AdvanceCount() const { return static_cast<int>(advanceCost_.size()); }
  float ScoreGain(int level, int advanceCount) const { return Gain(score_, level, advanceCount); }
  float CoinGain(int level, int advanceCount) const { return Gain(coin_, level, advanceCount); }
  float PlaneGain(int level, int advanceCount) const { return Gain(plane_, level, advanceCount); }
  float WingmanGain(int level, int advanceCount) const { return Gain(wingman_, level, advanceCount); }
  float ArmorGain(int level, int advanceCount) const { return Gain(armor_, level, advanceCount); }
  float SecondWeaponGain(int level, int advanceCount) const { return Gain(secondWeapon_, level, advanceCount); }

 private:
  struct Bonus {
    float gain = 0, grow = 0, advanceGain = 0;
  };
  static float Gain(const Bonus& bonus, int level, int advanceCount);

  int upgradeParam1_ = 0;
  int upgradeParam2_ = 0;
  float upgradeParam3_ = 0;
  std::vector<int> advanceCost_;
  Bonus score_, coin_, plane_, wingman_, armor_, secondWeapon_;
};

struct DriverSkillLevelData {
  int Level = 0;
  float Param = 0;
  float Duration = 0;
};

// One skill's values per level.
class DriverSkillData {
 public:
  using JArray = VelPlugin::Data::Json::JArray;
  DriverSkillData(const JArray& rows, int id);

  // The number of skill levels (rows of "DriverSkillData"), the same for every skill.
  static inline int MaxLevel = 0;
  int ID = 0;

  // The level's values; 0 for a level without a row.
  float Param(int level) const;
  float Duration(int level) const;

 private:
  OrderedMap<int, DriverSkillLevelData> levelDataDict_;
};

class DriverService;

class DriverSkillInfo : public ISkillInfo {
 public:
  using JToken = VelPlugin::Data::Json::JToken;
  // "Level" of `info`, lenient, default 1.
  DriverSkillInfo(const JToken& info, const DriverSkillData* data, const DriverService* service);

  const DriverSkillData* Data() const { return data_; }
  int Level = 1;

  // ItemNotEnough without the cost; Fail when the roll misses (nothing paid) or at the last
  // level; otherwise `successCb`, the level rises, the cost is paid, CanDo.
  OperateState Upgrade(const std::function<void()>& successCb = nullptr);
  Item UpgradeCost() const;
  float Prob() const;
  bool IsMaxLevel() const { return Level == DriverSkillData::MaxLevel; }
  float Param() const;
  float Duration() const;
  float NextParam() const;
  float NextDuration() const;
  std::string Name() const override;
  // The skill's icon; none when the atlas lacks it.
  SpriteManager::SpritePtr Sprite() const override { return SpriteManager::GetDriverSkillIcon(SkillId()); }
  // The localized "DriverSkill_Desc_<id>" with the strength in percent and the duration.
  std::string Desc() const override;
  std::string NextDesc() const;
  std::string MaxDesc() const;
  // {"Level": Level}.
  VelPlugin::Data::Json::JObjectPtr ToJson() const;

 private:
  int SkillId() const { return data_ ? data_->ID : 0; }
  const DriverSkillData* data_;
  const DriverService* service_;
};

class DriverInfo {
 public:
  using JToken = VelPlugin::Data::Json::JToken;
  DriverInfo(const JToken& info, DriverData data, const DriverSkillData* skillData, const DriverService* service);
  virtual ~DriverInfo() = default;

  DriverData Data;
  bool IsUnlock = false;
  int Level = 1;
  DriverSkillInfo SkillInfo;
  int UpgradeCost = 0;
  Item AdvanceCost{ItemType::None};
  float ScoreGain = 0, CoinGain = 0, PlaneGain = 0, ArmorGain = 0, WingmanGain = 0, SecondWeaponGain = 0;
  float NextScoreGain = 0, NextCoinGain = 0, NextPlaneGain = 0, NextArmorGain = 0, NextWingmanGain = 0,
        NextSecondWeaponGain = 0;

  // Recomputes the costs and the bonuses now and after the next step.
  void SetValue();
  // Pays UpgradeCost coins and rises a level; false without the coins.
  bool Upgrade();
  // Pays UnlockCost and unlocks; false without it.
  bool Unlock();
  // Records an advance at the current level (the chips are required, not taken); false
  // without the chips or when every priced advance is done.
  bool Advance();

  // The unlock price (id by UnlockType, amount Data.UnlockCost), made on first read.
  const Item& UnlockCost() const;
  static ItemType UnlockType2ItemType(GetDriverType unlockType, int driverID);
  bool IsMaxLevel() const;
  // The level is a multiple of 10 and was not advanced yet.
  bool NeedAdvance() const;
  // Stars: advances / 2 + 1 when unlocked, 0 while locked.
  int Quality() const;
  int AdvanceTimes() const { return static_cast<int>(alreadyAdvanceLevel_.size()); }
  float GetGainVal(ModuleType type) const;
  std::string Name() const;
  // The pilot's small and big pictures; none when the atlas lacks them.
  SpriteManager::SpritePtr Icon() const { return SpriteManager::GetDriverIcon(Data.ID, false); }
  SpriteManager::SpritePtr BigIcon() const { return SpriteManager::GetDriverIcon(Data.ID, true); }
  virtual VelPlugin::Data::Json::JObjectPtr ToJson() const;

 private:
  bool Advanced(int level) const;
  std::vector<int> alreadyAdvanceLevel_;  // in the order of the advances
  mutable std::optional<Item> unlockCost_;
};

class DriverService : public IService {
 public:
  DriverService();
  ~DriverService() override;
  DriverService(const DriverService&) = delete;
  DriverService& operator=(const DriverService&) = delete;

  // Reads the tables and the record; from then on this is the pilot service the equipment
  // rows read the pilot in use from.
  void Init() override;
  // Writes "DriverInfo".
  void Save() override;

  // The pilot service in effect (the last one initialised that still lives), or none.
  static DriverService* InUse();

  // The pilot in use; none when its id has no pilot in the table.
  DriverInfo* CurrentDriver();
  const DriverInfo* CurrentDriver() const;
  int CurrentDriverId() const { return currentDriver_; }
  void SetCurrent(int id) { currentDriver_ = id; }
  bool IsCurrent(int id) const { return currentDriver_ == id; }
  // Every pilot in table order.
  std::vector<DriverInfo*> DriverInfos();
  DriverInfo* GetDriver(int id);

  int SkillMaxLevel = 0;
  // The cost of raising a skill from `level`; nothing (3000, 0) for a level outside the table.
  Item UpgradeCost(int level) const;
  // The chance of raising a skill from `level`; 0 past the table.
  float SkillProb(int level) const;

 private:
  int currentDriver_ = 0;
  OrderedMap<int, std::unique_ptr<DriverInfo>> driverInfoDict_;
  OrderedMap<int, std::unique_ptr<DriverSkillData>> skillData_;
  std::vector<Item> skillUpgradeCost_;
  std::vector<float> skillProb_;
};

}  // namespace UI
