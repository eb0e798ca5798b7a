/*
 * Formats numbers as text and parses them back using a culture's symbols, which CultureRegistry
 * loads from ICU on first request and keeps for later lookups. For output, a value becomes decimal
 * digits plus an exponent; FormatReal or FormatInteger then sends these to the standard layouts
 * or, when ParseStandard does not recognise the format, to FormatCustom. For input, the text is
 * trimmed, its sign is taken off and its digits are read: integers directly, reals by way of a
 * plain '.'-separated text. The registry's mutex guards the culture map, while the current culture
 * is an atomic pointer that is read without the lock.
 */
#include "engine/text/culture.hpp"

#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>

#include <atomic>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>

#include "engine/text/format.hpp"
#include "engine/text/number_format.hpp"

namespace engine::text {

namespace {

// Significant digits kept for each type. They are the default length of the general form and also
// the first rounding before "F", "N" and custom layouts.
constexpr int kFloatDigits = 7;
constexpr int kDoubleDigits = 15;
constexpr const char* kBadFormat = "Format specifier was invalid.";

std::string ToUtf8(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

// ASCII only and independent of the C locale; '\t' to '\r' also covers line feed, vertical tab and
// form feed. A no-break space does not count, so Trim leaves it in place.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Returns a view into the caller's characters, so it is valid only as long as they are; a text of
// nothing but white space gives an empty view.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

// Folds only A to Z; other bytes, such as those of a UTF-8 symbol, must match exactly. An empty
// prefix never matches, so an empty symbol cannot match an empty text through EqualsIgnoreCase.
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
  if (prefix.empty() || text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char a = text[i], b = prefix[i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
    if (a != b) return false;
  }
  return true;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && StartsWithIgnoreCase(a, b);
}

// A standard format: one letter and up to two digits of precision (-1 when none).
struct StandardFormat {
  char letter = 'G';
  // Kept apart from 0 because the two differ: "F" falls back to 2 decimals, while "F0" asks for
  // none.
  int precision = -1;
};

// Tells standard formats from custom ones: an empty result means the caller must treat the text as
// custom. "n2" gives letter 'N' and precision 2, and an empty format gives the defaults, so it
// acts as "G". A lone unknown letter such as "X" still counts as standard, and it is the callers
// that reject it.
std::optional<StandardFormat> ParseStandard(std::string_view format) {
  StandardFormat result;
  if (format.empty()) return result;
  char c = format[0];
  if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return std::nullopt;
  std::string_view rest = format.substr(1);
  if (rest.size() > 2) return std::nullopt;
  for (char d : rest) {
    if (d < '0' || d > '9') return std::nullopt;
  }
  result.letter = static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c);
  if (!rest.empty()) {
    result.precision = 0;
    for (char d : rest) result.precision = result.precision * 10 + (d - '0');
  }
  return result;
}

// Custom numeric formats: placeholders, grouping, percent and literals.
std::string FormatCustom(DecimalDigits value, std::string_view format, const Culture& culture) {
  // Literals are sorted by where they stand relative to the digits: before the first placeholder,
  // after the integer part, or after the fraction. They are written out around the finished digits
  // at the end.
  std::string literalsBefore, literalsMiddle, literalsAfter;
  // minInteger is the least number of integer digits to write; fractionMin and fractionMax are the
  // least and the greatest number of decimals.
  int integerPlaces = 0, minInteger = 0, fractionMin = 0, fractionMax = 0;
  bool seenPoint = false, seenPlaceholder = false, grouping = false, percent = false;
  bool pendingComma = false;
  for (std::size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    std::string literal;
    if (c == '0' || c == '#') {
      if (!seenPoint) {
        // A comma groups only with integer placeholders on both sides, as in "#,##0". One before
        // the first placeholder is dropped here, and one after the last is never acted on.
        if (pendingComma && seenPlaceholder) grouping = true;
        pendingComma = false;
        ++integerPlaces;
        // Once a '0' has been seen, each later integer placeholder counts too, even a '#': "#,##0"
        // needs 1 digit, "0##" needs 3.
        if (c == '0' && minInteger == 0) minInteger = 1;
        else if (minInteger > 0) ++minInteger;
      } else {
        ++fractionMax;
        // The last '0' decides how many decimals are fixed, so "0.0#" gives fractionMin 1 and
        // fractionMax 2.
        if (c == '0') fractionMin = fractionMax;
      }
      seenPlaceholder = true;
      continue;
    }
    // Only the first point is the decimal point; a later one falls through and becomes a literal,
    // as does a comma after the point.
    if (c == '.' && !seenPoint) {
      seenPoint = true;
      continue;
    }
    if (c == ',' && !seenPoint) {
      pendingComma = true;
      continue;
    }
    if (c == ';') throw FormatError("Format sections are not supported: " + std::string(format));
    if (c == '%') {
      percent = true;
      literal = "%";
    } else if (c == '\\') {
      // The escaped character is taken here, so it is not read as a placeholder or quote. A
      // backslash at the very end adds nothing.
      if (i + 1 < format.size()) literal = std::string(1, format[++i]);
    } else if (c == '\'' || c == '"') {
      std::size_t close = format.find(c, i + 1);
      if (close == std::string_view::npos) throw FormatError("Input string was not in a correct format.");
      literal = std::string(format.substr(i + 1, close - i - 1));
      // Jumps to the closing quote, so placeholders, '%' and ';' inside the quotes stay plain
      // text.
      i = close;
    } else {
      literal = std::string(1, c);
    }
    // In "0%" the percent sign goes to the middle group, right after the integer digits; in
    // "0.00%" it goes to the last group, after the decimals.
    if (!seenPlaceholder) literalsBefore += literal;
    else if (!seenPoint || fractionMax == 0) literalsMiddle += literal;
    else literalsAfter += literal;
  }
  (void)integerPlaces;
  // Raising the exponent by 2 multiplies by 100 without touching the digits. It must come before
  // the rounding: 0.256 with "0%" becomes 25.6 and then 26%, whereas rounding first would lose the
  // fraction.
  if (percent && !value.IsZero()) value.exponent += 2;
  // Everything below reads the rounded value, because a carry can add an integer digit: 9.96 with
  // one decimal becomes 10.0.
  DecimalDigits rounded = RoundToFraction(value, fractionMax);
  std::string out;
  // The sign goes before the leading literals, so -5 with "$0" gives "-$5".
  if (rounded.negative) out += culture.NegativeSign();
  out += literalsBefore;
  // Integer digits, at least minInteger of them (none at all for a zero with only '#').
  std::string integer;
  if (!rounded.IsZero() && rounded.exponent >= 0) {
    // digits[0] has the place value 10^exponent, so the integer part has exponent + 1 digits.
    // Places past the stored digits are zeros: the digits 12 with exponent 3 give 1200.
    for (int i = 0; i <= rounded.exponent; ++i) {
      integer += i < rounded.count ? rounded.digits[static_cast<std::size_t>(i)] : '0';
    }
  }
  // Padding comes before grouping so that the added zeros are grouped too: 7 with "0,000" becomes
  // "0007" and then "0,007".
  if (static_cast<int>(integer.size()) < minInteger) {
    integer.insert(0, static_cast<std::size_t>(minInteger) - integer.size(), '0');
  }
  if (grouping && integer.size() > 3) {
    std::string grouped;
    // The first group takes what is left over from groups of three, or a full three when nothing
    // is: 7 digits split as 1, 3, 3 and 6 digits as 3, 3.
    std::size_t first = integer.size() % 3;
    if (first == 0) first = 3;
    grouped.append(integer, 0, first);
    for (std::size_t i = first; i < integer.size(); i += 3) {
      grouped += culture.GroupSeparator();
      grouped.append(integer, i, 3);
    }
    integer = grouped;
  }
  out += integer;
  // Fraction digits: fractionMin always, up to fractionMax while significant.
  std::string fraction;
  for (int k = 1; k <= fractionMax; ++k) {
    // The k-th decimal is the digit at exponent + k. For 0.05 (digit 5, exponent -2), k = 1 gives
    // index -1, hence '0', and k = 2 gives index 0, the 5.
    int i = rounded.exponent + k;
    fraction += (!rounded.IsZero() && i >= 0 && i < rounded.count)
                    ? rounded.digits[static_cast<std::size_t>(i)] : '0';
  }
  // Drops trailing zeros that only '#' placeholders asked for: 2.5 with "0.0#" goes from "50" to
  // "5". An empty fraction then also leaves out the decimal separator.
  while (static_cast<int>(fraction.size()) > fractionMin && !fraction.empty() &&
         fraction.back() == '0') {
    fraction.pop_back();
  }
  out += literalsMiddle;
  if (!fraction.empty()) {
    out += culture.DecimalSeparator();
    out += fraction;
  }
  out += literalsAfter;
  return out;
}

}  // namespace

// Owns the loaded cultures and, as a friend of Culture, is what can construct them and set their
// symbols.
struct CultureRegistry {
  std::mutex mutex;
  // Keyed by the name exactly as requested, so two spellings of one tag are loaded as two
  // cultures. std::less<> allows lookup by string_view without building a string.
  std::map<std::string, std::unique_ptr<Culture>, std::less<>> cultures;
  // Null until SetCurrent is called; Current then answers with the invariant culture.
  std::atomic<const Culture*> current{nullptr};

