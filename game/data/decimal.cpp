/*
 * Turns decimal text into significant digits plus the power of ten of the first one, and works on
 * that form without going through binary floating point. Parse strips leading and trailing zeros,
 * and the other methods lean on that: scaling and magnitude tests touch only the exponent.
 */
#include "game/data/decimal.hpp"

#include <cctype>
#include <limits>

namespace _Scripts {

std::optional<Decimal> Decimal::Parse(std::string_view text) {
  engine::text::DecimalDigits d;
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') {
    d.negative = true;
    ++i;
  }
  bool anyDigit = false;
  bool seenPoint = false;
  int intDigits = 0;  // digits before the point, counted from the first non-zero digit
  int leadingFractionZeros = 0;  // zeros right after the point before the first non-zero digit
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.') {
      if (seenPoint) return std::nullopt;
      seenPoint = true;
      continue;
    }
    if (!std::isdigit(static_cast<unsigned char>(c))) break;
    anyDigit = true;
    if (d.count == 0 && c == '0') {
      if (seenPoint) ++leadingFractionZeros;
      continue;
    }
    if (d.count >= static_cast<int>(d.digits.size())) return std::nullopt;
    d.digits[static_cast<std::size_t>(d.count++)] = c;
    if (!seenPoint) ++intDigits;
  }
  if (!anyDigit) return std::nullopt;
  long long exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    if (i >= text.size()) return std::nullopt;
    for (; i < text.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
      exponent = exponent * 10 + (text[i] - '0');
      // Tested after each digit, so a long exponent is refused before the sum can overflow.
      if (exponent > 100000) return std::nullopt;
    }
    if (negativeExponent) exponent = -exponent;
  }
  if (i != text.size()) return std::nullopt;
  // Trailing zeros carry no digit.
  while (d.count > 0 && d.digits[static_cast<std::size_t>(d.count - 1)] == '0') --d.count;
  // Zero in any spelling, such as "-0.00" or "0e50", drops its sign and exponent.
  if (d.count == 0) return Decimal(engine::text::DecimalDigits{});
  // "123.45" has three integer digits and gives 2; "0.0012" has two zeros after the point and
  // gives -3.
  const long long first = intDigits > 0 ? intDigits - 1 : -1 - leadingFractionZeros;
  const long long total = first + exponent;
  if (total > 100000 || total < -100000) return std::nullopt;
  d.exponent = static_cast<int>(total);
  return Decimal(d);
}

Decimal Decimal::ScaledDown(int power) const {
  Decimal result = *this;
  // 1234567 has exponent 6; scaled by 3 it becomes 3 and reads 1234.567. Zero keeps its one form.
  if (!result.digits_.IsZero()) result.digits_.exponent -= power;
  return result;
}

bool Decimal::AtLeastPowerOfTen(int power) const {
  return !digits_.IsZero() && !digits_.negative && digits_.exponent >= power;
}

Decimal Decimal::Rounded(int fractionDigits) const {
  return Decimal(engine::text::RoundToFraction(digits_, fractionDigits));
}

}  // namespace _Scripts
