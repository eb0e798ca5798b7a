/*
 * Keeps the player's sign-in run: the day reached, the time of the last sign-in and the row of
 * rewards in use. Awake loads the stored numbers, then WaitAndShow waits for the profile, restores
 * the reward row, starts a new run if the old one is over and offers the dialog. The setters write
 * the cached and the stored value together, so both stay in step.
 */
#include "ui/screens/daily/daily_sign.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/routine.hpp"
#include "framework/security/player_prefs_aes.hpp"
#include "framework/util/time_util.hpp"
#include "game/data/common_service.hpp"
#include "game/data/game_data.hpp"
#include "game/data/screen_seams.hpp"
#include "game/data/services.hpp"
#include "ui/screens/daily/sign_dialogs.hpp"

namespace UI {

using VelPlugin::Data::Json::JArray;
using VelPlugin::Data::Json::JArrayPtr;
using VelPlugin::Security::PlayerPrefsAES;

namespace {

// A row of the run holds one reward per day.
bool IsRunRow(const JArrayPtr& row) { return row && row->Count() == DailySign::kDays; }

}  // namespace

// Gives 1 when signing is open, 2 when today is already signed and 3 when at least a day was
// missed. A sign-in an hour into yesterday lies OneDay - 3600 before today's stamp and gives 1;
// one a day earlier gives 3. A time of 0 means never signed.
int DailySign::DailyStatus(std::int64_t lastSignTime, std::int64_t todayStamp) {
  if (lastSignTime == 0) return 1;
  if (lastSignTime >= todayStamp) return 2;
  return todayStamp - lastSignTime < OneDay + 1 ? 1 : 3;
}

int DailySign::DailyStatus() {
  const std::int64_t last = Ins() ? Ins()->lastSignTime_ : PlayerPrefsAES::GetLong(kLastSignTime, 0);
  return DailyStatus(last, TimeUtil::TodayStamp());
}

bool DailySign::CanSign() {
  const int status = DailyStatus();
  return status == 1 || status == 3;
}

void DailySign::SetDayNum(int value) {
  dayNum_ = value;
  PlayerPrefsAES::SetInt(kSignDayNum, value);
}

// Also moves the run on by one day, so call it exactly once per sign-in.
void DailySign::SetLastSignTime(std::int64_t value) {
  lastSignTime_ = value;
  PlayerPrefsAES::SetLong(kLastSignTime, value);
  SetDayNum(dayNum_ + 1);
}

// A full run is kept for the rest of the day of its last sign-in and reset from the next day on. A
// missed day alone resets nothing here.
void DailySign::CheckSign() {
  if (dayNum_ >= kDays && (lastSignTime_ == 0 || lastSignTime_ < TimeUtil::TodayStamp())) ResetSignList();
}

void DailySign::ResetSignList() {
  SetDayNum(0);
  // Null is never a valid row, which forces a fresh draw.
  SetSignList(nullptr);
}

JArrayPtr DailySign::GetSignList() {
  const JArrayPtr rows = GameData::GetConfig(kSignReward)->OptArray(nullptr);
  std::vector<JArrayPtr> usable;
  if (rows)
    for (int i = 0; i < rows->Count(); ++i)
      if (JArrayPtr row = (*rows)[i]->OptArray(nullptr); IsRunRow(row)) usable.push_back(row);
  const int count = rows ? rows->Count() : 0;
  if (usable.size() != static_cast<std::size_t>(count) || usable.empty()) {
    const std::string line = "DailySign: \"SignReward\" holds " + std::to_string(count) + " rows, " +
                             std::to_string(usable.size()) + " of them of seven items";
    if (usable.empty()) {
      engine::Log::Error(line);
      return nullptr;
    }
    engine::Log::Warning(line);
  }
  JArrayPtr row = usable[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(usable.size())))];
  // Saved in the profile so that the next start restores this row instead of drawing another.
  if (GameData* profile = GameData::Ins()) profile->SetSignList(row);
  return row;
}

void DailySign::SetSignList(const JArrayPtr& list) {
  JArrayPtr row = IsRunRow(list) ? list : GetSignList();
  signList_.clear();
  // With no usable row the list stays empty, so readers must not count on kDays entries.
  if (!row) return;
  for (int i = 0; i < row->Count(); ++i) signList_.emplace_back(*(*row)[i]);
}

void DailySign::Awake() {
  Singleton<DailySign>::Awake();
  // Fills the fields directly, since SetLastSignTime would count another day at each start.
  lastSignTime_ = PlayerPrefsAES::GetLong(kLastSignTime, 0);
  dayNum_ = PlayerPrefsAES::GetInt(kSignDayNum, 0);
}

void DailySign::Start() { StartRoutine(WaitAndShow()); }

engine::Routine DailySign::WaitAndShow() {
  // At the first start the scene runs before the services and the profile are loaded.
  co_await engine::Wait::Until([] { return GameData::Ins() != nullptr && Services::Common() != nullptr; });
  GameData* profile = GameData::Ins();
  SetSignList(profile->SignList());
  CheckSign();
  // The home page is opened by the screen stack as the scene comes up.
  co_await engine::Wait::NextFrame();
  if (DailyStatus() == 2) co_return;
  const CommonService* common = Services::Common();
  IHomePage* home = ScreenSeams::LiveHomePage();
  if (!common || !common->IsGuideDone() || !home) co_return;
  home->WaitShowDialog(
      [] {
        // Tested when the home page runs the callback, not when it is queued, so a dialog shown in
        // the meantime is not opened twice.
        if (!DailySignDialog::AlreadyShow) DailySignDialog::Show();
      },
      kAutoShowWait);
}

}  // namespace UI
