/*
 * Classifies the stored sign-in time against the start of today; zero is tested first, or a new
 * player would count as having missed a day.
 */
#include "ui/screens/sign/daily_sign.hpp"

#include "framework/security/player_prefs_aes.hpp"
#include "framework/util/time_util.hpp"

namespace UI {

int DailySign::DailyStatus(std::int64_t lastSignTime, std::int64_t todayStamp) {
  if (lastSignTime == 0) return 1;
  if (lastSignTime >= todayStamp) return 2;
  // A gap of exactly 86400 still gives 1, while 86401 gives 3.
  return todayStamp - lastSignTime < OneDay + 1 ? 1 : 3;
}

int DailySign::DailyStatus() {
  return DailyStatus(VelPlugin::Security::PlayerPrefsAES::GetLong(kLastSignTime, 0), TimeUtil::TodayStamp());
}

bool DailySign::CanSign() {
  const int status = DailyStatus();
  return status == 1 || status == 3;
}

}  // namespace UI
