/*
 * Turns numbers into decimal digit strings, rounds those strings and lays them out as text, with a
 * strict parser for the way back. The ToDecimalDigits overloads produce a DecimalDigits,
 * RoundToFraction shortens it, and AppendGeneral or AppendFixed writes it with the symbols the
 * caller passes. The steps share no state beyond that value. They rely on digits holding no
 * trailing zeros and on zero having a count of 0.
 */
#include "engine/text/number_format.hpp"

#include <charconv>
#include <algorithm>
#include <cstdlib>

namespace engine::text {

DecimalDigits ToDecimalDigits(double value, int significant) {
  DecimalDigits result;
  if (value == 0.0) return result;
  if (significant < 1) significant = 1;
  // The cap keeps the digits inside both the local buffer and the 128-place digit array.
  if (significant > 99) significant = 99;
  // "d.ddddde+XX": at most 1 + 1 + 98 + 1 + 1 + 3 characters plus the sign.
  char buffer[160];
  // The precision argument counts digits after the point, hence one less than significant. 12.5
  // with 3 digits prints as "1.25e+01", which becomes digits "125" and exponent 1.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                 std::chars_format::scientific, significant - 1);
  if (ec != std::errc()) return result;
  const char* p = buffer;
  if (*p == '-') {
    result.negative = true;
    ++p;
  }
  int count = 0;
  for (; p < end && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') result.digits[static_cast<std::size_t>(count++)] = *p;
  }
  int exponent = 0;
  if (p < end && *p == 'e') {
    ++p;
    bool negativeExponent = false;
    // std::from_chars does not accept a leading '+', so the sign is consumed by hand.
    if (*p == '+' || *p == '-') negativeExponent = (*p++ == '-');
    std::from_chars(p, end, exponent);
    if (negativeExponent) exponent = -exponent;
  }
  while (count > 0 && result.digits[static_cast<std::size_t>(count - 1)] == '0') --count;
  result.count = count;
  result.exponent = exponent;
  if (count == 0) result.negative = false;
  return result;
}

DecimalDigits ToDecimalDigits(std::uint64_t value) {
  DecimalDigits result;
  if (value == 0) return result;
  char buffer[24];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  (void)ec;
  int length = static_cast<int>(end - buffer);
  // Taken from the full length, before trailing zeros are dropped: 1200 gives exponent 3 and
  // digits "12".
  result.exponent = length - 1;
  while (length > 0 && buffer[length - 1] == '0') --length;
  for (int i = 0; i < length; ++i) result.digits[static_cast<std::size_t>(i)] = buffer[i];
  result.count = length;
  return result;
}

DecimalDigits ToDecimalDigits(std::int64_t value) {
  // Negating in unsigned arithmetic also works for the lowest int64 value, whose magnitude does
  // not fit in int64.
  std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value)
                                      : static_cast<std::uint64_t>(value);
  DecimalDigits result = ToDecimalDigits(magnitude);
  result.negative = value < 0;
  return result;
}

std::optional<double> ParsePlainDouble(std::string_view text) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  double value = 0;
  auto [stop, ec] = std::from_chars(begin, end, value, std::chars_format::general);
  // std::from_chars would accept "inf" and "nan"; the character filter rejects them. The empty
  // test must precede the read of text[0].
  if (stop != end || text.empty() || text[0] == '+' ||
      text.find_first_not_of("0123456789.eE+-") != std::string_view::npos) {
    return std::nullopt;
  }
  if (ec == std::errc()) return value;
  if (ec != std::errc::result_out_of_range) return std::nullopt;
  // Out of range: overflow when the decimal magnitude is positive, underflow otherwise.
  std::string_view mantissa = text;
  // The parser reports overflow and underflow with the same error code, so the text itself has to
  // tell them apart.
  long long exponent = 0;
  std::size_t e = text.find_first_of("eE");
  if (e != std::string_view::npos) {
    mantissa = text.substr(0, e);
    std::string_view digits = text.substr(e + 1);
    bool negativeExponent = !digits.empty() && digits[0] == '-';
    if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) digits.remove_prefix(1);
    // The cap stops a very long exponent from overflowing the sum.
    for (char c : digits) exponent = std::min(exponent * 10 + (c - '0'), 1000000LL);
    if (negativeExponent) exponent = -exponent;
  }
  bool negative = !mantissa.empty() && mantissa[0] == '-';
  if (negative) mantissa.remove_prefix(1);
  std::size_t point = mantissa.find('.');
  std::string_view integer = mantissa.substr(0, point);
  while (!integer.empty() && integer[0] == '0') integer.remove_prefix(1);
  // Stands for a mantissa without a nonzero digit. It cancels the largest capped exponent, so the
  // sum below cannot become positive.
  long long magnitude = -1000000;
  if (!integer.empty()) {
    magnitude = static_cast<long long>(integer.size()) - 1;
  } else if (point != std::string_view::npos) {
    std::size_t first = mantissa.find_first_not_of('0', point + 1);
    // Counts places after the point: in "0.001" the first nonzero digit is 3 past it, giving -3.
    if (first != std::string_view::npos) magnitude = -static_cast<long long>(first - point);
  }
  // Values out of a double's range lie far from 1, so the sign of the sum is enough: "0.001e400"
  // gives 397 and overflows, "1e-400" gives -400 and becomes zero.
  if (magnitude + exponent > 0) return std::nullopt;
  return negative ? -0.0 : 0.0;
}

