#pragma once
// AdShowTime: the weekly window during which the publisher's adverts are hidden, from the
// configuration array [[StartDay, EndDay], [StartHour, EndHour]] (days: Sunday 0 ... Saturday
// 6; each member must be a number, else the model's type failure is raised).
//
// The window's days run from StartDay to EndDay through the week as allWeekDays orders it
// (Monday first, Sunday last); when EndDay comes before StartDay there, the window wraps past
// Sunday: Sunday ... EndDay, and StartDay ... Saturday. Adverts are hidden on those days from
// StartHour (inclusive) to EndHour (exclusive); StartHour >= EndHour hides nothing. A day
// outside 0 to 6 has no place in the week: such a window hides nothing.

#include <ctime>
#include <vector>

#include "framework/json/json.hpp"

namespace GameClient {

class AdShowTime {
 public:
  AdShowTime(int startDay, int endDay, int startHour, int endHour);
  explicit AdShowTime(const VelPlugin::Data::Json::JArray& config);

  // Whether adverts may show now (local time).
  bool IsShow();
  // Whether adverts may show at that moment (local time of `now`).
  bool IsShow(std::time_t now);
  // Whether adverts may show on that day of the week (Sunday 0) at that hour.
  bool IsShowAt(int dayOfWeek, int hour);

  int StartDay;
  int EndDay;
  int StartHour;
  int EndHour;
  static const std::vector<int> allWeekDays;
  // The window's days, rebuilt at each IsShow.
  std::vector<int> weekDays;

 private:
  void BuildWeekDays();
};

}  // namespace GameClient
