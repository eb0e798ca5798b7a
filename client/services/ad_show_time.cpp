/*
 * Decides whether adverts may show at a given day and hour. The window is expanded into a list of
 * days, and only an hour inside the window on a listed day hides them. That list is rebuilt at
 * each query, so a change to the public bounds counts at once.
 */
#include "client/services/ad_show_time.hpp"

#include <algorithm>
#include <iterator>

namespace GameClient {

const std::vector<int> AdShowTime::allWeekDays{1, 2, 3, 4, 5, 6, 0};

AdShowTime::AdShowTime(int startDay, int endDay, int startHour, int endHour)
    : StartDay(startDay), EndDay(endDay), StartHour(startHour), EndHour(endHour) {}

AdShowTime::AdShowTime(const VelPlugin::Data::Json::JArray& config)
    : StartDay((*config[0])[0]->AsInt()),
      EndDay((*config[0])[1]->AsInt()),
      StartHour((*config[1])[0]->AsInt()),
      EndHour((*config[1])[1]->AsInt()) {}

void AdShowTime::BuildWeekDays() {
  weekDays.clear();
  auto position = [](int day) -> std::ptrdiff_t {
    auto it = std::find(allWeekDays.begin(), allWeekDays.end(), day);
    return it == allWeekDays.end() ? -1 : std::distance(allWeekDays.begin(), it);
  };
  const std::ptrdiff_t s = position(StartDay);
  const std::ptrdiff_t e = position(EndDay);
  if (s < 0 || e < 0) return;
  // StartDay 6 and EndDay 1 sit at positions 5 and 0, so the window wraps and the list becomes 1,
  // 6, 0.
  if (e < s) {
    weekDays.assign(allWeekDays.begin(), allWeekDays.begin() + e + 1);
    weekDays.insert(weekDays.end(), allWeekDays.begin() + s, allWeekDays.end());
  } else {
    weekDays.assign(allWeekDays.begin() + s, allWeekDays.begin() + e + 1);
  }
}

bool AdShowTime::IsShowAt(int dayOfWeek, int hour) {
  BuildWeekDays();
  if (std::find(weekDays.begin(), weekDays.end(), dayOfWeek) == weekDays.end()) return true;
  // Hours 9 to 18 hide from 9 to 17; with 18 to 9, hour 20 passes both tests and shows.
  if (hour < StartHour) return true;
  if (hour < EndHour) return false;
  return true;
}

bool AdShowTime::IsShow(std::time_t now) {
  std::tm local{};
  localtime_r(&now, &local);
  return IsShowAt(local.tm_wday, local.tm_hour);
}

bool AdShowTime::IsShow() { return IsShow(std::time(nullptr)); }

}  // namespace GameClient
