#include "ui/screens/home/currency_strength.hpp"

#include <algorithm>
#include <charconv>

namespace UI {

CurrencyStrength::CatchUp CurrencyStrength::AddRecoverLevel(int stamina, std::int64_t last, std::int64_t now) {
  CatchUp result;
  result.stamina = stamina;
  const std::int64_t wide = now - last;
  if (wide < 0) {
    result.store = now;
    if (stamina <= DailyStrength - 1) result.restSeconds = TimeRecoverOneStrength;
    return result;
  }
  const int d = static_cast<int>(std::min<std::int64_t>(wide, INT32_MAX));
  if (d > TimeRecoverOneStrength - 1) result.store = now;
  if (stamina <= DailyStrength - 1)
    result.stamina = std::clamp(stamina + d / TimeRecoverOneStrength, 0, DailyStrength);
  if (result.stamina > DailyStrength - 1) return result;
  result.restSeconds = TimeRecoverOneStrength - d % TimeRecoverOneStrength;
  return result;
}

std::string CurrencyStrength::ForMatTimeDes(int second) {
  const int minutes = second / 60;
  const int seconds = second % 60;
  std::string text = (second < 600 ? "0" : "") + std::to_string(minutes) + ":";
  if (seconds < 10) text += "0";
  return text + std::to_string(seconds);
}

std::int64_t CurrencyStrength::ReadLastRecoverTime(const std::string& stored) {
  std::int64_t value = 0;
  const char* end = stored.data() + stored.size();
  auto [ptr, ec] = std::from_chars(stored.data(), end, value);
  if (ec != std::errc() || ptr != end) return 0;
  return value;
}

}  // namespace UI
