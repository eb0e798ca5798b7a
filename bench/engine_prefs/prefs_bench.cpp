// 1,000 small preference writes followed by one flush to disk.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/log.hpp"
#include "engine/prefs/player_prefs.hpp"

namespace {

// Times rounds of writes to one PlayerPrefs instance kept in a fresh temporary folder, each round
// ending in a save whose failure marks the run as an error.
void BM_ThousandWritesAndSave(benchmark::State& state) {
  std::string pattern = (std::filesystem::temp_directory_path() / "prefs-bench-XXXXXX").string();
  const std::filesystem::path folder = mkdtemp(pattern.data());
  {
    engine::PlayerPrefs prefs(folder);
    int round = 0;
    for (auto _ : state) {
      // Key 5 gets "value 1/5", then "value 2/5", so no round rewrites the text already stored.
      ++round;
      for (int i = 0; i < 1000; ++i) {
        prefs.SetString("key" + std::to_string(i), "value " + std::to_string(round) + "/" + std::to_string(i));
      }
      if (!prefs.Save()) state.SkipWithError("save failed");
    }
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ThousandWritesAndSave)->Unit(benchmark::kMillisecond);

}  // namespace
