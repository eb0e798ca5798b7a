/*
 * Holds the parts of the mapper that need no templates: the process-wide tables of custom
 * exporters and importers, the text forms of dates, characters and message values, and the
 * throwing helpers. The templates in the header call these while they walk a value or a token
 * stream. Lookups and registrations share one lock, and a lookup hands out shared ownership, so
 * the function found is run after the lock is released.
 */
#include "framework/json/mapper/json_mapper.hpp"

#include <cxxabi.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <shared_mutex>

#include "framework/json/utf8.hpp"

namespace VelPlugin::Data::Json {

// The base class is initialised before paramName_, so the message is built from the name before it
// is moved away.
ArgumentNullError::ArgumentNullError(std::string paramName)
    : std::invalid_argument("Value cannot be null. (Parameter '" + paramName + "')"), paramName_(std::move(paramName)) {}

namespace mapper_detail {

namespace {

struct Tables {
  // One mutex guards both maps: lookups take it shared, changes take it exclusively.
  std::shared_mutex mutex;
  std::unordered_map<std::type_index, std::shared_ptr<const AnyExporter>> exporters;
  std::unordered_map<std::type_index, std::unordered_map<std::type_index, std::shared_ptr<const AnyImporter>>> importers;
};

Tables& CustomTables() {
  // A local static is built on first use, thread-safely, so registering from another file's static
  // initialiser works too.
  static Tables tables;
  return tables;
}

[[noreturn]] void ThrowBadDate(std::string_view text) {
  throw std::invalid_argument("String '" + std::string(text) + "' was not recognized as a valid DateTime.");
}

// Reads exactly `digits` decimal digits at `pos`.
bool ReadNumber(std::string_view text, std::size_t& pos, int digits, int& value) {
  // Checked up front so the loop can index freely. After a bad digit pos has already moved, which
  // does no harm because the callers give up on false.
  if (pos + static_cast<std::size_t>(digits) > text.size()) return false;
  value = 0;
  for (int i = 0; i < digits; ++i) {
    const char c = text[pos++];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

bool Expect(std::string_view text, std::size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

}  // namespace

std::string Demangle(const std::type_info& type) {
  int status = 0;
  char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string result = status == 0 && name ? name : type.name();
  // __cxa_demangle allocates its result with malloc, so it must go back through free, which
  // accepts null after a failure.
  std::free(name);
  return result;
}

std::string Format(std::string_view pattern, std::initializer_list<std::string_view> args) {
  std::string out;
  out.reserve(pattern.size() + 32);
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // Placeholders have a single digit. One whose number has no argument is copied as it stands,
    // and inserted text is not scanned again, so braces inside a value are harmless.
    if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' && pattern[i + 1] >= '0' &&
        static_cast<std::size_t>(pattern[i + 1] - '0') < args.size()) {
      out += *(args.begin() + (pattern[i + 1] - '0'));
      i += 2;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

void ThrowOverflow(std::string_view targetType) {
  throw std::overflow_error("Value was either too large or too small for " + std::string(targetType) + ".");
}

std::string ValueText(const JsonValue& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::same_as<V, std::monostate>) {
          return "";
        } else if constexpr (std::same_as<V, std::string>) {
          return v;
        } else if constexpr (std::same_as<V, bool>) {
          return v ? "True" : "False";
        } else {
          // to_chars gives the shortest text that reads back to the same number, regardless of
          // locale, and 64 characters are enough for it.
          std::array<char, 64> buffer{};
          const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), v);
          return std::string(buffer.data(), result.ptr);
        }
      },
      value);
}

std::string DateTimeText(DateTime value) {
  // floor, unlike a truncating cast, also works before 1970: one second before the epoch belongs
  // to day -1 and prints as 12/31/1969 23:59:59.
  const auto day = std::chrono::floor<std::chrono::days>(value);
  const std::chrono::year_month_day date(day);
  const std::chrono::hh_mm_ss time(value - day);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%02u/%02u/%04d %02d:%02d:%02d", static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()), static_cast<int>(date.year()), static_cast<int>(time.hours().count()),
                static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()));
  return buffer;
}

// The fifth character picks the form: it is '-' in 2024-01-31 but a digit in 01/31/2024. Either
// way the whole text must be used up, and a separator after the date makes the full time
// compulsory.
DateTime ParseDateTime(std::string_view text) {
  std::size_t pos = 0;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  bool hasTime = false;
  if (text.size() >= 5 && text[4] == '-') {
    // ISO 8601: yyyy-MM-dd[(T| )HH:mm:ss[.fraction][Z]]
    if (!ReadNumber(text, pos, 4, year) || !Expect(text, pos, '-') || !ReadNumber(text, pos, 2, month) ||
        !Expect(text, pos, '-') || !ReadNumber(text, pos, 2, day))
      ThrowBadDate(text);
    if (pos < text.size()) {
      if (text[pos] != 'T' && text[pos] != ' ') ThrowBadDate(text);
      ++pos;
      hasTime = true;
    }
  } else {
    // The general form: MM/dd/yyyy[ HH:mm:ss]
    if (!ReadNumber(text, pos, 2, month) || !Expect(text, pos, '/') || !ReadNumber(text, pos, 2, day) ||
        !Expect(text, pos, '/') || !ReadNumber(text, pos, 4, year))
      ThrowBadDate(text);
    if (pos < text.size()) {
      if (!Expect(text, pos, ' ')) ThrowBadDate(text);
      hasTime = true;
    }
  }
  if (hasTime) {
    if (!ReadNumber(text, pos, 2, hour) || !Expect(text, pos, ':') || !ReadNumber(text, pos, 2, minute) ||
        !Expect(text, pos, ':') || !ReadNumber(text, pos, 2, second))
      ThrowBadDate(text);
    // DateTime counts whole seconds, so the fraction is checked for digits and then dropped:
    // 12:00:00.9 gives 12:00:00.
    if (pos < text.size() && text[pos] == '.') {
      ++pos;
      const std::size_t start = pos;
      while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
      if (pos == start) ThrowBadDate(text);
    }
    if (pos < text.size() && text[pos] == 'Z') ++pos;
  }
  if (pos != text.size()) ThrowBadDate(text);
  const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                         std::chrono::day(static_cast<unsigned>(day))};
  // ReadNumber yields no negative numbers, so upper bounds are enough. ok() refuses days such as
  // 02/30, and a leap second of 60 is refused too.
  if (!date.ok() || hour > 23 || minute > 59 || second > 59) ThrowBadDate(text);
  return std::chrono::sys_days(date) + std::chrono::hours(hour) + std::chrono::minutes(minute) +
         std::chrono::seconds(second);
}

