// The game executable: a window when a display is present, else a headless run of the given
// number of frames; --screenshot draws the frames offscreen and writes the last one as a PNG.
// Either way the game boots through the start-up object on the scene "Main".
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <string>
#include <string_view>

#include "client/host/client.hpp"
#include "engine/assets/paths.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/render/render_backend.hpp"
#include "engine/render/sdl_window.hpp"
#include "framework/localization/localization.hpp"
#include "game/data/common_service.hpp"
#include "game/data/game_config_loader.hpp"
#include "game/data/game_master.hpp"
#include "game/data/scenes.hpp"
#include "game/data/services.hpp"
#include "ui/toolkit/effects/ugui_grey.hpp"

namespace {

void PrintUsage() {
  std::puts(
      "usage: skyraid [--window | --headless] [--fullscreen] [--frames N] [--screenshot FILE]\n"
      "               [--seed S] [--data-dir DIR]\n"
      "  --window          play in a window (the default when a display is present and\n"
      "                    neither --frames nor --screenshot is given)\n"
      "  --headless        run without a window\n"
      "  --fullscreen      start the window fullscreen (F11 or Alt+Enter toggles)\n"
      "  --frames N        run N frames headless, then exit (default 600)\n"
      "  --screenshot FILE draw the frames offscreen and write the last one to FILE as PNG\n"
      "  --seed S          seed of the gameplay random stream (default 1)\n"
      "  --data-dir DIR    folder for the player's saved data");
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

}  // namespace

int main(int argc, char** argv) {
  std::uint64_t frames = 600;
  std::uint64_t seed = 1;
  std::string dataDir;
  std::string screenshot;
  bool framesGiven = false;
  bool windowAsked = false;
  bool headlessAsked = false;
  bool fullscreen = false;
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
  if (windowAsked && (headlessAsked || !screenshot.empty())) {
    std::fprintf(stderr, "skyraid: --window does not go with --headless or --screenshot\n");
    return 2;
  }
  const bool displayPresent = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  const bool window = windowAsked || (displayPresent && !headlessAsked && !framesGiven && screenshot.empty());

  engine::EngineConfig config;
  config.clockMode = window ? engine::ClockMode::WallClock : engine::ClockMode::Headless;
  config.seed = seed;
  // One data folder for every module: the command line's, else the platform default.
  if (!dataDir.empty()) engine::Paths::SetPersistentDataDir(dataDir);
  config.persistentDataPath = engine::Paths::PersistentDataDir().string();
  engine::PlayerPrefs::SetDefaultFolder(engine::Paths::PersistentDataDir());
  engine::Engine engine(config);
  game::scenes::RegisterGameScenes();
  GameMaster::RegisterTemplate();
  VelPlugin::UI::UGUIGrey::InstallInit();  // the grey material, once the first scene has loaded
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
    engine::RenderSystem::Install(engine, sdlWindow);
    engine::Audio::UseSdlMixer();  // stays silent, with a warning, without a sound device
    engine::Audio::Attach(engine);
    std::uint64_t ran = 0;
    while (sdlWindow.PumpEvents() && !engine::Application::quitRequested()) {
      engine.Frame();
      ++ran;
      sdlWindow.Pace();
    }
    engine.Shutdown();
    engine::PlayerPrefs::CloseDefault();
    engine::RenderSystem::Uninstall(engine);
    engine::Audio::Shutdown();
    std::printf("skyraid: window closed after %llu frames\n", static_cast<unsigned long long>(ran));
    return 0;
  }
  engine::OffscreenTarget offscreen;
  if (!screenshot.empty()) engine::RenderSystem::Install(engine, offscreen);
  const std::uint64_t ran = engine.RunFrames(frames);
  const double gameTime = engine::Time::time();
  const std::size_t objects = engine.objectCount();
  const std::string summary = StartUpSummary();
  engine.Shutdown();
  engine::PlayerPrefs::CloseDefault();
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
  return 0;
}
