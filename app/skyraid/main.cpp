// The game executable: a window when a display is present, else a headless run; --screenshot
// draws the frames offscreen and writes the last one as a PNG. Either way the game boots
// through the start-up object on the scene "Main".
//
// Battles: with --level N (and --mode M) the window plays that level by hand; headless, a
// level (level 1 when none is given) is played under the automatic pilot until its result or
// the frame limit, and one result line is printed.
#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "client/host/client.hpp"
#include "client/host/native_module.hpp"
#include "engine/assets/paths.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/desktop_native_side.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/render/render_backend.hpp"
#include "engine/render/sdl_window.hpp"
#include "framework/localization/localization.hpp"
#include "game/battle/autopilot.hpp"
#include "game/battle/game_manager.hpp"
#include "game/battle/play_scene.hpp"
#include "game/battle/state_hash.hpp"
#include "game/battle/trace.hpp"
#include "game/battle/trace_input.hpp"
#include "game/data/common_service.hpp"
#include "game/data/game_data.hpp"
#include "game/data/game_config_loader.hpp"
#include "game/data/game_master.hpp"
#include "game/data/scenes.hpp"
#include "game/data/services.hpp"
#include "game/opponents/modes/abyss_trail.hpp"
#include "game/opponents/modes/daily_combat.hpp"
#include "game/opponents/modes/endless_mode.hpp"
#include "game/opponents/spawn/boss_spawn_controller.hpp"
#include "ui/screens/dialog_calls/dialog_calls.hpp"
#include "ui/screens/guide/guide_service.hpp"
#include "ui/screens/home/home_controller.hpp"
#include "ui/toolkit/effects/ugui_grey.hpp"

namespace {

void PrintUsage() {
  std::puts(
      "usage: skyraid [--window | --headless] [--fullscreen] [--frames N] [--screenshot FILE]\n"
      "               [--seed S] [--data-dir DIR] [--level N] [--mode M] [--input FILE]\n"
      "  --window          play in a window (the default when a display is present and\n"
      "                    neither --frames nor --screenshot is given)\n"
      "  --headless        run without a window\n"
      "  --fullscreen      start the window fullscreen (F11 or Alt+Enter toggles)\n"
      "  --frames N        run at most N frames headless, then exit (default: until the\n"
      "                    battle's result)\n"
      "  --screenshot FILE draw the frames offscreen and write the last one to FILE as PNG\n"
      "                    (with --window: the window's last frame, written at quit)\n"
      "  --seed S          seed of the gameplay random stream (default 1)\n"
      "  --data-dir DIR    folder for the player's saved data\n"
      "  --level N         play level N (headless: under the automatic pilot; default 1)\n"
      "  --mode M          the battle's mode: 1 level, 2 daily boss, 3 abyss trial,\n"
      "                    4 endless (default 1)\n"
      "  --input FILE      play the scripted input in FILE, one event a line: wait N (frames),\n"
      "                    click X Y, down X Y, move X Y, up X Y (screen pixels from the\n"
      "                    bottom left), escape, close; in the window it joins the window's\n"
      "                    own input, headless it takes the automatic pilot's place\n"
      "  --trace FILE      write the battle's trace to FILE, one line a frame");
}

template <typename T>
bool ParseNumber(std::string_view text, T& out) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size();
}

// What the start-up brought up, in one line.
std::string StartUpSummary() {
  if (!GameClient::Client::IsInited()) return "start-up: client not initialised";
  const auto& services = UI::Services::ServiceList();
  std::string text = "language " + std::string(VelPlugin::Localization::ToString(
                                        VelPlugin::Localization::Localization::Language()));
  text += ", " + std::to_string(services.size()) + " services";
  if (const GameConfigLoader* tables = UI::Services::GameConfigLoader()) {
    text += ", tables: " + std::to_string(tables->LevelCount()) + " levels, " +
            std::to_string(tables->EnemyConfig.size()) + " enemies, " + std::to_string(tables->AllPlaneData.size()) +
            " planes, " + std::to_string(tables->EndlessModeDatas.size()) + " endless floors";
  }
  if (const UI::CommonService* common = UI::Services::Common())
    text += common->IsGuideDone() ? ", tutorial done" : ", tutorial pending";
  return text;
}

