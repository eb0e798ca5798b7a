#pragma once
// What the player profile, the loadout and the pilots call of modules that come up beside
// them: the task store, the leaderboards, the tips and the registry's tables. Each link is a
// function that its owning module installs when it is up; until then a link keeps the caller
// working without inventing a result:
//   Text           replaces the localization's lookup of a key (LocalizedUtil::T) when set
//                  (tests);
//   SaveTaskStore  writes the task and achievement store (DailyTask::SaveData); nothing to
//                  write until the store is up;
//   UpdateBoard    reports a value to a leaderboard (LeaderBoardService::UpdateValue); no
//                  board takes it until the service is up;
//   UpdateCombat   gives the combat leaderboard the loadout's total combat
//                  (LeaderBoardService::UpdateCombat);
//   ShowTip        shows a short tip over every screen (CommonTip::Show); until the screens
//                  are up the tip goes to the log as a warning;
//   Tables         replaces the registry's table loader (Services::GameConfigLoader()) as the
//                  source of the loadout's equipment tables when set (tests).
// Main thread only.

#include <functional>
#include <string>
#include <string_view>

#include "engine/text/format.hpp"
#include "framework/localization/localized_util.hpp"

class GameConfigLoader;

namespace game::data {

// The leaderboards the profile reports to, by their stored numbers.
enum class BoardType : int { EndlessScore = 0, EndlessLevel = 1, Explore = 2, Combat = 3 };

struct ProfileLinks {
  static inline std::function<std::string(std::string_view key)> Text;
  static inline std::function<void()> SaveTaskStore;
  static inline std::function<void(BoardType type, int value)> UpdateBoard;
  static inline std::function<void()> UpdateCombat;
  static inline std::function<void(const std::string& text)> ShowTip;
  static inline std::function<GameConfigLoader*()> Tables;

  // Forgets every link (tests).
  static void Reset() {
    Text = nullptr;
    SaveTaskStore = nullptr;
    UpdateBoard = nullptr;
    UpdateCombat = nullptr;
    ShowTip = nullptr;
    Tables = nullptr;
  }
};

// The text of `key` in the current language.
inline std::string T(std::string_view key) {
  return ProfileLinks::Text ? ProfileLinks::Text(key) : VelPlugin::Localization::LocalizedUtil::T(key);
}
// The text of `key` formatted with the arguments ("{0}"-style, current culture).
template <class... Args>
  requires(sizeof...(Args) > 0)
std::string T(std::string_view key, const Args&... args) {
  if (!ProfileLinks::Text) return VelPlugin::Localization::LocalizedUtil::T(key, args...);
  return engine::text::Format(ProfileLinks::Text(key), args...);
}

}  // namespace game::data
