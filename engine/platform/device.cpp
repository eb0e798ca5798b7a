/*
 * Answers questions about the device from environment variables, a small id file and sysfs
 * folders. Values that are set or measured live in one process-wide state guarded by a mutex,
 * though the screen size can also be read without it. Battery and network answers come from an
 * override if one is set, else from a recent reading, else from a new scan of the folder. The
 * language path uses none of that state: a locale name from the environment is cut down to a code
 * and looked up in a table.
 */
#include "engine/platform/device.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <random>
#include <system_error>
#include <utility>

#include "engine/assets/paths.hpp"
#include "engine/core/log.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Serves two lookups: language to name for ToString, and code to language for locale names. An
// empty code marks a row that no locale code can reach by the table.
struct LanguageName {
  SystemLanguage language;
  std::string_view name;
  std::string_view code;  // ISO 639-1
};

// The size is written out, so a new language needs the count raised too: too many rows fail to
// compile, while too few leave blank rows at the end.
constexpr std::array<LanguageName, 44> kLanguages = {{
    {SystemLanguage::Unknown, "Unknown", ""},
    {SystemLanguage::Afrikaans, "Afrikaans", "af"},
    {SystemLanguage::Arabic, "Arabic", "ar"},
    {SystemLanguage::Basque, "Basque", "eu"},
    {SystemLanguage::Belarusian, "Belarusian", "be"},
    {SystemLanguage::Bulgarian, "Bulgarian", "bg"},
    {SystemLanguage::Catalan, "Catalan", "ca"},
    {SystemLanguage::Chinese, "Chinese", "zh"},
    {SystemLanguage::ChineseSimplified, "ChineseSimplified", ""},
    {SystemLanguage::ChineseTraditional, "ChineseTraditional", ""},
    {SystemLanguage::Czech, "Czech", "cs"},
    {SystemLanguage::Danish, "Danish", "da"},
    {SystemLanguage::Dutch, "Dutch", "nl"},
    {SystemLanguage::English, "English", "en"},
    {SystemLanguage::Estonian, "Estonian", "et"},
    {SystemLanguage::Faroese, "Faroese", "fo"},
    {SystemLanguage::Finnish, "Finnish", "fi"},
    {SystemLanguage::French, "French", "fr"},
    {SystemLanguage::German, "German", "de"},
    {SystemLanguage::Greek, "Greek", "el"},
    {SystemLanguage::Hebrew, "Hebrew", "he"},
    {SystemLanguage::Hungarian, "Hungarian", "hu"},
    {SystemLanguage::Icelandic, "Icelandic", "is"},
    {SystemLanguage::Indonesian, "Indonesian", "id"},
    {SystemLanguage::Italian, "Italian", "it"},
    {SystemLanguage::Japanese, "Japanese", "ja"},
    {SystemLanguage::Korean, "Korean", "ko"},
    {SystemLanguage::Latvian, "Latvian", "lv"},
    {SystemLanguage::Lithuanian, "Lithuanian", "lt"},
    {SystemLanguage::Norwegian, "Norwegian", "no"},
    {SystemLanguage::Polish, "Polish", "pl"},
    {SystemLanguage::Portuguese, "Portuguese", "pt"},
    {SystemLanguage::Romanian, "Romanian", "ro"},
    {SystemLanguage::Russian, "Russian", "ru"},
    {SystemLanguage::SerboCroatian, "SerboCroatian", "sh"},
    {SystemLanguage::Slovak, "Slovak", "sk"},
    {SystemLanguage::Slovenian, "Slovenian", "sl"},
    {SystemLanguage::Spanish, "Spanish", "es"},
    {SystemLanguage::Swedish, "Swedish", "sv"},
    {SystemLanguage::Thai, "Thai", "th"},
    {SystemLanguage::Turkish, "Turkish", "tr"},
    {SystemLanguage::Ukrainian, "Ukrainian", "uk"},
    {SystemLanguage::Vietnamese, "Vietnamese", "vi"},
    {SystemLanguage::Hindi, "Hindi", "hi"},
}};

// Codes that name the same language as one of the table's.
constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kAliases = {{
    {"nb", "no"}, {"nn", "no"}, {"iw", "he"}, {"in", "id"}, {"sr", "sh"}, {"hr", "sh"}, {"bs", "sh"},
}};