// Frames the boot may take before the tables are ready to start a battle.
constexpr std::uint64_t kBootFrames = 600;
// The limit of a battle that cannot end by itself when no --frames is given.
constexpr std::uint64_t kStuckBattleFrames = 36000;

// The boss a mode's screen shows first: the first of the day's daily bosses, or the first
// abyss boss of the main-plane materials; none when the mode has no bosses. No attempt is used.
std::shared_ptr<BossInfo> FirstChallengeBoss(GameMode mode) {
  std::vector<std::shared_ptr<BossInfo>> bosses;
  if (mode == GameMode::DailyCombat) {
    bosses = DailyCombat::Ensure()->BossInfos;
  } else {
    AbyssTrailMod::CheckGenerateAbyssBoss();
    bosses = AbyssTrailMod::GetTrailTypeBossInfo(TrailType::MainPlaneRes);
  }
  if (bosses.empty()) return nullptr;
  bosses.front()->RefreshCombat(HighestCombatNow());
  return bosses.front();
}

bool ServicesReady() { return GameClient::Client::IsInited() && UI::Services::GameConfigLoader(); }

// Starts the asked battle once the boot has brought up the tables, and tells how it stands.
struct BattleRun {
  int level = 1;
  int mode = 1;
  bool started = false;
  bool outOfTable = false;
  // Why the battle cannot end by itself, or empty.
  std::string stuck;
  double startTime = 0;
  std::uint64_t startFrame = 0;
  std::chrono::steady_clock::time_point startWall;

  void Step(std::uint64_t frame) {
    if (started || !ServicesReady()) return;
    started = true;
    const GameConfigLoader* tables = UI::Services::GameConfigLoader();
    if (static_cast<GameMode>(mode) == GameMode::Level && !tables->GetLevelEnemyData(level)) {
      if (level > tables->LevelCount()) {
        outOfTable = true;
        return;
      }
      stuck = "level " + std::to_string(level) + " has no row in the level table";
    }
    if (static_cast<GameMode>(mode) == GameMode::DailyCombat || static_cast<GameMode>(mode) == GameMode::AbyssTrail) {
      if (!GameData::NowBossInfo) GameData::NowBossInfo = FirstChallengeBoss(static_cast<GameMode>(mode));
      if (!GameData::NowBossInfo) stuck = "no challenge boss is chosen for this mode";
    }
    // The buff table and the day's attempts, as the endless screen loads them when it opens.
    if (static_cast<GameMode>(mode) == GameMode::EndlessMode) EndlessModeMod::InitEndlessMode();
    if (!stuck.empty()) std::fprintf(stderr, "skyraid: %s; the battle cannot end by itself\n", stuck.c_str());
    GameData::PlayLevel = level;
    UI::HomeController::PlayGame(static_cast<GameMode>(mode));
    startTime = engine::Time::time();
    startFrame = frame;
    startWall = std::chrono::steady_clock::now();
  }
  bool Stuck() const { return !stuck.empty(); }
};

// The battle's result once a result dialog has opened: "won", "lost" or empty.
std::string BattleResult() {
  for (const char* dialog : {"OverDialog", "BossOverDialog"})
    if (const UI::DialogCall* call = UI::DialogCalls::Last(dialog)) return call->args == "true" ? "won" : "lost";
  if (UI::DialogCalls::Last("EndlessModeOverDialog")) {
    const Game::GameManager* game = Game::GameManager::Ins();
    return game && game->exploded() ? "lost" : "won";
  }
  return {};
}