char32_t ParseCharacter(std::string_view text) {
  std::size_t pos = 0;
  const int character = text.empty() ? -1 : utf8::Decode(text, pos);
  // Counts code points, not bytes: a two-byte character passes, while anything left after the
  // first one is refused.
  if (character < 0 || pos != text.size()) throw std::invalid_argument("String must be exactly one character long.");
  return static_cast<char32_t>(character);
}

std::string CharacterText(char32_t value) {
  std::string out;
  // Surrogates and values past 0x10FFFF have no UTF-8 form, so they become the replacement
  // character.
  const bool valid = value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
  utf8::Append(out, valid ? static_cast<int>(value) : 0xFFFD);
  return out;
}

bool ReadToken(JsonReader& reader, int depth) {
  if (reader.Read()) return true;
  // At depth 0 an empty text isn't an error: ReadValue then gives the type's empty value. Deeper
  // down, the text has ended inside a container.
  if (depth == 0) return false;
  throw JsonException("Input doesn't evaluate to proper JSON text");
}

void SkipValue(JsonReader& reader) {
  // Passing depth 1 makes a premature end throw, so the loop below can't spin on a finished
  // reader.
  ReadToken(reader, 1);
  const JsonToken first = reader.Token();
  if (first != JsonToken::ObjectStart && first != JsonToken::ArrayStart) return;
  // Objects and arrays share one counter: for [1,{"a":2}] it goes 1, 2, 1, 0. Names and scalars
  // leave it unchanged.
  int level = 1;
  while (level > 0) {
    ReadToken(reader, 1);
    switch (reader.Token()) {
      case JsonToken::ObjectStart:
      case JsonToken::ArrayStart:
        ++level;
        break;
      case JsonToken::ObjectEnd:
      case JsonToken::ArrayEnd:
        --level;
        break;
      default:
        break;
    }
  }
}

void ThrowDuplicateKey(std::string_view key) {
  throw std::invalid_argument("An item with the same key has already been added. Key: " + std::string(key));
}

void ThrowKeyConversion(std::string_view name, std::string_view keyType) {
  throw std::invalid_argument("The member name '" + std::string(name) + "' is no value of the key type " +
                              std::string(keyType));
}

std::shared_ptr<const AnyExporter> FindCustomExporter(std::type_index type) {
  Tables& tables = CustomTables();
  std::shared_lock lock(tables.mutex);
  const auto found = tables.exporters.find(type);
  // Copies the shared_ptr while the lock is held. The caller can then run the exporter unlocked,
  // even if it looks up or registers others, and clearing the table meanwhile doesn't destroy it.
  return found == tables.exporters.end() ? nullptr : found->second;
}

std::shared_ptr<const AnyImporter> FindCustomImporter(std::type_index json, std::type_index value) {
  Tables& tables = CustomTables();
  std::shared_lock lock(tables.mutex);
  // Uses find rather than operator[], which would insert a missing entry and so change the map
  // under a shared lock.
  const auto outer = tables.importers.find(json);
  if (outer == tables.importers.end()) return nullptr;
  const auto inner = outer->second.find(value);
  return inner == outer->second.end() ? nullptr : inner->second;
}

void AddCustomExporter(std::type_index type, AnyExporter exporter) {
  Tables& tables = CustomTables();
  std::unique_lock lock(tables.mutex);
  // A second registration for a type replaces the first; a call already holding the old exporter
  // finishes with it.
  tables.exporters[type] = std::make_shared<const AnyExporter>(std::move(exporter));
}

void AddCustomImporter(std::type_index json, std::type_index value, AnyImporter importer) {
  Tables& tables = CustomTables();
  std::unique_lock lock(tables.mutex);
  // Keyed by the JSON type, then the target type, so one target can have a separate importer for
  // each JSON type.
  tables.importers[json][value] = std::make_shared<const AnyImporter>(std::move(importer));
}

void ClearCustomExporters() {
  Tables& tables = CustomTables();
  std::unique_lock lock(tables.mutex);
  tables.exporters.clear();
}

void ClearCustomImporters() {
  Tables& tables = CustomTables();
  std::unique_lock lock(tables.mutex);
  tables.importers.clear();
}

}  // namespace mapper_detail
}  // namespace VelPlugin::Data::Json
