/*
 * Checks what Device reports about the machine and how Application handles web addresses and
 * quitting. Battery and network readings are taken from small folder trees written into a
 * TempFolder, so the results don't depend on the hardware, while language is driven through
 * environment variables. Device, Paths, Log and Application hold settings that outlive a single
 * test, so tests undo overrides, handlers and folders before they end. A RecordingLogSink has to
 * exist before the call whose messages a test wants to see.
 */
#include "engine/core/loggable_url.hpp"
#include "engine/platform/device.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "engine/assets/paths.hpp"
#include "engine/core/log.hpp"
#include "tests/support/temp_folder.hpp"
#include "engine/platform/application.hpp"

namespace {

namespace fs = std::filesystem;
using engine::Device;
using engine::LogLevel;
using engine::NetworkReachability;
using engine::SystemLanguage;

using testsupport::TempFolder;

using testsupport::WriteFile;

// Sets environment variables for one test and puts the old values back.
class ScopedEnv {
 public:
  // A null value unsets the variable, which differs from setting it to an empty string.
  void Set(const char* name, const char* value) {
    // Saves a name the first time it is set. A later Set of the same name would otherwise store
    // the test's own value as the old one.
    if (saved_.find(name) == saved_.end()) {
      const char* old = std::getenv(name);
      // Copies the text, because the pointer from getenv may not stay valid once the environment
      // changes.
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~ScopedEnv() {
    for (const auto& [name, value] : saved_) {
      if (value) setenv(name.c_str(), value->c_str(), 1);
      else unsetenv(name.c_str());
    }
  }

 private:
  // nullopt marks a variable that was not set before, so the destructor unsets it instead of
  // leaving it empty.
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST(Device, LocaleNamesMapToLanguages) {
  // Covers names with a region, an encoding, a modifier after @, or dashes in place of
  // underscores. For Chinese a script tag outranks the region: zh-Hant-CN is Traditional although
  // zh_CN is Simplified, and a bare zh stays plain Chinese.
  const std::pair<const char*, SystemLanguage> cases[] = {
      {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
      {"zh_SG", SystemLanguage::ChineseSimplified},
      {"zh-Hans", SystemLanguage::ChineseSimplified},
      {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
      {"zh_HK", SystemLanguage::ChineseTraditional},
      {"zh-Hant-CN", SystemLanguage::ChineseTraditional},
      {"zh", SystemLanguage::Chinese},
      {"en_US.UTF-8", SystemLanguage::English},
      {"C", SystemLanguage::English},
      {"C.UTF-8", SystemLanguage::English},
      {"POSIX", SystemLanguage::English},
      {"fr_CA", SystemLanguage::French},
      {"de_DE@euro", SystemLanguage::German},
      {"pt_BR", SystemLanguage::Portuguese},
      {"ja_JP.eucJP", SystemLanguage::Japanese},
      {"ko_KR", SystemLanguage::Korean},
      {"vi_VN", SystemLanguage::Vietnamese},
      {"sv_SE", SystemLanguage::Swedish},
      {"nb_NO", SystemLanguage::Norwegian},
      {"sr_RS@latin", SystemLanguage::SerboCroatian},
      {"xx_YY", SystemLanguage::Unknown},
      {"", SystemLanguage::Unknown},
      {"_US", SystemLanguage::Unknown},
  };
  for (const auto& [locale, expected] : cases) {
    EXPECT_EQ(engine::SystemLanguageFromLocale(locale), expected) << locale;
  }
  EXPECT_EQ(engine::ToString(SystemLanguage::ChineseTraditional), "ChineseTraditional");
  EXPECT_EQ(engine::ToString(SystemLanguage::Unknown), "Unknown");
  EXPECT_EQ(Device::PlatformName(), "Linux");
}

TEST(Device, LanguageComesFromTheFirstSetLocaleVariable) {
  ScopedEnv env;
  // Clears the four variables first, so the locale of the machine running the test can't decide
  // the result.
  env.Set("LANGUAGE", nullptr);
  env.Set("LC_ALL", nullptr);
  env.Set("LC_MESSAGES", nullptr);
  env.Set("LANG", nullptr);
  EXPECT_EQ(Device::Language(), SystemLanguage::Unknown);
  // From here a stronger variable is added at each step while the weaker ones stay set, which
  // proves the order: LANGUAGE, then LC_ALL, LC_MESSAGES and LANG. The answer changes at once, so
  // Language must look at the environment on each call.
  env.Set("LANG", "de_DE.UTF-8");
  EXPECT_EQ(Device::Language(), SystemLanguage::German);
  env.Set("LC_MESSAGES", "fr_FR.UTF-8");
  EXPECT_EQ(Device::Language(), SystemLanguage::French);
  env.Set("LC_ALL", "zh_TW.UTF-8");
  EXPECT_EQ(Device::Language(), SystemLanguage::ChineseTraditional);
  env.Set("LANGUAGE", "");  // empty counts as unset
  EXPECT_EQ(Device::Language(), SystemLanguage::ChineseTraditional);
  // LANGUAGE may hold a list split by colons; its first entry, sv, decides.
  env.Set("LANGUAGE", "sv:en_GB:en");
  EXPECT_EQ(Device::Language(), SystemLanguage::Swedish);
}

TEST(Device, IdentifierIsStablePerDataFolder) {
  engine::Log::SetConsoleEnabled(false);
  TempFolder a, b;
  engine::Paths::SetPersistentDataDir(a.path);
  const std::string first = Device::UniqueIdentifier();
  EXPECT_EQ(first.size(), 32u);
  // Finding no other character means the id is made of lower-case hex digits alone.
  EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(Device::UniqueIdentifier(), first);

  engine::Paths::SetPersistentDataDir(b.path);
  const std::string second = Device::UniqueIdentifier();
  EXPECT_NE(second, first);

  engine::Paths::SetPersistentDataDir(a.path);
  EXPECT_EQ(Device::UniqueIdentifier(), first);  // read back from the folder's file

  // Spoils the file in b while a is the current folder, then switches back, so the id has to come
  // from the file again. A fresh id replaces the spoilt one, with a warning, and the id b had
  // before is not brought back.
  WriteFile(b.path / "device_id", "not an id\n");
  engine::Paths::SetPersistentDataDir(b.path);
  engine::RecordingLogSink log;
  const std::string third = Device::UniqueIdentifier();
  EXPECT_EQ(third.size(), 32u);
  EXPECT_NE(third, second);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "does not hold a device id"));

  // The folder setting outlives this test, so it must not go on naming a temporary folder.
  engine::Paths::SetPersistentDataDir({});
  engine::Log::SetConsoleEnabled(true);
}

TEST(Device, ScreenSizeAndSafeAreaAreSettable) {
  engine::Log::SetConsoleEnabled(false);
  Device::SetScreenSize(1080, 2400);
  EXPECT_EQ(Device::ScreenWidth(), 1080);
  EXPECT_EQ(Device::ScreenHeight(), 2400);
  EXPECT_EQ(Device::SafeArea(), (engine::ScreenRect{0, 0, 1080, 2400}));
  // Fits the screen: 90 + 2220 = 2310, within the height of 2400.
  Device::SetSafeArea({0, 90, 1080, 2220});
  EXPECT_EQ(Device::SafeArea(), (engine::ScreenRect{0, 90, 1080, 2220}));

  engine::RecordingLogSink log;
  // Here 500 + 2220 = 2720 exceeds 2400. Both this call and the zero width below log an error and
  // leave the earlier values as they were.
  Device::SetSafeArea({0, 500, 1080, 2220});  // beyond the top
  Device::SetScreenSize(0, 100);
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
  EXPECT_EQ(Device::SafeArea(), (engine::ScreenRect{0, 90, 1080, 2220}));
  EXPECT_EQ(Device::ScreenWidth(), 1080);

  Device::SetScreenSize(720, 1280);  // a new size makes the whole screen safe again
  EXPECT_EQ(Device::SafeArea(), (engine::ScreenRect{0, 0, 720, 1280}));
  engine::Log::SetConsoleEnabled(true);
}

TEST(Device, SleepTimeoutKeepsTheScreenAwakeOrLeavesItToTheSystem) {
  engine::Log::SetConsoleEnabled(false);
  // Expects the starting value, so a test that changes the timeout has to put it back, as this one
  // does at its end.
  EXPECT_EQ(Device::SleepTimeout(), Device::kSystemSetting);
  Device::SetSleepTimeout(Device::kNeverSleep);
  EXPECT_EQ(Device::SleepTimeout(), Device::kNeverSleep);
  engine::RecordingLogSink log;
  // Zero and negative values other than the named constants are refused, and the setting before
  // them stays.
  Device::SetSleepTimeout(0);
  Device::SetSleepTimeout(-3);
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
  EXPECT_EQ(Device::SleepTimeout(), Device::kNeverSleep);
  Device::SetSleepTimeout(Device::kSystemSetting);
  engine::Log::SetConsoleEnabled(true);
}

TEST(Device, BatteryLevelIsReadFromThePowerSupplies) {
  TempFolder sys;
  // -1 stands for no reading: a missing folder, a mains supply with no battery, and a capacity
  // that isn't a number all give it.
  EXPECT_EQ(Device::BatteryLevelFrom(sys.path / "absent"), -1.0f);
  WriteFile(sys.path / "AC/type", "Mains\n");
  WriteFile(sys.path / "AC/online", "1\n");
  EXPECT_EQ(Device::BatteryLevelFrom(sys.path), -1.0f);
  WriteFile(sys.path / "BAT1/type", "Battery\n");
  WriteFile(sys.path / "BAT1/capacity", "garbage\n");
  EXPECT_EQ(Device::BatteryLevelFrom(sys.path), -1.0f);
  WriteFile(sys.path / "BAT1/capacity", "57\n");
  // The file holds a percentage and the result is a fraction: 57 becomes 0.57.
  EXPECT_FLOAT_EQ(Device::BatteryLevelFrom(sys.path), 0.57f);

  Device::SetBatteryLevelOverride(0.25f);
  EXPECT_FLOAT_EQ(Device::BatteryLevel(), 0.25f);
  Device::SetBatteryLevelOverride(std::nullopt);
  float measured = Device::BatteryLevel();
  // With the override gone the real machine is read, and it may have no battery, so -1 is accepted
  // too.
  EXPECT_TRUE(measured == -1.0f || (measured >= 0.0f && measured <= 1.0f));
}

TEST(Device, ReachabilityFollowsTheLinksThatAreUp) {
  TempFolder net;
  // The loopback link has a carrier but never counts as a connection.
  WriteFile(net.path / "lo/operstate", "unknown\n");
  WriteFile(net.path / "lo/carrier", "1\n");
  EXPECT_EQ(Device::ReachabilityFrom(net.path), NetworkReachability::NotReachable);
  WriteFile(net.path / "eth0/operstate", "down\n");
  EXPECT_EQ(Device::ReachabilityFrom(net.path), NetworkReachability::NotReachable);
  WriteFile(net.path / "wwan0/operstate", "up\n");
  EXPECT_EQ(Device::ReachabilityFrom(net.path), NetworkReachability::ReachableViaCarrierDataNetwork);
  // An unknown state with a carrier counts as up, unlike the same files under lo. wwan0 is still
  // up at this point, so the result also shows that a local link outranks a carrier one.
  WriteFile(net.path / "tun0/operstate", "unknown\n");
  WriteFile(net.path / "tun0/carrier", "1\n");
  EXPECT_EQ(Device::ReachabilityFrom(net.path), NetworkReachability::ReachableViaLocalAreaNetwork);

  Device::SetReachabilityOverride(NetworkReachability::NotReachable);
  EXPECT_EQ(Device::Reachability(), NetworkReachability::NotReachable);
  Device::SetReachabilityOverride(std::nullopt);
}

TEST(Device, AReadingIsKeptForItsTimeAndTakenAgainAfterIt) {
  using Clock = engine::KeptReading<int>::Clock;
  engine::KeptReading<int> reading(Device::kReadingKept);
  int reads = 0;
  // Returns how many times it has run, so the value from Get tells which reading was handed out.
  auto read = [&reads] { return ++reads; };
  // Times are passed in, so the test needs no waiting.
  const Clock::time_point t0{std::chrono::hours(5)};
  EXPECT_EQ(reading.Get(t0, read), 1);
  EXPECT_EQ(reading.Get(t0 + std::chrono::milliseconds(999), read), 1);
  EXPECT_EQ(reading.Get(t0 + std::chrono::seconds(1), read), 2);  // a second old: read again
  EXPECT_EQ(reading.Get(t0 + std::chrono::milliseconds(1500), read), 2);
  // The last reading was taken at t0 + 1000 ms, so 900 ms lies before it. A reading from the
  // future isn't kept, or a clock set far back would hold it for a long time.
  EXPECT_EQ(reading.Get(t0 + std::chrono::milliseconds(900), read), 3);  // the clock went back
  reading.Forget();
  // Same time as the call before, so it is Forget that causes the new reading.
  EXPECT_EQ(reading.Get(t0 + std::chrono::milliseconds(900), read), 4);
  EXPECT_EQ(reads, 4);
}

TEST(Device, AnOverrideWinsAtOnceOverAKeptReading) {
  const NetworkReachability measured = Device::Reachability();  // now kept
  // At most one of the three values can equal the kept reading, so returning that reading by
  // mistake would fail here.
  for (NetworkReachability fixed : {NetworkReachability::NotReachable, NetworkReachability::ReachableViaCarrierDataNetwork,
                                    NetworkReachability::ReachableViaLocalAreaNetwork}) {
    Device::SetReachabilityOverride(fixed);
    EXPECT_EQ(Device::Reachability(), fixed);
  }
  Device::SetReachabilityOverride(std::nullopt);
  EXPECT_EQ(Device::Reachability(), measured);

  const float battery = Device::BatteryLevel();
  // -1 is a real override meaning no reading; it is nullopt that removes the override. The
  // comparison is exact because the value is handed back unchanged.
  for (float fixed : {-1.0f, 0.0f, 0.5f, 1.0f}) {
    Device::SetBatteryLevelOverride(fixed);
    EXPECT_EQ(Device::BatteryLevel(), fixed);
  }
  Device::SetBatteryLevelOverride(std::nullopt);
  EXPECT_EQ(Device::BatteryLevel(), battery);
}

TEST(Application, OpenUrlOpensOnlyWebAddresses) {
  engine::Log::SetConsoleEnabled(false);
  engine::Application::ResetForTests();
  // The scheme may be in either case, but a host must follow it, and an address holding a space or
  // a line break is refused.
  const std::pair<const char*, bool> cases[] = {
      {"https://example.com/feedback?id=1", true},
      {"HTTP://example.com", true},
      {"http://127.0.0.1:8080/", true},
      {"", false},
      {"example.com", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"https:///path", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n--flag", false},
  };
  for (const auto& [url, openable] : cases) {
    // A new sink for each address keeps the messages of earlier ones from satisfying the checks.
    engine::RecordingLogSink log;
    EXPECT_EQ(engine::Application::OpenURL(url), openable) << url;
    // The log shows the address without its query.
    if (openable) {
      EXPECT_TRUE(log.Contains(LogLevel::Info, "Application.OpenURL: " + engine::LoggableUrl(url))) << url;
    } else {
      EXPECT_TRUE(log.Contains(LogLevel::Error, "only http and https")) << url;
    }
    EXPECT_FALSE(log.Contains(LogLevel::Info, "id=1")) << url;
  }

  std::string opened;
  engine::Application::SetUrlHandler([&](const std::string& url) { opened = url; });
  EXPECT_TRUE(engine::Application::OpenURL("https://example.com"));
  EXPECT_FALSE(engine::Application::OpenURL("file:///x"));
  // The refused address never reached the handler, or it would have replaced this one.
  EXPECT_EQ(opened, "https://example.com");
  // The handler holds a reference to the local string, so it must be dropped before the test
  // returns.
  engine::Application::ResetForTests();
  engine::Log::SetConsoleEnabled(true);
}

TEST(Application, QuitIsLoggedAndReachesTheHandler) {
  engine::Log::SetConsoleEnabled(false);
  // Clears any quit request left by an earlier test, which the next check relies on.
  engine::Application::ResetForTests();
  EXPECT_FALSE(engine::Application::QuitRequested());
  int quits = 0;
  engine::Application::SetQuitHandler([&] { ++quits; });
  engine::RecordingLogSink log;
  engine::Application::Quit();
  EXPECT_TRUE(engine::Application::QuitRequested());
  EXPECT_EQ(quits, 1);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Application.Quit"));
  // Drops the handler before quits, which it refers to, goes out of scope.
  engine::Application::ResetForTests();
  engine::Log::SetConsoleEnabled(true);
}

}  // namespace
