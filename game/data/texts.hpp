#pragma once
// The texts of the data services' messages, by key in the current language. The localization
// sets the lookup once its tables are loaded; until then a key reads as itself.

#include <functional>
#include <string>
#include <string_view>

namespace game::texts {

inline std::function<std::string(std::string_view key)> Lookup;

inline std::string T(std::string_view key) { return Lookup ? Lookup(key) : std::string(key); }

}  // namespace game::texts