  static CultureRegistry& Instance() {
    static CultureRegistry registry;
    return registry;
  }

  // Built once, on first use, and never deleted, so references to it hold even while static
  // objects are destroyed at exit. Its symbols are Culture's member defaults.
  static const Culture& MakeInvariant() {
    static const Culture* invariant = [] {
      auto* culture = new Culture();  // lives for the whole run
      return culture;
    }();
    return *invariant;
  }

  // Builds a culture without caching it; an unusable name throws before anything is constructed.
  // Get calls it with the registry locked, so it must not call Get itself.
  static std::unique_ptr<Culture> Load(std::string_view name) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(icu::StringPiece(name.data(),
                                                     static_cast<int32_t>(name.size())), status);
    if (U_FAILURE(status) || locale.isBogus() || std::string_view(locale.getLanguage()).empty()) {
      throw std::invalid_argument("Unknown culture: " + std::string(name));
    }
    // ICU falls back to other locale data for a language it does not know instead of failing, so
    // the language is checked against the available locales. The set is built once and reused.
    static const std::set<std::string> languages = [] {
      std::set<std::string> known;
      int32_t count = 0;
      const icu::Locale* available = icu::Locale::getAvailableLocales(count);
      for (int32_t i = 0; i < count; ++i) known.insert(available[i].getLanguage());
      return known;
    }();
    if (!languages.count(locale.getLanguage())) {
      throw std::invalid_argument("Unknown culture: " + std::string(name));
    }
    icu::DecimalFormatSymbols symbols(locale, status);
    if (U_FAILURE(status)) throw std::invalid_argument("Unknown culture: " + std::string(name));
    std::unique_ptr<Culture> culture(new Culture());
    culture->name_ = std::string(name);
    culture->decimal_ = ToUtf8(symbols.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol));
    culture->group_ = ToUtf8(symbols.getSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol));
    culture->negative_ = ToUtf8(symbols.getSymbol(icu::DecimalFormatSymbols::kMinusSignSymbol));
    culture->positive_ = ToUtf8(symbols.getSymbol(icu::DecimalFormatSymbols::kPlusSignSymbol));
    culture->nan_ = ToUtf8(symbols.getSymbol(icu::DecimalFormatSymbols::kNaNSymbol));
    culture->positiveInfinity_ = ToUtf8(symbols.getSymbol(icu::DecimalFormatSymbols::kInfinitySymbol));
    // Composed from the culture's own minus sign, so the text written for negative infinity is one
    // that ParseReal reads back.
    culture->negativeInfinity_ = culture->negative_ + culture->positiveInfinity_;
    return culture;
  }
};