// The cast to unsigned char matters because std::tolower is undefined for negative values, which a
// plain char can hold for bytes above 127.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

struct DeviceState {
  std::mutex mutex;
  // Read by every camera many times a frame: atomics, so a read takes no lock. Written under
  // the mutex with the safe area.
  std::atomic<int> screenWidth{720};
  std::atomic<int> screenHeight{1280};
  // Kept in step with the two defaults above, so the safe area starts as the whole screen.
  ScreenRect safeArea{0, 0, 720, 1280};
  int sleepTimeout = Device::kSystemSetting;
  // These two are the overrides; while one is empty, the matching kept reading below answers
  // instead.
  std::optional<float> battery;
  std::optional<NetworkReachability> reachability;
  KeptReading<float> batteryReading{Device::kReadingKept};
  KeptReading<NetworkReachability> reachabilityReading{Device::kReadingKept};
  // The folder that id was read from or made for; the cached id counts only while the persistent
  // data folder is still this one.
  fs::path idFolder;
  std::string id;
};

// A function-local static is built on first use, and the language makes that safe when several
// threads arrive together.
DeviceState& State() {
  static DeviceState state;
  return state;
}

// A file that is missing or cannot be opened gives an empty string, so callers need no separate
// check. Trailing white space goes too, so "Battery\r" would compare equal to "Battery".
std::string ReadFirstLine(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
  return line;
}

// Upper-case digits fail the test, as do shorter and longer texts, so a damaged or hand-edited
// file leads to a new id.
bool IsDeviceId(std::string_view text) {
  return text.size() == 32 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

// Four 32-bit words give 4 x 4 bytes x 2 digits = 32 characters, the length IsDeviceId demands.
// Bytes are taken lowest first, high digit before low: the word 0x12345678 becomes "78563412".
std::string NewDeviceId() {
  std::random_device entropy;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 4; ++i) {
    std::uint32_t word = entropy();
    for (int n = 0; n < 4; ++n) {
      id += kHex[(word >> (n * 8 + 4)) & 0xf];
      id += kHex[(word >> (n * 8)) & 0xf];
    }
  }
  return id;
}

}  // namespace

std::string_view ToString(SystemLanguage language) {
  for (const LanguageName& entry : kLanguages) {
    if (entry.language == language) return entry.name;
  }
  return "Unknown";
}

std::string_view ToString(RuntimePlatform platform) {
  switch (platform) {
    case RuntimePlatform::Linux: return "Linux";
    case RuntimePlatform::Android: return "Android";
  }
  // Reached only by a value outside the enumerators; leaving out a default label lets compilers
  // warn when a new platform has no case.
  return "Unknown";
}

SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
  // Drop the code set and modifier: "zh_TW.UTF-8@radical" -> "zh_TW".
  locale = locale.substr(0, std::min(locale.find('.'), locale.find('@')));
  // Tested after the cut, so "C.UTF-8" counts as "C", and before lowering, so a lower-case "c"
  // does not match.
  if (locale == "C" || locale == "POSIX") return SystemLanguage::English;
  std::string lower = Lower(locale);
  // Makes both spellings alike: "zh-Hant-TW" becomes "zh_hant_tw", which splits into code "zh" and
  // rest "hant_tw".
  std::replace(lower.begin(), lower.end(), '-', '_');
  // Both views point into lower, so that string must stay unchanged from here on.
  std::string_view code = lower;
  std::string_view rest;
  if (std::size_t sep = lower.find('_'); sep != std::string::npos) {
    code = std::string_view(lower).substr(0, sep);
    rest = std::string_view(lower).substr(sep + 1);
  }
  if (code.empty()) return SystemLanguage::Unknown;
  if (code == "zh") {
    // Chinese is settled before the table is searched, because its answer depends on the script or
    // region and not on the code alone.
    if (rest.empty()) return SystemLanguage::Chinese;
    if (rest.find("hant") != std::string_view::npos || rest.find("tw") != std::string_view::npos ||
        rest.find("hk") != std::string_view::npos || rest.find("mo") != std::string_view::npos) {
      return SystemLanguage::ChineseTraditional;
    }
    // Any other region or script lands here, such as "cn" from "zh_CN" or "sg" from "zh_SG".
    return SystemLanguage::ChineseSimplified;
  }
  // Repoints code at the table's own spelling: "nb_NO" gives "nb", then "no", then Norwegian. No
  // target is itself an alias, so letting the loop run on changes nothing.
  for (const auto& [alias, target] : kAliases) {
    if (code == alias) code = target;
  }
  for (const LanguageName& entry : kLanguages) {
    if (!entry.code.empty() && entry.code == code) return entry.language;
  }
  return SystemLanguage::Unknown;
}

