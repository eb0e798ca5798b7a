/*
 * Draws the coin, diamond and stamina balances and regenerates stamina. The coin and diamond
 * widgets draw once on waking and again on each change event. The stamina widget, when enabled or
 * resumed, first credits the points due since the stored time, then runs a one-second countdown
 * that credits one more at each zero. Reaching the cap from either path, or through a
 * StrengthChanged event, clears the countdown.
 */
#include "ui/screens/home/currency_strength.hpp"

#include <algorithm>
#include <charconv>

#include "framework/security/player_prefs_aes.hpp"
#include "framework/util/time_util.hpp"
#include "game/battle/event_manager.hpp"
#include "game/data/game_data.hpp"
#include "game/data/utils.hpp"

namespace UI {

using GameClient::EventListener;
using VelPlugin::Security::PlayerPrefsAES;

// ---- Coins and diamonds ----

void CurrencyCoin::Awake() {
  if (!text) text = GetComponent<engine::ui::Text>();
  UpdateBalance();
  // Registered from Awake to OnDestroy, not per enable, so the label also follows changes while
  // the widget is disabled.
  Game::EventManager::CoinChanged.Register(EventListener::Of(this, &CurrencyCoin::CoinChanged));
}

void CurrencyCoin::OnDestroy() { Game::EventManager::CoinChanged.Remove(EventListener::Of(this, &CurrencyCoin::CoinChanged)); }

void CurrencyCoin::UpdateBalance() {
  const GameData* profile = GameData::Ins();
  if (!profile || !text) return;
  _Scripts::Utils::FormatCoin(text.Get(), _Scripts::Decimal(profile->TotalCoin()), 2);
}

void CurrencyRuby::Awake() {
  if (!text) text = GetComponent<engine::ui::Text>();
  UpdateBalance();
  Game::EventManager::RubyChanged.Register(EventListener::Of(this, &CurrencyRuby::RubyChanged));
}

void CurrencyRuby::OnDestroy() { Game::EventManager::RubyChanged.Remove(EventListener::Of(this, &CurrencyRuby::RubyChanged)); }

void CurrencyRuby::UpdateBalance() {
  const GameData* profile = GameData::Ins();
  if (!profile || !text) return;
  text->SetText(std::to_string(profile->TotalRuby()));
}

// ---- Stamina ----

CurrencyStrength::CatchUp CurrencyStrength::AddRecoverLevel(int stamina, std::int64_t last, std::int64_t now) {
  CatchUp result;
  result.stamina = stamina;
  const std::int64_t wide = now - last;
  if (wide < 0) {
    result.store = now;
    // Only below the cap is there a countdown to restart; at the cap restSeconds stays 0.
    if (stamina <= DailyStrength - 1) result.restSeconds = TimeRecoverOneStrength;
    return result;
  }
  // Capped before narrowing, because a difference beyond 32 bits could turn negative in an int.
  const int d = static_cast<int>(std::min<std::int64_t>(wide, INT32_MAX));
  // With less than one full interval gone the stored time is kept, so repeated calls do not push
  // the next point back.
  if (d > TimeRecoverOneStrength - 1) result.store = now;
  // Stamina 10 after 400 s gives 10 + 2 = 12, with 180 - 40 = 140 s left. The condition also
  // protects a stamina above 30, which the clamp would cut down.
  if (stamina <= DailyStrength - 1)
    result.stamina = std::clamp(stamina + d / TimeRecoverOneStrength, 0, DailyStrength);
  if (result.stamina > DailyStrength - 1) return result;
  // The remainder is 0 to 179, so this is 1 to 180 and never 0; the caller can therefore read 0 as
  // "at the cap".
  result.restSeconds = TimeRecoverOneStrength - d % TimeRecoverOneStrength;
  return result;
}

// Below 600 s the minutes have one digit and get a zero: 125 gives "02:05", 754 gives "12:34".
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
  // The whole string must be a number: "12a" parses as 12 but stops before the end, and so reads
  // as 0.
  if (ec != std::errc() || ptr != end) return 0;
  return value;
}

void CurrencyStrength::TakeText() {
  if (!text) text = GetComponent<engine::ui::Text>();
}

void CurrencyStrength::OnEnable() {
  if (++enabled_ > 1)
    engine::Log::Warning("CurrencyStrength: " + std::to_string(enabled_) +
                         " stamina widgets are enabled; each one credits its own points");
  TakeText();
  UpdateBalance();
  SetStrengthInfo();
}

void CurrencyStrength::OnDisable() {
  --enabled_;
  // Deactivation stops the countdown's routine.
  counting_ = false;
}

