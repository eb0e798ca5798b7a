#pragma once
// DailySign: the seven-day sign-in, a scene component of "Main" reached as DailySign::Ins().
// It keeps when the player last signed ("LastSignTime", Unix seconds, 0 = never) and how many
// days of the current run are done ("SignDayNum", 0 to 7), both single values of the
// encrypted store written the moment they change, and the run's seven rewards: one row of the
// configuration "SignReward", picked at random and kept in the profile (GameData.SignList)
// until the run ends. A run ends after its seventh day or a missed calendar day.
//
// Once per load of "Main", when today is not signed, the tutorial is done and a home page
// lives, it asks the home page to open the sign-in dialog 0.5 s after the page is free of
// dialogs; the dialog opens by itself at most once per process (DailySignDialog::AlreadyShow).

#include <cstdint>
#include <vector>

#include "engine/core/engine.hpp"
#include "framework/json/json_token.hpp"
#include "framework/util/singleton.hpp"
#include "game/data/item.hpp"

namespace UI {

class DailySign : public Singleton<DailySign> {
 public:
  using JArrayPtr = VelPlugin::Data::Json::JArrayPtr;

  static constexpr const char* kLastSignTime = "LastSignTime";
  static constexpr const char* kSignDayNum = "SignDayNum";
  static constexpr const char* kSignReward = "SignReward";
  static constexpr std::int64_t OneDay = 86400;
  static constexpr int kDays = 7;
  static constexpr float kAutoShowWait = 0.5f;

  // 1 can sign (never signed, or last signed yesterday), 2 signed today, 3 missed a day (the
  // run starts over), from the last sign-in and the start of today.
  static int DailyStatus(std::int64_t lastSignTime, std::int64_t todayStamp);
  // The same from the store and TimeUtil's today.
  static int DailyStatus();
  // Statuses 1 and 3.
  static bool CanSign();

  int DayNum() const { return dayNum_; }
  // Stores "SignDayNum".
  void SetDayNum(int value);
  std::int64_t LastSignTime() const { return lastSignTime_; }
  // Stores "LastSignTime", then DayNum + 1.
  void SetLastSignTime(std::int64_t value);

  // After a finished run (seven days) when today is not signed yet: a new run.
  void CheckSign();
  // DayNum 0 and a new random row.
  void ResetSignList();
  // The run's rewards from the profile's row; without one (or with one that is not seven
  // items) a new row is picked and stored.
  void SetSignList(const JArrayPtr& list);
  // One row of "SignReward" of seven items, picked uniformly at random among those, stored as
  // GameData.SignList; none (logged) when the configuration holds no such row.
  static JArrayPtr GetSignList();
  // The seven rewards in day order; empty when the configuration has no usable row.
  const std::vector<GeneralItem>& SignList() const { return signList_; }

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Routine WaitAndShow();
  std::int64_t lastSignTime_ = 0;
  int dayNum_ = 0;
  std::vector<GeneralItem> signList_;
};

}  // namespace UI
