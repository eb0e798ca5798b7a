#pragma once
// The stamina regeneration of the stamina widget: one point every 180 s up to 30, counted from
// the stored time "LastRecoverTime" (Unix seconds). What the widget does at a catch-up is
// computed here; the widget itself shows and stores the result.

#include <cstdint>
#include <optional>
#include <string>

namespace UI {

struct CurrencyStrength {
  static constexpr int TimeRecoverOneStrength = 180;
  static constexpr int DailyStrength = 30;
  static constexpr const char* kLastRecoverTime = "LastRecoverTime";

  struct CatchUp {
    int stamina = 0;
    std::optional<std::int64_t> store;  // the time to store under "LastRecoverTime", if any
    int restSeconds = 0;                // the countdown to the next point; 0 at the cap
  };
  // The catch-up at `now` with `last` stored (0 when absent). A clock behind the stored time
  // adds nothing and stores now, so the countdown starts over from the present.
  static CatchUp AddRecoverLevel(int stamina, std::int64_t last, std::int64_t now);
  // "mm:ss"; minutes without a leading zero from 600 s on.
  static std::string ForMatTimeDes(int second);
  // The stored time: absent, or not a number, reads as 0.
  static std::int64_t ReadLastRecoverTime(const std::string& stored);
};

}  // namespace UI
