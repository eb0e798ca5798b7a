#pragma once
// Shared fixture of the item, drop, task and leaderboard tests: a headless engine, a recording
// log, a fresh preferences folder, a fixed time zone (UTC+8, no daylight saving) with an injected
// clock, the JSON tables given as texts, and a player holding items in a plain map.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "client/host/native_module.hpp"
#include "engine/assets/paths.hpp"
#include "engine/core/engine.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "framework/util/time_util.hpp"
#include "game/data/item_holder.hpp"
#include "game/data/utils.hpp"
#include "tests/support/temp_folder.hpp"

namespace datatest {

class Holder final : public IItemHolder {
 public:
  int GetItemCount(ItemType type) const override {
    const auto it = counts.find(type);
    return it == counts.end() ? 0 : it->second;
  }
  bool CheckItemAmount(ItemType type, int amount) const override { return GetItemCount(type) >= amount; }
  void ChangeItemAmount(ItemType type, int change) override {
    const int now = GetItemCount(type) + change;
    counts[type] = now < 0 ? 0 : now;
  }
  std::map<ItemType, int> counts;
};

// Local noon of days in June 2026, in the fixture's zone.
inline constexpr std::int64_t kMonday = 1780891200;  // 2026-06-08
inline constexpr std::int64_t kThursday = kMonday + 3 * 86400;
inline constexpr std::int64_t kSaturday = kMonday + 5 * 86400;
inline constexpr std::int64_t kSunday = kMonday + 6 * 86400;
inline constexpr std::int64_t kNextMonday = kMonday + 7 * 86400;
inline constexpr std::int64_t kHour = 3600;

class DataTest : public ::testing::Test {
 protected:
  DataTest() {
    engine::PlayerPrefs::SetDefaultFolder(dir_.path);
    // A client started here keeps its device id in this folder, not the player's.
    engine::Paths::SetPersistentDataDir(dir_.path);
    GameClient::NativeModule::ResetForTests();
    const char* tz = std::getenv("TZ");
    if (tz) oldTz_ = tz;
    setenv("TZ", "CST-8", 1);
    tzset();
    SetNow(kMonday);
    engine::Random::InitState(20260608);
    _Scripts::Utils::SetLocalTextSource([this](std::string_view path) -> std::optional<std::string> {
      const auto it = tables.find(std::string(path));
      if (it == tables.end()) return std::nullopt;
      return it->second;
    });
    IItemHolder::Current = [this] { return &holder; };
  }
  ~DataTest() override {
    IItemHolder::Current = nullptr;
    _Scripts::Utils::SetLocalTextSource(nullptr);
    UI::TimeUtil::SetClock({});
    if (oldTz_) {
      setenv("TZ", oldTz_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
    engine::PlayerPrefs::CloseDefault();
    GameClient::NativeModule::ResetForTests();
    engine::Paths::SetPersistentDataDir({});
  }

  void SetNow(std::int64_t unixSeconds) {
    now_ = unixSeconds;
    UI::TimeUtil::SetClock([this] { return std::chrono::system_clock::time_point(std::chrono::seconds(now_)); });
  }

  // The number of log lines of `level` that hold `text`.
  std::size_t Lines(engine::LogLevel level, std::string_view text) const {
    std::size_t n = 0;
    for (const std::string& line : log_.Messages(level)) n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
  }

  engine::Engine engine_;
  engine::RecordingLogSink log_;
  testsupport::TempFolder dir_;
  std::map<std::string, std::string> tables;
  Holder holder;

 private:
  std::int64_t now_ = 0;
  std::optional<std::string> oldTz_;
};

}  // namespace datatest
