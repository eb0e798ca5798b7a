/*
 * Stores and loads JSON records through the encrypted preferences, reads shipped tables, and turns
 * amounts, fractions and timestamps into display values. SaveJson hands its node to SaveWritten,
 * so both kinds of save build their text in one per-thread buffer before it reaches the store.
 * GetLocalJson reads through a process-wide text source, so a swap by SetLocalTextSource affects
 * every later table read.
 */
#include "game/data/utils.hpp"

#include <array>
#include <chrono>
#include <cmath>
#include <mutex>

#include "engine/text/culture.hpp"
#include "engine/text/format.hpp"
#include "framework/json/json_base.hpp"
#include "framework/json/json_writer.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "framework/security/md5_util.hpp"
#include "framework/security/player_prefs_aes.hpp"
#include "game/data/record_reader.hpp"

namespace _Scripts {

using VelPlugin::Data::Json::JObject;
using VelPlugin::Data::Json::JToken;
using VelPlugin::Data::Json::JTokenPtr;
using VelPlugin::Security::PlayerPrefsAES;

namespace {

// Built on first use, so it does not depend on the order of static initialisation. The reference
// lets SetLocalTextSource overwrite the object that GetLocalJson reads.
game::tables::TextSource& LocalTextSource() {
  static game::tables::TextSource source = game::tables::ResourceText();
  return source;
}

}  // namespace

void Utils::SaveJson(std::string_view key, const JToken& token) {
  SaveWritten(key, [&token](VelPlugin::Data::Json::JsonWriter& writer) { token.Write(writer); });
}

// `write` must not save another record itself: a nested call on the same thread would clear the
// buffer the outer writer is filling. If `write` throws, SetString is not reached and the text
// stored earlier under `key` stays.
void Utils::SaveWritten(std::string_view key, const std::function<void(VelPlugin::Data::Json::JsonWriter&)>& write) {
  // The text is made in one buffer kept from save to save (the store copies what it keeps).
  static thread_local std::string buffer;
  buffer.clear();
  {
    VelPlugin::Data::Json::JsonWriter writer(buffer);
    write(writer);
  }
  PlayerPrefsAES::SetString(key, buffer);
}

JTokenPtr Utils::GetJson(std::string_view key) { return game::data::RecordReader::Load(key); }

JTokenPtr Utils::GetLocalJson(std::string_view key) {
  return game::tables::LoadJsonTable(LocalTextSource(), key);
}

void Utils::SetLocalTextSource(game::tables::TextSource source) {
  LocalTextSource() = source ? std::move(source) : game::tables::ResourceText();
}

// With 30, the draws 0 to 29 succeed; 0 never succeeds and 100 always does.
bool Utils::GetRandom(int value) { return engine::Random::Range(0, 100) < value; }

bool Utils::GetRandom(float value) { return engine::Random::Range(0.0f, 1.0f) < value; }

void Utils::ThrowWeightError(const std::type_info& type) {
  std::string name = VelPlugin::Data::Json::detail::TypeName(type);
  // The plain type name, without its namespaces.
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos) name = name.substr(dot + 1);
  throw std::runtime_error("[" + name + "] 权重配置错误");
}