SystemLanguage Device::Language() {
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as unset, and the search moves on to the next one.
    if (value == nullptr || *value == '\0') continue;
    std::string_view text(value);
    // LANGUAGE is a list of preferences: the first one decides.
    return SystemLanguageFromLocale(text.substr(0, text.find(':')));
  }
  return SystemLanguage::Unknown;
}

std::string Device::UniqueIdentifier() {
  const fs::path folder = Paths::PersistentDataDir();
  DeviceState& s = State();
  // Held through the file work as well, so two threads asking for the first time cannot make two
  // different ids.
  std::lock_guard lock(s.mutex);
  if (!s.id.empty() && s.idFolder == folder) return s.id;
  const fs::path file = folder / "device_id";
  std::error_code ec;
  std::string id;
  if (fs::exists(file, ec)) {
    id = ReadFirstLine(file);
    if (!IsDeviceId(id)) {
      Log::Warning("Device: " + file.string() + " does not hold a device id; making a new one");
      id.clear();
    }
  }
  if (id.empty()) {
    id = NewDeviceId();
    // Written beside and renamed into place, so a crash never leaves half an id.
    fs::path temp = file;
    // The temporary file sits in the same folder, which keeps the rename within one file system.
    temp += ".tmp";
    {
      // The inner block closes the stream before the rename below moves the file.
      std::ofstream out(temp, std::ios::trunc);
      out << id << '\n';
      // Output is buffered, so a full disk may show only at the flush; the stream is tested after
      // it for that reason.
      out.flush();
      if (!out) Log::Error("Device: cannot write " + temp.string() + "; the device id lasts for this run only");
    }
    fs::rename(temp, file, ec);
    if (ec) Log::Error("Device: cannot store the device id in " + file.string() + ": " + ec.message());
  }
  s.idFolder = folder;
  // Cached even when storing failed, so later calls in this run still get the same id for this
  // folder.
  s.id = id;
  return id;
}

// Relaxed order is enough because the number stands alone: no other data is published through it.
int Device::ScreenWidth() { return State().screenWidth.load(std::memory_order_relaxed); }

int Device::ScreenHeight() { return State().screenHeight.load(std::memory_order_relaxed); }

void Device::SetScreenSize(int width, int height) {
  // A refused size leaves the old size and the safe area as they were.
  if (width <= 0 || height <= 0) {
    Log::Error("Device: refused the screen size " + std::to_string(width) + " x " + std::to_string(height));
    return;
  }
  DeviceState& s = State();
  std::lock_guard lock(s.mutex);
  s.screenWidth.store(width, std::memory_order_relaxed);
  s.screenHeight.store(height, std::memory_order_relaxed);
  s.safeArea = ScreenRect{0, 0, static_cast<float>(width), static_cast<float>(height)};
}

int Device::SleepTimeout() {
  DeviceState& s = State();
  std::lock_guard lock(s.mutex);
  return s.sleepTimeout;
}

void Device::SetSleepTimeout(int timeout) {
  // Lets through kNeverSleep (-1), kSystemSetting (-2) and positive seconds; 0 and anything below
  // -2 are refused.
  if (timeout == 0 || timeout < kSystemSetting) {
    Log::Error("Device: refused the sleep time-out " + std::to_string(timeout));
    return;
  }
  DeviceState& s = State();
  std::lock_guard lock(s.mutex);
  s.sleepTimeout = timeout;
}

ScreenRect Device::SafeArea() {
  DeviceState& s = State();
  std::lock_guard lock(s.mutex);
  return s.safeArea;
}

