#pragma once
// The texts of the data layer (item names, leaderboard labels, log lines), by key in the current
// language. The localization sets the lookup once its tables are loaded; until then a key reads
// as itself.

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/log.hpp"
#include "engine/text/format.hpp"

namespace game::texts {

inline std::function<std::string(std::string_view key)> Lookup;

inline std::string T(std::string_view key) { return Lookup ? Lookup(key) : std::string(key); }

// The text of `key` formatted with the arguments; a text that does not take them is logged and
// shown as it stands.
template <class... Args>
std::string T(std::string_view key, const Args&... args) {
  const std::string text = T(key);
  try {
    return engine::text::Format(text, args...);
  } catch (const engine::text::FormatError& error) {
    engine::Log::Error("The text of \"" + std::string(key) + "\" does not format: " + error.what());
    return text;
  }
}

}  // namespace game::texts
