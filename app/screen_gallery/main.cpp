// The screen gallery: draws every screen of the gallery's entries offscreen at 720 x 1280, in
// Chinese and in English, each in a fresh headless engine with a fixed clock, time zone and
// seed, and writes <dir>/<lang>/<name>.png. Exits 0 only when every entry drew: a picture that
// is one flat colour, an entry with text that looks the same in both languages, or an error
// line while a screen opens (a missing text key among them) fails the run.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "client/host/native_module.hpp"
#include "client/services/service_hosts.hpp"
#include "engine/assets/paths.hpp"
#include "engine/core/engine.hpp"
#include "engine/platform/desktop_native_side.hpp"
#include "engine/platform/device.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/render/render_backend.hpp"
#include "engine/tween/tween.hpp"
#include "framework/localization/localized_dict.hpp"
#include "framework/security/player_prefs_aes.hpp"
#include "framework/util/time_util.hpp"
#include "game/battle/play_scene.hpp"
#include "game/data/common_service.hpp"
#include "game/data/game_master.hpp"
#include "game/data/scenes.hpp"
#include "game/data/services.hpp"
#include "ui/screens/kit/gallery.hpp"
#include "ui/toolkit/fonts/text_font_reassign.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 720;
constexpr int kHeight = 1280;
// Screen tweens end within a second or two; the home page's plane preview keeps its bullets'
// tweens running for as long as it fires, so a screen over it is taken after at most 2 s.
constexpr int kMaxSettleFrames = 120;
// Rasterizer threads of each drawing: shards drawn side by side share the machine's cores
// rather than each taking all of them.
int gRasterThreads = 0;
// 2026-06-01 09:00 UTC.
constexpr std::int64_t kClock = 1780304400;

struct Shot {
  bool ok = false;
  std::vector<engine::Color32> pixels;
};

void Frames(engine::Engine& engine, int n) {
  for (int i = 0; i < n; ++i) {
    if (auto* desktop = dynamic_cast<engine::DesktopNativeSide*>(&GameClient::NativeModule::Bridge().Side()))
      desktop->WaitIdle();
    engine.Frame();
  }
}

bool Flat(const std::vector<engine::Color32>& pixels) {
  return std::all_of(pixels.begin(), pixels.end(), [&](const engine::Color32& p) {
    return p.r == pixels.front().r && p.g == pixels.front().g && p.b == pixels.front().b;
  });
}

void ResetProcessState() {
  UI::Services::Reset();
  UI::CommonService::UnlockLevel = nullptr;
  VelPlugin::Localization::LocalizedDict::UnLoad();
  UI::TextFontReassign::onFontReq = nullptr;
  GameClient::NativeModule::ResetForTests();
  GameClient::ServiceHosts::SetServices("");  // pictures are taken offline: no report is sent
}

