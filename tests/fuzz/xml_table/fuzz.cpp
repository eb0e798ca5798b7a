// Arbitrary text as every static table: the XML row reader and the row classes must take any
// text without crashing, leaking or running away; malformed cells give their defaults and the
// JSON-in-text columns raise only the JSON model's or the parsers' own errors.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/log.hpp"
#include "game/data/game_config_loader.hpp"

namespace {

template <class Call>
void Guarded(Call&& call) {
  try {
    call();
  } catch (const std::exception&) {
    // Table errors are reported by raising; only a crash is a fault here.
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    engine::Log::SetConsoleEnabled(false);
    return true;
  }();
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);

  std::string error;
  const auto document = game::tables::ParseXmlTable(text, &error);
  if (!document && error.empty()) std::abort();

  GameConfigLoader loader([&text](std::string_view) { return std::optional<std::string>(text); });
  Guarded([&] { loader.OnLoad(); });
  for (const auto& entry : loader.BossDatasConfig) Guarded([&] { (void)entry.second->BossUseWeapons(); });
  for (int level = -2; level < 4; ++level) {
    if (const auto row = loader.GetLevelEnemyData(level)) {
      Guarded([&] { (void)row->StageData(); });
      Guarded([&] {
        for (const LevelTaskData& task : row->LevelTask()) (void)task.DescriptionText();
      });
    }
  }
  return 0;
}
