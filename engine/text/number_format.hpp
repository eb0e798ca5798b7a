#pragma once
// Decimal digit strings of numbers and the .NET-style layouts built from them. These are the
// culture-free building blocks: a culture supplies the symbols (see culture.hpp), the JSON writer
// passes '.' and '-'.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine::text {

// A finite number as sign, significant decimal digits (no trailing zeros) and the decimal
// exponent of the first digit: 12.5 is {"125", 1}, 0.05 is {"5", -2}. Zero has no digits.
struct DecimalDigits {
  bool negative = false;
  int count = 0;      // number of digits in `digits`
  int exponent = 0;   // decimal exponent of digits[0]
  std::array<char, 128> digits{};

  bool IsZero() const { return count == 0; }
};

// Rounds a finite value to `significant` digits (1..99; a float is passed widened to double),
// round-half-even on the exact binary value, and drops trailing zeros. Negative zero has
// negative = false.
DecimalDigits ToDecimalDigits(double value, int significant);
// The exact digits of an integer.
DecimalDigits ToDecimalDigits(std::int64_t value);
DecimalDigits ToDecimalDigits(std::uint64_t value);

// Parses "[-]digits[.digits][(e|E)[+|-]digits]" (the whole text, '.' as the point) to the
// nearest double. Empty on a malformed text or when the value overflows; a value too small for a
// double gives zero of its sign.
std::optional<double> ParsePlainDouble(std::string_view text);

// Rounds the digits half away from zero so that at most `fractionDigits` digits follow the
// decimal point (the carry may add a digit in front).
DecimalDigits RoundToFraction(const DecimalDigits& value, int fractionDigits);

// The "G" layout: fixed notation when -5 < exponent < precision, otherwise d.dddE+XX with at
// least two exponent digits. Zero is "0". Appends to `out`.
void AppendGeneral(std::string& out, const DecimalDigits& value, int precision,
                   std::string_view decimalSeparator, std::string_view negativeSign);

// Fixed notation with exactly `fractionDigits` digits after the separator (the value must
// already be rounded with RoundToFraction). The sign is left out when every digit is zero.
void AppendFixed(std::string& out, const DecimalDigits& value, int fractionDigits,
                 std::string_view decimalSeparator, std::string_view negativeSign,
                 std::string_view groupSeparator = {});

}  // namespace engine::text
