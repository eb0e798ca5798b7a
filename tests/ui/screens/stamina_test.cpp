// Stamina catch-up and its countdown text.

#include <gtest/gtest.h>

#include "ui/screens/home/currency_strength.hpp"
#include "ui/screens/sign/daily_sign.hpp"

namespace {

using UI::CurrencyStrength;

TEST(Stamina, CatchUpCases) {
  constexpr std::int64_t now = 1'800'000'000;
  struct Case {
    int stamina;
    std::int64_t last;
    int expectStamina;
    bool stores;
    int rest;
  };
  const Case cases[] = {
      {10, now - 400, 12, true, 140},   // 02:20
      {29, now - 100, 29, false, 80},
      {45, now - 400, 45, true, 0},     // bought above the cap: no countdown
      {10, now + 3600, 10, true, 180},  // the clock an hour back: nothing added, now stored
      {10, 0, 30, true, 0},             // nothing stored: filled
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stamina);
    const auto r = CurrencyStrength::AddRecoverLevel(c.stamina, c.last, now);
    EXPECT_EQ(r.stamina, c.expectStamina);
    EXPECT_EQ(r.store.has_value(), c.stores);
    if (c.stores) {
      EXPECT_EQ(*r.store, now);
    }
    EXPECT_EQ(r.restSeconds, c.rest);
  }
}

TEST(Stamina, CountdownText) {
  EXPECT_EQ(CurrencyStrength::ForMatTimeDes(140), "02:20");
  EXPECT_EQ(CurrencyStrength::ForMatTimeDes(179), "02:59");
  EXPECT_EQ(CurrencyStrength::ForMatTimeDes(180), "03:00");
  EXPECT_EQ(CurrencyStrength::ForMatTimeDes(600), "10:00");
  EXPECT_EQ(CurrencyStrength::ForMatTimeDes(5), "00:05");
}

TEST(Stamina, AStoredTimeThatIsNotANumberReadsAsAbsent) {
  EXPECT_EQ(CurrencyStrength::ReadLastRecoverTime("1700000000"), 1700000000);
  EXPECT_EQ(CurrencyStrength::ReadLastRecoverTime("soon"), 0);
  EXPECT_EQ(CurrencyStrength::ReadLastRecoverTime("12x"), 0);
  EXPECT_EQ(CurrencyStrength::ReadLastRecoverTime(""), 0);
}

}  // namespace

namespace {

// The sign-in status behind the home page's sign-in red point: never signed, or yesterday, can
// sign; today is signed; a day missed starts the run over and can sign too.
TEST(SignStatus, FromTheLastSignInAndTheStartOfToday) {
  constexpr std::int64_t today = 1'800'000'000;
  struct Case {
    std::int64_t last;
    int status;
  };
  const Case cases[] = {
      {0, 1}, {today, 2}, {today + 5000, 2}, {today - 100, 1}, {today - 86400, 1}, {today - 86401, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.last);
    EXPECT_EQ(UI::DailySign::DailyStatus(c.last, today), c.status);
  }
}

}  // namespace
