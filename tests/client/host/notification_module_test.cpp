/*
 * Checks how a notification record turns into a due time and which records reach the native side.
 * The clock and the time zone are pinned, so every expected time is an exact number. Scheduling
 * follows the application's pause state: repeating records are kept by the module and posted on a
 * pause, and resuming clears what was scheduled, so the tests switch the pause state and read the
 * posted list after each switch.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "client/host/notification_module.hpp"
#include "engine/core/application.hpp"
#include "framework/util/time_util.hpp"
#include "tests/client/host/host_test_support.hpp"

namespace {

using GameClient::LocalDateTime;
using GameClient::NotificationInfo;
using GameClient::NotificationTime;
using UI::TimeUtil;

// Central Europe: UTC+1, summer time UTC+2 from the last Sunday of March 02:00.
constexpr const char* kZone = "CET-1CEST,M3.5.0,M10.5.0/3";
// 2026-07-15 14:37:25.500 local (12:37:25.500 UTC).
constexpr std::int64_t kSummerNow = 1784119045;

// Time zone, clock and pause state belong to the whole process, so the destructor has to put each
// of them back or later tests would run under them.
class NotificationTest : public hosttest::HostTest {
 protected:
  NotificationTest() {
    setenv("TZ", kZone, 1);
    // The C library takes up a changed TZ through tzset; setting the variable alone is not enough.
    tzset();
    // The odd 500 milliseconds show whether a result keeps the fraction (delays do) or drops it
    // (times of day do).
    SetNow(kSummerNow, 500);
  }
  ~NotificationTest() override {
    engine::Application::SetPaused(false);
    // An empty function takes the pinned clock out again.
    TimeUtil::SetClock({});
    // An unset variable and an empty one mean different things, so an absent TZ is removed again
    // instead of being set to "".
    if (oldTz_)
      setenv("TZ", oldTz_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  static void SetNow(std::int64_t unixSeconds, int millis = 0) {
    TimeUtil::SetClock([=] {
      return std::chrono::system_clock::time_point(std::chrono::seconds(unixSeconds) + std::chrono::milliseconds(millis));
    });
  }
  GameClient::NotificationModule& Module() { return *Started()->Notification; }
  std::vector<engine::DesktopNotification> Posted() {
    // Posting runs on the desktop side's own worker, so the list is read only once that has
    // settled.
    desktop_->WaitIdle();
    return desktop_->Notifications();
  }

 private:
  // As a member initialiser this runs before the constructor body overwrites TZ. It copies the
  // text, because the pointer from getenv may not survive a setenv.
  std::optional<std::string> oldTz_ = std::getenv("TZ") ? std::optional<std::string>(std::getenv("TZ")) : std::nullopt;
};

TEST_F(NotificationTest, DueTimesFollowTheRecordAndTheLocalZone) {
  struct Case {
    const char* what;
    NotificationTime time;
    std::optional<LocalDateTime> local;
    std::optional<std::int64_t> millis;
    NotificationTime after;  // the record once used
  };
  // A record without any field set takes the current hour and writes it back, so {} becomes {14,
  // 0, 0, 0}. A time of day already past stays on today: 09:30:15 is five hours before the pinned
  // now. A delay overrides the other fields, even invalid ones. A field out of range gives no time
  // and leaves the record unchanged.
  const Case cases[] = {
      {"fresh: the current hour, on the hour", {}, LocalDateTime{2026, 7, 15, 14, 0, 0, 0}, 1784116800000, {14, 0, 0, 0}},
      {"a time of day", {9, 30, 15, 0}, LocalDateTime{2026, 7, 15, 9, 30, 15, 0}, 1784100615000, {9, 30, 15, 0}},
      {"an hour from now, whatever the fields hold",
       {25, 99, -5, 3600},
       LocalDateTime{2026, 7, 15, 15, 37, 25, 500},
       kSummerNow * 1000 + 500 + 3'600'000,
       {25, 99, -5, 3600}},
      {"hour 25", {25, -1, -1, 0}, std::nullopt, std::nullopt, {25, -1, -1, 0}},
      {"minute 60", {10, 60, 0, 0}, std::nullopt, std::nullopt, {10, 60, 0, 0}},
      {"second -2", {10, 0, -2, 0}, std::nullopt, std::nullopt, {10, 0, -2, 0}},
  };
  for (const Case& c : cases) {
    // Each conversion may write to its record, so the two get separate copies and neither sees
    // what the other filled in.
    NotificationTime forDate = c.time;
    EXPECT_EQ(forDate.ToDateTime(), c.local) << c.what;
    EXPECT_EQ(forDate, c.after) << c.what;
    NotificationTime forMillis = c.time;
    EXPECT_EQ(forMillis.ToTimeMillis(), c.millis) << c.what;
  }
}

TEST_F(NotificationTest, TheOffsetIsTheOneOfTheDueTimeNotOfNow) {
  SetNow(1774764000);  // 2026-03-29 08:00 summer time; 01:00 that day was still winter time
  NotificationTime early{1, 0, 0, 0};
  // 01:00 at winter's UTC+1 is 00:00 UTC. With the UTC+2 in force at the pinned now the result
  // would be an hour too early, 1774738800000.
  EXPECT_EQ(early.ToTimeMillis(), std::optional<std::int64_t>(1774742400000));  // 00:00 UTC
}

TEST_F(NotificationTest, RepeatingRecordsAreKeptOnceAndPostedAtEachPause) {
  GameClient::NotificationModule& module = Module();
  engine::Application::SetPaused(true);
  EXPECT_TRUE(Posted().empty()) << "nothing kept, nothing posted";
  engine::Application::SetPaused(false);

  const NotificationInfo daily{"Daily", "Your stamina is full", {20, 0, 0, 0}};
  module.AddRepeat(daily);
  // An equal record is not added again, so three calls leave two kept records.
  module.AddRepeat(daily);
  module.AddRepeat({"Soon", "One hour", {-1, -1, -1, 3600}});
  ASSERT_EQ(module.RepeatDayMessage().size(), 2u);

  engine::Application::SetPaused(true);
  auto posted = Posted();
  ASSERT_EQ(posted.size(), 2u);
  EXPECT_EQ(posted[0].title, "Daily");
  EXPECT_EQ(posted[0].message, "Your stamina is full");
  EXPECT_EQ(posted[0].timeMs, 1784138400000);  // 20:00 local, 18:00 UTC
  EXPECT_TRUE(posted[0].repeatDaily);
  // The delay counts from the pinned now and keeps its half second, unlike the time of day above.
  EXPECT_EQ(posted[1].timeMs, kSummerNow * 1000 + 500 + 3'600'000);
  EXPECT_TRUE(posted[1].repeatDaily);

  engine::Application::SetPaused(false);
  EXPECT_TRUE(Posted().empty()) << "coming back clears what was scheduled";
}

// Mixes a one-off notification with one refused and one accepted repeating record. Hour 24 is
// already out of range, so "Bad" is logged and never posted, and it does not hold back the record
// added after it.
TEST_F(NotificationTest, SendPostsOnceAndARecordWithoutATimeIsRefusedWithALine) {
  GameClient::NotificationModule& module = Module();
  module.Send({"Once", "now", {-1, -1, -1, 60}});
  module.AddRepeat({"Bad", "hour", {24, 0, 0, 0}});
  module.AddRepeat({"Good", "eight", {8, 0, 0, 0}});
  engine::Application::SetPaused(true);
  auto posted = Posted();
  // The pause adds the kept record to the one-off notification and does not replace it.
  ASSERT_EQ(posted.size(), 2u);
  EXPECT_EQ(posted[0].title, "Once");
  EXPECT_FALSE(posted[0].repeatDaily);
  EXPECT_EQ(posted[1].title, "Good");
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "\"Bad\""));
}

}  // namespace