Shot Draw(const UI::GalleryEntry& entry, const std::string& lang, const fs::path& out) {
  Shot shot;
  const fs::path data = fs::temp_directory_path() / ("screen-gallery-" + std::to_string(::getpid()));
  fs::remove_all(data);
  fs::create_directories(data);
  ResetProcessState();
  engine::PlayerPrefs::SetDefaultFolder(data);
  engine::Paths::SetPersistentDataDir(data);
  UI::TimeUtil::SetClock([] { return std::chrono::system_clock::time_point(std::chrono::seconds(kClock)); });
  std::vector<std::string> errors;
  {
    engine::EngineConfig config;
    config.clockMode = engine::ClockMode::Headless;
    config.seed = 1;
    config.persistentDataPath = data.string();
    engine::Engine engine(config);
    engine::Device::SetScreenSize(kWidth, kHeight);
    engine::OffscreenTarget target;
    if (gRasterThreads > 0) target.rasterizer().SetThreadCount(gRasterThreads);
    engine::RenderSystem::Install(engine, target);
    engine::RecordingLogSink log;
    VelPlugin::Security::PlayerPrefsAES::SetString("lang", lang);
    if (entry.state) entry.state();
    Game::PlayScene::Register();
    GameMaster::RegisterTemplate();
    engine::SceneManager::LoadScene(entry.scene);
    Frames(engine, 3);
    if (entry.show) entry.show();
    if (entry.captureAfter > 0.0) {
      const double until = engine::Time::realtimeSinceStartup() + entry.captureAfter;
      while (engine::Time::realtimeSinceStartup() < until - 1e-9) Frames(engine, 1);
    } else {
      int settle = 0;
      do {
        Frames(engine, 1);
      } while (++settle < kMaxSettleFrames && (settle < 10 || engine::Tweens::activeCount() > 0));
    }
    errors = log.Messages(engine::LogLevel::Error);
    std::string error;
    fs::create_directories(out.parent_path());
    shot.ok = target.SavePng(out, &error);
    if (!shot.ok) std::fprintf(stderr, "screen_gallery: %s: %s\n", out.c_str(), error.c_str());
    const auto& fb = target.framebuffer();
    shot.pixels.assign(fb.data(), fb.data() + static_cast<std::size_t>(fb.width()) * static_cast<std::size_t>(fb.height()));
    engine.Shutdown();
    engine::PlayerPrefs::CloseDefault();
    engine::RenderSystem::Uninstall(engine);
  }
  UI::TimeUtil::SetClock(nullptr);
  ResetProcessState();
  engine::Paths::SetPersistentDataDir({});
  fs::remove_all(data);
  for (const std::string& e : errors) std::fprintf(stderr, "screen_gallery: %s (%s): error: %s\n", entry.name.c_str(), lang.c_str(), e.c_str());
  if (!errors.empty()) shot.ok = false;
  if (shot.ok && Flat(shot.pixels)) {
    std::fprintf(stderr, "screen_gallery: %s (%s) is one flat colour\n", entry.name.c_str(), lang.c_str());
    shot.ok = false;
  }
  return shot;
}

}  // namespace

int main(int argc, char** argv) {
  // screen_gallery DIR [--shard K/N]: with a shard, only the entries whose index is K modulo N
  // are drawn, so that the whole gallery can be drawn by N processes side by side.
  std::size_t shard = 0, shards = 1;
  bool usage = argc != 2 && argc != 4;
  if (!usage && std::string(argv[1]).rfind("-", 0) == 0) usage = true;
  if (!usage && argc == 4) {
    unsigned k = 0, n = 0;
    char tail = 0;
    if (std::string(argv[2]) != "--shard" || std::sscanf(argv[3], "%u/%u%c", &k, &n, &tail) != 2 || n == 0 || k >= n)
      usage = true;
    shard = k;
    shards = n;
  }
  if (usage) {
    std::puts("usage: screen_gallery DIR [--shard K/N]\n  draws every screen in zh and en into DIR/<lang>/<name>.png"
              "\n  (with a shard, the entries whose index is K modulo N)");
    return 2;
  }
  ::setenv("TZ", "UTC", 1);
  if (shards > 1) {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    gRasterThreads = static_cast<int>(std::max(1u, (cores + static_cast<unsigned>(shards) - 1) / static_cast<unsigned>(shards)));
  }
  const fs::path dir = argv[1];
  UI::Gallery::RegisterEntries();
  int failed = 0;
  std::size_t drawn = 0;
  const auto& entries = UI::Gallery::Entries();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i % shards != shard) continue;
    const UI::GalleryEntry& entry = entries[i];
    const Shot zh = Draw(entry, "zh", dir / "zh" / (entry.name + ".png"));
    const Shot en = Draw(entry, "en", dir / "en" / (entry.name + ".png"));
    bool ok = zh.ok && en.ok;
    if (ok && entry.hasText && zh.pixels == en.pixels) {
      std::fprintf(stderr, "screen_gallery: %s looks the same in zh and en\n", entry.name.c_str());
      ok = false;
    }
    std::printf("screen_gallery: %s %s\n", entry.name.c_str(), ok ? "drawn" : "FAILED");
    failed += ok ? 0 : 1;
    ++drawn;
  }
  std::printf("screen_gallery: %zu entries, %d failed, written to %s\n", drawn, failed, dir.c_str());
  return failed == 0 ? 0 : 1;
}
