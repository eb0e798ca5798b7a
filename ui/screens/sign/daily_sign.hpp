#pragma once
// DailySign: the sign-in status from the stored time of the last sign-in ("LastSignTime", Unix
// seconds, 0 = never) and the start of today.

#include <cstdint>

namespace UI {

class DailySign {
 public:
  static constexpr const char* kLastSignTime = "LastSignTime";
  static constexpr std::int64_t OneDay = 86400;

  // 1 can sign, 2 signed today, 3 missed a day (the run starts over).
  static int DailyStatus();
  static int DailyStatus(std::int64_t lastSignTime, std::int64_t todayStamp);
  // Statuses 1 and 3.
  static bool CanSign();
};

}  // namespace UI
