#pragma once
// TimeUtil: Unix time stamps, the stamp of today's local midnight, the tick count of today's
// local date, and date-time texts.
//
// "Now" comes from the system clock unless a clock is injected (tests, replays). Local time
// follows the process's time zone (TZ), read afresh at each call.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace UI {

class TimeUtil {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  // Replaces the source of "now"; an empty function restores the system clock.
  static void SetClock(Clock clock);
  static std::chrono::system_clock::time_point Now();

  // Whole seconds since 1970-01-01 00:00 UTC (the fraction dropped).
  static std::int64_t Timestamp();
  // The Unix seconds of today's local midnight (today's local date at 00:00 converted with
  // the local offset of that moment). On a day whose midnight is skipped by a daylight-saving
  // change, the first moment of the local day.
  static std::int64_t TodayStamp();
  // Today's local date as a tick count: units of 100 ns since 0001-01-01 00:00, counted in
  // the local calendar (the stamp the daily attempt counters store).
  static std::int64_t TodayTicks();

  // The Unix time `timestamp` rendered at offset zero (UTC) with a custom date-time pattern;
  // no pattern means "yyyy-MM-dd HH:mm:ss". Letters: y year, M month, d day, H hour 0-23,
  // h hour 1-12, m minute, s second, f/F second fractions, t AM/PM designator; repeated
  // letters give leading zeros ("MM" 01-12; "MMM"/"MMMM" and "ddd"/"dddd" give English
  // month and day names); 'quoted' or "quoted" text and \x escapes are copied as they stand,
  // as is every other character.
  static std::string FormatTime(std::int64_t timestamp, std::optional<std::string_view> format = std::nullopt);
};

}  // namespace UI
