#pragma once
// Utils: the routines that the game's data, battle and screen code share.
//
// JSON records. A record is one JSON node (in practice an object or an array) kept as its
// compact JSON text under one name of the encrypted preferences store; the text is the whole
// record, with no envelope. A missing record reads as an empty object. A stored text that does
// not parse (or that the store cannot decode) reads as an empty object too, so one damaged
// record never stops the game: before that, its stored text is kept exactly under "<key>.bad"
// (a later damage under "<key>.bad.2" and on, see game::data::RecordReader) and an error
// naming the key is logged.
// The player's records are read through game::data::RecordReader, which also checks their
// shape and their members' kinds, so an empty or damaged record is a record of defaults.
//
// Shipped JSON tables (GetLocalJson) are read strictly: a missing asset or malformed text raises.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/tween/shortcuts.hpp"
#include "engine/ui/image.hpp"
#include "framework/json/json_token.hpp"
#include "framework/resources/res_object.hpp"
#include "game/data/decimal.hpp"
#include "game/data/json_table.hpp"
#include "game/data/random_item.hpp"

enum class ModuleType : int;

namespace _Scripts {

class Utils {
 public:
  using JToken = VelPlugin::Data::Json::JToken;
  using JTokenPtr = VelPlugin::Data::Json::JTokenPtr;

  // ---- Records and tables ----
  // Stores the compact JSON text of `token` under `key`. The write reaches the store at once;
  // PlayerPrefsAES::Flush commits it to disk.
  static void SaveJson(std::string_view key, const JToken& token);
  // Stores under `key` the compact JSON text that `write` puts into the writer, as SaveJson
  // does for a node's text (for records written without building their nodes first).
  static void SaveWritten(std::string_view key, const std::function<void(VelPlugin::Data::Json::JsonWriter&)>& write);
  // The record under `key`: a new empty object when nothing is stored or the stored text is
  // not JSON (see above; RecordReader::Load).
  static JTokenPtr GetJson(std::string_view key);
  // The name under which a damaged record's text is kept.
  static std::string BackupKey(std::string_view key) { return std::string(key) + ".bad"; }
  // The JSON table at the resource path `key` (a downloaded patch before the shipped resources),
  // parsed strictly; raises when the asset is missing or malformed.
  static JTokenPtr GetLocalJson(std::string_view key);
  // Where GetLocalJson reads text assets (default: the resource manager); none restores the
  // default.
  static void SetLocalTextSource(game::tables::TextSource source);

  // ---- Random ----
  // A weighted pick: each item covers [start, start + Weight) of [0, total); one integer drawn
  // from the gameplay stream chooses. Items are IRandomItem objects or pointers to them. Raises
  // std::runtime_error "[<type>] 权重配置错误" when nothing can be chosen (no items, every
  // weight 0, or a total beyond the int range).
  template <class Range>
  static auto RandomList(const Range& items) -> std::remove_cvref_t<decltype(*std::begin(items))>;
  // True with a chance of `value` percent (an integer from 0 to 99 below `value`).
  static bool GetRandom(int value);
  // True when a real from 0 to 1 is below `value`.
  static bool GetRandom(float value);

  // ---- Texts ----
  // The compact form of an amount: at and above 1000 the amount divided by the largest
  // threshold it reaches (10^3 K, 10^6 M, 10^9 B, 10^12 T, 10^15 aa, 10^18 ab, 10^21 ac, 10^24
  // ad, 10^26 ae) with exactly `fixNum` decimals (none, and no point, when fixNum < 1), rounded
  // half away from zero; below 1000 the whole amount rounded the same way. A non-empty
  // `connectStr` goes after the number when `forward` is non-zero, else before it. The decimal
  // point and minus sign are the current culture's.
  static std::string FormatCoinText(const Decimal& coin, int fixNum = 2, std::string_view connectStr = {},
                                    int forward = 0);
  // Sets the text of a text component to FormatCoinText(...); nothing when `text` is none.
  template <class TextT>
    requires requires(TextT& t, std::string s) { t.SetText(std::move(s)); }
  static void FormatCoin(TextT* text, const Decimal& coin, int fixNum = 2, std::string_view connectStr = {},
                         int forward = 0) {
    if (text) text->SetText(FormatCoinText(coin, fixNum, connectStr, forward));
  }

