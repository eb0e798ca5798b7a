#pragma once
// NotificationModule: local notifications, the reminders the device posts at a given time.
// Init clears every scheduled notification, then finishes. The host calls Register when the
// application goes to the background and Clean when it comes back, both only once the client
// has finished initialising. The game registers no notification itself; Send and AddRepeat are
// offered to the rest of the system.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/host/base_module.hpp"

namespace GameClient {

// A local calendar date and time of day, with milliseconds.
struct LocalDateTime {
  int Year = 1970;
  int Month = 1;  // 1-12
  int Day = 1;    // 1-31
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
  int Millisecond = 0;
  bool operator==(const LocalDateTime&) const = default;
};

// When a notification is due: today at Hour:Minute:Second, or AddSecond seconds from now.
struct NotificationTime {
  std::int32_t Hour = -1;    // -1: the current hour
  std::int32_t Minute = -1;  // -1: 0
  std::int32_t Second = -1;  // -1: 0
  std::int32_t AddSecond = 0;  // not 0: due this many seconds from now, the fields above ignored

  // The due time as a local date and time. Without AddSecond, -1 fields are replaced in the
  // record itself (the hour by the current one, minute and second by 0), so a record scheduled
  // again later keeps the hour of its first use. A field outside its range (hour 0-23, minute
  // and second 0-59) makes no time: nothing is returned and the record is left as it was.
  std::optional<LocalDateTime> ToDateTime();
  // The due time as Unix milliseconds, the local zone's offset for that date applied.
  std::optional<std::int64_t> ToTimeMillis();

  bool operator==(const NotificationTime&) const = default;
};

struct NotificationInfo {
  std::string Title;
  std::string Message;
  NotificationTime Time;
  bool operator==(const NotificationInfo&) const = default;
};

class NotificationModule : public BaseModule {
 public:
  void Init(Done onDone) override;
  void Ready() override {}
  void Destroy() override {}

  // Clears all scheduled notifications of the app (through the native module).
  virtual void Clean();
  // Schedules `info` once, not repeating.
  void Send(NotificationInfo info);
  // Keeps `info` for the daily repeating notifications unless the same record is kept already.
  void AddRepeat(NotificationInfo info);
  // Schedules every kept record, in order, as repeating daily; nothing while none is kept.
  virtual void Register();

  const std::vector<NotificationInfo>& RepeatDayMessage() const { return repeatDayMessage_; }

 private:
  void Schedule(NotificationInfo& info, bool repeatDay);

  std::vector<NotificationInfo> repeatDayMessage_;
};

}  // namespace GameClient
