/*
 * Supplies the current time, local-day boundaries and formatted dates. Timestamp, TodayStamp and
 * TodayTicks all start from Now, which asks the injected clock if there is one. The two local-day
 * methods go through LocalTime, while FormatTime works in UTC with its own calendar arithmetic and
 * uses neither clock nor time zone. The clock slot is the state shared here, and it has no lock.
 */
#include "framework/util/time_util.hpp"

#include <ctime>
#include <utility>

namespace UI {
namespace {

// Built on first use, so a clock can be set even while other static objects are still being
// initialised.
TimeUtil::Clock& ClockSlot() {
  static TimeUtil::Clock clock;
  return clock;
}

// Days from 1970-01-01 of a proleptic Gregorian date, and back.
constexpr std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day last; January and February therefore
  // belong to the year before.
  y -= m <= 2;
  // Division rounds toward zero, so negative years are shifted first to get the floor. An era is
  // 400 years, or 146097 days.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  // Days since 1 March. For 1970-01-01 the year is 1969, the era 4 and yoe 369; doy is 306 and doe
  // 135080, so 4 * 146097 + 135080 - 719468 gives 0.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
  std::int64_t year;
  unsigned month, day;
};

constexpr Civil CivilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  // Takes the leap days out of doe before dividing by 365, so the last day of a leap year does not
  // spill into the next year.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  // Undoes the March-based count: mp 10 and 11 are January and February, which belong to the
  // following calendar year.
  return {static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2), m, d};
}

constexpr std::int64_t kTicksPerDay = 864'000'000'000;
constexpr std::int64_t kDaysFromYearOneToEpoch = -DaysFromCivil(1, 1, 1);  // 719162

std::tm LocalTime(std::time_t t) {
  // localtime_r is not required to read TZ itself, so a changed zone might otherwise go unnoticed.
  tzset();
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
constexpr const char* kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// The sign does not count toward minDigits: -5 with two digits gives "-05".
void AppendNumber(std::string& out, std::int64_t value, int minDigits) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  if (value < 0) out += '-';
  for (int i = static_cast<int>(digits.size()); i < minDigits; ++i) out += '0';
  out += digits;
}

}  // namespace

void TimeUtil::SetClock(Clock clock) { ClockSlot() = std::move(clock); }

std::chrono::system_clock::time_point TimeUtil::Now() {
  const Clock& clock = ClockSlot();
  return clock ? clock() : std::chrono::system_clock::now();
}

std::int64_t TimeUtil::Timestamp() {
  // The cast cuts toward zero, so 1.5 seconds before 1970 gives -1.
  return std::chrono::duration_cast<std::chrono::seconds>(Now().time_since_epoch()).count();
}

std::int64_t TimeUtil::TodayStamp() {
  const std::int64_t now = Timestamp();
  std::tm midnight = LocalTime(static_cast<std::time_t>(now));
  const int year = midnight.tm_year, yday = midnight.tm_yday;
  midnight.tm_hour = midnight.tm_min = midnight.tm_sec = 0;
  // Lets mktime work out whether daylight saving holds at midnight; the flag for the present
  // moment may differ on a day of change.
  midnight.tm_isdst = -1;
  std::time_t stamp = mktime(&midnight);
  // A midnight that a daylight-saving change skips may be normalised into the day before;
  // the local day then starts at the change itself: the first second that is already today.
  const auto isToday = [&](std::time_t t) {
    const std::tm tm = LocalTime(t);
    // The year is compared first because tm_yday starts again at 0 on 1 January.
    return tm.tm_year > year || (tm.tm_year == year && tm.tm_yday >= yday);
  };
  if (!isToday(stamp)) {
    std::time_t before = stamp, after = static_cast<std::time_t>(now);
    // Halves the span while keeping `before` outside today and `after` inside it. When they are
    // one second apart, `after` is the first second of today.
    while (after - before > 1) {
      const std::time_t mid = before + (after - before) / 2;
      (isToday(mid) ? after : before) = mid;
    }
    stamp = after;
  }
  return static_cast<std::int64_t>(stamp);
}

