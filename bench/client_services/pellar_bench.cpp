// One headless frame with the game-services client running and nothing due: the session's
// open log reported and answered (heartbeat every hour), no batch in flight, the heartbeat and
// the stored alive time not yet due. Each run starts a fresh client and measures 500 frames
// (8.3 s of frame time, short of the alive time's 10 s). BM_EmptyFrame is the same frame
// without the client, for comparison.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "bench/support/allocation_counter.hpp"
#include "client/services/pellar_center.hpp"
#include "client/services/service_hosts.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/net/web_request.hpp"
#include "engine/platform/device.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "framework/json/json_token.hpp"
#include "tests/client/services/platform_peer.hpp"

namespace {

namespace fs = std::filesystem;
using VelPlugin::Data::Json::JObject;
using VelPlugin::Data::Json::JObjectPtr;
using VelPlugin::PellarCenter::PellarCenter;

constexpr int kFrames = 500;

class Identity : public VelPlugin::PellarCenter::PellarConfig {
 public:
  std::string AppID() const override { return "app-1"; }
  std::string UDID() const override { return "tv-1"; }
  std::string PkgType() const override { return "desktop"; }
  std::string PkgVersion() const override { return "23.0"; }
  JObjectPtr DeviceInfo() const override { return JObject::Parse(R"({"model":"box"})"); }
};

class PrefsFolder {
 public:
  PrefsFolder() {
    std::string pattern = (fs::temp_directory_path() / "pellar-bench-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    engine::Log::SetConsoleEnabled(false);
    engine::PlayerPrefs::SetDefaultFolder(root_);
  }
  ~PrefsFolder() {
    engine::PlayerPrefs::CloseDefault();
    std::error_code error;
    fs::remove_all(root_, error);
  }

 private:
  fs::path root_;
};

void Measure(benchmark::State& state, engine::Engine& engine) {
  std::uint64_t allocations = 0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    const std::uint64_t before = benchsupport::Allocations();
    engine.Frame();
    allocations += benchsupport::Allocations() - before;
    ++frames;
  }
  state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}

void BM_PellarCenterFrameNothingDue(benchmark::State& state) {
  PrefsFolder prefs;
  platformtest::PlatformPeer peer;
  peer.Replies({R"({"P":{"hbTime":3600}})"});
  engine::Engine engine;
  engine::Device::SetReachabilityOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  GameClient::ServiceHosts::SetServices(peer.Url());
  PellarCenter::ResetForTests();
  PellarCenter::Init(std::make_shared<Identity>());
  // The open log goes out and is answered.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  do {
    engine.Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  } while ((PellarCenter::IsSending() || !PellarCenter::PendingLogs().empty() ||
            engine::WebRequests::Main().PendingCount() > 0) &&
           std::chrono::steady_clock::now() < deadline);
  if (PellarCenter::IsSending() || !PellarCenter::PendingLogs().empty() || PellarCenter::HbInterval() != 3600)
    state.SkipWithError("the open log was not answered");
  Measure(state, engine);
  PellarCenter::ResetForTests();
  engine.Frame();
  GameClient::ServiceHosts::Reset();
  engine::Device::SetReachabilityOverride(std::nullopt);
}
BENCHMARK(BM_PellarCenterFrameNothingDue)->Iterations(kFrames)->Repetitions(5)->Unit(benchmark::kMicrosecond);

void BM_EmptyFrame(benchmark::State& state) {
  engine::Engine engine;
  for (int i = 0; i < 10; ++i) engine.Frame();
  Measure(state, engine);
}
BENCHMARK(BM_EmptyFrame)->Iterations(kFrames)->Repetitions(5)->Unit(benchmark::kMicrosecond);

}  // namespace