// Both handlers write the same label, the first "12" and the second "12/30", so the second has to
// run last.
void CurrencyStrength::Start() {
  Game::EventManager::StrengthChanged.Register(EventListener::Of(this, &CurrencyStrength::StrengthChanged));
  Game::EventManager::StrengthChanged.Register(EventListener::Of(this, &CurrencyStrength::OnStrengthChanged));
  registered_ = true;
}

void CurrencyStrength::OnDestroy() {
  // A widget destroyed before its Start has registered nothing.
  if (registered_) {
    Game::EventManager::StrengthChanged.Remove(EventListener::Of(this, &CurrencyStrength::StrengthChanged));
    Game::EventManager::StrengthChanged.Remove(EventListener::Of(this, &CurrencyStrength::OnStrengthChanged));
  }
  StopAllRoutines();
  counting_ = false;
}

void CurrencyStrength::OnApplicationPause(bool paused) {
  // Catches up on the time spent paused; a disabled widget does this in OnEnable instead.
  if (!paused && isActiveAndEnabled()) SetStrengthInfo();
}

void CurrencyStrength::UpdateBalance() {
  const GameData* profile = GameData::Ins();
  if (!profile || !text) return;
  text->SetText(std::to_string(profile->RestStrength()));
}

void CurrencyStrength::SetProgress() {
  const GameData* profile = GameData::Ins();
  if (!profile || !progressImg) return;
  progressImg->SetFillAmount(static_cast<float>(profile->RestStrength()) / static_cast<float>(DailyStrength));
}

void CurrencyStrength::OnStrengthChanged(GameClient::ClientEvent&, const GameClient::EventArgs&) {
  const GameData* profile = GameData::Ins();
  if (!profile) return;
  SetProgress();
  if (text) text->SetText(std::to_string(profile->RestStrength()) + "/" + std::to_string(DailyStrength));
  if (profile->RestStrength() >= DailyStrength) AtCap();
}

void CurrencyStrength::SetStrengthInfo() {
  AddRecoverLevel();
  const GameData* profile = GameData::Ins();
  if (profile && text) text->SetText(std::to_string(profile->RestStrength()) + "/" + std::to_string(DailyStrength));
  SetProgress();
}

void CurrencyStrength::AtCap() {
  if (desLabel) desLabel->SetText("");
  if (icon) icon->SetActive(false);
  // The countdown's own last point ends the routine itself.
  if (!inTimer_) StopRoutine("Timer");
  counting_ = false;
}

void CurrencyStrength::AddRecoverLevel() {
  GameData* profile = GameData::Ins();
  if (!profile) return;
  const std::int64_t last = ReadLastRecoverTime(PlayerPrefsAES::GetString(kLastRecoverTime, ""));
  const CatchUp step = AddRecoverLevel(profile->RestStrength(), last, TimeUtil::Timestamp());
  if (step.store) PlayerPrefsAES::SetLong(kLastRecoverTime, *step.store);
  if (step.stamina != profile->RestStrength()) profile->SetRestStrength(step.stamina);
  if (step.restSeconds == 0) {
    AtCap();
    return;
  }
  restSecondsToRecover = step.restSeconds;
  // A countdown may still be running after a resume; without this stop two would credit points
  // side by side.
  StopRoutine("Timer");
  if (icon) icon->SetActive(true);
  if (!isActiveAndEnabled()) return;
  counting_ = true;
  StartRoutine("Timer", Timer());
}

// Shows the remaining time, waits a second and counts down. At zero it stores the time, credits a
// point and starts over at 180 until the cap is reached or the profile is gone.
engine::Routine CurrencyStrength::Timer() {
  for (;;) {
    if (restSecondsToRecover < 1) {
      GameData* profile = GameData::Ins();
      if (!profile) break;
      PlayerPrefsAES::SetLong(kLastRecoverTime, TimeUtil::Timestamp());
      // Marks that the change comes from this routine, so AtCap, when reached through the change
      // event, does not stop the routine from within itself.
      inTimer_ = true;
      profile->SetRestStrength(profile->RestStrength() + 1);
      inTimer_ = false;
      if (profile->RestStrength() > DailyStrength - 1) {
        if (desLabel) desLabel->SetText("");
        if (icon) icon->SetActive(false);
        if (progressImg) progressImg->SetFillAmount(1.0f);
        break;
      }
      restSecondsToRecover = TimeRecoverOneStrength;
    }
    if (desLabel) desLabel->SetText(ForMatTimeDes(restSecondsToRecover));
    co_await engine::Wait::RealSeconds(1.0);
    --restSecondsToRecover;
  }
  counting_ = false;
}

}  // namespace UI
