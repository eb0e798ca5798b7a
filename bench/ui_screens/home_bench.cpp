// One frame of the home page in "Main" drawn offscreen at 720 x 1280 with the rasterizer's
// worker threads: the page with its top bar, fold-out group and red points, and the plane
// preview firing at weapon level 5 into the scene's bullet pool (warmed up, so the board holds
// its steady stream of bullets). Aim: under 12 ms per frame with 8 worker threads (the argument
// is the rasterizer's thread count; 1 shows the whole drawing cost).
#include <benchmark/benchmark.h>

#include "bench/support/main_scene.hpp"
#include "ui/screens/home/home_controller.hpp"
#include "ui/screens/home/simple_display.hpp"

namespace {

void BM_HomePageFrameFiringAtLevelFive(benchmark::State& state) {
  benchsupport::MainScene main({.name = "home-bench", .drawThreads = static_cast<int>(state.range(0))});
  UI::HomeController* home = UI::HomeController::Ins();
  UI::SimpleDisplay* preview = home ? home->displayPlane.Get() : nullptr;
  if (!preview || !preview->weaponController) {
    state.SkipWithError("no home page with its preview");
  } else {
    preview->StopRoutine("LevelCycle");
    preview->weaponController->ChangeWeaponLevel(10);
    main.Frames(240);  // the stream of bullets reaches its steady length
    for (auto _ : state) main.Frames(1);
    state.counters["weaponLevel"] = preview->weaponController->MainLevel();
  }
}
BENCHMARK(BM_HomePageFrameFiringAtLevelFive)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
