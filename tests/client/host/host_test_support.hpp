#pragma once
// Shared fixture of the client host tests: a headless engine, a recording log sink, a
// streaming-assets folder of the test's own holding an encrypted "Config.json", a persistent
// data folder (and preferences store) of its own, and the desktop native side, whose worker
// has posted everything asked of it before each frame.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "client/host/client.hpp"
#include "client/services/service_hosts.hpp"
#include "client/services/zembra_ads.hpp"
#include "engine/assets/paths.hpp"
#include "engine/core/engine.hpp"
#include "engine/platform/desktop_native_side.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "framework/security/des_util.hpp"
#include "tests/support/temp_folder.hpp"

namespace hosttest {

inline constexpr std::string_view kConfig =
    R"({"Version":"2.3.4","VersionCode":23,"TVMode":true,"Log":false,"ShowFPS":false})";

class HostTest : public ::testing::Test {
 protected:
  HostTest() {
    engine::Paths::SetStreamingDir(streaming_.path);
    engine::Paths::SetPersistentDataDir(data_.path);
    engine::PlayerPrefs::SetDefaultFolder(data_.path);
    WriteConfig(kConfig);
    UseDesktop({});
    GameClient::ServiceHosts::SetOpenPlatform("");  // the publisher's adverts ask no host unless a test sets one
    GameClient::ServiceHosts::SetServices("");      // nor does the game-services client
  }
  ~HostTest() override {
    GameClient::NativeModule::ResetForTests();
    GameClient::ServiceHosts::Reset();
    engine::PlayerPrefs::CloseDefault();
    engine::Paths::SetPersistentDataDir({});
    engine::Paths::SetStreamingDir({});
  }

  // The process's native side from now on: a desktop side with these answers.
  engine::DesktopNativeSide& UseDesktop(engine::DesktopNativeSettings settings) {
    auto side = std::make_unique<engine::DesktopNativeSide>(std::move(settings));
    desktop_ = side.get();
    GameClient::NativeModule::ResetForTests();
    GameClient::NativeModule::UseNativeSide(std::move(side));
    return *desktop_;
  }

  // Writes the streaming asset "Config.json" as the DES text form of `json`.
  void WriteConfig(std::string_view json) {
    testsupport::WriteFile(streaming_.path / "Config.json", VelPlugin::Security::DESUtil::DefaultEncrypt(json));
  }
  void WriteRawConfig(std::string_view text) { testsupport::WriteFile(streaming_.path / "Config.json", text); }

  // A host made and initialised with the fixed modules.
  GameClient::Client* StartClient() {
    GameClient::Client* client = GameClient::Client::Create();
    client->Init(nullptr);
    return client;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      if (desktop_) desktop_->WaitIdle();
      engine_.Frame();
    }
  }

  // A host started and run through the two frames its start-up takes.
  GameClient::Client* Started() {
    GameClient::Client* client = StartClient();
    Frames(2);
    EXPECT_TRUE(GameClient::Client::IsInited());
    return client;
  }

  testsupport::TempFolder streaming_{"skyraid-host"};
  testsupport::TempFolder data_{"skyraid-host-data"};
  engine::DesktopNativeSide* desktop_ = nullptr;
  engine::Engine engine_;
  engine::RecordingLogSink log_;
};

}  // namespace hosttest
