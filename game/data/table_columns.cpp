/*
 * Converts the text of table cells to typed values, keeping no state between calls. Each number
 * passes two stages: SignedDigits or RealText checks the whole text and splits off the sign, then
 * std::from_chars, which ignores the locale, converts the unsigned rest. The cell parsers report
 * failure as an empty optional. The SetCell overloads turn that into false or zero, whereas
 * ParseIntStrict throws.
 */
#include "game/data/table_columns.hpp"

#include <cxxabi.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "engine/core/log.hpp"

namespace game::tables {

namespace {

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Splits an optional sign off digits-only text; none when the rest is not all digits.
std::optional<std::pair<bool, std::string_view>> SignedDigits(std::string_view text) {
  text = TrimBlanks(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Blank text and a lone sign end here, so "-" is a failure and not zero.
  if (text.empty()) return std::nullopt;
  for (char c : text) {
    if (!IsDigit(c)) return std::nullopt;
  }
  // The view points into the caller's text and is valid only as long as that text: " -12 " gives
  // true and "12".
  return std::pair{negative, text};
}

// Folds only the ASCII capitals of text, so word must be given in lower case; a capital in word
// would never match.
bool EqualsIgnoringCase(std::string_view text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != word[i]) return false;
  }
  return true;
}

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::optional<std::int64_t> ParseSignedCell(std::string_view text) {
  const auto parts = SignedDigits(text);
  if (!parts) return std::nullopt;
  const auto [negative, digits] = *parts;
  // Read as unsigned because the smallest int64 has a magnitude of 9223372036854775808, one more
  // than the largest positive value.
  std::uint64_t magnitude = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  constexpr std::uint64_t kMaxPositive = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  if (negative) {
    if (magnitude > kMaxPositive + 1) return std::nullopt;
    // That one magnitude has no positive int64 to negate, so the minimum is returned directly.
    // "-9223372036854775809" has already failed the check above.
    return magnitude == kMaxPositive + 1 ? std::numeric_limits<std::int64_t>::min()
                                         : -static_cast<std::int64_t>(magnitude);
  }
  if (magnitude > kMaxPositive) return std::nullopt;
  return static_cast<std::int64_t>(magnitude);
}

std::optional<std::uint64_t> ParseUnsignedCell(std::string_view text) {
  const auto parts = SignedDigits(text);
  if (!parts) return std::nullopt;
  const auto [negative, digits] = *parts;
  std::uint64_t value = 0;
  // For an unsigned target from_chars accepts no sign, so "+7" converts only because SignedDigits
  // removed the plus. 18446744073709551616, one past the largest value, sets the error and gives
  // none.
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  if (negative && value != 0) return std::nullopt;  // "-0" is zero; any other negative does not fit
  return value;
}

namespace {

// The unsigned part of a real number text ([sign] (digits [. [digits]] | . digits)
// [(e|E) [sign] digits], blanks around) and its sign; none for any other text.
std::optional<std::pair<bool, std::string_view>> RealText(std::string_view text) {
  text = TrimBlanks(text);
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::size_t start = i;
  std::size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  // Digits on both sides of the point count together, so "5." and ".5" pass while "." fails. Words
  // such as "inf" and "nan" stop here too.
  if (digits == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t exponentDigits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++exponentDigits;
    // An exponent mark needs digits after it: "1e" and "1e+" are rejected as a whole and not read
    // as 1.
    if (exponentDigits == 0) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;
  // Only the leading sign is cut off; an exponent's sign stays in the view. "-2.5e-3" gives true
  // and "2.5e-3".
  return std::pair{negative, text.substr(start)};
}

template <class T>
std::optional<T> ParseReal(std::string_view text) {
  const auto parts = RealText(text);
  if (!parts) return std::nullopt;
  const auto [negative, number] = *parts;
  T value = 0;
  const char* last = number.data() + number.size();
  const auto [end, error] = std::from_chars(number.data(), last, value, std::chars_format::general);
  // The range depends on T: "1e39" converts as a double but is none as a float.
  if (error != std::errc() || end != last || !std::isfinite(value)) return std::nullopt;
  return negative ? -value : value;
}

}  // namespace

std::optional<double> ParseRealCell(std::string_view text) { return ParseReal<double>(text); }
std::optional<float> ParseFloatCell(std::string_view text) { return ParseReal<float>(text); }

std::optional<bool> ParseBoolCell(std::string_view text) {
  text = TrimBlanks(text);
  if (EqualsIgnoringCase(text, "true")) return true;
  if (EqualsIgnoringCase(text, "false")) return false;
  return std::nullopt;
}

int ParseIntStrict(std::string_view text) {
  // ParseSignedCell gives none both for malformed and for oversized text, so the form is checked
  // first to choose the exception. "12a" is an invalid argument; "3000000000" is well formed and
  // ends as out of range below.
  if (!SignedDigits(text)) throw std::invalid_argument("\"" + std::string(text) + "\" is not an integer");
  const auto value = ParseSignedCell(text);
  if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max()) {
    throw std::out_of_range("\"" + std::string(text) + "\" does not fit an int");
  }
  return static_cast<int>(*value);
}

std::string TypeName(const std::type_info& type) {
  int status = 0;
  // The demangled name is allocated with malloc, hence std::free as the deleter. If demangling
  // fails, the raw type name is returned.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

bool SetCell(std::string& field, std::string_view text) {
  field.assign(text);
  return true;
}

bool SetCell(bool& field, std::string_view text) {
  // The result says that the type has a conversion, not that the text converted: "yes" stores
  // false and still returns true, so Field logs nothing.
  field = ParseBoolCell(text).value_or(false);
  return true;
}

bool SetCell(float& field, std::string_view text) {
  field = ParseFloatCell(text).value_or(0.0f);
  return true;
}

bool SetCell(double& field, std::string_view text) {
  field = ParseRealCell(text).value_or(0.0);
  return true;
}

void LogUnsupportedType(const std::type_info& type) {
  engine::Log::Error("Unsupported config type " + TypeName(type));
}

}  // namespace game::tables
