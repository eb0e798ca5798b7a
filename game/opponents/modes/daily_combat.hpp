#pragma once
// DailyCombat: the daily boss challenge, a component of the scene "Main". Three bosses a day,
// each of a colour drawn by weight (Purple 2, Red 3, Green 5 out of 10) with a bank entry drawn
// uniformly, five attempts a day, and a challenged boss replaced by a new one.
//
// The day's state lives in the player profile: GenerateBossTime (Unix seconds of the last
// generation), DailyCombatNum (attempts used since) and BossList (the three stored records).
// When the component comes to life it generates the day's bosses (attempts 0) when the last
// generation is before today's local midnight, or else reads the stored ones back. Reading back
// is all or nothing: a list that is not three records that each pass the strict read is logged
// and the bosses are generated and stored again; the attempts used today are kept.
//
// Configuration ("BossBank", "BossInfos" of GameData::GetConfig): a "BossInfos" without one of
// the three colours (or a colour missing a member, with fewer than three rewards), or a
// "BossBank" that is empty or holds an entry without a whole "BossId", is refused with one log
// line: the challenge then has no bosses (BossInfos empty) and ChangeBoss and ResetBoss do
// nothing.
//
// The daily screen lets the player challenge while SurplusNum() is at least 1: it adds 1 to
// GameData::DailyCombatNum, calls ChangeBoss on the chosen record and starts the battle with
// that record in GameData::NowBossInfo.

#include <memory>
#include <vector>

#include "framework/json/json_token.hpp"
#include "framework/util/singleton.hpp"
#include "game/opponents/boss_info.hpp"

class DailyCombat : public Singleton<DailyCombat> {
 public:
  static constexpr int TotalCombatNum = 5;

  // The day's three bosses, in order.
  std::vector<std::shared_ptr<BossInfo>> BossInfos;

  // 5 - GameData::DailyCombatNum; 0 without a profile.
  static int SurplusNum();
  // The live component, or a new object "DailyCombat" in the active scene carrying one (for
  // the screens of "Main" that need it).
  static DailyCombat* Ensure();

  // Takes `info` out of the list, appends a new boss for the current highest combat power and
  // stores the list. Nothing for a record that is not in the list.
  void ChangeBoss(const std::shared_ptr<BossInfo>& info);
  // Replaces all three bosses and stores the list.
  void ResetBoss();
  // The configuration can give bosses.
  bool HasBosses() const { return configOk_; }

  // The colour of a draw a from 0..9: the colours in ascending order of value, each covering
  // its value's share (Purple 0-1, Red 2-4, Green 5-9).
  static BossType ColourForDraw(int a);
  // A configuration fit for the challenge; otherwise false with one log line.
  static bool CheckConfig(const VelPlugin::Data::Json::JToken& bank, const VelPlugin::Data::Json::JToken& infos);

 protected:
  void Awake() override;

 private:
  std::shared_ptr<BossInfo> GetRandomBoss(int highestCombat);
  void Generate();
  bool ReadBack();
  void SaveBossInfo();

  VelPlugin::Data::Json::JTokenPtr _bossBank;
  VelPlugin::Data::Json::JTokenPtr _bossInfos;
  bool configOk_ = false;
};

// The player's highest combat power (PlaneController), 0 before the loadout is loaded.
int HighestCombatNow();
