#pragma once
// The one checked path by which an owner reads its stored JSON record.
//
// A RecordReader reads the record under its key (Utils::GetJson: text that is not JSON, or that
// cannot be decoded, is kept and reads as an empty record) and checks its top-level shape: a
// record of another shape (an array where an object is read, a number, a string) is kept the
// same way and reads as an empty record, with one error naming the key.
//
// While a reader lives it is the current one (main thread only; readers nest), and the member
// readers below report to it: a member that is missing or null quietly gives its default; a
// member of the wrong kind gives its default too, with one warning naming the key and the
// member, and the record's stored text is kept. Numbers are saturated to the member's range
// (a stored 1e12 read as an int is 2147483647, never a wrapped value). Numeric text is read as
// its number.
//
// What is kept: the stored text exactly as the store holds it (still encrypted), under the
// first free name of "<key>.bad", "<key>.bad.2" .. "<key>.bad.<kMaxBackups>". A text that is
// already kept under one of them is not kept again; when all are taken, the last one is
// replaced, so the earliest damage always stays.

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/json/json_token.hpp"

namespace game::data {

class RecordReader {
 public:
  using JToken = VelPlugin::Data::Json::JToken;
  using JObjectPtr = VelPlugin::Data::Json::JObjectPtr;
  using JArrayPtr = VelPlugin::Data::Json::JArrayPtr;
  using JTokenPtr = VelPlugin::Data::Json::JTokenPtr;

  enum class Shape { Object, Array };
  static constexpr int kMaxBackups = 5;
  // The range of a stored level: one step up or its negation never overflows.
  static constexpr std::int32_t kLevelMin = std::numeric_limits<std::int32_t>::min() + 1;
  static constexpr std::int32_t kLevelMax = std::numeric_limits<std::int32_t>::max() - 1;

  explicit RecordReader(std::string_view key, Shape shape = Shape::Object);
  // Reads nothing: names the record `key`, which its owner read earlier and keeps in memory,
  // for later member reads. Their reports name it and keep its stored text; each member of
  // such a record is reported once per run.
  struct Later {};
  RecordReader(std::string_view key, Later);
  ~RecordReader();
  RecordReader(const RecordReader&) = delete;
  RecordReader& operator=(const RecordReader&) = delete;

  const std::string& Key() const { return key_; }
  // The record: never none. Object() is empty for an array reader, Array() for an object one.
  const JObjectPtr& Object() const { return object_; }
  const JArrayPtr& Array() const { return array_; }
  // Whether the stored text could not be read as a record of this shape (it was kept).
  bool Damaged() const { return damaged_; }

  // The record under `key`: a new empty object when nothing is stored, and when the stored text
  // cannot be decoded or is no JSON object or array, which keeps it and logs one error (a
  // record holding bytes that are not UTF-8 is kept too, and read with U+FFFD in their place).
  // `damaged`, when given, tells whether the text was kept. Utils::GetJson reads through this.
  static JTokenPtr Load(std::string_view key, bool* damaged = nullptr);

  // The innermost live reader, or none.
  static RecordReader* Current();

  // Member readers of any object node; see above.
  static bool Bool(const JToken& node, std::string_view member, bool def);
  static std::int32_t Int(const JToken& node, std::string_view member, std::int32_t def,
                          std::int32_t lo = std::numeric_limits<std::int32_t>::min(),
                          std::int32_t hi = std::numeric_limits<std::int32_t>::max());
  static std::int64_t Long(const JToken& node, std::string_view member, std::int64_t def);
  static float Float(const JToken& node, std::string_view member, float def);
  static std::string String(const JToken& node, std::string_view member, std::string def);
  // The member when it is an object (an array); a new empty one when it is missing or null,
  // and when it is of the wrong kind (reported).
  static JObjectPtr ObjectOf(const JToken& node, std::string_view member);
  static JArrayPtr ArrayOf(const JToken& node, std::string_view member);
  // A value itself (an element of an array), named `what` in a report: its number, saturated,
  // or none (reported) when it is no number.
  static std::optional<std::int32_t> IntOf(const JToken& value, std::string_view what);

  // Keeps the stored text of `key` as described above; gives the name it is kept under, or
  // none when nothing is stored or the same text is already kept.
  static std::optional<std::string> KeepStoredText(std::string_view key);

  // Called by the member readers for a member of the wrong kind.
  static void Report(std::string_view member, std::string_view expected, const JToken& found);

 private:
  void Keep();

  std::string key_;
  JObjectPtr object_;
  JArrayPtr array_;
  bool kept_ = false;
  bool later_ = false;
  bool damaged_ = false;
  std::vector<std::string> reported_;
  RecordReader* outer_ = nullptr;
};

// The profile's main records ("DataJson", "LevelDataJson", "AllInfoJson"): when all three are
// stored and none decodes and parses, and no other record of the profile reads either, the
// store was written with another key.
// Then nothing is reset or saved in this start (the store turns read-only, with one error) and
// the game runs on defaults in memory; the next start with the right key finds the profile
// whole. Returns true in that case. Cheap; every owner of a main record calls it first.
bool GuardAgainstForeignKey();

}  // namespace game::data
