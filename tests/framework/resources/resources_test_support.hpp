#pragma once
// Shared fixture of the resource tests: an engine, a recording log, and temporary shipped,
// streaming and persistent folders (the download directory lies in the persistent one).

#include <zip.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/assets/paths.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "framework/resources/res_manager.hpp"
#include "tests/support/run_until.hpp"
#include "tests/support/temp_folder.hpp"

namespace resources_test {

namespace fs = std::filesystem;

// A zip bundle file holding the given text entries.
inline void WriteBundle(const fs::path& file, const std::vector<std::pair<std::string, std::string>>& entries) {
  fs::create_directories(file.parent_path());
  int error = 0;
  zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(archive, nullptr);
  for (const auto& [name, data] : entries) {
    void* copy = std::malloc(data.size() + 1);
    std::memcpy(copy, data.data(), data.size());
    zip_source_t* source = zip_source_buffer(archive, copy, data.size(), 1);
    zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
  }
  ASSERT_EQ(zip_close(archive), 0);
}

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetConsoleEnabled(false);
    engine::Paths::SetResourcesDir(root_.path / "resources");
    engine::Paths::SetStreamingDir(root_.path / "streaming");
    engine::Paths::SetPersistentDataDir(root_.path / "data");
    fs::create_directories(root_.path / "resources");
    fs::create_directories(root_.path / "streaming");
  }
  void TearDown() override {
    engine::Paths::SetResourcesDir({});
    engine::Paths::SetStreamingDir({});
    engine::Paths::SetPersistentDataDir({});
    engine::Log::SetConsoleEnabled(true);
  }

  fs::path Shipped(const std::string& relative) const { return root_.path / "resources" / relative; }
  fs::path Streaming(const std::string& relative) const { return root_.path / "streaming" / relative; }
  fs::path Downloaded(const std::string& name) const { return fs::path(VelPlugin::Update::ResManager::FullDownloadDir()) / name; }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine_.Frame();
  }
  // Runs frames (about a millisecond apart, so web reads can finish) until `done` or 5 s passed.
  template <class Done>
  void RunFramesUntil(Done done) {
    testsupport::RunUntil(done, [this] { engine_.Frame(); });
  }

  testsupport::TempFolder root_{"skyraid-resources"};
  engine::Engine engine_;
  engine::RecordingLogSink log_;
};

}  // namespace resources_test