const Culture& Culture::Invariant() { return CultureRegistry::MakeInvariant(); }

const Culture& Culture::Get(std::string_view name) {
  if (name.empty()) return Invariant();
  CultureRegistry& registry = CultureRegistry::Instance();
  // Held during loading as well, so two threads asking for the same new name cannot both load it.
  // If Load throws, nothing is stored and the next call tries again.
  std::lock_guard lock(registry.mutex);
  auto it = registry.cultures.find(name);
  if (it != registry.cultures.end()) return *it->second;
  auto culture = CultureRegistry::Load(name);
  // Taken before the move; moving the unique_ptr leaves the Culture itself where it is, so the
  // reference stays good.
  const Culture& result = *culture;
  registry.cultures.emplace(std::string(name), std::move(culture));
  return result;
}

const Culture& Culture::Current() {
  const Culture* current = CultureRegistry::Instance().current.load(std::memory_order_acquire);
  return current ? *current : Invariant();
}

void Culture::SetCurrent(const Culture& culture) {
  // Stores only the address. The release store pairs with the acquire load in Current, so a thread
  // that sees the new pointer also sees the culture's finished symbols.
  CultureRegistry::Instance().current.store(&culture, std::memory_order_release);
}

// ---- formatting ----

std::string Culture::ToString(std::int32_t value) const { return ToString(static_cast<std::int64_t>(value)); }

