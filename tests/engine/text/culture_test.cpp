/*
 * Checks how cultures write numbers as text and read them back: separators, symbols, default and
 * formatted output, and the limits of parsing. Cultures are looked up by name or taken as the
 * invariant one, and they are shared objects that the tests compare by address. Parsing yields an
 * optional, so refused input shows as nullopt, while bad format strings and unknown names throw.
 * The last test changes the current culture, which Format reads, and has to put the invariant one
 * back.
 */
#include "engine/text/culture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/text/format.hpp"

namespace engine::text {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(CultureTest, SymbolsOfTheGameCultures) {
  struct Case {
    const char* name;
    const char* decimal;
    const char* group;
  };
  // French groups digits with the narrow no-break space U+202F, Russian and Portuguese with
  // U+00A0; the two look alike on screen but differ as bytes.
  const Case cases[] = {
      {"en-US", ".", ","},          {"zh-CN", ".", ","},     {"zh-TW", ".", ","},
      {"fr-FR", ",", "\u202F"},     {"ja-JP", ".", ","},     {"ko-KR", ".", ","},
      {"de-DE", ",", "."},          {"ru-RU", ",", "\u00A0"}, {"pt-PT", ",", "\u00A0"},
      {"es-ES", ",", "."},          {"it-IT", ",", "."},     {"nl-NL", ",", "."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Culture& culture = Culture::Get(c.name);
    EXPECT_EQ(culture.Name(), c.name);
    EXPECT_EQ(culture.DecimalSeparator(), c.decimal);
    EXPECT_EQ(culture.GroupSeparator(), c.group);
    EXPECT_EQ(culture.NegativeSign(), "-");
    EXPECT_EQ(culture.ToString(1.5), std::string("1") + c.decimal + "5");
    EXPECT_EQ(culture.ToString(-1.5f), std::string("-1") + c.decimal + "5");
    // For de-DE this builds "1.234,5". A failed parse gives nullopt, which compares unequal to
    // 1234.5 and is reported as an ordinary failure.
    EXPECT_EQ(culture.ParseDouble(std::string("1") + c.group + "234" + c.decimal + "5"), 1234.5);
  }
  EXPECT_EQ(&Culture::Get("fr-FR"), &Culture::Get("fr-FR"));
}

TEST(CultureTest, InvariantAndUnknown) {
  const Culture& invariant = Culture::Invariant();
  EXPECT_EQ(&Culture::Get(""), &invariant);
  EXPECT_EQ(invariant.NaNSymbol(), "NaN");
  EXPECT_EQ(invariant.ToString(kInf), "Infinity");
  EXPECT_EQ(invariant.ToString(-kInf), "-Infinity");
  EXPECT_EQ(invariant.ToString(kNaN), "NaN");
  // An unknown name throws instead of falling back to the invariant culture.
  EXPECT_THROW(Culture::Get("xx-YY"), std::invalid_argument);
}

TEST(CultureTest, NaNAndInfinityTextsComeFromTheLocaleData) {
  const Culture& fr = Culture::Get("fr-FR");
  EXPECT_EQ(fr.ToString(kInf), "\u221E");
  EXPECT_EQ(fr.ToString(-kInf), "-\u221E");
  EXPECT_EQ(fr.ToString(kNaN), fr.NaNSymbol());
  EXPECT_EQ(Culture::Get("en-US").ToString(kNaN), "NaN");
  // Every culture reads back what it writes.
  for (const char* name : {"en-US", "fr-FR", "de-DE", "ru-RU", "zh-CN", "ja-JP"}) {
    SCOPED_TRACE(name);
    const Culture& culture = Culture::Get(name);
    // NaN is unequal even to itself, so the round trip needs isnan rather than a comparison.
    EXPECT_TRUE(std::isnan(*culture.ParseDouble(culture.ToString(kNaN))));
    EXPECT_EQ(culture.ParseDouble(culture.ToString(-kInf)), -kInf);
    EXPECT_EQ(culture.ParseFloat(culture.ToString(std::numeric_limits<float>::infinity())),
              std::numeric_limits<float>::infinity());
  }
}

TEST(CultureTest, GeneralNumberTexts) {
  const Culture& c = Culture::Invariant();
  struct Case {
    double value;
    bool isFloat;
    const char* text;
  };
  // Floats keep 7 significant digits and doubles 15. The exponent form starts once the exponent
  // reaches that count, so 1e7 as a float becomes "1E+07", while the 15 digits of 123456789012345
  // stay plain. Small values switch between 0.0001 and 1e-5, and negative zero loses its sign.
  const Case cases[] = {
      {1, true, "1"},
      {0.1, true, "0.1"},
      {123456789, true, "1.234568E+08"},
      {1e7, true, "1E+07"},
      {1.0 / 3, true, "0.3333333"},
      {1.0 / 3, false, "0.333333333333333"},
      {1e15, false, "1E+15"},
      {123456789012345, false, "123456789012345"},
      {0.0001, false, "0.0001"},
      {1e-5, false, "1E-05"},
      {-0.5, false, "-0.5"},
      {-0.0, false, "0"},
      {1e20, false, "1E+20"},
      {3.141592653589793, true, "3.141593"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    EXPECT_EQ(k.isFloat ? c.ToString(static_cast<float>(k.value)) : c.ToString(k.value), k.text);
  }
  EXPECT_EQ(c.ToString(std::int32_t{-42}), "-42");
  // The magnitude of this value doesn't fit in an int64, so simply negating it before printing
  // would overflow.
  EXPECT_EQ(c.ToString(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}

TEST(CultureTest, FormattedNumberTexts) {
  const Culture& inv = Culture::Invariant();
  const Culture& de = Culture::Get("de-DE");
  EXPECT_EQ(inv.ToString(25.6f, "F1"), "25.6");
  EXPECT_EQ(inv.ToString(0.256f * 100, "F1"), "25.6");
  // The double nearest to 2.675 lies slightly below it, so rounding the exact binary value would
  // give 2.67. The expected 2.68 needs rounding on the decimal digits.
  EXPECT_EQ(inv.ToString(2.675, "F2"), "2.68");
  // Rounding leaves zero, and the minus sign goes with it.
  EXPECT_EQ(inv.ToString(-0.04, "F1"), "0.0");
  EXPECT_EQ(inv.ToString(3.14159, "f2"), "3.14");
  EXPECT_EQ(de.ToString(1234.5, "F2"), "1234,50");
  EXPECT_EQ(de.ToString(1234567.891, "N2"), "1.234.567,89");
  EXPECT_EQ(inv.ToString(std::int32_t{5}, "F2"), "5.00");
  EXPECT_EQ(inv.ToString(std::int32_t{1234}, "D8"), "00001234");
  // The precision counts digits only: 12 is padded to 012 and the sign is put in front.
  EXPECT_EQ(inv.ToString(std::int32_t{-12}, "D3"), "-012");
  // The zeros set a minimum width after rounding: 5.6 becomes 6 and then 06, while 123 keeps its
  // third digit.
  EXPECT_EQ(inv.ToString(5.6f, "00"), "06");
  EXPECT_EQ(inv.ToString(50.0f, "00"), "50");
  EXPECT_EQ(inv.ToString(123.0f, "00"), "123");
  EXPECT_EQ(de.ToString(0.5, "0.00"), "0,50");
  EXPECT_EQ(inv.ToString(1234567.0, "#,##0"), "1,234,567");
  EXPECT_EQ(inv.ToString(0.25, "0%"), "25%");
  EXPECT_EQ(inv.ToString(std::int32_t{7}, "'#'0"), "#7");
  // D takes integers only, Q is no known specifier, and a format with sections split by a
  // semicolon is refused.
  EXPECT_THROW(inv.ToString(1.5, "D2"), FormatError);
  EXPECT_THROW(inv.ToString(1.5, "Q"), FormatError);
  EXPECT_THROW(inv.ToString(1.5, "0;0"), FormatError);
}

TEST(CultureTest, Parsing) {
  const Culture& inv = Culture::Invariant();
  const Culture& fr = Culture::Get("fr-FR");
  const Culture& de = Culture::Get("de-DE");
  EXPECT_EQ(inv.ParseInt32(" 12 "), 12);
  EXPECT_EQ(inv.ParseInt32("+12"), 12);
  EXPECT_EQ(inv.ParseInt32("-2147483648"), std::numeric_limits<std::int32_t>::min());
  // One above the int32 maximum is refused rather than wrapped; the same text fits ParseInt64.
  EXPECT_EQ(inv.ParseInt32("2147483648"), std::nullopt);
  EXPECT_EQ(inv.ParseInt64("2147483648"), 2147483648LL);
  EXPECT_EQ(inv.ParseInt64("99999999999999999999"), std::nullopt);
  EXPECT_EQ(inv.ParseInt32("12.5"), std::nullopt);
  // Integers accept no group separators, although ParseDouble does.
  EXPECT_EQ(inv.ParseInt32("1,000"), std::nullopt);
  EXPECT_EQ(inv.ParseInt32(""), std::nullopt);
  EXPECT_EQ(inv.ParseInt32("-"), std::nullopt);
  EXPECT_EQ(inv.ParseDouble("12.5"), 12.5);
  // Spaces around the number, a sign, grouping and an exponent may be combined: -1234.5 times 100.
  EXPECT_EQ(inv.ParseDouble(" -1,234.5e2 "), -123450.0);
  EXPECT_EQ(inv.ParseDouble(".5"), 0.5);
  EXPECT_EQ(inv.ParseDouble("5."), 5.0);
  // Too small a value rounds to zero, but too large a one is refused rather than turned into
  // infinity.
  EXPECT_EQ(inv.ParseDouble("1e-999"), 0.0);
  EXPECT_EQ(inv.ParseDouble("1e999"), std::nullopt);
  EXPECT_EQ(inv.ParseFloat("1e39"), std::nullopt);
  // The text is slightly below the largest float, yet that float is the nearest one.
  EXPECT_EQ(inv.ParseFloat("3.4028234e38"), std::numeric_limits<float>::max());
  EXPECT_EQ(inv.ParseDouble("1e39"), 1e39);
  EXPECT_EQ(inv.ParseDouble("infinity"), kInf);
  EXPECT_EQ(inv.ParseDouble("-Infinity"), -kInf);
  EXPECT_TRUE(std::isnan(*inv.ParseDouble("nan")));
  EXPECT_EQ(inv.ParseDouble("1e"), std::nullopt);
  EXPECT_EQ(inv.ParseDouble("abc"), std::nullopt);
  EXPECT_EQ(inv.ParseDouble("1.5x"), std::nullopt);
  EXPECT_EQ(fr.ParseDouble("1,5"), 1.5);
  EXPECT_EQ(fr.ParseDouble("1 234,5"), 1234.5);  // a plain space stands for the no-break one
  // The point is neither the decimal nor the group separator in French, so it isn't skipped.
  EXPECT_EQ(fr.ParseDouble("1.5"), std::nullopt);
  EXPECT_EQ(de.ParseDouble("1.234,5"), 1234.5);
  EXPECT_EQ(de.ParseDouble("12,5"), 12.5);
}

TEST(CultureTest, CurrentCultureIsSettable) {
  EXPECT_EQ(&Culture::Current(), &Culture::Invariant());
  Culture::SetCurrent(Culture::Get("fr-FR"));
  EXPECT_EQ(Format("{0}", 1.5), "1,5");
  // The setting outlives the test, so leaving French in place would change later tests that format
  // without naming a culture.
  Culture::SetCurrent(Culture::Invariant());
  EXPECT_EQ(Format("{0}", 1.5), "1.5");
}

}  // namespace
}  // namespace engine::text