std::string Utils::FormatCoinText(const Decimal& coin, int fixNum, std::string_view connectStr, int forward) {
  struct Threshold {
    int power;
    std::string_view suffix;
  };
  // Must run from high to low, because the loop stops at the first power reached. The top step is
  // 10^2 wide, not 10^3: 10^25 reads 10.00ad, but 10^26 reads 1.00ae.
  static constexpr std::array<Threshold, 9> kThresholds{{{26, "ae"},
                                                         {24, "ad"},
                                                         {21, "ac"},
                                                         {18, "ab"},
                                                         {15, "aa"},
                                                         {12, "T"},
                                                         {9, "B"},
                                                         {6, "M"},
                                                         {3, "K"}}};
  const engine::text::Culture& culture = engine::text::Culture::Current();
  const int decimals = fixNum < 1 ? 0 : fixNum;
  std::string number;
  bool shown = false;
  for (const Threshold& threshold : kThresholds) {
    // The suffix is settled before rounding: 999999 with two decimals scales to 999.999 and reads
    // 1000.00K.
    if (!coin.AtLeastPowerOfTen(threshold.power)) continue;
    const Decimal scaled = coin.ScaledDown(threshold.power).Rounded(decimals);
    engine::text::AppendFixed(number, scaled.digits(), decimals, culture.DecimalSeparator(), culture.NegativeSign());
    number += threshold.suffix;
    shown = true;
    break;
  }
  if (!shown) {
    // `fixNum` plays no part below 1000: 999.5 reads 1000, without a suffix.
    engine::text::AppendFixed(number, coin.Rounded(0).digits(), 0, culture.DecimalSeparator(),
                              culture.NegativeSign());
  }
  if (connectStr.empty()) return number;
  return forward != 0 ? number + std::string(connectStr) : std::string(connectStr) + number;
}

std::string Utils::GreenOrRedText(std::string_view text, bool green) {
  return std::string("<color=") + (green ? "green" : "red") + ">" + std::string(text) + "</color>";
}

std::string Utils::GreenOrRedText(int num, bool green) { return GreenOrRedText(IntText(num), green); }

std::string Utils::ToPercent(float val, std::string_view format) {
  return engine::text::FormatArg(val * 100.0f).ToString(engine::text::Culture::Current(), format);
}

int Utils::ToPercent(double val) { return static_cast<int>(std::nearbyint(val * 100.0)); }

engine::TweenOf<float> Utils::DoAlpha(engine::ui::Image* image, float endVal, float duration) {
  return engine::tweens::Fade(image, endVal, duration);
}

int Utils::CountStep(int start, int target, float elapsed, float time) {
  // A zero or negative `time` counts as finished, which avoids the division and yields the target.
  float t = time > 0.0f ? elapsed / time : 1.0f;
  if (t < 0.0f) t = 0.0f;
  if (t > 1.0f) t = 1.0f;
  const float a = static_cast<float>(start);
  const float b = static_cast<float>(target);
  // Floor goes down for negative values too: from 0 to 10 at a quarter of the time 2.5 gives 2,
  // from 0 to -10 it gives -3.
  return static_cast<int>(std::floor(a + (b - a) * t));
}

std::string Utils::IntText(int value) {
  return engine::text::FormatArg(value).ToString(engine::text::Culture::Current(), "");
}

int Utils::GetWeekInMonth(std::int64_t timeStamp) {
  using namespace std::chrono;
  // Flooring, unlike truncation, also puts times before 1970 on the right day.
  const sys_days day = floor<days>(sys_seconds(seconds(timeStamp)));
  const year_month_day date(day);
  const int dayOfMonth = static_cast<int>(static_cast<unsigned>(date.day()));
  const weekday firstWeekday(sys_days(date.year() / date.month() / 1));
  // Days from the 1st to the first Sunday, both included: 7 from a Monday, 1 from a Sunday.
  const int iso = static_cast<int>(firstWeekday.iso_encoding());  // Monday 1 .. Sunday 7
  // `lead` is the length of week 1. In a month starting on a Wednesday it is 8 - 3 = 5, so days 1
  // to 5 are week 1; day 12 has rest 7 and falls in week 2, day 13 has rest 8 and opens week 3.
  const int lead = 8 - iso;
  if (dayOfMonth <= lead) return 1;
  const int rest = dayOfMonth - lead;
  return 2 + (rest - 1) / 7;
}

std::string FastIntToString::ToStringFast(int i) {
  // Filled once, on the first call; the offset of 100 maps -100 to slot 0 and 100 to slot 200.
  static const std::array<std::string, 201> cache = [] {
    std::array<std::string, 201> texts;
    for (int n = -100; n <= 100; ++n) texts[static_cast<std::size_t>(n + 100)] = std::to_string(n);
    return texts;
  }();
  if (i >= -100 && i <= 100) return cache[static_cast<std::size_t>(i + 100)];
  return std::to_string(i);
}

}  // namespace _Scripts