DecimalDigits RoundToFraction(const DecimalDigits& value, int fractionDigits) {
  // Digit i has the weight 10^(exponent - i); keep the digits whose weight is at least
  // 10^-fractionDigits.
  int keep = value.exponent + fractionDigits + 1;
  // There is nothing to cut. Otherwise keep is below count, which leaves room in the array for a
  // carried digit.
  if (keep >= value.count) return value;
  DecimalDigits result = value;
  // The first digit lies at least two places below the last kept one, so the value is under half a
  // unit: 0.004 to one fraction digit is zero.
  if (keep < 0) {
    result.count = 0;
    result.negative = false;
    return result;
  }
  // With 12.345 and two fraction digits keep is 4, and the '5' at that index turns "1234" into
  // "1235". When keep is 0, 0.06 to one digit still rounds up to 0.1 through the carry branch.
  bool roundUp = value.digits[static_cast<std::size_t>(keep)] >= '5';
  result.count = keep;
  if (roundUp) {
    // Nines turn to zeros until a digit can take the carry. 9.99 to one fraction digit runs past
    // the front, becomes "100" with exponent 1, and is trimmed to "1", meaning 10.
    int i = keep - 1;
    while (i >= 0 && result.digits[static_cast<std::size_t>(i)] == '9') {
      result.digits[static_cast<std::size_t>(i)] = '0';
      --i;
    }
    if (i >= 0) {
      ++result.digits[static_cast<std::size_t>(i)];
    } else {
      // Every kept digit carried: the number becomes 1 followed by zeros.
      for (int j = result.count; j > 0; --j) result.digits[static_cast<std::size_t>(j)] =
          result.digits[static_cast<std::size_t>(j - 1)];
      result.digits[0] = '1';
      ++result.count;
      ++result.exponent;
    }
  }
  while (result.count > 0 && result.digits[static_cast<std::size_t>(result.count - 1)] == '0') {
    --result.count;
  }
  if (result.count == 0) result.negative = false;
  return result;
}

void AppendGeneral(std::string& out, const DecimalDigits& value, int precision,
                   std::string_view decimalSeparator, std::string_view negativeSign) {
  if (value.IsZero()) {
    out += '0';
    return;
  }
  if (value.negative) out += negativeSign;
  const char* d = value.digits.data();
  int e = value.exponent;
  // Digits "12" with exponent 3 print as 1200 under precision 15, but as 1.2E+03 under precision
  // 3.
  if (e > -5 && e < precision) {
    if (e < 0) {
      out += '0';
      out += decimalSeparator;
      // The leading "0." already covers the units place, so 0.05 with exponent -2 needs one zero.
      out.append(static_cast<std::size_t>(-e - 1), '0');
      out.append(d, static_cast<std::size_t>(value.count));
    } else if (value.count <= e + 1) {
      out.append(d, static_cast<std::size_t>(value.count));
      out.append(static_cast<std::size_t>(e + 1 - value.count), '0');
    } else {
      out.append(d, static_cast<std::size_t>(e + 1));
      out += decimalSeparator;
      out.append(d + e + 1, static_cast<std::size_t>(value.count - e - 1));
    }
    return;
  }
  out += d[0];
  if (value.count > 1) {
    out += decimalSeparator;
    out.append(d + 1, static_cast<std::size_t>(value.count - 1));
  }
  out += 'E';
  out += e < 0 ? '-' : '+';
  int magnitude = e < 0 ? -e : e;
  if (magnitude < 10) out += '0';
  char buffer[8];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
  (void)ec;
  out.append(buffer, end);
}

void AppendFixed(std::string& out, const DecimalDigits& value, int fractionDigits,
                 std::string_view decimalSeparator, std::string_view negativeSign,
                 std::string_view groupSeparator) {
  if (value.negative && !value.IsZero()) out += negativeSign;
  const char* d = value.digits.data();
  // Integer part.
  std::string integer;
  // A value below 1 has no digit at or above the units place, so one zero stands in.
  if (value.IsZero() || value.exponent < 0) {
    integer = "0";
  } else {
    for (int i = 0; i <= value.exponent; ++i) integer += i < value.count ? d[i] : '0';
  }
  if (!groupSeparator.empty() && integer.size() > 3) {
    // The leading group takes the remainder, or a full three when the length divides evenly:
    // 1234567 becomes 1, 234 and 567, while 123456 starts with 123.
    std::size_t first = integer.size() % 3;
    if (first == 0) first = 3;
    out.append(integer, 0, first);
    for (std::size_t i = first; i < integer.size(); i += 3) {
      out += groupSeparator;
      out.append(integer, i, 3);
    }
  } else {
    out += integer;
  }
  if (fractionDigits <= 0) return;
  out += decimalSeparator;
  for (int k = 1; k <= fractionDigits; ++k) {
    // The index is negative for zeros between the point and the first digit. For 0.05, k = 1 gives
    // -1 and prints '0', and k = 2 gives 0 and prints '5'.
    int i = value.exponent + k;  // index of the digit with weight 10^-k
    out += (!value.IsZero() && i >= 0 && i < value.count) ? d[i] : '0';
  }
}

}  // namespace engine::text
