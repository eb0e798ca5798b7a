#pragma once
// Shared fixture of the client host tests: a headless engine, a recording log sink and a
// streaming-assets folder of the test's own holding an encrypted "Config.json".

#include <gtest/gtest.h>

#include <string_view>

#include "client/host/client.hpp"
#include "engine/assets/paths.hpp"
#include "engine/core/engine.hpp"
#include "framework/security/des_util.hpp"
#include "tests/support/temp_folder.hpp"

namespace hosttest {

inline constexpr std::string_view kConfig =
    R"({"Version":"2.3.4","VersionCode":23,"TVMode":true,"Log":false,"ShowFPS":false})";

class HostTest : public ::testing::Test {
 protected:
  HostTest() {
    engine::Paths::SetStreamingDir(streaming_.path);
    WriteConfig(kConfig);
  }
  ~HostTest() override { engine::Paths::SetStreamingDir({}); }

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
    for (int i = 0; i < n; ++i) engine_.Frame();
  }

  testsupport::TempFolder streaming_{"skyraid-host"};
  engine::Engine engine_;
  engine::RecordingLogSink log_;
};

}  // namespace hosttest
