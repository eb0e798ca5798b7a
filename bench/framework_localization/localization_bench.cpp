// Text lookups as screens make them: a plain text, a text with arguments, and a missing key,
// over the shipped Chinese tables; and loading both tables.
#include <benchmark/benchmark.h>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "framework/localization/localization.hpp"
#include "framework/localization/localized_dict.hpp"
#include "framework/localization/localized_util.hpp"
#include "framework/localization/lstring.hpp"

namespace {

using namespace VelPlugin::Localization;

// Times text lookups and table loading against one engine and one set of tables shared by the
// whole process. Each benchmark calls Tables() before its loop, so whichever runs first pays for
// the setup outside the timed part.
struct Loaded {
  Loaded() {
    engine::Log::SetConsoleEnabled(false);
    Localization::Init(LanguageEnum::zh);
    LString::Load_UIPrefabText();
    LString::Load_ClientScriptText();
  }
  engine::Engine engine;
};

Loaded& Tables() {
  // Built on the first call and kept until the program exits.
  static Loaded loaded;
  return loaded;
}

void BM_PlainText(benchmark::State& state) {
  Tables();
  for (auto _ : state) benchmark::DoNotOptimize(LocalizedUtil::T(LString::MagazineDialog_Upgrade));
}
BENCHMARK(BM_PlainText);

void BM_FormattedText(benchmark::State& state) {
  Tables();
  for (auto _ : state) benchmark::DoNotOptimize(LocalizedUtil::T(LString::TodaySurplusNum, 3, 5));
}
BENCHMARK(BM_FormattedText);

void BM_MissingKey(benchmark::State& state) {
  Tables();
  for (auto _ : state) benchmark::DoNotOptimize(LocalizedUtil::T("NoSuchKey"));
}
BENCHMARK(BM_MissingKey);

void BM_LoadBothTables(benchmark::State& state) {
  Tables();
  for (auto _ : state) {
    // Empties the dictionary so that each pass loads from nothing; every pass also ends with both
    // tables loaded again, as the lookup benchmarks need.
    LocalizedDict::UnLoad();
    LString::Load_UIPrefabText();
    LString::Load_ClientScriptText();
  }
}
BENCHMARK(BM_LoadBothTables);

}  // namespace
