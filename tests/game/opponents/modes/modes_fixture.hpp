#pragma once
// Fixture of the mode and background tests: the battle fixture's headless engine with the game
// booted on "Main" (the shipped tables, the profile, the loadout), a fixed time zone (UTC+8), an
// injected clock, the remote services switched off and the modes' memory cleared, as at a new
// start of the game.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "client/services/service_hosts.hpp"
#include "framework/util/time_util.hpp"
#include "game/data/utils.hpp"
#include "game/opponents/modes/abyss_trail.hpp"
#include "game/opponents/modes/endless_mode.hpp"
#include "tests/game/battle/battle_fixture.hpp"

namespace modestest {

// Local 10:00 of 2026-06-08 in UTC+8, and one day.
inline constexpr std::int64_t kMonday10 = 1780884000;
inline constexpr std::int64_t kDay = 86400;

class ModesTest : public battletest::BattleTest {
 protected:
  ModesTest() {
    if (const char* tz = std::getenv("TZ")) oldTz_ = tz;
    setenv("TZ", "CST-8", 1);
    tzset();
    SetNow(kMonday10);
    GameClient::ServiceHosts::SetServices("");  // no remote service is asked during a test
    AbyssTrailMod::Reset();
    EndlessModeMod::Reset();
  }
  ~ModesTest() override {
    GameClient::ServiceHosts::Reset();
    AbyssTrailMod::Reset();
    EndlessModeMod::Reset();
    _Scripts::Utils::SetLocalTextSource(nullptr);
    UI::TimeUtil::SetClock({});
    if (oldTz_) {
      setenv("TZ", oldTz_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

  void SetNow(std::int64_t unixSeconds) {
    now_ = unixSeconds;
    UI::TimeUtil::SetClock([this] { return std::chrono::system_clock::time_point(std::chrono::seconds(now_)); });
  }
  // Error lines that hold `text`.
  std::size_t Errors(std::string_view text) const {
    std::size_t n = 0;
    for (const std::string& line : log_.Messages(engine::LogLevel::Error)) n += line.find(text) != std::string::npos;
    return n;
  }

  std::int64_t now_ = 0;
  std::optional<std::string> oldTz_;
};

}  // namespace modestest