std::string Culture::ToString(std::int64_t value) const {
  std::string out;
  AppendFixed(out, ToDecimalDigits(value), 0, decimal_, negative_);
  return out;
}

std::string Culture::ToString(float value) const { return FormatReal(value, kFloatDigits, {}); }
std::string Culture::ToString(double value) const { return FormatReal(value, kDoubleDigits, {}); }

std::string Culture::ToString(std::int32_t value, std::string_view format) const {
  return FormatInteger(value, format);
}
std::string Culture::ToString(std::int64_t value, std::string_view format) const {
  return FormatInteger(value, format);
}
std::string Culture::ToString(float value, std::string_view format) const {
  return FormatReal(value, kFloatDigits, format);
}
std::string Culture::ToString(double value, std::string_view format) const {
  return FormatReal(value, kDoubleDigits, format);
}

std::string Culture::FormatReal(double value, int precision, std::string_view format) const {
  std::optional<StandardFormat> standard = ParseStandard(format);
  // The letter is checked before the value, so NaN with "D2" raises FormatError instead of giving
  // the NaN symbol.
  if (standard && standard->letter == 'D') throw FormatError(kBadFormat);
  if (standard && standard->letter != 'G' && standard->letter != 'F' && standard->letter != 'N') {
    throw FormatError(kBadFormat);
  }
  if (std::isnan(value)) return nan_;
  if (std::isinf(value)) return value > 0 ? positiveInfinity_ : negativeInfinity_;
  std::string out;
  if (standard && standard->letter == 'G') {
    // "G0" has no usable digit count and takes the type's default, just like "G".
    int digits = standard->precision > 0 ? standard->precision : precision;
    AppendGeneral(out, ToDecimalDigits(value, digits), digits, decimal_, negative_);
    return out;
  }
  DecimalDigits digits = ToDecimalDigits(value, precision);
  if (standard) {
    int decimals = standard->precision >= 0 ? standard->precision : 2;
    // Only "N" passes a group separator; an empty one leaves the digits ungrouped.
    AppendFixed(out, RoundToFraction(digits, decimals), decimals, decimal_, negative_,
                standard->letter == 'N' ? std::string_view(group_) : std::string_view());
    return out;
  }
  return FormatCustom(digits, format, *this);
}