std::int64_t TimeUtil::TodayTicks() {
  const std::tm today = LocalTime(static_cast<std::time_t>(Timestamp()));
  // Uses the calendar date rather than a time stamp, so the zone's offset does not enter the
  // count. 1970-01-01 gives 719162 days, or 621355968000000000 ticks.
  const std::int64_t days = DaysFromCivil(today.tm_year + 1900, static_cast<unsigned>(today.tm_mon + 1),
                                          static_cast<unsigned>(today.tm_mday));
  return (days + kDaysFromYearOneToEpoch) * kTicksPerDay;
}

std::string TimeUtil::FormatTime(std::int64_t timestamp, std::optional<std::string_view> format) {
  const std::string_view pattern = format ? *format : std::string_view("yyyy-MM-dd HH:mm:ss");
  std::int64_t days = timestamp / 86400, secs = timestamp % 86400;
  // Remainders of negative stamps are negative. Stamp -1 becomes day -1 and second 86399, which is
  // 1969-12-31 23:59:59.
  if (secs < 0) {
    secs += 86400;
    --days;
  }
  const Civil date = CivilFromDays(days);
  const int hour = static_cast<int>(secs / 3600), minute = static_cast<int>(secs / 60 % 60),
            second = static_cast<int>(secs % 60);
  // Adding 7 lifts a negative remainder: day -1 gives (-1 + 7 + 4) % 7 = 3, a Wednesday.
  const int weekday = static_cast<int>(((days % 7) + 7 + 4) % 7);  // 1970-01-01 was a Thursday

  std::string out;
  // A run of equal characters forms one field, so "yyyy-MM" is read as runs of 4, 1 and 2. Each
  // case moves i on itself or leaves that to the end of the loop.
  for (std::size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    std::size_t run = 1;
    while (i + run < pattern.size() && pattern[i + run] == c) ++run;
    const int n = static_cast<int>(run);
    switch (c) {
      case 'y':
        if (n <= 2)
          AppendNumber(out, date.year % 100, n);
        else
          AppendNumber(out, date.year, n);
        break;
      case 'M':
        if (n <= 2)
          AppendNumber(out, date.month, n);
        else
          out += n == 3 ? std::string(kMonths[date.month - 1]).substr(0, 3) : kMonths[date.month - 1];
        break;
      case 'd':
        if (n <= 2)
          AppendNumber(out, date.day, n);
        else
          out += n == 3 ? std::string(kDays[weekday]).substr(0, 3) : kDays[weekday];
        break;
      case 'H': AppendNumber(out, hour, n > 2 ? 2 : n); break;
      // Hours 0 and 12 both show as 12; runs longer than two letters count as two.
      case 'h': AppendNumber(out, hour % 12 == 0 ? 12 : hour % 12, n > 2 ? 2 : n); break;
      case 'm': AppendNumber(out, minute, n > 2 ? 2 : n); break;
      case 's': AppendNumber(out, second, n > 2 ? 2 : n); break;
      case 'f': out.append(n > 7 ? 7 : run, '0'); break;  // whole seconds: the fraction is 0
      case 'F': break;                                     // trailing zeros are left out
      case 't': out += n == 1 ? std::string(hour < 12 ? "A" : "P") : std::string(hour < 12 ? "AM" : "PM"); break;
      case 'z': out += n == 1 ? "+0" : n == 2 ? "+00" : "+00:00"; break;
      case '\'':
      case '"': {
        // The search ignores the run length, so an empty pair of quotes adds nothing. Without a
        // closing quote the rest of the pattern is copied. `continue` skips the run step, as i is
        // already set.
        const std::size_t end = pattern.find(c, i + 1);
        const std::size_t stop = end == std::string_view::npos ? pattern.size() : end;
        out.append(pattern.substr(i + 1, stop - i - 1));
        i = end == std::string_view::npos ? pattern.size() : end + 1;
        continue;
      }
      case '\\':
        if (i + 1 < pattern.size()) out += pattern[i + 1];
        // May step past the end after a trailing backslash, which adds nothing; the loop condition
        // then ends the scan.
        i += 2;
        continue;
      default: out.append(run, c); break;
    }
    i += run;
  }
  return out;
}

}  // namespace UI
