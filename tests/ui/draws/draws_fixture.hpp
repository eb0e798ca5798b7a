#pragma once
// The game booted for a player past the tutorial, in UTC, at a chosen moment of the clock.

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "framework/util/time_util.hpp"
#include "tests/ui/items/items_fixture.hpp"

namespace draws_test {

// 2026-06-01 is a Monday; 2026-06-07 a Sunday.
constexpr std::int64_t kMonday = 1780304400;  // 09:00 UTC
constexpr std::int64_t kSunday = kMonday + 6 * 86400;
constexpr std::int64_t kDay = 86400;

class DrawsTest : public items_test::ItemsTest {
 protected:
  DrawsTest() {
    if (const char* tz = std::getenv("TZ")) savedTz_ = tz;
    ::setenv("TZ", "UTC", 1);
    SetNow(kMonday);
  }
  ~DrawsTest() override {
    UI::TimeUtil::SetClock(nullptr);
    if (savedTz_) {
      ::setenv("TZ", savedTz_->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
  }
  static void SetNow(std::int64_t t) {
    UI::TimeUtil::SetClock([t] { return std::chrono::system_clock::time_point(std::chrono::seconds(t)); });
  }
  // Frames until `done` holds (at most `limit`).
  template <typename F>
  bool Until(F done, int limit = 2000) {
    for (int i = 0; i < limit && !done(); ++i) Frames(1);
    return done();
  }

 private:
  std::optional<std::string> savedTz_;
};

}  // namespace draws_test
