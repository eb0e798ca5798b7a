/*
 * Tests the time helpers against a fixed clock and chosen POSIX time zones, so the results depend
 * neither on the real date nor on the machine. The day-start tests cover the seconds around
 * midnight, a daylight saving change and a day without 00:00. The formatting tests show that
 * output is in UTC whatever the local zone is.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "framework/util/time_util.hpp"

namespace {

using UI::TimeUtil;

// Fixes "now" and the process's time zone for one test, and puts both back after it.
class TimeUtilTest : public ::testing::Test {
 protected:
  void TearDown() override {
    TimeUtil::SetClock({});
    // A variable that was unset must be removed again, since an empty TZ is not the same as no TZ.
    if (hadTz_)
      setenv("TZ", oldTz_.c_str(), 1);
    else
      unsetenv("TZ");
    // The C library keeps its own zone data, which has to be refreshed after the environment
    // changes.
    tzset();
  }
  void SetZone(const char* tz) {
    setenv("TZ", tz, 1);
    tzset();
  }
  static void SetNow(std::int64_t unixSeconds, int millis = 0) {
    TimeUtil::SetClock([=] {
      return std::chrono::system_clock::time_point(std::chrono::seconds(unixSeconds) + std::chrono::milliseconds(millis));
    });
  }

 private:
  // These members are initialised when the fixture is built, before a test can call SetZone, and
  // in this order because the later two read tz_. The text is copied, as the pointer from getenv
  // may not survive a setenv.
  const char* tz_ = std::getenv("TZ");
  bool hadTz_ = tz_ != nullptr;
  std::string oldTz_ = tz_ ? tz_ : "";
};

// Central Europe: UTC+1, summer time UTC+2 from the last Sunday of March 02:00.
constexpr const char* kBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";
// A zone whose summer time starts at midnight, so that day has no 00:00.
constexpr const char* kMidnightSwitch = "<-03>3<-02>,M10.1.0/0,M2.3.0/0";

TEST_F(TimeUtilTest, TimestampDropsTheFraction) {
  SetNow(1774738799, 999);
  EXPECT_EQ(TimeUtil::Timestamp(), 1774738799);
}

TEST_F(TimeUtilTest, TodayStampAcrossLocalMidnight) {
  SetZone(kBerlin);
  SetNow(1774738799);  // 2026-03-28 23:59:59 CET
  EXPECT_EQ(TimeUtil::TodayStamp(), 1774652400);  // 2026-03-28 00:00 CET = 03-27 23:00 UTC
  // Ticks are 100 ns units since year 1 and count the local calendar date without the zone offset.
  // The next day's value below is larger by 864000000000, which is 86400 s.
  EXPECT_EQ(TimeUtil::TodayTicks(), 639102528000000000);
  SetNow(1774738800);  // one second later: 2026-03-29 00:00:00 CET
  EXPECT_EQ(TimeUtil::TodayStamp(), 1774738800);
  EXPECT_EQ(TimeUtil::TodayTicks(), 639103392000000000);
}

TEST_F(TimeUtilTest, TodayStampOnTheDayOfADaylightSavingChange) {
  SetZone(kBerlin);
  SetNow(1774778400);  // 2026-03-29 12:00 CEST, the clocks went forward at 02:00
  EXPECT_EQ(TimeUtil::TodayStamp(), 1774738800);
  // The clock shows 12:00, but the hour from 02:00 to 03:00 never happened, so 1774778400 -
  // 1774738800 = 39600 s.
  EXPECT_EQ(TimeUtil::Timestamp() - TimeUtil::TodayStamp(), 11 * 3600);  // real seconds since midnight
  EXPECT_EQ(TimeUtil::TodayTicks(), 639103392000000000);
}

TEST_F(TimeUtilTest, TodayStampWhenMidnightIsSkipped) {
  SetZone(kMidnightSwitch);
  SetNow(1791122400);  // 2026-10-04 12:00 at UTC-2; the day began at 01:00 (03:00 UTC)
  EXPECT_EQ(TimeUtil::TodayStamp(), 1791082800);
}

TEST_F(TimeUtilTest, TodayStampIsNowMinusTheSecondsSinceLocalMidnightInEveryZone) {
  for (const char* zone : {"UTC0", "JST-9", "EST5EDT,M3.2.0,M11.1.0", "<+0545>-5:45", kBerlin}) {
    SCOPED_TRACE(zone);
    SetZone(zone);
    SetNow(1781000000);  // a summer day
    const std::time_t now = 1781000000;
    std::tm local{};
    localtime_r(&now, &local);
    // Equal only because none of these zones changes its clocks on that day; otherwise wall-clock
    // time and elapsed time would differ.
    EXPECT_EQ(TimeUtil::Timestamp() - TimeUtil::TodayStamp(), local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
  }
}

TEST_F(TimeUtilTest, FormatTimeRendersAtOffsetZero) {
  for (const char* zone : {"UTC0", "JST-9", kBerlin}) {
    SCOPED_TRACE(zone);
    SetZone(zone);
    EXPECT_EQ(TimeUtil::FormatTime(125, "mm:ss"), "02:05");
    // An explicit nullopt and an omitted format must both select the same default pattern.
    EXPECT_EQ(TimeUtil::FormatTime(0, std::nullopt), "1970-01-01 00:00:00");
    EXPECT_EQ(TimeUtil::FormatTime(0), "1970-01-01 00:00:00");
  }
}

TEST_F(TimeUtilTest, FormatTimePatterns) {
  struct Case {
    std::int64_t stamp;
    const char* format;
    const char* text;
  };
  // The stamp 1774778400 is 10:00 UTC on a Sunday. Adding 5 h and 7 s gives 15:00:07, hence "03"
  // and "P" on the 12-hour clock. Quoted text and a character after a backslash are copied
  // literally, and -1 lies one second before the epoch.
  const Case cases[] = {
      {1774778400, "yyyy-MM-dd HH:mm:ss", "2026-03-29 10:00:00"},
      {1774778400, "d/M/yy h:m:s tt", "29/3/26 10:0:0 AM"},
      {1774778400 + 5 * 3600 + 7, "hh:mm:ss t", "03:00:07 P"},
      {1774778400, "ddd, dd MMM yyyy", "Sun, 29 Mar 2026"},
      {1774778400, "dddd MMMM", "Sunday March"},
      {1774778400, "'Day' d \\d 'of' M", "Day 29 d of 3"},
      {1774778400, "HH:mm:ss.fff", "10:00:00.000"},
      {-1, "yyyy-MM-dd HH:mm:ss", "1969-12-31 23:59:59"},
      {3599, "mm:ss", "59:59"},
      {951782400, "yyyy-MM-dd", "2000-02-29"},
  };
  for (const Case& c : cases) EXPECT_EQ(TimeUtil::FormatTime(c.stamp, c.format), c.text) << c.format;
}

}  // namespace