// The one result line of a battle.
void PrintResult(const BattleRun& run, std::uint64_t frame, const std::string& result) {
  const Game::GameManager* game = Game::GameManager::Ins();
  const double gameSeconds = engine::Time::time() - run.startTime;
  const double wallSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - run.startWall).count();
  std::printf(
      "skyraid: level %d mode %d %s, score %d, coins %d, diamonds %d, kills %d, %.2f s game, %.2f s wall, "
      "%llu frames, %.1fx real time, state %016" PRIx64 "\n",
      run.level, run.mode, result.empty() ? "unfinished" : result.c_str(), game ? game->Score : 0,
      game ? game->coinTotalGet : 0, game ? game->diamond : 0, game ? game->destoryPlaneCount : 0, gameSeconds,
      wallSeconds, static_cast<unsigned long long>(frame - run.startFrame),
      wallSeconds > 0 ? gameSeconds / wallSeconds : 0.0, Game::BattleStateHash::Compute());
}

}  // namespace

// Hands an address to the desktop's browser: xdg-open with the address as its one argument, no
// shell in between, so nothing in the address is ever read as a command.
static void OpenInBrowser(const std::string& url) {
  char program[] = "xdg-open";
  std::string copy = url;
  char* argv[] = {program, copy.data(), nullptr};
  pid_t child = 0;
  if (posix_spawnp(&child, program, nullptr, nullptr, argv, environ) != 0) {
    engine::Log::Error("skyraid: no browser could be started (xdg-open)");
    return;
  }
  // Reaped in the background so that no zombie is left behind.
  std::thread([child] { waitpid(child, nullptr, 0); }).detach();
}