std::string Culture::FormatInteger(std::int64_t value, std::string_view format) const {
  std::optional<StandardFormat> standard = ParseStandard(format);
  DecimalDigits digits = ToDecimalDigits(value);
  std::string out;
  if (!standard) return FormatCustom(digits, format, *this);
  switch (standard->letter) {
    case 'G':
      // exponent + 1 is the number of integer digits. 12345 with "G3" has 5, more than 3, and is
      // written as 1.23E+04; with "G5" or "G8" it is written in full.
      if (standard->precision > 0 && digits.count > 0 &&
          digits.exponent + 1 > standard->precision) {
        // Fewer significant digits than the integer has: the real layout.
        AppendGeneral(out, ToDecimalDigits(static_cast<double>(value), standard->precision),
                      standard->precision, decimal_, negative_);
        return out;
      }
      AppendFixed(out, digits, 0, decimal_, negative_);
      return out;
    case 'D': {
      // Written without a sign, because the width counts digits only and the zeros belong between
      // sign and digits: -5 with "D3" becomes "5", "005" and then "-005".
      AppendFixed(out, digits, 0, decimal_, {});
      std::size_t width = standard->precision > 0 ? static_cast<std::size_t>(standard->precision) : 0;
      if (out.size() < width) out.insert(0, width - out.size(), '0');
      if (value < 0) out.insert(0, negative_);
      return out;
    }
    case 'F':
    case 'N': {
      int decimals = standard->precision >= 0 ? standard->precision : 2;
      AppendFixed(out, digits, decimals, decimal_, negative_,
                  standard->letter == 'N' ? std::string_view(group_) : std::string_view());
      return out;
    }
    default:
      throw FormatError(kBadFormat);
  }
}

// ---- parsing ----

namespace {

// Reads the magnitude unsigned and applies the sign last. Group separators, a decimal part or a
// space after the sign make the result empty.
template <class T>
std::optional<T> ParseInteger(std::string_view text, const Culture& culture) {
  text = Trim(text);
  bool negative = false;
  if (text.starts_with(culture.NegativeSign())) {
    negative = true;
    text.remove_prefix(culture.NegativeSign().size());
  } else if (text.starts_with(culture.PositiveSign())) {
    text.remove_prefix(culture.PositiveSign().size());
  } else if (culture.NegativeSign() != "-" && text.starts_with('-')) {
    negative = true;
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  std::uint64_t magnitude = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
    // Tests before multiplying whether magnitude * 10 + digit would pass the 64-bit limit, since
    // unsigned arithmetic would wrap silently.
    if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return std::nullopt;
    magnitude = magnitude * 10 + digit;
  }
  const std::uint64_t maxPositive = static_cast<std::uint64_t>(std::numeric_limits<T>::max());
  if (negative) {
    if (magnitude > maxPositive + 1) return std::nullopt;
    // The lowest value has no positive counterpart in T: for 32 bits, 2147483648 fits only with a
    // minus. It is returned directly because negating it in T is impossible.
    if (magnitude == maxPositive + 1) return std::numeric_limits<T>::min();
    return static_cast<T>(-static_cast<T>(magnitude));
  }
  if (magnitude > maxPositive) return std::nullopt;
  return static_cast<T>(magnitude);
}

// The UTF-8 forms of U+00A0 and U+202F, for which ParseReal also accepts a plain space.
bool IsNoBreakSpace(std::string_view separator) {
  return separator == "\xC2\xA0" || separator == "\xE2\x80\xAF";
}

}  // namespace

std::optional<std::int32_t> Culture::ParseInt32(std::string_view text) const {
  return ParseInteger<std::int32_t>(text, *this);
}

std::optional<std::int64_t> Culture::ParseInt64(std::string_view text) const {
  return ParseInteger<std::int64_t>(text, *this);
}