  // "<color=green>text</color>" or "<color=red>text</color>".
  static std::string GreenOrRedText(std::string_view text, bool green);
  static std::string GreenOrRedText(int num, bool green);
  // val × 100 in the numeric format `format` of the current culture; no percent sign.
  static std::string ToPercent(float val, std::string_view format = "F1");
  // val × 100 rounded to the nearest integer, halves to the even neighbour.
  static int ToPercent(double val);
  // `str` split at every `splitChar` (empty pieces kept), each piece converted with `func`.
  template <class T, class Func>
  static std::vector<T> Str2TargetArr(std::string_view str, Func&& func, char splitChar = ',') {
    std::vector<T> result;
    std::size_t start = 0;
    while (true) {
      const std::size_t end = str.find(splitChar, start);
      const std::string piece(str.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
      result.push_back(func(piece));
      if (end == std::string_view::npos) break;
      start = end + 1;
    }
    return result;
  }

  // ---- Presentation ----
  // An unstarted routine that counts the number shown by `text` from `start` to `target` over
  // `time` scaled seconds (floor of the linear value, in single precision), one step per frame
  // at the end of the frame, and then shows `target`. It ends early when the text is
  // destroyed. The caller starts it on its own component.
  template <class TextT>
    requires std::is_base_of_v<engine::Object, TextT> &&
             requires(TextT& t, std::string s) { t.SetText(std::move(s)); }
  static engine::Routine UpdateText(int start, int target, TextT* text, float time = 0.8f) {
    engine::Ref<TextT> ref(text);
    float elapsed = 0.0f;
    while (elapsed < time) {
      TextT* live = ref.Get();
      if (!live) co_return;
      live->SetText(IntText(CountStep(start, target, elapsed, time)));
      elapsed += engine::Time::deltaTime();
      co_await engine::Wait::EndOfFrame();
    }
    if (TextT* live = ref.Get()) live->SetText(IntText(target));
  }
  // A tween of the image's colour alpha from its current value to `endVal` over `duration`
  // scaled seconds; the caller may chain settings on it. It ends quietly with the image.
  static engine::TweenOf<float> DoAlpha(engine::ui::Image* image, float endVal, float duration);

  // The model template of a piece of equipment, from the shipped templates only (never a
  // downloaded patch): "<type name>/<id>", such as "Player/1001" or "Wingman/5003"; none when
  // there is no such template.
  static VelPlugin::Update::ResPtr<VelPlugin::Update::ObjectTemplate> GetPrefab(ModuleType type, int id);

  // ---- Adverts ----
  using AdCallback = std::function<void()>;
  // Offers a rewarded video. Without one ready, the tip "WatchAd_NoVideo" shows and nothing
  // runs. Otherwise the home music is held while it plays (startCb runs when it starts); when
  // it was watched to the end, finishCb runs on the next frame (on the registry's object) and
  // one watched advert is counted for the daily task and the achievement; a video closed
  // early shows the tip "Watch_Ad_Not_Complete" and runs nothing. Never raises.
  static void ShowVideo(AdCallback finishCb, const std::string& placement = "", AdCallback startCb = nullptr);
  // Shows an interstitial when the profile's pacing lets this placement show one (the line
  // "[<placement>]=>ShowInter" is logged); otherwise nothing runs. The home music is held
  // while it plays; startCb runs when it starts, finishCb when it ends.
  static void ShowInter(const std::string& placement, AdCallback finishCb = nullptr, AdCallback startCb = nullptr);

  // floor(lerp(start, target, clamp01(elapsed / time))) in single precision.
  static int CountStep(int start, int target, float elapsed, float time);
  // The decimal text of an integer in the current culture.
  static std::string IntText(int value);

  // The week of the month, from 1, of a Unix time in seconds read in UTC: weeks start on
  // Monday and the partial week that holds the 1st is week 1.
  static int GetWeekInMonth(std::int64_t timeStamp);

 private:
  [[noreturn]] static void ThrowWeightError(const std::type_info& type);
};

// The cached texts of the integers from -100 to 100.
class FastIntToString {
 public:
  static std::string ToStringFast(int i);
};

template <class Range>
auto Utils::RandomList(const Range& items) -> std::remove_cvref_t<decltype(*std::begin(items))> {
  using Element = std::remove_cvref_t<decltype(*std::begin(items))>;
  constexpr bool kPointer = requires(const Element& e) { (*e).Weight(); };
  const auto weightOf = [](const Element& e) -> std::int64_t {
    if constexpr (kPointer) {
      return e ? static_cast<std::int64_t>((*e).Weight()) : 0;
    } else {
      return static_cast<std::int64_t>(e.Weight());
    }
  };
  const auto& typeOf = []() -> const std::type_info& {
    if constexpr (kPointer) {
      return typeid(std::remove_cvref_t<decltype(*std::declval<const Element&>())>);
    } else {
      return typeid(Element);
    }
  }();
  std::int64_t total = 0;
  for (const auto& item : items) total += weightOf(item);
  if (total > std::numeric_limits<int>::max()) ThrowWeightError(typeOf);
  const std::int64_t r = engine::Random::Range(0, static_cast<int>(total));
  std::int64_t start = 0;
  for (const auto& item : items) {
    const std::int64_t weight = weightOf(item);
    if (r >= start && r < start + weight) return item;
    start += weight;
  }
  ThrowWeightError(typeOf);
}

}  // namespace _Scripts
