/*
 * Turns stored text into JSON and reads typed members from it, replacing what does not fit with
 * defaults and backing up the original text first. Constructing a reader makes it the current one,
 * loads the record and checks its shape; the static member readers then work on any node and send
 * mismatches to Report, which finds the record's name through the current reader. Live readers
 * form a stack linked by outer_, so they must end in reverse order of creation. Backups all go
 * through KeepStoredText, which recognizes a text it has already kept. A separate guard checks
 * whether the whole profile is unreadable and, if so, makes the store read-only before any reader
 * can write to it.
 */
#include "game/data/record_reader.hpp"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <variant>

#include "client/host/defines.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/text/culture.hpp"
#include "framework/security/player_prefs_aes.hpp"
#include "game/data/common_service.hpp"
#include "game/data/daily_task.hpp"
#include "game/data/leaderboard_service.hpp"
#include "game/data/utils.hpp"
#include "ui/screens/guide/guide_service.hpp"

namespace game::data {

using VelPlugin::Data::Json::JArray;
using VelPlugin::Data::Json::JObject;
using VelPlugin::Data::Json::JPlainValue;
using VelPlugin::Data::Json::JToken;
using VelPlugin::Data::Json::JTokenPtr;
using VelPlugin::Data::Json::JType;
using VelPlugin::Security::PlayerPrefsAES;

namespace {

// Returns a reference so that the constructors and the destructor can replace the top of the
// reader stack.
RecordReader*& CurrentSlot() {
  static RecordReader* current = nullptr;
  return current;
}

// The members reported in later reads ("<key>/<member>"), and in reads of no named record.
std::vector<std::string>& LaterReports() {
  static std::vector<std::string> reported;
  return reported;
}

const char* KindName(const JToken& token) {
  switch (token.Type()) {
    case JType::Object: return "an object";
    case JType::Array: return "an array";
    case JType::String: return "a string";
    case JType::Number: return "a number";
    case JType::Bool: return "a boolean";
    default: return "no value";
  }
}

// The range is checked before the cast because casting an out-of-range double to an integer is
// undefined. The comparisons include equality since the int64 maximum rounds up to 2^63 as a
// double, which no longer fits. NaN passes both tests, so callers must exclude it. Fractions are
// cut toward zero: 3.9 becomes 3.
template <class T>
T Saturate(double value) {
  constexpr double lo = static_cast<double>(std::numeric_limits<T>::min());
  constexpr double hi = static_cast<double>(std::numeric_limits<T>::max());
  if (value <= lo) return std::numeric_limits<T>::min();
  if (value >= hi) return std::numeric_limits<T>::max();
  return static_cast<T>(value);
}

// The value of a number or numeric text as a whole number of type T, saturated; none for
// anything else (and for NaN).
template <class T>
std::optional<T> WholeOf(const JToken& value) {
  if (value.IsNumber()) {
    const JPlainValue plain = value.OptValue(JPlainValue(0));
    return std::visit(
        [](const auto& v) -> std::optional<T> {
          using V = std::decay_t<decltype(v)>;
          // Visiting has to compile for every alternative of the plain value, so text and booleans
          // need a branch even though only numbers are wanted.
          if constexpr (std::is_same_v<V, std::string> || std::is_same_v<V, bool>) {
            return std::nullopt;
          } else if constexpr (std::is_integral_v<V>) {
            // Compared in 64 bits before narrowing: 3000000000 read as a 32-bit int gives
            // 2147483647 instead of wrapping to a negative number.
            const auto wide = static_cast<std::int64_t>(v);
            if (wide < static_cast<std::int64_t>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
            if (wide > static_cast<std::int64_t>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
            return static_cast<T>(wide);
          } else {
            if (std::isnan(v)) return std::nullopt;
            return Saturate<T>(static_cast<double>(v));
          }
        },
        plain);
  }
  if (value.IsString()) {
    const auto& culture = engine::text::Culture::Current();
    const std::string& text = value.AsString();
    if (const auto whole = culture.ParseInt64(text)) {
      return Saturate<T>(static_cast<double>(std::clamp<std::int64_t>(
                 *whole, std::numeric_limits<T>::min(), std::numeric_limits<T>::max())));
    }
    // Text that the whole-number parse refuses gets a second try as a real number and loses its
    // fraction, so a parsed 7.9 gives 7. NaN is stopped here because Saturate cannot handle it.
    if (const auto real = culture.ParseDouble(text); real && !std::isnan(*real)) return Saturate<T>(*real);
  }
  return std::nullopt;
}

// The member, or none when it is missing or null (both read quietly as the default).
JTokenPtr MemberOf(const JToken& node, std::string_view member) {
  // A node that is not an object counts as one without the member, so the caller's default is used
  // and nothing is reported.
  if (!node.IsObject()) return nullptr;
  JTokenPtr value = node[member];
  return value && value->IsValid() ? value : nullptr;
}

}  // namespace

// The result is never null, so callers may use it without a test. Being damaged and being empty
// are separate outcomes: see the UTF-8 case below.
JTokenPtr RecordReader::Load(std::string_view key, bool* damaged) {
  const PlayerPrefsAES::Stored stored = PlayerPrefsAES::Read(key);
  // Keeps the stored text before the record's owner can write over it.
  if (damaged) *damaged = false;
  // Copies the text before logging and before the caller gets a record it might save over the
  // original. KeepStoredText gives none when the same text is already backed up, which the message
  // words as "already".
  const auto keep = [&](const std::string& found, const char* outcome) {
    if (damaged) *damaged = true;
    const std::optional<std::string> kept = KeepStoredText(key);
    engine::Log::Error("The stored record \"" + std::string(key) + "\" " + found + "; its stored text is kept " +
                       (kept ? "under \"" + *kept + "\"" : std::string("already")) + " and " + outcome);
  };
  if (!stored.text) {
    // No decoded text has two causes: with nothing stored this is a fresh profile and stays quiet,
    // while stored but undecodable text is kept and logged.
    if (!stored.stored.empty()) keep("cannot be decoded (" + stored.error + ")", "an empty record is used");
    return std::make_shared<JObject>();
  }
  const std::string& text = *stored.text;
  std::string problem;
  try {
    JTokenPtr record = JToken::Parse(text);
    if (record && (record->IsObject() || record->IsArray())) {
      // The record is still returned and used, yet it counts as damaged: saving it again would
      // lose the original bytes, so they are backed up first.
      if (!stored.exact) keep("holds bytes that are not UTF-8", "they read as U+FFFD");
      return record;
    }
    // Blank text for which the parser gives no token is treated like nothing stored, with no
    // backup and no error.
    if (!record && text.find_first_not_of(" \t\r\n") == std::string::npos) return std::make_shared<JObject>();
    // Reached by text that parses to something other than a container, such as a lone 42. It then
    // shares the reporting below with text that makes the parser throw.
    problem = "not a JSON object or array";
  } catch (const std::exception& error) {
    problem = error.what();
  }
  keep("is not valid JSON (" + problem + ")", "an empty record is used");
  return std::make_shared<JObject>();
}

// outer_ takes the previous reader in the initializer list, before the body puts this one in its
// place.
RecordReader::RecordReader(std::string_view key, Shape shape) : key_(key), outer_(CurrentSlot()) {
  CurrentSlot() = this;
  // A fresh read lets members of this record be reported again. The slash in the prefix keeps a
  // key from clearing entries of a longer key that starts with the same letters.
  std::erase_if(LaterReports(), [&](const std::string& entry) { return entry.starts_with(key_ + "/"); });
  const JTokenPtr record = Load(key, &damaged_);
  if (shape == Shape::Object) object_ = record ? record->GetObject() : nullptr;
  else array_ = record ? record->GetArray() : nullptr;
  const bool fits = shape == Shape::Object ? object_ != nullptr : array_ != nullptr;
  // An empty object is what GetJson gives for nothing stored or an unreadable text.
  const bool emptyObject = record && record->IsObject() && record->GetObject()->Count() == 0;
  // As a result, an array reader also accepts a stored {} quietly as an empty array.
  if (!fits && !(shape == Shape::Array && emptyObject)) {
    const std::optional<std::string> kept = KeepStoredText(key_);
    // Marks the backup as done, so a later Report on this reader does not repeat it.
    kept_ = true;
    damaged_ = true;
    engine::Log::Error("The stored record \"" + key_ + "\" is " + (record ? KindName(*record) : "no value") +
                       ", not " + (shape == Shape::Object ? "an object" : "an array") + (kept ? "; its text is kept under \"" + *kept + "\"" : std::string()) +
                       " and it starts again");
  }
  // Both are filled whatever the shape, so owners can dereference Object() or Array() directly, as
  // the loadout does with its record.
  if (!object_) object_ = std::make_shared<JObject>();
  if (!array_) array_ = std::make_shared<JArray>();
}

// Only registers the name: object_ and array_ stay null in this mode, so the owner passes its own
// node to the static member readers.
RecordReader::RecordReader(std::string_view key, Later) : key_(key), later_(true), outer_(CurrentSlot()) {
  CurrentSlot() = this;
}

// Ending an outer reader before an inner one would leave the slot pointing at a destroyed reader
// once the inner one restores it. Scoped locals keep the order right.
RecordReader::~RecordReader() { CurrentSlot() = outer_; }

RecordReader* RecordReader::Current() { return CurrentSlot(); }

// Copies what the store holds at this moment, so if the owner has saved since its read, the newer
// text is what gets kept.
void RecordReader::Keep() {
  if (kept_) return;
  kept_ = true;
  KeepStoredText(key_);
}

// The node carries no record name, so a mismatch is charged to the innermost live reader, even if
// the node came from another record. Members are told apart by name alone: the same name in two
// nested objects is reported once.
void RecordReader::Report(std::string_view member, std::string_view expected, const JToken& found) {
  RecordReader* reader = Current();
  const std::string name(member);
  // Once per member: in the read of a record, and in later reads until it is read again.
  const bool later = !reader || reader->later_;
  std::vector<std::string>& reported = later ? LaterReports() : reader->reported_;
  // The shared list outlives readers and serves many records, so entries carry the key, as in
  // "AllInfoJson/UsingPlaneId". Without a reader only the bare member name is available.
  const std::string entry = later && reader ? reader->key_ + "/" + name : name;
  if (std::find(reported.begin(), reported.end(), entry) != reported.end()) return;
  // The cap bounds only the shared list, which lasts for the whole run. Beyond 256 entries a new
  // mismatch is still logged but not remembered, so it can be logged again.
  if (!later || reported.size() < 256) reported.push_back(entry);
  const std::string where = reader ? "the stored record \"" + reader->key_ + "\"" : std::string("a stored record");
  engine::Log::Warning("The member \"" + name + "\" of " + where + " is " + KindName(found) + ", not " +
                       std::string(expected) + "; it reads as its default");
  // Without a reader the key is unknown, so there is no text to back up.
  if (reader) reader->Keep();
}

bool RecordReader::Bool(const JToken& node, std::string_view member, bool def) {
  const JTokenPtr value = MemberOf(node, member);
  if (!value) return def;
  if (value->IsBool()) return value->AsBool();
  // Asking with both defaults shows whether the text converts: readable text gives the same answer
  // twice, while unreadable text echoes false and then true and goes on to the report. A number
  // such as 1 is also reported.
  if (value->IsString() && value->OptBool(false) == value->OptBool(true)) return value->OptBool(false);
  Report(member, "a boolean", *value);
  return def;
}

// Saturates to 32 bits first and then clamps: with a range of 0 to 10, a stored 1e12 becomes
// 2147483647 and then 10. `def` is returned as given, without clamping, and `lo` must not exceed
// `hi`.
std::int32_t RecordReader::Int(const JToken& node, std::string_view member, std::int32_t def, std::int32_t lo,
                               std::int32_t hi) {
  const JTokenPtr value = MemberOf(node, member);
  if (!value) return def;
  if (const auto whole = WholeOf<std::int32_t>(*value)) return std::clamp(*whole, lo, hi);
  Report(member, "a number", *value);
  return def;
}

std::int64_t RecordReader::Long(const JToken& node, std::string_view member, std::int64_t def) {
  const JTokenPtr value = MemberOf(node, member);
  if (!value) return def;
  if (const auto whole = WholeOf<std::int64_t>(*value)) return *whole;
  Report(member, "a number", *value);
  return def;
}

float RecordReader::Float(const JToken& node, std::string_view member, float def) {
  const JTokenPtr value = MemberOf(node, member);
  if (!value) return def;
  if (value->IsNumber() || value->IsString()) {
    const std::optional<double> real = value->IsNumber() ? value->GetDouble()
                                                         : engine::text::Culture::Current().ParseDouble(value->AsString());
    // Infinity is reported here and gives the default, whereas the whole-number readers saturate
    // it.
    if (real && std::isfinite(*real)) {
      constexpr double kMax = static_cast<double>(std::numeric_limits<float>::max());
      // Clamped while still a double, since converting a value beyond the float range is
      // undefined; 1e300 becomes the largest float.
      return static_cast<float>(std::clamp(*real, -kMax, kMax));
    }
  }
  Report(member, "a number", *value);
  return def;
}

std::string RecordReader::String(const JToken& node, std::string_view member, std::string def) {
  const JTokenPtr value = MemberOf(node, member);
  if (!value) return def;
  // Any plain value is passed to OptString, so one that is not text is not reported here. `def` is
  // moved only on this returning path and is still intact for the last return.
  if (value->IsValue()) return value->OptString(std::move(def));
  Report(member, "a string", *value);
  return def;
}

// Never null, so callers such as LoadKind dereference it at once. A new object is not attached to
// `node`, so changes to it do not reach the record.
RecordReader::JObjectPtr RecordReader::ObjectOf(const JToken& node, std::string_view member) {
  const JTokenPtr value = MemberOf(node, member);
  if (value) {
    if (JObjectPtr object = value->GetObject()) return object;
    Report(member, "an object", *value);
  }
  return std::make_shared<JObject>();
}

RecordReader::JArrayPtr RecordReader::ArrayOf(const JToken& node, std::string_view member) {
  const JTokenPtr value = MemberOf(node, member);
  if (value) {
    if (JArrayPtr array = value->GetArray()) return array;
    Report(member, "an array", *value);
  }
  return std::make_shared<JArray>();
}

// Does not go through MemberOf, so a null element is reported instead of being passed over
// quietly. Elements sharing one `what` produce a single report.
std::optional<std::int32_t> RecordReader::IntOf(const JToken& value, std::string_view what) {
  if (auto whole = WholeOf<std::int32_t>(value)) return whole;
  Report(what, "a number", value);
  return std::nullopt;
}

std::optional<std::string> RecordReader::KeepStoredText(std::string_view key) {
  const std::string stored = PlayerPrefsAES::GetStored(key);
  if (stored.empty()) return std::nullopt;
  std::string name;
  // Names fill up in order, so the search can stop at the first free one. If all are taken by
  // other texts, `name` still holds the last candidate when the loop ends, and that one is
  // overwritten.
  for (int n = 1; n <= kMaxBackups; ++n) {
    name = _Scripts::Utils::BackupKey(key) + (n == 1 ? std::string() : "." + std::to_string(n));
    if (PlayerPrefsAES::GetStored(name).empty()) break;                 // a free name
    // Backups are written with SetString, so the comparison uses Probe to get back the text that
    // was put in; comparing the backup's own stored form would not match.
    if (PlayerPrefsAES::Probe(name) == stored) return std::nullopt;     // this very text is kept already
  }
  PlayerPrefsAES::SetString(name, stored);
  return name;
}

// False does not prove that the key fits: it is also the answer once the store is read-only, so
// only the call that makes the switch returns true.
bool GuardAgainstForeignKey() {
  engine::PlayerPrefs& store = engine::PlayerPrefs::Default();
  if (store.IsReadOnly()) return false;
  const auto reads = [](std::string_view key) {
    const std::optional<std::string> text = PlayerPrefsAES::Probe(key);
    if (!text) return false;
    const JTokenPtr record = JToken::OptParse(*text, nullptr);
    return record && (record->IsObject() || record->IsArray());
  };
  using GameClient::Defines;
  for (std::string_view key : {Defines::DataJson, Defines::LevelDataJson, Defines::AllInfoJson}) {
    // One absent or readable main record settles it. A new player has none stored, and must not
    // end up with a store that refuses saves.
    if (PlayerPrefsAES::GetStored(key).empty() || reads(key)) return false;
  }
  // These records can only argue against a wrong key. One that reads shows the key works and the
  // main records are merely damaged; one that is absent proves nothing and is passed over.
  for (std::string_view key : {std::string_view(UI::CommonService::kRecord), std::string_view(UI::GuideService::kRecord),
                               Defines::DriverInfo, std::string_view(DailyTask::kTaskStatus),
                               std::string_view(DailyTask::kAchievementStatus),
                               std::string_view(UI::LeaderBoardService::kRecord),
                               std::string_view(UI::LeaderBoardService::kPendingReward)}) {
    if (reads(key)) return false;
  }
  store.MakeReadOnly(
      "none of the profile's records (\"DataJson\", \"LevelDataJson\", \"AllInfoJson\" and the rest) reads with "
      "this key; it looks written with another key, so nothing is reset or saved and the game runs on defaults "
      "in memory only");
  return true;
}

}  // namespace game::data