std::optional<float> Culture::ParseFloat(std::string_view text) const {
  auto value = ParseReal(text, true);
  if (!value) return std::nullopt;
  return static_cast<float>(*value);
}

std::optional<double> Culture::ParseDouble(std::string_view text) const {
  return ParseReal(text, false);
}

// Rewrites the text into '.'-separated ASCII and leaves the conversion to ParsePlainDouble. With
// German symbols, "1.234,5" becomes "1234.5".
std::optional<double> Culture::ParseReal(std::string_view text, bool single) const {
  text = Trim(text);
  if (text.empty()) return std::nullopt;
  // Whole-text symbols first.
  if (EqualsIgnoreCase(text, nan_)) return std::numeric_limits<double>::quiet_NaN();
  if (EqualsIgnoreCase(text, positiveInfinity_)) return std::numeric_limits<double>::infinity();
  if (EqualsIgnoreCase(text, negativeInfinity_)) return -std::numeric_limits<double>::infinity();
  bool negative = false;
  if (text.starts_with(negative_)) {
    negative = true;
    text.remove_prefix(negative_.size());
  } else if (text.starts_with(positive_)) {
    text.remove_prefix(positive_.size());
  } else if (negative_ != "-" && text.starts_with('-')) {
    negative = true;
    text.remove_prefix(1);
  }
  // Tried again without the sign, which covers "+Infinity" and an ASCII minus in a culture whose
  // own sign differs.
  if (EqualsIgnoreCase(text, positiveInfinity_)) {
    return negative ? -std::numeric_limits<double>::infinity()
                    : std::numeric_limits<double>::infinity();
  }
  if (EqualsIgnoreCase(text, nan_)) return std::numeric_limits<double>::quiet_NaN();
  // Collect a plain "digits[.digits][e[+-]digits]" text for from_chars.
  std::string plain;
  plain.reserve(text.size() + 1);
  if (negative) plain += '-';
  bool integerDigits = false, fractionDigits = false;
  bool groupSpace = IsNoBreakSpace(group_);
  std::size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c >= '0' && c <= '9') {
      plain += c;
      integerDigits = true;
      // Separators are skipped only after a first digit, and the group sizes are not checked:
      // "1,23" reads as 123 where ',' groups. A separator equal to the decimal one is left for the
      // fraction step.
      ++i;
    } else if (integerDigits && !group_.empty() && text.substr(i).starts_with(group_) &&
               !(group_ == decimal_)) {
      i += group_.size();
    } else if (integerDigits && groupSpace && c == ' ') {
      ++i;
    } else {
      break;
    }
  }
  if (i < text.size() && text.substr(i).starts_with(decimal_)) {
    i += decimal_.size();
    plain += '.';
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      plain += text[i++];
      fractionDigits = true;
    }
  }
  // One digit on either side of the separator is enough, so ".5" and "5." pass this test, but a
  // lone sign or separator does not.
  if (!integerDigits && !fractionDigits) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t start = i++;
    std::string exponent = "e";
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) exponent += text[i++];
    bool exponentDigits = false;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      exponent += text[i++];
      exponentDigits = true;
    }
    if (!exponentDigits) i = start;  // not an exponent: the text does not match
    else plain += exponent;
  }
  // Whatever could not be consumed, such as the letters in "12abc", makes the whole text fail; no
  // partial value is returned.
  if (i != text.size()) return std::nullopt;
  std::optional<double> parsed = ParsePlainDouble(plain);
  if (!parsed) return std::nullopt;
  double value = *parsed;
  if (single && std::isfinite(value)) {
    // Overflow of single precision: beyond the largest float by at least half a unit.
    constexpr double kLimit = 3.4028235677973366e38;  // FLT_MAX + half an ulp
    // Values between the largest float and this limit are still accepted, as the cast in
    // ParseFloat rounds them to that float.
    if (std::fabs(value) >= kLimit) return std::nullopt;
  }
  return value;
}

}  // namespace engine::text
