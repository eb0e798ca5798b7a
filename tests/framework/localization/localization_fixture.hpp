#pragma once
// Shared fixture of the localization tests: an engine with a recording log, temporary shipped,
// streaming and persistent folders (the shipped key asset copied in, so the encrypted store
// works), a fresh preferences store, an empty dictionary, the language unkonwn and the
// invariant culture, and the device language taken from LANGUAGE.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/assets/paths.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/text/culture.hpp"
#include "framework/localization/lang_item.hpp"
#include "framework/localization/localization.hpp"
#include "framework/localization/localized_dict.hpp"
#include "tests/support/temp_folder.hpp"

namespace localization_test {

namespace fs = std::filesystem;
using VelPlugin::Localization::LanguageEnum;
using VelPlugin::Localization::LanguageSwitch;
using VelPlugin::Localization::Localization;
using VelPlugin::Localization::LocalizedDict;

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class LocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetConsoleEnabled(false);
    const fs::path shipped = engine::Paths::ResourcesDir();
    fs::create_directories(Shipped(""));
    fs::create_directories(Streaming(""));
    fs::copy_file(shipped / "AESKey.txt", Shipped("AESKey.txt"));
    engine::Paths::SetResourcesDir(root_.path / "resources");
    engine::Paths::SetStreamingDir(root_.path / "streaming");
    engine::Paths::SetPersistentDataDir(root_.path / "data");
    engine::PlayerPrefs::SetDefaultFolder(root_.path / "prefs");
    ResetLanguageState();
    log_.Clear();
  }
  void TearDown() override {
    ResetLanguageState();
    engine::PlayerPrefs::CloseDefault();
    engine::Paths::SetResourcesDir({});
    engine::Paths::SetStreamingDir({});
    engine::Paths::SetPersistentDataDir({});
    engine::Log::SetConsoleEnabled(true);
  }

  static void ResetLanguageState() {
    Localization::OnLanguageChanged = nullptr;
    LanguageSwitch::SaveProfile = nullptr;
    LanguageSwitch::RebuildScreens = nullptr;
    LanguageSwitch::ShowTip = nullptr;
    LocalizedDict::UnLoad();
    Localization::SetLanguage(LanguageEnum::unkonwn);
    engine::text::Culture::SetCurrent(engine::text::Culture::Invariant());
  }

  fs::path Shipped(const std::string& relative) const { return root_.path / "resources" / relative; }
  fs::path Streaming(const std::string& relative) const { return root_.path / "streaming" / relative; }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine_.Frame();
  }

  testsupport::TempFolder root_{"skyraid-l10n"};
  engine::Engine engine_;
  engine::RecordingLogSink log_;
  // The device language of every test unless it sets its own.
  ScopedEnv deviceLanguage_{"LANGUAGE", "en_US"};
};

}  // namespace localization_test
