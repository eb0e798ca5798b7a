/*
 * Exercises the conversion of text cells into typed fields of a row through a column table. Set
 * makes a fresh Sample, writes one cell by column name through the shared table and returns the
 * row, so those checks start from the declared defaults. Text that does not convert gives zero or
 * false without an exception, while ParseIntStrict throws for such text.
 */
#include "game/data/table_columns.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.hpp"

namespace {

using game::tables::ColumnTable;
using game::tables::Field;

struct Base {
  // Declared in the base so that the table has to write an inherited member of a derived row.
  int Level = 7;
};

struct Sample : Base {
  int Count = 0;
  std::int64_t Big = 0;
  std::uint32_t Small = 0;
  float Rate = 0;
  double Exact = 0;
  // Starts true, so a rejected text shows up as a written false and not as an untouched field.
  bool Flag = true;
  std::string Text = "unset";
  std::vector<int> List;

  static const ColumnTable<Sample>& Columns() {
    // Built once, on the first call, so the returned reference stays valid for later calls.
    static const ColumnTable<Sample> columns{
        Field<Sample>("Level", &Base::Level), Field<Sample>("Count", &Sample::Count),
        Field<Sample>("Big", &Sample::Big),   Field<Sample>("Small", &Sample::Small),
        Field<Sample>("Rate", &Sample::Rate), Field<Sample>("Exact", &Sample::Exact),
        Field<Sample>("Flag", &Sample::Flag), Field<Sample>("Text", &Sample::Text),
        Field<Sample>("List", &Sample::List),
    };
    return columns;
  }
};

Sample Set(const char* column, const char* text) {
  Sample row;
  Sample::Columns().SetField(row, column, text);
  return row;
}

TEST(TableColumns, IntegersAllowBlanksAndSignAndGiveZeroOtherwise) {
  struct Case {
    const char* text;
    int expected;
  };
  // 2147483648 is one above the int range and gives 0, neither wrapped nor clamped, while the
  // lowest int is still accepted. That one is spelled -2147483647 - 1 because the literal
  // 2147483648 does not fit an int.
  for (const Case& c : std::vector<Case>{{" 12 ", 12}, {"-5", -5}, {"+5", 5}, {"\t42\r\n", 42}, {"abc", 0},
                                         {"12abc", 0}, {"1.5", 0}, {"", 0}, {"-", 0}, {"2147483648", 0},
                                         {"-2147483648", -2147483647 - 1}, {"0x10", 0}, {"1 2", 0}}) {
    EXPECT_EQ(Set("Count", c.text).Count, c.expected) << '"' << c.text << '"';
  }
  EXPECT_EQ(Set("Big", "9223372036854775807").Big, INT64_MAX);
  EXPECT_EQ(Set("Big", "9223372036854775808").Big, 0);
  EXPECT_EQ(Set("Small", "4294967295").Small, 4294967295u);
  // A negative text must not wrap round to 4294967295.
  EXPECT_EQ(Set("Small", "-1").Small, 0u);
  EXPECT_EQ(Set("Small", "-0").Small, 0u);
}

TEST(TableColumns, RealsUseThePointWhateverTheCulture) {
  EXPECT_FLOAT_EQ(Set("Rate", " 0.25 ").Rate, 0.25f);
  EXPECT_FLOAT_EQ(Set("Rate", "-3").Rate, -3.0f);
  EXPECT_FLOAT_EQ(Set("Rate", ".5").Rate, 0.5f);
  EXPECT_FLOAT_EQ(Set("Rate", "1e2").Rate, 100.0f);
  EXPECT_EQ(Set("Rate", "0,25").Rate, 0.0f);
  EXPECT_EQ(Set("Rate", "abc").Rate, 0.0f);
  EXPECT_EQ(Set("Rate", "nan").Rate, 0.0f);
  EXPECT_EQ(Set("Rate", "1e99").Rate, 0.0f);  // beyond single precision
  // The same text overflows a float, whose limit is about 3.4e38, but fits a double.
  EXPECT_DOUBLE_EQ(Set("Exact", "1e99").Exact, 1e99);
  EXPECT_DOUBLE_EQ(Set("Exact", "0.1").Exact, 0.1);
}

TEST(TableColumns, BoolsAreTrueOrFalseInAnyCase) {
  EXPECT_TRUE(Set("Flag", " TRUE ").Flag);
  EXPECT_TRUE(Set("Flag", "true").Flag);
  EXPECT_FALSE(Set("Flag", "False").Flag);
  EXPECT_FALSE(Set("Flag", "1").Flag);
  EXPECT_FALSE(Set("Flag", "yes").Flag);
}

TEST(TableColumns, NamesAreExactAndUnknownNamesAreIgnored) {
  Sample row;
  Sample::Columns().SetField(row, "Level", "3");
  // Differs from the column only in case; a loose match would replace the 3 with 9.
  Sample::Columns().SetField(row, "level", "9");
  Sample::Columns().SetField(row, "Comment", "x");
  EXPECT_EQ(row.Level, 3);  // inherited field
  EXPECT_EQ(row.Text, "unset");
  // Text keeps its outer blanks, unlike numbers and bools.
  EXPECT_EQ(Set("Text", " as it stands ").Text, " as it stands ");
}

TEST(TableColumns, AnUnsupportedTypeIsLoggedAndKeepsItsValue) {
  // Must exist before SetField runs, or the error would go unrecorded.
  engine::RecordingLogSink log;
  Sample row;
  row.List = {1};
  Sample::Columns().SetField(row, "List", "[2]");
  EXPECT_EQ(row.List, std::vector<int>{1});
  ASSERT_EQ(log.Messages(engine::LogLevel::Error).size(), 1u);
  // Stops after "int" because compilers differ on whether the allocator follows in the type name.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Unsupported config type std::vector<int"));
}

TEST(TableColumns, StrictIntegersRaise) {
  EXPECT_EQ(game::tables::ParseIntStrict(" -12 "), -12);
  EXPECT_THROW(game::tables::ParseIntStrict(""), std::invalid_argument);
  EXPECT_THROW(game::tables::ParseIntStrict("1.0"), std::invalid_argument);
  // Well formed but one past the int maximum, hence a different exception from malformed text.
  EXPECT_THROW(game::tables::ParseIntStrict("2147483648"), std::out_of_range);
}

}  // namespace
