// The whole game's frames, started the way the game starts (the start-up, the services, the
// tables, a profile past the tutorial) and drawn by the offscreen renderer at 720 x 1280:
//   BM_HomePage            the home page as it opens (top bar, groups, red points, the plane
//                          preview running its level cycle);
//   BM_HangarPreview       the hangar ("UI/MagazineDialog") open over the home page, its plane
//                          preview firing at its top weapon level into the scene's bullet pool;
//   BM_DenseBattle         a battle of level 5 (formations, then its boss) under the automatic
//                          pilot, measured over 5 s of play from 30 s in, with the plane's guns
//                          at level 5.
// The argument is the rasterizer's worker threads; 0 draws nothing (no frame is built): the
// game's own work alone, on one core. Aims: the game work under 2 ms per frame, the drawn frame
// under 16.7 ms (60 frames a second).
#include <benchmark/benchmark.h>

#include "bench/support/main_scene.hpp"
#include "client/services/service_hosts.hpp"
#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "game/battle/autopilot.hpp"
#include "game/battle/game_manager.hpp"
#include "game/battle/player.hpp"
#include "game/battle/weapons/weapon_controller.hpp"
#include "game/data/game_data.hpp"
#include "game/data/services.hpp"
#include "game/opponents/enemies/enemy_bullets.hpp"
#include "ui/screens/equipment/display_plane.hpp"
#include "ui/screens/hangar/magazine_dialog.hpp"
#include "ui/screens/home/home_controller.hpp"

namespace {

// One game from its start to its quit, in a fresh data folder with no service host, drawn
// offscreen with `threads` workers (none: nothing is drawn).
class Session {
 public:
  explicit Session(int threads) : scene_({"game-session-bench", 0, threads}) {}
  ~Session() { engine::Input::SetSource(nullptr); }

  void Frames(int n) { scene_.Frames(n); }
  // The frame as the game loop runs it (the desktop side is idle by then).
  void Frame() { scene_.engine().Frame(); }
  std::size_t objects() { return scene_.engine().objectCount(); }

 private:
  struct NoServiceHost {
    NoServiceHost() { GameClient::ServiceHosts::SetServices(""); }
    ~NoServiceHost() { GameClient::ServiceHosts::Reset(); }
  } services_;
  benchsupport::MainScene scene_;
};

void BM_HomePage(benchmark::State& state) {
  Session session(static_cast<int>(state.range(0)));
  if (!UI::HomeController::Ins()) {
    state.SkipWithError("no home page");
    return;
  }
  session.Frames(120);  // the groups have slid in
  for (auto _ : state) session.Frame();
}
BENCHMARK(BM_HomePage)->Arg(0)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HangarPreview(benchmark::State& state) {
  Session session(static_cast<int>(state.range(0)));
  if (!UI::HomeController::Ins()) {
    state.SkipWithError("no home page");
    return;
  }
  UI::MagazineDialog::RegisterTemplates();
  UI::MagazineDialog::Show();
  session.Frames(40);  // the plane has risen and fires
  UI::DisplayPlane* preview = UI::MagazineDialog::Ins() ? UI::MagazineDialog::Ins()->displayPlane.Get() : nullptr;
  if (!preview || !preview->weaponController) {
    state.SkipWithError("no hangar with its preview");
    return;
  }
  preview->StopAllRoutines();  // hold the level cycle
  preview->weaponController->ChangeWeaponLevel(10);
  session.Frames(240);  // the stream of bullets reaches its steady length
  for (auto _ : state) session.Frame();
  state.counters["objects"] = static_cast<double>(session.objects());
  state.counters["weaponLevel"] = preview->weaponController->MainLevel();
}
BENCHMARK(BM_HangarPreview)->Arg(0)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DenseBattle(benchmark::State& state) {
  Session session(static_cast<int>(state.range(0)));
  if (!UI::Services::GameConfigLoader()) {
    state.SkipWithError("the tables did not load");
    return;
  }
  Game::AutoPilot pilot;
  engine::Input::SetSource(&pilot);
  GameData::PlayLevel = 5;
  UI::HomeController::PlayGame(GameMode::Level);
  Game::GameManager* game = nullptr;
  for (int i = 0; i < 900 && !(game && game->gameState == GameState::Play); ++i) {
    session.Frames(1);
    game = Game::GameManager::Ins();
  }
  if (!game || game->gameState != GameState::Play) {
    state.SkipWithError("the battle did not start");
    return;
  }
  if (Game::Player* plane = Game::Player::Ins())
    if (Game::WeaponController* guns = plane->weaponController.Get()) guns->ChangeWeaponLevel(5);
  session.Frames(30 * 60);
  int frames = 0;
  for (auto _ : state) {
    session.Frame();
    ++frames;
  }
  game = Game::GameManager::Ins();
  state.counters["state"] = game ? static_cast<double>(game->gameState) : -1.0;
  state.counters["enemyBullets"] = Game::EnemyBullets::Ins() ? Game::EnemyBullets::Ins()->liveCount() : 0;
  state.counters["objects"] = static_cast<double>(session.objects());
  state.counters["score"] = game ? game->Score : 0;
}
BENCHMARK(BM_DenseBattle)->Arg(0)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300);

}  // namespace
