#pragma once
// Cultures: the number symbols of a language and region, taken from ICU's locale data, with
// .NET-style number texts and lenient number parsing in those symbols.
//
// Namespace engine::text. Cultures are immutable and live for the whole run; references from
// Get, Invariant and Current stay valid. The current culture is the one the main thread formats
// and parses with; it starts as the invariant culture and is changed with SetCurrent.
//
// Number texts (ToString):
//   ""/"G"/"g"[n]  general: integers in full; a float with 7 and a double with 15 significant
//                  digits (or n), fixed notation when the exponent is above -5 and below the digit
//                  count, otherwise d.ddddE+XX; negative zero gives "0".
//   "F"/"f"[n]     fixed point with n decimals (default 2), half away from zero.
//   "D"/"d"[n]     integers only: at least n digits, zero-padded.
//   "N"/"n"[n]     fixed point with the culture's group separators (default 2 decimals).
//   custom         digit placeholders '0' and '#', one '.', ',' between integer placeholders
//                  for grouping, '%' (times 100, the culture's percent sign is not used: a
//                  literal '%' is written), quoted ('...' or "...") and backslash-escaped
//                  literals, any other character literal. Format sections (';') and exponents
//                  in custom formats are not supported and raise FormatError.
// Reals are first rounded to 15 (double) or 7 (float) significant digits, as the general form
// does, so 2.675 with "F2" gives 2.68. Non-finite values give the culture's NaN and infinity
// symbols in every form.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine::text {

class Culture {
 public:
  // The invariant culture: name "", '.' and ',', "-", "NaN", "Infinity", "-Infinity".
  static const Culture& Invariant();
  // A culture by its BCP 47 name ("fr-FR", "de-DE", "zh-TW", ...); "" is the invariant culture.
  // Throws std::invalid_argument for a name whose language ICU has no data for.
  static const Culture& Get(std::string_view name);
  // The main thread's culture (initially the invariant one).
  static const Culture& Current();
  static void SetCurrent(const Culture& culture);

  const std::string& Name() const { return name_; }
  const std::string& DecimalSeparator() const { return decimal_; }
  const std::string& GroupSeparator() const { return group_; }
  const std::string& NegativeSign() const { return negative_; }
  const std::string& PositiveSign() const { return positive_; }
  const std::string& NaNSymbol() const { return nan_; }
  const std::string& PositiveInfinitySymbol() const { return positiveInfinity_; }
  const std::string& NegativeInfinitySymbol() const { return negativeInfinity_; }

  // General texts (the default ToString of each type).
  std::string ToString(std::int32_t value) const;
  std::string ToString(std::int64_t value) const;
  std::string ToString(float value) const;
  std::string ToString(double value) const;
  // Texts in a format (see the table above); a bad format raises FormatError (format.hpp).
  std::string ToString(std::int32_t value, std::string_view format) const;
  std::string ToString(std::int64_t value, std::string_view format) const;
  std::string ToString(float value, std::string_view format) const;
  std::string ToString(double value, std::string_view format) const;

  // Integer parsing: optional white space (space, TAB to CR) around, an optional leading sign,
  // ASCII digits. Empty when the text does not match or the value does not fit.
  std::optional<std::int32_t> ParseInt32(std::string_view text) const;
  std::optional<std::int64_t> ParseInt64(std::string_view text) const;
  // Real parsing: optional white space around, an optional leading sign, digits with the
  // culture's group separators (a plain space also counts when the separator is a no-break
  // space), the decimal separator, an exponent ("e"/"E", optional sign, digits), or the NaN and
  // infinity symbols (letter case ignored). Empty when the text does not match or the value
  // overflows the type.
  std::optional<float> ParseFloat(std::string_view text) const;
  std::optional<double> ParseDouble(std::string_view text) const;

  Culture(const Culture&) = delete;
  Culture& operator=(const Culture&) = delete;

 private:
  Culture() = default;
  friend struct CultureRegistry;

  std::string FormatReal(double value, int precision, std::string_view format) const;
  std::string FormatInteger(std::int64_t value, std::string_view format) const;
  std::optional<double> ParseReal(std::string_view text, bool single) const;

  std::string name_;
  std::string decimal_ = ".";
  std::string group_ = ",";
  std::string negative_ = "-";
  std::string positive_ = "+";
  std::string nan_ = "NaN";
  std::string positiveInfinity_ = "Infinity";
  std::string negativeInfinity_ = "-Infinity";
};

}  // namespace engine::text
