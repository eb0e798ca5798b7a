/*
 * Works out when a notification is due and hands it to the native module. Send schedules at once,
 * while AddRepeat only stores a record until Register schedules the stored ones. Both paths meet
 * in Schedule, which turns the record's time into Unix milliseconds and logs an error instead of
 * scheduling when the fields are out of range.
 */
#include "client/host/notification_module.hpp"

#include <chrono>
#include <ctime>

#include "client/host/client.hpp"
#include "engine/core/log.hpp"
#include "framework/util/time_util.hpp"

namespace GameClient {

namespace {

using std::chrono::milliseconds;
using std::chrono::system_clock;

std::int64_t NowMillis() {
  return std::chrono::duration_cast<milliseconds>(UI::TimeUtil::Now().time_since_epoch()).count();
}

// Floor division, so that times before 1970 split into seconds and milliseconds correctly.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

LocalDateTime LocalAt(std::int64_t unixMillis) {
  // Rounding down keeps the milliseconds in 0-999: for -1 this gives second -1 and millisecond
  // 999.
  const std::int64_t seconds = FloorDiv(unixMillis, 1000);
  const auto t = static_cast<std::time_t>(seconds);
  // localtime_r need not reread the zone settings itself, so they are refreshed first.
  tzset();
  std::tm tm{};
  localtime_r(&t, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
          static_cast<int>(unixMillis - seconds * 1000)};
}

// The Unix milliseconds of a local date and time, by the zone's rules for that date (a time a
// daylight-saving change skips or repeats resolves as the C library's mktime does).
std::int64_t UnixMillisOf(const LocalDateTime& local) {
  std::tm tm{};
  tm.tm_year = local.Year - 1900;
  tm.tm_mon = local.Month - 1;
  tm.tm_mday = local.Day;
  tm.tm_hour = local.Hour;
  tm.tm_min = local.Minute;
  tm.tm_sec = local.Second;
  // A negative value makes mktime decide whether daylight saving applies on that date.
  tm.tm_isdst = -1;
  tzset();
  const std::time_t t = mktime(&tm);
  return static_cast<std::int64_t>(t) * 1000 + local.Millisecond;
}

bool InRange(std::int32_t value, std::int32_t last) { return value == -1 || (value >= 0 && value <= last); }

}  // namespace

// At 14:25:10, a record with only Minute set to 30 gives 14:30:00 today, and its Hour becomes 14.
std::optional<LocalDateTime> NotificationTime::ToDateTime() {
  const std::int64_t now = NowMillis();
  if (AddSecond != 0) return LocalAt(now + static_cast<std::int64_t>(AddSecond) * 1000);
  if (!InRange(Hour, 23) || !InRange(Minute, 59) || !InRange(Second, 59)) return std::nullopt;
  LocalDateTime today = LocalAt(now);
  if (Hour == -1) Hour = today.Hour;
  if (Minute == -1) Minute = 0;
  if (Second == -1) Second = 0;
  today.Hour = Hour;
  today.Minute = Minute;
  today.Second = Second;
  today.Millisecond = 0;
  return today;
}

std::optional<std::int64_t> NotificationTime::ToTimeMillis() {
  // Adds to the clock directly; going through local time could shift the result in a repeated
  // daylight-saving hour.
  if (AddSecond != 0) return NowMillis() + static_cast<std::int64_t>(AddSecond) * 1000;
  const std::optional<LocalDateTime> local = ToDateTime();
  if (!local) return std::nullopt;
  return UnixMillisOf(*local);
}

void NotificationModule::Init(Done onDone) {
  Clean();
  // Clearing waits for no answer, so Init finishes within this call.
  onDone();
}

void NotificationModule::Clean() {
  Client* client = Client::Ins();
  if (client && client->Native) client->Native->CleanNotification();
}

void NotificationModule::Send(NotificationInfo info) { Schedule(info, false); }

void NotificationModule::AddRepeat(NotificationInfo info) {
  for (const NotificationInfo& kept : repeatDayMessage_) {
    if (kept == info) return;
  }
  repeatDayMessage_.push_back(std::move(info));
}

void NotificationModule::Register() {
  // Iterates by reference because working out the time fills unset fields in the kept records.
  for (NotificationInfo& info : repeatDayMessage_) Schedule(info, true);
}

void NotificationModule::Schedule(NotificationInfo& info, bool repeatDay) {
  const std::optional<std::int64_t> due = info.Time.ToTimeMillis();
  if (!due) {
    engine::Log::Error("[Notification] no time for \"" + info.Title + "\": hour " + std::to_string(info.Time.Hour) +
                       ", minute " + std::to_string(info.Time.Minute) + ", second " +
                       std::to_string(info.Time.Second) + " out of range; not scheduled");
    return;
  }
  // Without a live host the notification is dropped silently.
  Client* client = Client::Ins();
  if (client && client->Native) client->Native->LocalNotification(info.Title, info.Message, *due, repeatDay);
}

}  // namespace GameClient
