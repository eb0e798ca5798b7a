/*
 * Checks the weekly window in which adverts are hidden. A window is a pair of days and a pair of
 * hours, given as JSON or as four numbers. The tests ask about a day and hour directly, then about
 * a time stamp that must first be turned into local time.
 */
#include "client/services/ad_show_time.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

using GameClient::AdShowTime;
using VelPlugin::Data::Json::JArray;

// Sunday is 0, the numbering of tm_wday in the C library.
enum Day { Sun = 0, Mon, Tue, Wed, Thu, Fri, Sat };

struct WindowCase {
  const char* config;
  int day;
  int hour;
  bool shows;
};

TEST(AdShowTime, HidesAdvertsOnTheWindowsDaysFromTheStartHourToTheEndHour) {
  // Days include both ends, and a start day after the end day wraps round the week. Hours leave
  // out the end: [9, 18] still hides at 17 and shows at 18, and 24 takes in the last hour.
  const std::vector<WindowCase> cases{
      // Wrapping past Sunday: Friday, Saturday, Sunday and Monday from 20:00.
      {"[[5, 1], [20, 24]]", Fri, 20, false},
      {"[[5, 1], [20, 24]]", Sat, 23, false},
      {"[[5, 1], [20, 24]]", Sun, 21, false},
      {"[[5, 1], [20, 24]]", Mon, 20, false},
      {"[[5, 1], [20, 24]]", Mon, 19, true},
      {"[[5, 1], [20, 24]]", Tue, 21, true},
      {"[[5, 1], [20, 24]]", Thu, 22, true},
      // Monday to Friday, 9:00 to 17:59.
      {"[[1, 5], [9, 18]]", Mon, 9, false},
      {"[[1, 5], [9, 18]]", Fri, 17, false},
      {"[[1, 5], [9, 18]]", Wed, 18, true},
      {"[[1, 5], [9, 18]]", Wed, 8, true},
      {"[[1, 5], [9, 18]]", Sat, 10, true},
      {"[[1, 5], [9, 18]]", Sun, 10, true},
      // One day, all day.
      {"[[3, 3], [0, 24]]", Wed, 0, false},
      {"[[3, 3], [0, 24]]", Tue, 12, true},
      {"[[0, 0], [0, 24]]", Sun, 12, false},
      {"[[0, 0], [0, 24]]", Mon, 12, true},
      {"[[0, 2], [0, 24]]", Sun, 1, false},
      {"[[0, 2], [0, 24]]", Tue, 23, false},
      {"[[0, 2], [0, 24]]", Wed, 12, true},
      {"[[0, 2], [0, 24]]", Sat, 12, true},
      // An hour range that is empty hides nothing.
      {"[[1, 5], [18, 9]]", Mon, 20, true},
      {"[[1, 5], [18, 9]]", Mon, 3, true},
      // A day outside the week: no window.
      {"[[7, 2], [0, 24]]", Mon, 12, true},
  };
  for (const WindowCase& c : cases) {
    auto config = JArray::OptParse(c.config);
    AdShowTime window(*config);
    EXPECT_EQ(window.IsShowAt(c.day, c.hour), c.shows) << c.config << " day " << c.day << " hour " << c.hour;
  }
}

TEST(AdShowTime, TheWrappedWindowListsItsDaysInWeekOrder) {
  AdShowTime window(5, 1, 20, 24);
  window.IsShowAt(Mon, 0);
  // Sunday comes last although its number is 0. The window from 5 to 1 holds Friday, Saturday,
  // Sunday and Monday, listed as 1, 5, 6, 0.
  EXPECT_EQ(window.weekDays, (std::vector<int>{1, 5, 6, 0}));
  AdShowTime plain(0, 2, 0, 24);
  plain.IsShowAt(Mon, 0);
  EXPECT_EQ(plain.weekDays, (std::vector<int>{1, 2, 0}));
}

TEST(AdShowTime, MembersThatAreNotNumbersAreRefused) {
  // A number written as a string is not converted. The second text has no hour pair, which is
  // refused too.
  EXPECT_ANY_THROW(AdShowTime(*JArray::OptParse(R"([["5", 1], [20, 24]])")));
  EXPECT_ANY_THROW(AdShowTime(*JArray::OptParse(R"([[5, 1]])")));
}

TEST(AdShowTime, NowIsReadInLocalTime) {
  const char* old = std::getenv("TZ");
  // Copied because setenv may invalidate the pointer from getenv; afterwards `old` serves just to
  // tell whether TZ was set.
  const std::string saved = old ? old : "";
  ::setenv("TZ", "CST-8", 1);  // eight hours east of UTC, without daylight saving
  ::tzset();
  // 2024-01-05 (a Friday) 12:30 UTC is 20:30 in Shanghai.
  const std::time_t fridayNoonUtc = 1704457800;
  AdShowTime window(5, 1, 20, 24);
  // Local hour 20 is the first hour of the window. Three hours earlier it is still Friday there,
  // so the hour alone changes the result.
  EXPECT_FALSE(window.IsShow(fridayNoonUtc));
  EXPECT_TRUE(window.IsShow(fridayNoonUtc - 3 * 3600));  // 17:30 there
  if (old) ::setenv("TZ", saved.c_str(), 1);
  else ::unsetenv("TZ");
  ::tzset();
}

}  // namespace
