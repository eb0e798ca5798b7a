// A chapter change on the level map: the shown chapter map destroyed, the next one made from
// its template with its ten nodes set and their grow-in tweens started, the wipe started and
// the chosen level's tasks shown, then one frame drawn headless. Aim: under 5 ms per change.
#include <benchmark/benchmark.h>

#include "engine/camera/camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "game/data/services.hpp"
#include "ui/screens/explore/explore_dialog.hpp"
#include "ui/screens/kit/screen_shell.hpp"
#include "ui/screens/menu/mod_menu.hpp"

namespace {

void BM_ChapterChange(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  engine::Engine engine;
  engine::GameObject* camera = engine::GameObject::Create("Main Camera");
  camera->SetTag("MainCamera");
  camera->AddComponent<engine::Camera>()->SetOrthographic(true);
  UI::ScreenShell::Build(false);
  UI::Services::LoadServices();  // the level table
  engine.Frame();
  UI::ExploreDialog::Show(-1);
  engine.Frame();
  UI::ExploreDialog* map = UI::ExploreDialog::Ins();
  int chapter = 1;
  for (auto _ : state) {
    chapter = chapter % 10 + 1;
    map->GoToChapter(chapter);
    engine.Frame();
  }
  engine.Frame();
  engine.Shutdown();
  UI::Services::Reset();
  engine::Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_ChapterChange)->Unit(benchmark::kMillisecond);

}  // namespace