int main(int argc, char** argv) {
  std::uint64_t frames = 600;
  std::uint64_t seed = 1;
  std::string dataDir;
  std::string screenshot;
  bool framesGiven = false;
  bool windowAsked = false;
  bool headlessAsked = false;
  bool fullscreen = false;
  int level = 1;
  int mode = 1;
  bool levelGiven = false;
  std::string inputFile;
  std::string tracePath;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    auto value = [&](std::string_view name) -> std::string_view {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "skyraid: %.*s needs a value\n", static_cast<int>(name.size()), name.data());
        std::exit(2);
      }
      return argv[++i];
    };
    if (arg == "--help" || arg == "-h") {
      PrintUsage();
      return 0;
    } else if (arg == "--frames") {
      framesGiven = true;
      if (!ParseNumber(value(arg), frames)) {
        std::fprintf(stderr, "skyraid: --frames takes a whole number\n");
        return 2;
      }
    } else if (arg == "--seed") {
      if (!ParseNumber(value(arg), seed)) {
        std::fprintf(stderr, "skyraid: --seed takes a whole number\n");
        return 2;
      }
    } else if (arg == "--data-dir") {
      dataDir = value(arg);
    } else if (arg == "--screenshot") {
      screenshot = value(arg);
      if (screenshot.empty()) {
        std::fprintf(stderr, "skyraid: --screenshot needs a file name\n");
        return 2;
      }
    } else if (arg == "--level") {
      levelGiven = true;
      if (!ParseNumber(value(arg), level) || level < 1) {
        std::fprintf(stderr, "skyraid: --level takes a level number from 1\n");
        return 2;
      }
    } else if (arg == "--mode") {
      if (!ParseNumber(value(arg), mode) || !IsGameMode(mode)) {
        std::fprintf(stderr, "skyraid: --mode takes 1 (level), 2 (daily boss), 3 (abyss trial) or 4 (endless)\n");
        return 2;
      }
    } else if (arg == "--input") {
      inputFile = value(arg);
    } else if (arg == "--trace") {
      tracePath = value(arg);
      if (tracePath.empty()) {
        std::fprintf(stderr, "skyraid: --trace needs a file name\n");
        return 2;
      }
    } else if (arg == "--window") {
      windowAsked = true;
    } else if (arg == "--headless") {
      headlessAsked = true;
    } else if (arg == "--fullscreen") {
      fullscreen = true;
    } else {
      std::fprintf(stderr, "skyraid: unknown argument '%s'\n", argv[i]);
      PrintUsage();
      return 2;
    }
  }
  if (windowAsked && headlessAsked) {
    std::fprintf(stderr, "skyraid: --window does not go with --headless\n");
    return 2;
  }
  Game::InputScript script;
  if (!inputFile.empty()) {
    std::string error;
    if (!Game::InputScript::Load(inputFile, script, error)) {
      std::fprintf(stderr, "skyraid: --input %s\n", error.c_str());
      return 2;
    }
  }
  engine::ScriptedInputSource scripted;
  Game::InputScriptPlayer player(script);
  // The trace file is opened before anything runs, so a path that cannot be written stops here.
  Game::TraceFile trace;
  if (!tracePath.empty()) {
    std::string error;
    if (!trace.Open(tracePath, error)) {
      std::fprintf(stderr, "skyraid: --trace: %s\n", error.c_str());
      return 2;
    }
  }
  const bool displayPresent = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  const bool window = windowAsked || (displayPresent && !headlessAsked && !framesGiven && screenshot.empty());
  // Headless, a battle is always played (level 1 unless told); in the window only when asked.
  const bool battle = !window || levelGiven;

  engine::EngineConfig config;
  config.clockMode = window ? engine::ClockMode::WallClock : engine::ClockMode::Headless;
  config.seed = seed;
  // One data folder for every module: the command line's, else the platform default.
  if (!dataDir.empty()) engine::Paths::SetPersistentDataDir(dataDir);
  config.persistentDataPath = engine::Paths::PersistentDataDir().string();
  engine::PlayerPrefs::SetDefaultFolder(engine::Paths::PersistentDataDir());
  engine::Engine engine(config);
  game::scenes::RegisterGameScenes();
  Game::PlayScene::Register();
  GameMaster::RegisterTemplate();
  VelPlugin::UI::UGUIGrey::InstallInit();  // the grey material, once the first scene has loaded
  // A new player in the window goes straight into the tutorial's first battle.
  UI::GuideService::StartsAtLaunch = !battle;
  engine::SceneManager::LoadScene(game::scenes::kMain);
  if (window) {
    engine::SdlWindow sdlWindow;
    engine::WindowOptions options;
    options.fullscreen = fullscreen;
    if (!sdlWindow.Open(options)) {
      std::fprintf(stderr, "skyraid: no window could be opened (try --headless)\n");
      return 1;
    }
    engine::Application::SetTargetFrameRate(60);
    engine::Application::SetUrlHandler(OpenInBrowser);
    engine::RenderSystem::Install(engine, sdlWindow);
    engine::Audio::UseSdlMixer();  // stays silent, with a warning, without a sound device
    engine::Audio::Attach(engine);
    // The script's events come first in each frame, then the window's own.
    if (!inputFile.empty()) {
      scripted.Follow(&sdlWindow.input());
      engine::Input::SetSource(&scripted);
    }
    std::uint64_t ran = 0;
    BattleRun run;
    run.level = level;
    run.mode = mode;
    bool reported = false;
    while (sdlWindow.PumpEvents() && !engine::Application::quitRequested()) {
      if (player.Feed(ran, scripted)) {
        // The close button's own event: the loop ends at the next pump, after this frame.
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
      }
      engine.Frame();
      ++ran;
      if (battle) {
        if (run.started) trace.Write(Game::BattleTrace::Capture());
        run.Step(ran);
        if (run.outOfTable) break;
        if (!reported && run.started) {
          const std::string result = BattleResult();
          if (!result.empty()) {
            PrintResult(run, ran, result);
            reported = true;
          }
        }
      }
      sdlWindow.Pace();
    }
    // The window's last frame, drawn again from the same draw lists.
    bool shot = false;
    if (!screenshot.empty() && ran > 0) {
      engine::OffscreenTarget last;
      last.Present(engine::RenderSystem::lastFrame());
      shot = last.SavePng(screenshot);
    }
    engine.Shutdown();
    engine::PlayerPrefs::CloseDefault();
    engine::RenderSystem::Uninstall(engine);
    engine::Audio::Shutdown();
    engine::Input::SetSource(nullptr);
    if (run.outOfTable) {
      std::fprintf(stderr, "skyraid: level %d is not in the level table\n", level);
      return 2;
    }
    if (!screenshot.empty()) {
      if (!shot) {
        std::fprintf(stderr, "skyraid: no screenshot written to %s\n", screenshot.c_str());
        return 1;
      }
      std::printf("skyraid: screenshot of frame %llu written to %s\n", static_cast<unsigned long long>(ran),
                  screenshot.c_str());
    }
    std::printf("skyraid: window closed after %llu frames\n", static_cast<unsigned long long>(ran));
    return 0;
  }
  engine::OffscreenTarget offscreen;
  if (!screenshot.empty()) engine::RenderSystem::Install(engine, offscreen);
  // Headless: the pilot flies. The run ends at the battle's result, at --frames, or, for a
  // battle that cannot end by itself and no --frames, after kStuckBattleFrames.
  Game::AutoPilot pilot;
  // A scripted input takes the pilot's place.
  if (inputFile.empty())
    engine::Input::SetSource(&pilot);
  else
    engine::Input::SetSource(&scripted);
  BattleRun run;
  run.level = level;
  run.mode = mode;
  std::string result;
  std::uint64_t ran = 0;
  while (!engine::Application::quitRequested()) {
    if (framesGiven && ran >= frames) break;
    if (!framesGiven && run.started && run.Stuck() && ran >= kStuckBattleFrames) break;
    if (!run.started && ran >= kBootFrames) {
      std::fprintf(stderr, "skyraid: the game did not start within %llu frames\n",
                   static_cast<unsigned long long>(kBootFrames));
      break;
    }
    // The desktop stand-in for the phone's side answers on a worker thread; a headless run
    // waits for its pending answers before each frame, so start-up and every later answer land
    // in the same frame whatever the machine's load.
    if (auto* desktop = dynamic_cast<engine::DesktopNativeSide*>(&GameClient::NativeModule::Bridge().Side()))
      desktop->WaitIdle();
    if (player.Feed(ran, scripted)) engine::Application::Quit();
    engine.Frame();
    ++ran;
    if (run.started) trace.Write(Game::BattleTrace::Capture());
    run.Step(ran);
    if (run.outOfTable) break;
    if (run.started) {
      result = BattleResult();
      if (!result.empty()) break;
    }
  }
  if (run.outOfTable) {
    engine.Shutdown();
    engine::PlayerPrefs::CloseDefault();
    if (!screenshot.empty()) engine::RenderSystem::Uninstall(engine);
    engine::Input::SetSource(nullptr);
    std::fprintf(stderr, "skyraid: level %d is not in the level table\n", level);
    return 2;
  }
  if (run.started) PrintResult(run, ran, result);
  const bool traceWritten = !trace.isOpen() || trace.Close();
  if (!traceWritten) std::fprintf(stderr, "skyraid: the trace to %s was not written whole\n", tracePath.c_str());
  const double gameTime = engine::Time::time();
  const std::size_t objects = engine.objectCount();
  const std::string summary = StartUpSummary();
  engine.Shutdown();
  engine::PlayerPrefs::CloseDefault();
  engine::Input::SetSource(nullptr);
  if (!screenshot.empty()) {
    engine::RenderSystem::Uninstall(engine);
    if (ran == 0 || !offscreen.SavePng(screenshot)) {
      std::fprintf(stderr, "skyraid: no screenshot written to %s\n", screenshot.c_str());
      return 1;
    }
    std::printf("skyraid: screenshot of frame %llu written to %s\n", static_cast<unsigned long long>(ran),
                screenshot.c_str());
  }
  std::printf("skyraid: headless, %llu frames, %.3f s game time, seed %llu, %zu objects; %s\n",
              static_cast<unsigned long long>(ran), gameTime, static_cast<unsigned long long>(seed), objects,
              summary.c_str());
  return traceWritten ? 0 : 1;
}