void Device::SetSafeArea(const ScreenRect& area) {
  DeviceState& s = State();
  std::lock_guard lock(s.mutex);
  // Checked under the lock that SetScreenSize also takes, so the size cannot change between check
  // and store. On a 720 x 1280 screen, y 40 with height 1200 ends at 1240 and passes; y 100 ends
  // at 1300 and is refused. A NaN fails these comparisons and is refused too.
  const bool inside = area.x >= 0 && area.y >= 0 && area.width >= 0 && area.height >= 0 &&
                      area.x + area.width <= static_cast<float>(s.screenWidth.load(std::memory_order_relaxed)) &&
                      area.y + area.height <= static_cast<float>(s.screenHeight.load(std::memory_order_relaxed));
  if (!inside) {
    Log::Error("Device: refused a safe area that does not lie on the screen");
    return;
  }
  s.safeArea = area;
}

// The measurement runs under the lock, so callers on other threads wait for it rather than
// measuring again.
float Device::BatteryLevel() {
  DeviceState& s = State();
  std::lock_guard lock(s.mutex);
  // An override leaves the kept reading untouched, so once it is removed a reading still young
  // enough is answered without a new scan.
  if (s.battery) return *s.battery;
  return s.batteryReading.Get(std::chrono::steady_clock::now(),
                              [] { return BatteryLevelFrom("/sys/class/power_supply"); });
}

NetworkReachability Device::Reachability() {
  DeviceState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.reachability) return *s.reachability;
  return s.reachabilityReading.Get(std::chrono::steady_clock::now(),
                                   [] { return ReachabilityFrom("/sys/class/net"); });
}

void Device::SetBatteryLevelOverride(std::optional<float> level) {
  // An empty level skips the range check and removes the override. Written as a negated "is valid"
  // so that NaN, which fails every comparison, is refused.
  if (level && !(*level == -1.0f || (*level >= 0.0f && *level <= 1.0f))) {
    Log::Error("Device: a battery level is -1 or from 0 to 1");
    return;
  }
  DeviceState& s = State();
  std::lock_guard lock(s.mutex);
  s.battery = level;
}

void Device::SetReachabilityOverride(std::optional<NetworkReachability> reachability) {
  DeviceState& s = State();
  std::lock_guard lock(s.mutex);
  s.reachability = reachability;
}

float Device::BatteryLevelFrom(const fs::path& powerSupplyDir) {
  std::error_code ec;
  // With the error code passed in, a folder that cannot be opened gives an empty loop instead of
  // an exception, and the result is -1.
  for (const auto& entry : fs::directory_iterator(powerSupplyDir, ec)) {
    if (ReadFirstLine(entry.path() / "type") != "Battery") continue;
    std::string capacity = ReadFirstLine(entry.path() / "capacity");
    // At most three digits reach std::stoi, so it can neither throw nor overflow. An unusable
    // capacity skips to the next supply instead of ending the search.
    if (capacity.empty() || capacity.size() > 3 ||
        !std::all_of(capacity.begin(), capacity.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      continue;
    }
    int percent = std::stoi(capacity);
    // The first usable battery decides: "87" gives 0.87, and a value over 100, such as "104", is
    // held to 1.0.
    return static_cast<float>(std::clamp(percent, 0, 100)) / 100.0f;
  }
  return -1.0f;
}

NetworkReachability Device::ReachabilityFrom(const fs::path& netDir) {
  std::error_code ec;
  NetworkReachability best = NetworkReachability::NotReachable;
  for (const auto& entry : fs::directory_iterator(netDir, ec)) {
    const std::string name = entry.path().filename().string();
    // The loopback link exists without any network, so counting it would report a connection
    // offline.
    if (name == "lo") continue;
    const std::string state = ReadFirstLine(entry.path() / "operstate");
    // Some drivers leave operstate at "unknown" while the link works; then a carrier of "1"
    // decides.
    const bool up = state == "up" || (state == "unknown" && ReadFirstLine(entry.path() / "carrier") == "1");
    if (!up) continue;
    // Mobile broadband modems name their links "wwan<n>"; every other link is a local network.
    if (name.rfind("wwan", 0) != 0) return NetworkReachability::ReachableViaLocalAreaNetwork;
    // Only remembered, not returned, because a local network link found later in the folder takes
    // precedence, whatever order the entries come in.
    best = NetworkReachability::ReachableViaCarrierDataNetwork;
  }
  return best;
}

}  // namespace engine
