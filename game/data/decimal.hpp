#pragma once
// Decimal: an exact decimal number (sign, up to 128 significant digits and a decimal exponent),
// for amounts that must show without binary rounding, such as coin counts beyond 64 bits.
// Integers convert to it implicitly; other values come from their decimal text.

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/text/number_format.hpp"

namespace _Scripts {

class Decimal {
 public:
  Decimal() = default;
  Decimal(int value) : Decimal(static_cast<long long>(value)) {}
  Decimal(long value) : Decimal(static_cast<long long>(value)) {}
  Decimal(long long value) : digits_(engine::text::ToDecimalDigits(static_cast<std::int64_t>(value))) {}
  Decimal(unsigned long long value) : digits_(engine::text::ToDecimalDigits(static_cast<std::uint64_t>(value))) {}

  // Parses "[-]digits[.digits][(e|E)[+|-]digits]" exactly ('.' as the point). Empty for any other
  // text or for more than 128 significant digits.
  static std::optional<Decimal> Parse(std::string_view text);

  // The number divided by 10^power (exact).
  Decimal ScaledDown(int power) const;
  // True when the number is at least 10^power.
  bool AtLeastPowerOfTen(int power) const;
  // The number rounded half away from zero to `fractionDigits` decimals.
  Decimal Rounded(int fractionDigits) const;

  bool IsZero() const { return digits_.IsZero(); }
  bool IsNegative() const { return digits_.negative; }
  const engine::text::DecimalDigits& digits() const { return digits_; }

 private:
  explicit Decimal(const engine::text::DecimalDigits& digits) : digits_(digits) {}
  engine::text::DecimalDigits digits_;
};

}  // namespace _Scripts
