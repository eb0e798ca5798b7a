// The hangar in "Main", headless (game work only, nothing drawn):
//   BM_OpenHangar              MagazineDialog::Show (the template, the plane list filled, the
//                              previews made and firing) and the frame after it. Aim: under
//                              16 ms per opening. The page is closed again outside the timing.
//   BM_HangarFrameAtLevelFive  one frame of the open hangar with every preview weapon held at
//                              level 5, once the stream of bullets has reached its steady
//                              length. Aim: under 2 ms per frame.
#include <benchmark/benchmark.h>

#include "bench/support/main_scene.hpp"
#include "ui/screens/equipment/display_plane.hpp"
#include "ui/screens/hangar/magazine_dialog.hpp"
#include "ui/screens/home/home_controller.hpp"
#include "ui/screens/menu/mod_menu.hpp"

namespace {

using benchsupport::MainScene;

// "Main" with the home page on a profile at unlock level 6; runs `body` with the hangar's
// templates registered.
template <class Body>
void InMain(benchmark::State& state, const char* name, Body body) {
  MainScene main({.name = name, .unlockLevel = 6});
  if (!UI::HomeController::Ins() || !UI::ModMenu::Ins()) {
    state.SkipWithError("no home page");
  } else {
    UI::MagazineDialog::RegisterTemplates();
    body(main);
  }
}

void BM_OpenHangar(benchmark::State& state) {
  InMain(state, "hangar-open-bench", [&state](MainScene& main) {
    // One opening first, so that later ones find what a first one loads.
    UI::MagazineDialog::Show();
    main.Frames(2);
    UI::ModMenu::Ins()->Back(true);
    main.Frames(2);
    for (auto _ : state) {
      UI::MagazineDialog::Show();
      main.Frames(1);
      state.PauseTiming();
      if (!UI::MagazineDialog::Ins()) {
        state.SkipWithError("the hangar did not open");
        break;
      }
      UI::ModMenu::Ins()->Back(true);
      main.Frames(1);
      state.ResumeTiming();
    }
  });
}
BENCHMARK(BM_OpenHangar)->Unit(benchmark::kMillisecond);

void BM_HangarFrameAtLevelFive(benchmark::State& state) {
  InMain(state, "hangar-frame-bench", [&state](MainScene& main) {
    UI::MagazineDialog::Show();
    main.Frames(40);  // the plane has risen and fires
    UI::DisplayPlane* display = UI::MagazineDialog::Ins() ? UI::MagazineDialog::Ins()->displayPlane.Get() : nullptr;
    if (!display || !display->weaponController) {
      state.SkipWithError("no hangar with its preview");
      return;
    }
    display->StopAllRoutines();  // hold the level cycle
    display->weaponController->ChangeWeaponLevel(10);
    main.Frames(240);  // the stream of bullets reaches its steady length
    for (auto _ : state) main.Frames(1);
    state.counters["weaponLevel"] = display->weaponController->MainLevel();
  });
}
BENCHMARK(BM_HangarFrameAtLevelFive)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
