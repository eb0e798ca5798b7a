#pragma once
// Facts about the device the game runs on: system language, platform, a device id, screen
// size and safe area, battery level and network reachability. Safe to call from any thread.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The device's system language. Names follow the ToString texts.
enum class SystemLanguage {
  Unknown,
  Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, ChineseSimplified, ChineseTraditional,
  Czech, Danish, Dutch, English, Estonian, Faroese, Finnish, French, German, Greek, Hebrew, Hungarian,
  Icelandic, Indonesian, Italian, Japanese, Korean, Latvian, Lithuanian, Norwegian, Polish, Portuguese,
  Romanian, Russian, SerboCroatian, Slovak, Slovenian, Spanish, Swedish, Thai, Turkish, Ukrainian, Vietnamese,
  Hindi,
};

std::string_view ToString(SystemLanguage language);

// Maps a POSIX locale name ("zh_CN.UTF-8", "pt_BR", "sr@latin", "zh-Hant-TW") to a language.
// Chinese gives ChineseSimplified for the mainland, Singapore and "Hans", ChineseTraditional for
// Taiwan, Hong Kong, Macau and "Hant", and Chinese when the region is not given. "C" and "POSIX"
// give English; an empty or unknown name gives Unknown.
SystemLanguage SystemLanguageFromLocale(std::string_view locale);

enum class RuntimePlatform { Linux, Android };
std::string_view ToString(RuntimePlatform platform);

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// A rectangle in screen pixels, origin at the bottom left.
struct ScreenRect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
  bool operator==(const ScreenRect&) const = default;
};

// A reading of the system that is slow to take (it lists folders and opens files), kept for a
// while and taken again on the first ask once it is older than that. A clock that went back
// also takes it again. Not locked: the owner locks.
template <typename T>
class KeptReading {
 public:
  using Clock = std::chrono::steady_clock;
  explicit KeptReading(Clock::duration keep) : keep_(keep) {}

  template <typename Read>
  T Get(Clock::time_point now, Read&& read) {
    if (!value_ || now < takenAt_ || now - takenAt_ >= keep_) {
      value_ = read();
      takenAt_ = now;
    }
    return *value_;
  }
  void Forget() { value_.reset(); }

 private:
  Clock::duration keep_;
  std::optional<T> value_;
  Clock::time_point takenAt_{};
};

class Device {
 public:
  // The language of the user's messages: the first of LANGUAGE, LC_ALL, LC_MESSAGES and LANG
  // that is set and not empty decides.
  static SystemLanguage Language();

  static RuntimePlatform Platform() { return RuntimePlatform::Linux; }
  static std::string_view PlatformName() { return ToString(Platform()); }

  // 32 lower-case hex digits, made once at random and kept in the file "device_id" of the
  // persistent data folder, so it stays the same for one data folder across runs.
  static std::string UniqueIdentifier();

  // The screen in pixels. Headless it is 720 x 1280 until the window or a test sets it.
  // Setting the size makes the safe area the whole screen again.
  static int ScreenWidth();
  static int ScreenHeight();
  static void SetScreenSize(int width, int height);
  static ScreenRect SafeArea();
  static void SetSafeArea(const ScreenRect& area);

  // How long the screen stays lit without input: kNeverSleep keeps it awake, kSystemSetting
  // (the default) leaves it to the system, a positive value is seconds. A setting for the
  // window to apply (never sleeping means the screen saver stays off while the game runs).
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSetting = -2;
  static int SleepTimeout();
  static void SetSleepTimeout(int timeout);

  // The battery's charge from 0 to 1, or -1 when the device has no battery it can read.
  // Both are measured at most once per kReadingKept of real time and kept in between, so
  // asking every frame costs nothing.
  static float BatteryLevel();
  static NetworkReachability Reachability();
  static constexpr std::chrono::seconds kReadingKept{1};
  // Fixed values in place of the measured ones (tests, a simulated offline mode), answered
  // from the next call on; none goes back to measuring.
  static void SetBatteryLevelOverride(std::optional<float> level);
  static void SetReachabilityOverride(std::optional<NetworkReachability> reachability);

  // The readings behind BatteryLevel and Reachability, from a sysfs-like folder
  // ("/sys/class/power_supply", "/sys/class/net").
  static float BatteryLevelFrom(const std::filesystem::path& powerSupplyDir);
  static NetworkReachability ReachabilityFrom(const std::filesystem::path& netDir);
};

}  // namespace engine
